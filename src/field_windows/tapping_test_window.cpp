#include "field_windows/tapping_test_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include "core/picture.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "numeric/sensor_calibration.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "platform/sound_cues.h"
#include "registers/sensor_types.h"
#include "shell/menu_definition.h"
#include "testkit/person_choice.h"
#include "testkit/status_notes.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/gap_drop.h"
#include "trials/test_clock.h"
#include "field_test/tapping_save.h"
#include "field_windows/tapping_report_window.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {
namespace {

using field_test::TappingStatus;

// What arms a tapping test again that a gap or a change of choice dropped (disarmedUntil()): the
// button's own name.
constexpr const char* kNewTestArmsAgain = shownText("NewTest arms the test again");
// What a test waits for before it is armed (lineQuiet()).
constexpr const char* kPadsFree = shownText("Waiting for the pads to be free for 1 s");
// What the line says of a pad whose sensor was not taken: one chosen earlier and deleted from the
// register since, or one typed that the register does not hold.
constexpr const char* kPadSensorGone = shownText("The sensor of pad %1 is no longer registered: choose another");
constexpr const char* kPadSensorUnknown = shownText("The sensor typed for pad %1 is not registered: choose another");

testkit::TestWindowSpec tappingSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("FittsTest"),
                            .caption = QStringLiteral("Fitts test"),
                            .settingsKey = QStringLiteral("FittsSetup"),
                            .numbers = {{TestFamily::FittsPad1, QStringLiteral("FittsPad1"), QStringLiteral("FITS1:TESTNO")}}};
  // Pad frames (format G), 100 a second, continuous sampling.
  s.link.usbCommands = {{'J', 0}, {'m', 'G'}, {'H', 9}, {'A', 'C'}};
  s.tickHundredths = 5;
  s.resetUnitOnClose = false;  // the unit streams on until the next window resets it
  s.frames = frameRuleOf(FrameFamily::Tapping, false);
  s.helpTopic = QStringLiteral("fitts_test.htm");
  return s;
}

template <class Box, class Value>
void setTappingQuietly(Box* box, Value value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

QTableWidgetItem* trialCell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

void showPadTouched(QLabel* indicator, bool touched) {
  if (indicator->property("touched").toBool() == touched) return;
  indicator->setProperty("touched", touched);
  indicator->setStyleSheet(touched ? QStringLiteral("background: #ff0000; border-radius: 9px; color: white")
                                   : QStringLiteral("background: #00ff00; border-radius: 9px"));
}

}  // namespace

TappingTestWindow::TappingTestWindow(QWidget* parent) : LiveTestWindow(tappingSpec(), parent) {
  build();
  test_.hooks.rowsChanged = [this] { rowsDirty_ = true; };
  test_.hooks.status = [this](TappingStatus) { showStatus(); };
  test_.hooks.cue = [](field_test::TappingCue cue) {
    SoundCues::play(cue == field_test::TappingCue::Hit ? QStringLiteral("snd\\STAG.wav") : QStringLiteral("snd\\warn.wav"));
  };
  test_.hooks.ended = [this] { showLocks(); };
}

TappingTestWindow::~TappingTestWindow() = default;

void TappingTestWindow::fillDropLists() {
  persons_->fill();
  const QStringList sensors = field_test::tappingPadSensors();
  for (QComboBox* pad : padSensors_) {
    const QSignalBlocker quiet(pad);
    pad->clear();
    pad->addItems(sensors);
    testkit::showEmptyListHint(pad, testkit::EmptyListHint::Sensor, kSensorFittsPad);
  }
}

void TappingTestWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindTappingSetup(settings, setup_);
  test_.limits = {.targetSize = setup_.targetSize, .duration = setup_.duration, .cycles = setup_.cycles, .beep = false};
  showSettings();
  ApplyFixLD();
  ConfigureFittsType();
  for (int pad = 1; pad <= 4; ++pad)
    if (!setup_.padSensor[size_t(pad - 1)].trimmed().isEmpty()) LoadFittsPad(pad);
  test_.ResetFittsTest();
  showStatus();
}

bool TappingTestWindow::readyToStart() {
  if (unitLink().kvType == int32_t(UnitModel::Q75x)) return true;
  const QString untranslated = QStringLiteral("This test is only available using Kinovar model Q75x");
  PromptRequest only;
  only.title = QStringLiteral("Kinovar");
  only.text = untranslated;
  only.translateTexts = false;
  PromptService::ask(only);
  return false;
}

