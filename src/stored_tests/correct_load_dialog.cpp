/*
 * Builds and runs the load-correction dialog: one radio button and one group box per kGroups
 * entry, in table order, so index i of kGroups, boxes_, entries_ and the current figures all name
 * the same correction type. Toggling a radio shows only its type's box and records that type as
 * chosen. "Perform corrections" checks the chosen box's entry and only then writes type and value
 * through the caller's references and accepts, while reject writes only the type. CorrectLoad
 * packs the three current figures in the same order and runs the dialog modally.
 */
#include "stored_tests/correct_load_dialog.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "presenters/help_window.h"
#include "browse_form/form_entries.h"
#include "browse_form/window_controller.h"
#include "core/picture.h"
#include "platform/prompt.h"
#include "stored_tests/load_correction.h"
#include "shell/global_data.h"
#include "presenters/window_translator.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// One picture for every figure, used both to format the current and new figures and as the
// entries' picture, so a shown figure parses back.
constexpr const char* kOneDecimal = "@n-9.1";

// One group box per correction type; only the group of the chosen type is shown.
struct TypeGroup {
  // The correction type code; perform takes the group index as this minus kCorrectBodyWeight, so
  // the codes must run consecutively from kCorrectBodyWeight in kGroups order.
  int16_t type;
  // option is the radio's text and box the group box's object name; current and entry are the
  // object names of the read-only figure and the new-figure entry.
  const char* option;
  const char* box;
  const char* title;
  const char* currentPrompt;
  const char* current;
  const char* newPrompt;
  const char* entry;
  bool load;            // in the display unit (else a percentage)
  const char* negative;  // the message that refuses a negative value; none: accepted (an assisting load)
};

// The order must match the array CorrectLoad packs (body weight, percentage, external load) and
// the type codes perform subtracts; only external load has no negative message, so only it accepts
// a negative value.
constexpr std::array<TypeGroup, 3> kGroups{{
    {kCorrectBodyWeight, "Body weight", "GROUPBW", "Body weight", "Body weight used in calculations:", "CURRENTBW",
     "New corrected body weight:", "NEWBW", true, "The new body weight cannot be negative."},
    {kCorrectPercentage, "Percentage of bw included", "GROUPPERCENTAGE", "Percentage",
     "Percentage of BW used in calculations:", "CURRENTPERCENTAGE", "New corrected percentage:", "NEWPERCENTAGE",
     false, "The new percentage cannot be negative."},
    {kCorrectExternalLoad, "External load", "GROUPEXTLOAD", "External load", "External load used in calculations:",
     "CURRENTEXTLOAD", "New corrected external load:", "NEWEXTLOAD", true, nullptr},
}};

// A figure as the dialog shows it, with the language's decimal sign, so it can be typed back.
QString oneDecimal(float value) { return Picture::parse(QString::fromLatin1(kOneDecimal)).fieldText(storedDecimal(value)); }

// A figure and its unit on one line.
QWidget* withUnit(QLineEdit* figure, const QString& unit) {
  // The returned widget has no parent until the caller's form row takes it; the figure and the
  // label become its children through the layout.
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(figure);
  auto* label = new QLabel(unit);
  label->setProperty(kPictureProperty, QStringLiteral("@s3"));  // a unit, never translated
  row->addWidget(label);
  return line;
}

class CorrectLoadDialog : public QDialog {
 public:
  // The references are held for the dialog's whole life; CorrectLoad's exec is modal, so the
  // caller's variables outlive it.
  CorrectLoadDialog(int16_t& type, float& value, const std::array<float, 3>& current, QWidget* parent)
      : QDialog(parent), type_(type), value_(value), controller_(QStringLiteral("CorrectLoad")) {
    controller_.setHelpTopic(QStringLiteral("1092.htm"));
    build(current);
    // build checks the body-weight radio before its toggled signal is connected, so no lambda
    // fires then; this call does the first hiding, and needs the boxes build made.
    showGroups(kCorrectBodyWeight);
    TranslateWhenShown(this);
  }

  // Cancel, the window's close button and Escape all end here; the type becomes kNoCorrection and
  // value is left as the caller passed it.
  void reject() override {
    type_ = kNoCorrection;
    QDialog::reject();
  }

