/*
 * Builds the control panel's widgets from the configuration's text slots and reports the user's
 * actions as signals. The page pushes figures and state back through the show calls. The
 * constructor fills three grid rows: the buttons, then the bars with their captions and figures,
 * then the test caption, lamp and record status. Captions are read from fixed slot indices in
 * config_.texts when each label is set. config_ is held by reference, so the Config must outlive
 * the panel.
 */
#include "livepage/control_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "core/picture.h"

namespace kinovar::livepage {
namespace {

// Slot indices of fixed captions in Config::texts.
constexpr int kKgCaptionSlot = 39, kLbCaptionSlot = 40;
constexpr int kNoTestCaptionSlot = 46, kFirstTestCaptionSlot = 52;
constexpr int kFirstLampSlot = 47;
// Used only when slots 43 and 44 are both empty. Its first %3.1f takes the percent and the second
// the body weight.
const QString kDefaultCaption = QStringLiteral("+ %3.1f %% of bw (%3.1fkg):");

}  // namespace

// Walks the pattern once. "%%" is tested before "%3.1f", so "%%3.1f" becomes the text "%3.1f": the
// two % signs give one, and "3.1f" is copied as it stands. After two numbers have been used, any
// further "%3.1f" stays as literal text.
QString fillCaption(const QString& pattern, double first, double second) {
  const double values[2] = {first, second};
  int next = 0;
  QString out;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern.mid(i, 2) == QLatin1String("%%")) {
      out += QLatin1Char('%');
      ++i;
    } else if (pattern.mid(i, 5) == QLatin1String("%3.1f") && next < 2) {
      out += shownFigure(values[next++], 1);
      // Together with the loop's ++i, this skips all five characters of "%3.1f".
      i += 4;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

ControlPanel::ControlPanel(const Config& config, QWidget* parent) : QWidget(parent), config_(config) {
  setObjectName(QStringLiteral("controlPanel"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(1);
  auto* buttons = new QWidget(this);
  auto* bars = new QWidget(this);
  buildButtons(buttons);
  buildBars(bars);
  testCaption_ = label(QStringLiteral("testCaption"), slot(kNoTestCaptionSlot));
  lamp_ = label(QStringLiteral("lamp"), QString());
  // Starts at the same 0 state that showLamp uses for an empty lamp.
  lamp_->setProperty("state", 0);
  recordStatus_ = label(QStringLiteral("recordStatus"), QString());
  recordStatus_->setStyleSheet(QStringLiteral("color: #b00000"));
  grid->addWidget(buttons, 0, 0, 1, 3);
  grid->addWidget(bars, 1, 0, 1, 3);
  grid->addWidget(testCaption_, 2, 0);
  grid->addWidget(lamp_, 2, 1);
  grid->addWidget(recordStatus_, 2, 2);
}

// QString::fromStdString reads the bytes as UTF-8, which cutUtf8 keeps whole.
QString ControlPanel::slot(int i) const { return QString::fromStdString(config_.texts[size_t(i)]); }

QLabel* ControlPanel::label(const QString& objectName, const QString& text) {
  // Parented to the panel, so Qt deletes it with the panel.
  auto* l = new QLabel(text, this);
  l->setObjectName(objectName);
  return l;
}

void ControlPanel::buildButtons(QWidget* row) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Makes count buttons captioned from consecutive slots starting at firstSlot. Each gets id
  // 0..count-1 in its group and an object name of prefix plus index.
  const auto group = [&](const QString& prefix, int firstSlot, int count, bool checkable) {
    auto* g = new QButtonGroup(row);
    for (int i = 0; i < count; ++i) {
      QAbstractButton* b = checkable ? static_cast<QAbstractButton*>(new QRadioButton(slot(firstSlot + i), row))
                                     : new QPushButton(slot(firstSlot + i), row);
      b->setObjectName(prefix + QString::number(i));
      g->addButton(b, i);
      layout->addWidget(b);
    }
    return g;
  };
  startStop_ = group(QStringLiteral("startStop"), 32, 2, true);
  // The panel opens in the stopped state. setChecked does not emit idClicked, so no stop signal
  // reaches the page here.
  startStop_->button(1)->setChecked(true);
  QButtonGroup* options = group(QStringLiteral("option"), 34, 3, true);
  // The option 1..3 maps to button ids 0..2. The clamp keeps an out-of-range option on an existing
  // button; for example, 7 checks button 2.
  options->button(std::clamp(config_.option, 1, 3) - 1)->setChecked(true);
  QButtonGroup* plain = group(QStringLiteral("button"), 37, 2, false);
  // The zero and help push buttons (slots 37 and 38) are not a choice, so the group must not be
  // exclusive. idClicked still reports their ids.
  plain->setExclusive(false);
  connect(startStop_, &QButtonGroup::idClicked, this, &ControlPanel::startStop);
  connect(options, &QButtonGroup::idClicked, this, &ControlPanel::optionChosen);
  connect(plain, &QButtonGroup::idClicked, this, &ControlPanel::buttonPressed);
}

void ControlPanel::buildBars(QWidget* row) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // setValue runs before connect, so a bar's starting value does not emit barMoved. The page
  // applies the start values itself.
  const auto bar = [&](const QString& name, int top, int page, int start, ScrollBarId id) {
    auto* b = new QScrollBar(Qt::Horizontal, row);
    b->setObjectName(name);
    b->setRange(0, top);
    b->setPageStep(page);
    b->setValue(start);
    b->setMinimumWidth(80);
    connect(b, &QScrollBar::valueChanged, this, [this, id](int position) { emit barMoved(id, position); });
    return b;
  };
  // The load bar counts half units: 0..1000 covers 0..500, and its start of 20 is a load of 10.0.
  loadBar_ = bar(QStringLiteral("loadBar"), kLoadBarSteps, 20, 2 * kBarStart, ScrollBarId::Load);
  filterBar_ = bar(QStringLiteral("filterBar"), kFilterBarTop, 5, kBarStart, ScrollBarId::Filter);
  loadText_ = label(QStringLiteral("Load"), QString());
  loadPercent_ = label(QStringLiteral("LoadPercent"), QString());
  loadTotal_ = label(QStringLiteral("LoadTotal"), QString());
  percentOfBw_ = label(QStringLiteral("PercentOfBw"), QString());
  filterText_ = label(QStringLiteral("FilterSetting"), QString());
  // Slots 43 and 44 form one pattern; the default caption is used only when both are empty.
  QString pattern = slot(43) + slot(44);
  if (pattern.isEmpty()) pattern = kDefaultCaption;
  QLabel* caption = label(QStringLiteral("caption"),
                          fillCaption(pattern, storedDecimal(config_.general.percent),
                                      storedDecimal(config_.general.bodyWeight)));
  // A loadUnit of 1 picks the kg caption from slot 39; any other value picks the lb caption from
  // slot 40.
  const bool kg = config_.general.loadUnit == 1;
  // The list order is the row's left-to-right order.
  for (QWidget* w : std::initializer_list<QWidget*>{
           label(QStringLiteral("caption41"), slot(41)), loadBar_, loadText_,
           label(QStringLiteral("unitCaption"), slot(kg ? kKgCaptionSlot : kLbCaptionSlot)), caption, loadPercent_,
           label(QStringLiteral("caption42"), slot(42)), loadTotal_, percentOfBw_,
           label(QStringLiteral("caption45"), slot(45)), filterBar_, filterText_})
    layout->addWidget(w);
}

// Converts the half-unit position; for example, 25 gives 12.5.
double ControlPanel::load() const { return loadBar_->value() / 2.0; }

int ControlPanel::filter() const { return filterBar_->value(); }

void ControlPanel::showLoad(double load, double totalKg, double percentOfBodyWeight) {
  loadText_->setText(shownFigure(load, 1));
  // Shows the configured percent of body weight, not a figure derived from the load.
  loadPercent_->setText(shownFigure(config_.general.percent, 1));
  loadTotal_->setText(shownFigure(totalKg, 1));
  percentOfBw_->setText(shownFigure(percentOfBodyWeight, 1) + QLatin1Char('%'));
}

void ControlPanel::showFilter(int filter) { filterText_->setText(QString::number(filter)); }

void ControlPanel::showTestCaption(int32_t kind) {
  const bool chosen = kind >= kConcentric && kind <= kFreeSixSeconds;
  // A chosen kind k reads slot 52 + k - 1, so kind 1 shows slot 52. Any value outside
  // kConcentric..kFreeSixSeconds shows the no-test caption from slot 46.
  testCaption_->setText(slot(chosen ? kFirstTestCaptionSlot + kind - 1 : kNoTestCaptionSlot));
}

void ControlPanel::showLamp(Lamp lamp) {
  const int state = int(lamp);
  lamp_->setProperty("state", state);
  // State 0 blanks the text; state s reads slot 47 + s - 1, so state 2 shows slot 48.
  lamp_->setText(state == 0 ? QString() : slot(kFirstLampSlot + state - 1));
}

// Checking the button programmatically emits no idClicked, so the page gets no second stop.
void ControlPanel::showStopped() { startStop_->button(1)->setChecked(true); }

void ControlPanel::showRecordError(const QString& message) { recordStatus_->setText(message); }

}  // namespace kinovar::livepage
