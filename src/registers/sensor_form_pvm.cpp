// The tab "PVM Cal" of the sensor form: the gains of two sensors that carry one load together,
// from five pairs of readings by least squares. Nothing here is stored in the sensor.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "browse_form/form_entries.h"
#include "core/typed_number.h"
#include "browse_form/record_form.h"
#include "core/picture.h"
#include "platform/prompt.h"
#include "registers/sensor_form.h"
#include "presenters/window_translator.h"

namespace kinovar::registers {

namespace {

// The tab name the page is added under; the prompts carry the same text as their title.
const QString kPvm = QStringLiteral("PVM Cal");

// Makes a number entry named `name` with picture @n-12.4, shows 0 in it and places it in the grid
// cell. pvmGains and pvmTry find it later by that name, so the names used there must match.
QLineEdit* entry(QGridLayout* grid, int row, int column, const QString& name) {
  auto* made = browse_form::makeNumberEntry(name, QStringLiteral("@n-12.4"));
  browse_form::showInEntry(*made, 0);
  grid->addWidget(made, row, column);
  return made;
}

// Joins the values with single spaces, each with up to 10 significant digits; for example {2, 0.5}
// gives "2 0.5".
QString numbers(std::initializer_list<double> values) {
  QStringList texts;
  for (double v : values) texts << QString::number(v, 'g', 10);
  return texts.join(u' ');
}

}  // namespace

// Lays out the tab: the load in row 0, the column heads in row 1, the offsets in row 2, readings
// 1..5 in rows 3..7, the gains in row 8 and the buttons in row 9. Column 1 holds sensor A and
// column 2 sensor B.
void SensorForm::buildPvm() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("PvmCal"));
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("Calibration load[kg]")), 0, 0);
  entry(grid, 0, 1, QStringLiteral("PvmLoad"));
  grid->addWidget(new QLabel(QStringLiteral("Sensor A")), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Sensor B")), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Offset")), 2, 0);
  entry(grid, 2, 1, QStringLiteral("PvmOffsetA"));
  entry(grid, 2, 2, QStringLiteral("PvmOffsetB"));
  for (int i = 1; i <= 5; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("Value %1").arg(i)), 2 + i, 0);
    entry(grid, 2 + i, 1, QStringLiteral("PvmA%1").arg(i));
    entry(grid, 2 + i, 2, QStringLiteral("PvmB%1").arg(i));
  }
  grid->addWidget(new QLabel(QStringLiteral("Gain")), 8, 0);
  // Index 7 of each name is the letter after "PvmGain", and it picks the column: "PvmGainA" goes
  // to column 1 and "PvmGainB" to column 2.
  for (const char* name : {"PvmGainA", "PvmGainB"}) {
    auto* gain = new QLabel(QStringLiteral("0"));
    gain->setObjectName(QString::fromLatin1(name));
    gain->setProperty(kPictureProperty, QStringLiteral("@n-14.6"));
    grid->addWidget(gain, 8, name[7] == 'A' ? 1 : 2);
  }
  auto* calc = new QPushButton(QStringLiteral("Calc Gains"));
  calc->setObjectName(QStringLiteral("CalcGains"));
  auto* example = new QPushButton(QStringLiteral("Try!"));
  example->setObjectName(QStringLiteral("Try"));
  // With auto-default off, neither button becomes the dialog's default, so Enter in an entry
  // presses neither of them.
  for (QPushButton* b : {calc, example}) b->setAutoDefault(false);
  grid->addWidget(calc, 9, 1);
  grid->addWidget(example, 9, 2);
  form_.addControl(kPvm, QString(), page);
  connect(calc, &QPushButton::clicked, this, &SensorForm::pvmGains);
  connect(example, &QPushButton::clicked, this, &SensorForm::pvmTry);
}

// Reads every entry by the name buildPvm gave it. After the first failure `typed` stays false and
// typedNumber is no longer called, so the entries after it are not read and the zeros put in their
// place are never used, because of the return below.
void SensorForm::pvmGains() {
  // Every value typed, or the first that is no number told and nothing worked out.
  bool typed = true;
  const auto number = [&](const QString& name) {
    const std::optional<double> value = typed ? typedNumber(name) : std::nullopt;
    typed = typed && value.has_value();
    return value.value_or(0.0);
  };
  PvmInput input;
  input.loadKg = number(QStringLiteral("PvmLoad"));
  input.offsetA = number(QStringLiteral("PvmOffsetA"));
  input.offsetB = number(QStringLiteral("PvmOffsetB"));
  for (int i = 0; i < 5; ++i) {
    input.readings[size_t(i)][0] = number(QStringLiteral("PvmA%1").arg(i + 1));
    input.readings[size_t(i)][1] = number(QStringLiteral("PvmB%1").arg(i + 1));
  }
  if (!typed) return;
  // The prompts show the least-squares system (each row as two numbers), then its right-hand side,
  // then the solve status, and only then are the gains written.
  const PvmSystem system = kinovar::pvmSystem(input);
  QStringList rows;
  for (const SolveRow& row : system.rows) rows << numbers({row[0], row[1]});
  PromptService::tell(rows.join(u' '), QStringLiteral("PVM Cal"), PromptIcon::Information);
  QStringList right;
  for (double value : system.rhs) right << QString::number(value, 'g', 10);
  PromptService::tell(right.join(u' '), QStringLiteral("PVM Cal"), PromptIcon::Information);
  const PvmResult result = kinovar::pvmGains(input);
  PromptService::tell(QString::number(result.status), QStringLiteral("PVM Cal"), PromptIcon::Information);
  // The gains are written with 6 decimals whatever status came back. findChild relies on the label
  // names set in buildPvm.
  form_.findChild<QLabel*>(QStringLiteral("PvmGainA"))->setText(fieldNumberText(result.gainA, 6));
  form_.findChild<QLabel*>(QStringLiteral("PvmGainB"))->setText(fieldNumberText(result.gainB, 6));
}

// Fills each entry of the tab with pvmExample's values, so Calc Gains can be tried without
// readings. The gain labels keep what they showed.
void SensorForm::pvmTry() {
  const PvmInput example = pvmExample();
  const auto put = [this](const QString& name, double value) {
    browse_form::showInEntry(*form_.findChild<QLineEdit*>(name), value);
  };
  put(QStringLiteral("PvmLoad"), example.loadKg);
  put(QStringLiteral("PvmOffsetA"), example.offsetA);
  put(QStringLiteral("PvmOffsetB"), example.offsetB);
  for (int i = 0; i < 5; ++i) {
    put(QStringLiteral("PvmA%1").arg(i + 1), example.readings[size_t(i)][0]);
    put(QStringLiteral("PvmB%1").arg(i + 1), example.readings[size_t(i)][1]);
  }
}

}  // namespace kinovar::registers