 private:
  void build(const std::array<float, 3>& current) {
    setObjectName(QStringLiteral("CorrectLoad"));
    setWindowTitle(QStringLiteral("Correct results for corrected load"));
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Correction type"));
    types->setObjectName(QStringLiteral("CORRTYPE"));
    auto* typeRows = new QVBoxLayout(types);
    layout->addWidget(types);
    // Read once for both load groups; the percentage group gets "%" instead.
    const QString unit = glo().loadUnitText;
    for (size_t i = 0; i < kGroups.size(); ++i) {
      const TypeGroup& group = kGroups[i];
      auto* radio = new QRadioButton(QString::fromLatin1(group.option));
      radio->setObjectName(QStringLiteral("CORRTYPE%1").arg(group.type));
      radio->setChecked(group.type == kCorrectBodyWeight);
      typeRows->addWidget(radio);
      // toggled fires for the radio being unchecked as well as the one being checked; only the
      // checked one switches the boxes.
      connect(radio, &QRadioButton::toggled, this, [this, type = group.type](bool on) {
        if (on) showGroups(type);
      });

      auto* box = new QGroupBox(QString::fromLatin1(group.title));
      box->setObjectName(QString::fromLatin1(group.box));
      auto* rows = new QFormLayout(box);
      // Shows current[i] as passed, read-only and outside the tab chain, so the focus goes only to
      // entries and buttons.
      auto* shown = new QLineEdit(oneDecimal(current[i]));
      shown->setObjectName(QString::fromLatin1(group.current));
      shown->setReadOnly(true);
      shown->setFocusPolicy(Qt::NoFocus);
      shown->setProperty(kPictureProperty, QString::fromLatin1(kOneDecimal));
      QLineEdit* entry = browse_form::makeNumberEntry(QString::fromLatin1(group.entry), QString::fromLatin1(kOneDecimal));
      // Each entry starts at the formatted zero, which is accepted for every type.
      entry->setText(oneDecimal(0));
      entry->setMaxLength(12);
      entries_[i] = entry;
      rows->addRow(QString::fromLatin1(group.currentPrompt), withUnit(shown, group.load ? unit : QStringLiteral("%")));
      rows->addRow(QString::fromLatin1(group.newPrompt), withUnit(entry, group.load ? unit : QStringLiteral("%")));
      boxes_[i] = box;
      layout->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("Perform corrections"));
    execute->setObjectName(QStringLiteral("BUTTONEXECUTE"));
    execute->setDefault(true);
    buttons->addWidget(execute);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("BUTTONCANCEL"));
    buttons->addWidget(cancel);
    connect(execute, &QPushButton::clicked, this, [this] { perform(); });
    connect(cancel, &QPushButton::clicked, this, &CorrectLoadDialog::reject);
    showHelpOnF1(this, [this] { controller_.showHelp(); });
    execute->setFocus();
  }

  // The entries of the hidden groups keep what was typed in them.
  void showGroups(int16_t type) {
    // chosen_ always names the one visible box, which is the box perform reads.
    chosen_ = type;
    for (size_t i = 0; i < kGroups.size(); ++i) boxes_[i]->setVisible(kGroups[i].type == type);
  }

  void perform() {
    // For example, kCorrectBodyWeight gives index 0 and the next consecutive code gives 1.
    const size_t i = size_t(chosen_ - kCorrectBodyWeight);
    const TypeGroup& group = kGroups[i];
    // Text that is no number is told with the entry's name; no correction is made from it.
    const std::optional<double> number = browse_form::ownEntryNumber(*entries_[i]);
    if (!number) {
      browse_form::tellOwnEntryRefusal(*entries_[i]);
      entries_[i]->setFocus();
      entries_[i]->selectAll();
      return;
    }
    const auto typed = float(*number);
    // Zero passes for every type; a negative passes only where group.negative is null.
    if (typed < 0 && group.negative) {
      PromptService::tell(QString::fromLatin1(group.negative), QStringLiteral("Correct results for corrected load"));
      entries_[i]->setFocus();
      entries_[i]->selectAll();
      return;
    }
    // Type and value are written only here, just before accept, so a refused entry leaves both
    // untouched and the dialog open.
    type_ = chosen_;
    value_ = typed;
    accept();
  }

  int16_t& type_;
  float& value_;
  WindowController controller_;
  std::array<QGroupBox*, 3> boxes_{};
  std::array<QLineEdit*, 3> entries_{};
  int16_t chosen_ = kCorrectBodyWeight;
};

}  // namespace

void CorrectLoad(int16_t& type, float& value, float currentBW, float currentPercentage, float currentExternalLoad,
                 QWidget* parent) {
  // The array order body weight, percentage, external load matches kGroups, so current[i] lands in
  // group i's read-only figure.
  CorrectLoadDialog dialog(type, value, {currentBW, currentPercentage, currentExternalLoad}, parent);
  dialog.exec();
}

}  // namespace kinovar::stored_tests