// Read from the first tick on, also while the type's pads are unknown: the test drops those frames
// and counts no quiet on them, so tapping done before the pads were chosen is never taken.
ReadTick TappingTestWindow::readFrames() { return field_test::ReadFittsFrames(test_, reader(), armPoint()); }

void TappingTestWindow::afterTick() {
  if (rowsDirty_) {
    showRows();
    showFigures();
  }
  for (size_t k = 0; k < 4; ++k) showPadTouched(indicators_[k], test_.touched()[k]);
}

void TappingTestWindow::showSettings() {
  for (size_t k = 0; k < 4; ++k) takePadSensor(k, setup_.padSensor[k], kPadSensorGone);
  if (QAbstractButton* side = side_->button(setup_.side)) side->setChecked(true);
  if (QAbstractButton* fix = fixLD_->button(setup_.fixLD)) fix->setChecked(true);
  setTappingQuietly(targetSize_, setup_.targetSize);
  setTappingQuietly(targetDistance_, setup_.targetDistance);
  setTappingQuietly(ld_, setup_.ld);
  setTappingQuietly(cycles_, setup_.cycles);
  setTappingQuietly(duration_, setup_.duration);
}

// The index of difficulty follows a change of one of its three controls.
void TappingTestWindow::onDifficultyChanged(void (*rule)(field_test::TappingSetup&)) {
  setup_.targetSize = targetSize_->value();
  setup_.targetDistance = targetDistance_->value();
  setup_.ld = ld_->value();
  rule(setup_);
  test_.limits.targetSize = setup_.targetSize;
  setTappingQuietly(targetSize_, setup_.targetSize);
  setTappingQuietly(targetDistance_, setup_.targetDistance);
  setTappingQuietly(ld_, setup_.ld);
}

void TappingTestWindow::ApplyFixLD() {
  const auto fixed = setup_.fixed();
  if (fixed == field_test::FixedLD::None) return;
  targetSize_->setEnabled(fixed != field_test::FixedLD::PadWidth);
  targetDistance_->setEnabled(fixed != field_test::FixedLD::PadAmplitude);
  ld_->setEnabled(fixed != field_test::FixedLD::LD);
}

void TappingTestWindow::ConfigureFittsType() {
  const field_test::TappingType* type = field_test::tappingType(test_.testType());
  const bool byCycles = type && type->end == field_test::TappingEnd::Cycles;
  cyclesPrompt_->setVisible(type && byCycles);
  cycles_->setVisible(type && byCycles);
  durationPrompt_->setVisible(type && !byCycles);
  duration_->setVisible(type && !byCycles);
  difficulty_->setVisible(type && type->scored);
}

void TappingTestWindow::chooseType(int32_t id) {
  const field_test::TappingType* type = field_test::tappingType(id);
  if (!type || test_.ended()) return;
  // Another type starts a new test: rows that can be saved go only when the user lets them, and a
  // test under way ends.
  if (id != test_.testType() && !mayChangeChoice(testkit::ChoiceKind::TestType, [this] { return mayDropRows(); }, {}, types_)) {
    const QSignalBlocker quiet(types_);
    types_->setCurrentIndex(types_->findData(test_.testType()));
    return;
  }
  {
    const QSignalBlocker quiet(types_);
    types_->setCurrentIndex(types_->findData(id));
  }
  test_.chooseType(id);
  ConfigureFittsType();
  personCheck();
  showRows();
  showFigures();
  showStatus();
}

void TappingTestWindow::choosePadSensor(int pad, const QString& description) {
  if (pad < 1 || pad > 4) return;
  takePadSensor(size_t(pad - 1), description, kPadSensorUnknown);
  LoadFittsPad(pad);
  showStatus();
}

// The box lists the registered pad sensors: a description it lists is taken in the register's
// spelling; one it does not is not taken, so the box and the setting hold no sensor for the pad and
// `refused` is what the line says of it. With none registered there is nothing to choose instead:
// the description stays, and the line says that none is registered.
void TappingTestWindow::takePadSensor(size_t k, const QString& description, const char* refused) {
  QComboBox* box = padSensors_[k];
  const QString name = description.trimmed();
  const int listed = name.isEmpty() ? -1 : box->findText(name, Qt::MatchFixedString);
  const bool unregistered = listed < 0 && !name.isEmpty() && box->count() > 0;
  setup_.padSensor[k] = listed >= 0 ? box->itemText(listed) : unregistered ? QString() : name;
  padSensorRefused_[k] = unregistered ? refused : nullptr;
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(listed);
  if (listed < 0) box->setEditText(setup_.padSensor[k]);
}

