/*
 * Dialogs and table reads of the load test window. One dialog sets the load step and the
 * displacement filter; another measures the lower position from encoder words it reads through the
 * frame reader on a 200 ms timer. The earlier tests of a person and exercise are read from
 * TESTDATA and TRAIN1, then shown in two lists. Each dialog runs modally from a local QDialog,
 * with its help page on F1 for as long as it is open. Values go back through references as soon as
 * a control changes, not only when OK is pressed.
 */
#include "load_windows/load_dialogs.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/picture.h"
#include "core/thread_context.h"
#include "link/frame_reader.h"
#include "link/frames.h"
#include "numeric/person_maths.h"
#include "platform/help_viewer.h"
#include "presenters/help_window.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/serial_unit.h"
#include "testkit/earlier_tests_window.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::load_windows {
namespace {

// The help of a dialog, from its opening to its closing; F1 shows its page.
struct DialogHelp {
  // The F1 handler captures this, so the helper is kept as a local beside its dialog for as long
  // as exec runs.
  DialogHelp(QDialog& dialog, const char* topic) {
    help.Init(QStringLiteral("kvq75x.chm"));
    help.SetTopic(QString::fromLatin1(topic));
    showHelpOnF1(&dialog, [this] { help.ShowTopic(); });
  }
  // The help viewer is closed when the function that opened the dialog returns.
  ~DialogHelp() { help.Kill(); }
  HelpViewer help;
};

QPushButton* okButton(QDialog& dialog, const char* name, const char* text) {
  auto* ok = new QPushButton(translated(text));
  ok->setObjectName(QString::fromLatin1(name));
  // OK only accepts: the values were already written by the change handlers, so closing the dialog
  // any other way keeps them too.
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  return ok;
}

// Reads the records of `table` whose `idField` and `exerciseField` hold the two ids, through the
// key on both; false when the table cannot be read.
template <class Take>
bool readOwned(QStringView label, QStringView key, const QString& prefix, int32_t person, int32_t exercise, Take take) {
  // A table unknown to the dictionary, or one that does not open, reports false with nothing
  // taken.
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  if (!def) return false;
  tables::TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  tables::Record& r = table.record();
  // The cleared record holds only the two ids, so positioning on the key starts at the first
  // record of that pair. The loop then stops at the first record with another person or exercise.
  r.clear();
  r.set(prefix + QStringLiteral("ATHLETEID"), person);
  r.set(prefix + QStringLiteral("MACHINEID"), exercise);
  table.setPosition(table.key(key));
  while (table.next() && r.get<int32_t>(prefix + QStringLiteral("ATHLETEID")) == person &&
         r.get<int32_t>(prefix + QStringLiteral("MACHINEID")) == exercise)
    take(r);
  table.close();
  return true;
}

}  // namespace

void SetLoadStep(float& loadStep, int32_t& displFilter, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SetLoadStep"));
  dialog.setWindowTitle(translated("Set load step and filter"));
  const DialogHelp help(dialog, "1009.htm");
  auto* form = new QFormLayout(&dialog);
  auto* step = new NumberBox;
  step->setObjectName(QStringLiteral("LOC:STEP"));
  step->setRange(0, 100);
  step->setSingleStep(0.5);
  step->setDecimals(1);
  step->setSuffix(QLatin1Char(' ') + glo().loadUnitText);
  step->setValue(loadStep);
  auto* filter = new WholeNumberBox;
  filter->setObjectName(QStringLiteral("LOC:FILTER"));
  filter->setRange(1, 100);
  filter->setSuffix(QStringLiteral(" cm"));
  filter->setValue(displFilter);
  // A step of 0 from the box is stored as 0.5, so the box never leaves loadStep at 0.
  QObject::connect(step, &NumberBox::valueChanged, &dialog, [&loadStep](double v) { loadStep = v > 0 ? float(v) : 0.5F; });
  QObject::connect(filter, &QSpinBox::valueChanged, &dialog, [&displFilter](int v) { displFilter = v; });
  form->addRow(translated("Load step:"), step);
  form->addRow(translated("Minimum load displacement required:"), filter);
  form->addRow(okButton(dialog, "BUTTON1", "OK"));
  // A step coming in at 0 or below is written as 0.5 before the dialog opens, even if nothing is
  // changed in it.
  if (loadStep <= 0) loadStep = 0.5F;
  dialog.exec();
}

void LowerPositionMeter::onWord(uint16_t word) {
  // The first word read only sets where the count goes on from.
  if (started_) count_ += encoderStep(previous_, word);
  started_ = true;
  previous_ = word;
}

double LowerPositionMeter::centimetres() const {
  // For example, -3000 counts at 10000 ticks per metre give -30 cm; without an encoder it stays 0.
  return ticksPerMetre_ == 0 ? 0 : count_ * 100.0 / ticksPerMetre_;
}