// The pad's levels from its sensor; a sensor not found (or with equal levels) leaves the pad unfound.
// The type's pads found at last arm the test as a person chosen does: once the pads were free for a
// second, counted from the first frame they read.
void TappingTestWindow::LoadFittsPad(int pad) {
  const size_t k = size_t(pad - 1);
  const bool known = padsKnown();
  const field_test::PadLookup found = field_test::LoadFittsPad(setup_.padSensor[k]);
  uncalibrated_[k] = found.uncalibrated;
  if (found.pad.found) test_.pads[k] = found.pad;
  else test_.pads[k].found = false;
  if (!known && padsKnown() && testPerson_ != 0 && !familyDisarmedUntil()) armWhenQuiet();
}

void TappingTestWindow::newTest() {
  test_.ResetFittsTest();
  armWhenQuiet();
  showLocks();
  showRows();
  showFigures();
  showStatus();
  // Without the type's pads nothing is measured: the press says why rather than seem to do nothing.
  if (!padsKnown()) PromptService::tellTranslated(padsNotReady(), translated("Kinovar"));
}

// The first pad the type uses whose sensor has equal levels, 0 for none: a pad it does not use
// is not the operator's concern.
int TappingTestWindow::padUncalibrated() const {
  for (size_t k = 0; k < test_.padsUsed(); ++k)
    if (uncalibrated_[k]) return int(k + 1);
  return 0;
}

// What keeps the test from measuring while a pad it uses has no sensor: none of the type is
// registered, fewer than its pads (each pad reads a sensor of its own), the one named for a pad is
// not registered (that pad named), or none is chosen for one.
QString TappingTestWindow::padsMissing() const {
  const int registered = padSensors_[0]->count();
  const bool fourPads = test_.padsUsed() == 4;
  if (registered == 0) return testkit::emptyListHintText(testkit::EmptyListHint::Sensor, kSensorFittsPad);
  const QString type = translated(registers::sensorTypeName(kSensorFittsPad));
  if (size_t(registered) < test_.padsUsed())
    return fourPads ? translated("This test type uses four pads, each with a sensor of its own: close this test, then "
                                 "register more sensors of the type %1: %2")
                          .arg(type, shownMenuPath("SENSORREGISTRATION"))
                    : translated("Close this test, then register a second sensor of the type %1 for pad 2: %2")
                          .arg(type, shownMenuPath("SENSORREGISTRATION"));
  for (size_t k = 0; k < test_.padsUsed(); ++k)
    if (padSensorRefused_[k]) return translated(padSensorRefused_[k]).arg(int(k + 1));
  return fourPads ? translated("Choose the sensors of pads 1 to 4") : translated("Choose the sensors of pads 1 and 2");
}

QString TappingTestWindow::padsNotReady() const {
  const int flat = padUncalibrated();
  return flat != 0 ? padUncalibratedText(flat) : padsMissing();
}

// Where a pad whose levels are equal is calibrated, as the sensor form names it.
QString TappingTestWindow::padUncalibratedText(int pad) const {
  return translated("Pad %1: its sensor's contact and reference levels are equal; close this test and set them with Max and "
                    "Min: %2, tab %3")
      .arg(QString::number(pad), shownMenuPath("SENSORREGISTRATION"), translated("Sensor calibration"));
}

void TappingTestWindow::saveTest() {
  comment_ = description_->text();
  const field_test::TappingSaved saved = field_test::SaveFittsTest(
      {.person = testPerson_, .group = persons_->storedGroup(), .setup = setup_, .comment = comment_, .test = test_},
      trials::TestClock::system());
  if (saved == field_test::TappingSaved::Failed) return;  // told already; the rows stay for another try
  test_.ResetFittsTest();
  armWhenQuiet();
  showLocks();
  showRows();
  showFigures();
  // Said with what the line says once the test was reset and armed again.
  if (saved == field_test::TappingSaved::Saved) noteSaved();
  showStatus();
}

void TappingTestWindow::showStatus() {
  QString text;
  if (const int flat = padUncalibrated()) text = padUncalibratedText(flat);
  const bool waiting = test_.status() == TappingStatus::SelectTestType || test_.status() == TappingStatus::Ready;
  if (text.isEmpty() && waiting && !padsKnown()) text = padsMissing();
  if (text.isEmpty()) {
    switch (test_.status()) {
      case TappingStatus::SelectTestType: text = translated("Select test type"); break;
      case TappingStatus::Ready: {
        const char* until = disarmedUntil();
        text = testPerson_ == 0 ? translated("Select Person") : translated(until ? until : "Ready");
        break;
      }
      case TappingStatus::Recording: text = translated("Recording.."); break;
      case TappingStatus::Finished: text = translated("Finished"); break;
      case TappingStatus::Dropped: {
        // NewTest arms nothing without a person: the line names that choice instead.
        const QString dropped =
            translated(test_.droppedByChoice() ? droppedWhy_ : trials::gapDropText(trials::GapDrop::Test));
        text = testPerson_ == 0 ? testkit::statusParts(dropped, translated("Select Person"))
                                : withRearming(dropped);
        break;
      }
    }
  }
  status_->setText(lineText(text));
}

void TappingTestWindow::showRows() {
  rowsDirty_ = false;
  const auto& rows = test_.rows();
  if (size_t(list_->rowCount()) > rows.size()) list_->setRowCount(0);
  // Only the last row changes once listed (its evaluation); new rows follow it.
  const int from = std::max(0, list_->rowCount() - 1);
  list_->setRowCount(int(rows.size()));
  for (int i = from; i < int(rows.size()); ++i) {
    const field_test::TappingRow& row = rows[size_t(i)];
    list_->setItem(i, 0, trialCell(QString::number(row.cycle)));
    list_->setItem(i, 1, trialCell(shownFigure(row.time, 2)));
    list_->setItem(i, 2, trialCell(QString::number(row.pad)));
    list_->setItem(i, 3, trialCell(QString::number(field_test::wholePosition(row.pos))));
    list_->setItem(i, 4, trialCell(shownFigure(row.dt, field_test::kMovementTimePlaces)));
    list_->setItem(i, 5, trialCell(QString::number(row.amplitude)));
    list_->setItem(i, 6, trialCell(QString::number(row.pass)));
  }
  if (!rows.empty()) list_->scrollToBottom();
}

void TappingTestWindow::showFigures() {
  noOfCycles_->setText(QString::number(test_.cycles()));
  noOfHits_->setText(QString::number(test_.hits()));
  noOfFail_->setText(QString::number(test_.fails()));
  percentOk_->setText(shownFigure(test_.percentOk(), 1));
  meanTime_->setText(shownFigure(test_.meanTime(), 3));
}

// A finished test keeps its type, group and person until it is saved or dropped.
void TappingTestWindow::showLocks() {
  const bool free = !test_.ended();
  types_->setEnabled(free);
  groupList_->setEnabled(free);
  personList_->setEnabled(free);
}

// Rows that can be saved go only when the user lets them.
bool TappingTestWindow::mayDropRows() {
  return testkit::MayDropUnsavedData(hasUnsavedData());
}

// Another person (or none, by a group change) takes the window once the test's rows may go.
bool TappingTestWindow::mayDropTest(int32_t next) {
  return test_.rows().empty() || next == testPerson_ || mayDropRows();
}

testkit::LineQuiet TappingTestWindow::lineQuiet() const {
  return {.quiet = test_.quiet().atLeast(kPadsFreeSeconds), .awaited = kPadsFree, .losing = test_.quiet().losing()};
}

// A test dropped (by a gap or a change of choice) takes no frame until "New test".
const char* TappingTestWindow::familyDisarmedUntil() const {
  return test_.status() == TappingStatus::Dropped && testPerson_ != 0 ? kNewTestArmsAgain : nullptr;
}

// Said until "New test" (the test stays dropped until then).
void TappingTestWindow::endUnderWay(const char* why) {
  droppedWhy_ = why;  // said as long as the test stays dropped by it (showStatus)
  test_.endUnderWay();
  showRows();
  showFigures();
  showStatus();
}

// A person chosen (or a test type: its reset) arms the test once the pads were free; a test that
// stays dropped until New test is armed by that alone, so the line names it rather than a wait.
void TappingTestWindow::personCheck() {
  testPerson_ = persons_->person();
  test_.setPersonChosen(testPerson_ != 0);
  if (testPerson_ != 0 && !familyDisarmedUntil()) armWhenQuiet();
  else stopAwaitingArming();
  showStatus();
}

}  // namespace kinovar::field_windows

namespace kinovar::field_windows {

void provideTappingWindows() {
  testkit::provideTestWindow<TappingTestWindow>(QStringLiteral("FittsTest"));
  testkit::provideTestWindow<TappingReportWindow>(QStringLiteral("SetupFittsReport"));
}

}  // namespace kinovar::field_windows