void SetLowerPosition(float& lowerPos, uint32_t ticksPerMetre, FrameReader& reader, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SetLowerPosition"));
  dialog.setWindowTitle(translated("Define lower starting position"));
  const DialogHelp help(dialog, "1007.htm");
  LowerPositionMeter meter(ticksPerMetre);
  auto* layout = new QVBoxLayout(&dialog);
  auto* extended = new QPushButton(translated("Press when in extended position"));
  extended->setObjectName(QStringLiteral("BUTTONEXTENDED"));
  auto* lower = new QPushButton(translated("Press when in lower position"));
  lower->setObjectName(QStringLiteral("BUTTONLOWER"));
  lower->setEnabled(false);
  auto* reset = new QPushButton(translated("Reset"));
  reset->setObjectName(QStringLiteral("BUTTONRESET"));
  auto* current = new QLabel;
  current->setObjectName(QStringLiteral("DISPLACEMENT"));
  auto* shown = new QLabel(shownFigure(lowerPos, 1));
  shown->setObjectName(QStringLiteral("LOWERPOS"));
  for (QWidget* w : std::initializer_list<QWidget*>{extended, lower, reset}) layout->addWidget(w);
  auto* figures = new QFormLayout;
  figures->addRow(translated("Current") + QStringLiteral(" [cm]"), current);
  figures->addRow(translated("Lower") + QStringLiteral(" [cm]"), shown);
  layout->addWidget(new QLabel(translated("Position: ")));
  layout->addLayout(figures);
  layout->addWidget(okButton(dialog, "BUTTONOK", "OK"));
  // "Extended" marks the starting point through atExtended and allows "Lower"; "Lower" stores the
  // current figure and disables both buttons until "Reset" enables "Extended" again.
  QObject::connect(extended, &QPushButton::clicked, &dialog, [&] {
    meter.atExtended();
    lower->setEnabled(true);
    extended->setEnabled(false);
  });
  QObject::connect(lower, &QPushButton::clicked, &dialog, [&] {
    lowerPos = float(meter.centimetres());
    shown->setText(shownFigure(lowerPos, 1));
    lower->setEnabled(false);
    extended->setEnabled(false);
  });
  QObject::connect(reset, &QPushButton::clicked, &dialog, [&] { extended->setEnabled(true); });
  // Whether the unit is serial is read once and decides, for every payload, how encoderWord takes
  // the word from it.
  const bool serial = trials::isSerialUnit();
  QTimer timer;
  timer.setInterval(200);
  // On each tick every payload the reader holds is fed to the meter before the current figure is
  // shown, so the figure never lags the words read.
  QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
    reader.tick([&](std::span<const uint8_t> payload) {
      if (const std::optional<uint16_t> word = encoderWord(payload, serial)) meter.onWord(*word);
    });
    current->setText(shownFigure(meter.centimetres(), 1));
  });
  timer.start();
  dialog.exec();
}

// complete is the AND of both reads: one unreadable table makes it false, while the rows of the
// other are still kept.
EarlierLoadTests collectEarlierLoadTests(int32_t person, int32_t exercise) {
  EarlierLoadTests found;
  // Loads are stored in kilograms and converted to the unit of the settings at this moment.
  const int32_t unit = glo().loadUnit;
  found.complete &= readOwned(u"TESTDATA", u"TES:AthMacKey", QStringLiteral("TES:"), person, exercise, [&](const tables::Record& r) {
    found.lifts.push_back({.date = r.get<int32_t>(u"TES:DATE"),
                           .testType = LoadTestTypeNames(r.get<int16_t>(u"TES:TESTTYPE")),
                           .side = SideNames(r.get<int16_t>(u"TES:SIDE")),
                           .load = ConvertLoad(kLoadFromKilograms, r.get<float>(u"TES:EXTERNALLOAD"), unit),
                           .refDispl = r.get<float>(u"TES:REFDISPL")});
  });
  found.complete &= readOwned(u"TRAIN1", u"TR1:AthMacKey", QStringLiteral("TR1:"), person, exercise, [&](const tables::Record& r) {
    found.sets.push_back({.date = r.get<int32_t>(u"TR1:DATE"),
                          .side = SideNames(r.get<int16_t>(u"TR1:SIDE")),
                          .load = ConvertLoad(kLoadFromKilograms, r.get<float>(u"TR1:EXTERNALLOAD"), unit),
                          .duration = float(r.get<uint16_t>(u"TR1:SETTESTDURATION"))});
  });
  return found;
}

void EarlierBasicLoadTests(const QString& personName, const QString& exerciseName, int32_t person, int32_t exercise,
                           testkit::KitWindow& window) {
  // The loads are shown in the display unit, and the titles say so.
  const QString load = translated("Load") + QLatin1Char('[') + glo().loadUnitText + QLatin1Char(']');
  const EarlierLoadTests found = collectEarlierLoadTests(person, exercise);
  testkit::EarlierTestsList lifts{.name = "LIST1",
                                  .tab = translated("Max power tests"),
                                  .columns = {translated("Date"), translated("Test Type"), translated("Side"), load,
                                              translated("Ref Displ") + QStringLiteral("[cm]")}};
  for (const EarlierLift& l : found.lifts)
    lifts.rows.push_back({formatPicture(u"@d6", l.date), l.testType.left(10), l.side.left(10),
                          shownFigure(l.load, 1), shownFigure(l.refDispl, 1)});
  testkit::EarlierTestsList sets{.name = "LIST2",
                                 .tab = translated("Muscle endurance tests"),
                                 .columns = {translated("Date"), translated("Side"), load, translated("Duration") + QStringLiteral("[s]")}};
  for (const EarlierSet& s : found.sets)
    sets.rows.push_back({formatPicture(u"@d6", s.date), s.side.left(10), shownFigure(s.load, 1),
                         shownFigure(s.duration, 1)});
  // complete is passed on so the window can show whether a table could not be read.
  testkit::showEarlierTests({.procedure = "EarlierBasicLoadTests",
                             .caption = "Earlier tests made",
                             .names = {{"ATHLETENAME", personName}, {"MACHINENAME", exerciseName}},
                             .lists = {std::move(lifts), std::move(sets)},
                             .complete = found.complete},
                            window);
}

}  // namespace kinovar::load_windows
