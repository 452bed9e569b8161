/*
 * Drives the choice-rule harness. SetUp stores the group, sensors, settings and exercises that the
 * rows' windows read. openRow() stores a fresh Ann and Bo, opens the row's window on a silent
 * simulated unit and starts the scripted line. The tick methods then move simulated time on, send
 * the line's bytes to the port and fire the window's tick. Every question goes through answer(),
 * which records it in asked, calls whileAsked and picks a button. Ticks, changes and status reads
 * rely on the row and window that openRow() set, so they must follow it.
 */
#include "choice_play.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "choice_rows.h"
#include "field_windows/reaction_test_window.h"
#include "field_windows/shuttle_test_window.h"
#include "lists/drop_lists.h"
#include "link/unit_link.h"
#include "numeric/sensor_type.h"
#include "platform/settings_store.h"
#include "support/every_test_window.h"
#include "support/registered_sensors.h"
#include "support/stored_rows.h"
#include "tables/reference_files.h"
#include "testkit/person_choice.h"
#include "testkit/test_window_services.h"
#include "trials/gap_drop.h"

namespace kinovar::choice_rule {
namespace {

using testing::storeRecord;

constexpr int32_t kDay = 82000;
constexpr int32_t kTimeOfDay = 10 * 360000;

// Stores a MACHINE record with this name and type and returns what storeRecord gives for it; SetUp
// keeps that value in exercises by name.
int32_t exerciseOf(const char* name, int32_t machineType) {
  return storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(name)}, {"MAC:MACHINETYPE", machineType}});
}

// The reaction test's stopwatch: every answer comes as long after its stimulus.
class SteadyAnswers final : public field_test::Stopwatch {
 public:
  explicit SteadyAnswers(double seconds) : seconds_(seconds) {}
  // start() always succeeds and elapsed() never moves, so every answer the window times measures
  // exactly seconds_, e.g. 0.25 s with the default reactionAnswer.
  bool start() override { return true; }
  double elapsed() override { return seconds_; }

 private:
  double seconds_;
};

// Compares only the fields that decide what the unit streams and how; playTo() uses it to check
// the unit stays in the mode the line was started for.
bool sameMode(const unitsim::UnitState& a, const unitsim::UnitState& b) {
  return a.stream == b.stream && a.format == b.format && a.rateDivisor == b.rateDivisor && a.serialMode == b.serialMode;
}

// The force platform window's plate, calibrated as platform_test.txt reads.
void registerPlate() {
  // The description must equal the one SetUp writes to ForcePlateSetup's PLTSensorDescr, or the
  // window finds no plate.
  testing::registerSensor(int(kSensorForcePlatform), QStringLiteral("Plate"), [](tables::Record& r) {
    const float offsets[] = {2000.0F, 2100.0F, 1900.0F, 2050.0F}, gains[] = {0.25F, 0.3F, 0.2F, 0.4F};
    r.set(u"SEN:XP", int16_t(600));
    r.set(u"SEN:ZP", int16_t(400));
    // Channel c takes offsets[c] and gains[c]; both arrays hold exactly four values, matching the
    // loop bound.
    for (int c = 0; c < 4; ++c) {
      r.set(u"SEN:OFFSETP", offsets[c], c);
      r.set(u"SEN:GAINP", gains[c], c);
    }
  });
}

}  // namespace

const char* nameOf(Change change) {
  switch (change) {
    case Change::Person: return "another person";
    case Change::Group: return "a group change";
    case Change::Exercise: return "another exercise";
    case Change::TestType: return "another test type";
  }
  // Reached only for a value outside the four enumerators; the empty name keeps callers from ever
  // getting a null pointer.
  return "";
}

// Only the start of the line is compared, so whatever follows the drop text does not matter.
bool saysChoiceDrop(const QString& line) {
  for (testkit::ChoiceKind kind : {testkit::ChoiceKind::Person, testkit::ChoiceKind::Exercise, testkit::ChoiceKind::TestType})
    if (line.startsWith(QLatin1String(testkit::choiceDropText(kind)))) return true;
  return false;
}

// Both texts must match whole and exactly; any other wording counts as no drop question and is
// answered with its default.
bool isDropQuestion(const PromptRequest& request) {
  return request.text == QLatin1String("Unsaved data will be lost, OK?") ||
         request.text == QLatin1String("Unsaved test(s] will be lost!");
}

void ChoicePlay::SetUp() {
  ProgramWindowHarness::SetUp();
  testing::provideEveryTestWindow();
  QString error;
  ASSERT_TRUE(tables::installReferenceTables(&error)) << error.toStdString();
  // The answerer is set before any window opens, so every question a window asks goes through
  // answer() and is recorded.
  PromptService::setAnswerer([this](const PromptRequest& request) { return answer(request); });
  group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
  // The load window's default encoder; the force platform; the rehab window's force sensor and
  // encoder; the tapping pads; the flywheel's encoder.
  storeRecord("Sensor", {{"SEN:SENSORTYPE", 4}, {"SEN:SENSORDESCR", QStringLiteral("Encoder A")},
                         {"SEN:DEFAULT", 1}, {"SEN:ENCODERTICKSMETER", 5000}});
  registerPlate();
  testing::registerDefaultPlatform(1000.0F, 0.1F);  // platform_cmj.txt's cells
  storeRecord("Sensor", {{"SEN:SENSORTYPE", 2}, {"SEN:SENSORDESCR", QStringLiteral("Force A")}, {"SEN:GAIN", 1.0}});
  storeRecord("Sensor", {{"SEN:SENSORTYPE", 4}, {"SEN:SENSORDESCR", QStringLiteral("Encoder R")},
                         {"SEN:ENCODERTICKSMETER", 1000}});
  SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QStringLiteral("PLTSensorDescr"), QStringLiteral("Plate"));
  // Pads 1 to 4 are stored as sensors, and each FittsSetup slot names the pad of its own number,
  // e.g. Fitt3SensorDescr holds "Pad 3".
  for (int k = 1; k <= 4; ++k) {
    const QString pad = QStringLiteral("Pad %1").arg(k);
    testing::storePadSensor(pad.toLatin1().constData(), 3400, 1000);
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt%1SensorDescr").arg(k), pad);
  }
  // The descriptions written here must equal those of the sensors stored just above, or the rehab
  // window finds neither.
  for (const auto& [name, value] : {std::pair{"USEAD", "1"},
                                    {"ADCH", "1"},
                                    {"Force1SensorDescr", "Force A"},
                                    {"EncoderDescr", "Encoder R"}})
    SettingsStore::writeText(QStringLiteral("RehabSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Wheel encoder")}, {"SEN:SENSORTYPE", 3},
                         {"SEN:ENCODERTICKSREV", 200}});
  // The sprint's velocity meter.
  storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Meter")}, {"SEN:ENCODERTICKSMETER", 1000}});
  SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("Sensor"), QStringLiteral("Wheel encoder"));
  // Rows name their other exercise by these keys; change() looks them up with at(), so an unknown
  // name throws.
  for (const auto& [name, type] : {std::pair{"Squat", 1}, {"Bench", 1}, {"Knee hold", 5}, {"Grip", 5},
                                   {"Balance", 6}, {"Sway", 6}})
    exercises[name] = exerciseOf(name, type);
  // The two wheel machines also carry an encoder number and an inertia, which exerciseOf() does
  // not store.
  for (const char* wheel : {"Wheel", "Rower"})
    exercises[wheel] = storeRecord("MACHINE", {{"MAC:MACHINE", QString::fromLatin1(wheel)}, {"MAC:MACHINETYPE", 3},
                                               {"MAC:ENCODERNO", 1}, {"MAC:INERTIAOFWHEEL", 0.05}});
}

void ChoicePlay::TearDown() {
  // The window goes first, while the answerer still stands, so any question it asks as it closes
  // is still answered here; only then is the answerer cleared.
  window.reset();
  PromptService::setAnswerer({});
  ProgramWindowHarness::TearDown();
}

PromptButton ChoicePlay::answer(const PromptRequest& request) {
  // Recording and whileAsked come before the answer, so a hook can hold the ticks while the
  // question stands. Precedence: inside saveListed() everything is Yes; then saveAnswer for "Save
  // the test?"; then dropAnswer for drop questions; anything else gets its default button.
  asked.push_back(request);
  if (whileAsked) whileAsked(request);
  // Yes falls back to Ok and No to Cancel when the box lacks the button, e.g. an Ok/Cancel drop
  // question answered Yes returns ButtonOk.
  const auto yes = [&] { return (request.buttons & ButtonYes) ? ButtonYes : ButtonOk; };
  const auto no = [&] { return (request.buttons & ButtonNo) ? ButtonNo : ButtonCancel; };
  if (saving_) return yes();
  if (request.text == QLatin1String("Save the test?") && saveAnswer != Answer::Default)
    return saveAnswer == Answer::Yes ? yes() : no();
  if (!isDropQuestion(request) || dropAnswer == Answer::Default) return request.defaultButton;
  return dropAnswer == Answer::Yes ? yes() : no();
}

int ChoicePlay::dropQuestions() const {
  // Counts the drop questions recorded since openRow() last cleared asked.
  return int(std::count_if(asked.begin(), asked.end(), isDropQuestion));
}

testkit::LiveTestWindow& ChoicePlay::openRow(const ChoiceRow& row) {
  // Only the row's address is kept, so the row must outlive the play; each call first drops the
  // window, unit and link state, then resets clock, ticks, recorded questions and answers.
  row_ = &row;
  window.reset();
  unit.reset();
  resetUnitLink();
  // Every byte the window reads comes from the line, heard from where it begins.
  line_.open(lineAtRestFirst ? lineFrom - kLineAtRestFirst : lineFrom);
  now_ = 0;
  ticks_ = 0;
  asked.clear();
  dropAnswer = Answer::Default;
  saveAnswer = Answer::Default;
  // Persons of this play only: what an earlier play parked for its persons never comes back here.
  ann = storeRecord("ATHLETE", {{"ATH:ATHNAME", annName}, {"ATH:BODYWEIGHT", annWeight},
                                {"ATH:BIRTH", kDay - 9000}, {"ATH:SUBJECTHEIGHT", 170.0}});
  bo = storeRecord("ATHLETE", {{"ATH:ATHNAME", boName}, {"ATH:BODYWEIGHT", 80.0},
                               {"ATH:BIRTH", kDay - 9500}, {"ATH:SUBJECTHEIGHT", 180.0}});
  storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", bo}});
  // Row settings run before the window opens so that it reads them as it opens; prepare runs once
  // Ann is chosen.
  if (row.settings) row.settings();
  openWindow(row);
  testkit::LiveTestWindow& w = live();
  auto* persons = w.findChild<testkit::PersonChoice*>();
  EXPECT_NE(persons, nullptr);
  if (persons) {
    EXPECT_TRUE(persons->chooseGroup(kAllPersonsGroup));  // a window may open on the group it showed last
    EXPECT_TRUE(persons->choosePerson(ann));
  }
  if (row.prepare) row.prepare(*this);
  // A row whose line starts at a choice leaves it unstarted; the test must call startLine() before
  // ticks can read bytes.
  if (!lineStartsAtChoice) startLine();
  return w;
}

void ChoicePlay::openWindow(const ChoiceRow& row) {
  // Model 0 opens no unit; 1 is the serial personality on ComPort1, any other value the USB one,
  // and the link settings point at the simulated device before the window is made.
  if (row.model != 0) {
    // The unit answers the window's commands and sends nothing: its bytes are the line's.
    unitsim::Options options;
    options.personality = row.model == 1 ? unitsim::Personality::Serial : unitsim::Personality::Usb;
    options.fault = unitsim::Fault::Silent;
    unit = startUnit(std::move(options));
    const QString key = row.model == 1 ? QStringLiteral("ComPort1") : QStringLiteral("UsbDevice");
    SettingsStore::writeText(QStringLiteral("Link"), key, QString::fromStdString(unit->devicePath()));
    unitLink().kvType = row.model;
    if (row.model == 1) unitLink().comPort = 1;
  }
  window.reset(testkit::makeTestWindow(QString::fromLatin1(row.procedure), nullptr));
  ASSERT_TRUE(window) << row.procedure;
  // Both clock-driven windows save with the same fixed day and time; the shuttle's clock reads
  // now_ in rounded hundredths, e.g. 1.234 s gives 123.
  const trials::TestClock saving{.today = [] { return kDay; }, .now = [] { return kTimeOfDay; }};
  if (auto* shuttle = qobject_cast<field_windows::ShuttleTestWindow*>(window.get()))
    shuttle->useClocks([this] { return int64_t(now_ * 100.0 + 0.5); }, saving);
  if (auto* reaction = qobject_cast<field_windows::ReactionTestWindow*>(window.get()))
    reaction->useTiming(std::make_unique<SteadyAnswers>(reactionAnswer), [] { return 3; }, saving);
  window->openTest();
  window->show();
  // Waits until the window polls or has hidden itself; the next assertion fails in the second
  // case.
  ASSERT_TRUE(waitFor([&] { return live().polling() || !window->isVisible(); }));
  ASSERT_TRUE(window->isVisible()) << row.procedure << " closed itself";
}

// The unit streams in the mode the window's commands left it in; the line starts there.
void ChoicePlay::startLine() {
  // The shuttle and reaction windows have no unit and so no line to start.
  if (!unit) return;
  const bool serial = row_->model == 1;
  // A row may force events; otherwise the window's frame spec decides. ready holds only while the
  // unit streams, the window is not changing mode, and the unit sends events exactly when
  // expected: JUMP or SPRINT on serial, stream 'D' on USB.
  const bool events = row_->events.value_or(live().spec().frames.stream == StreamKind::Events);
  const auto ready = [&] {
    const unitsim::UnitState state = unit->state();
    if (!simulated_line::streaming(state, serial) || live().changingMode()) return false;
    const bool sendsEvents = serial ? state.serialMode == "JUMP" || state.serialMode == "SPRINT" : state.stream == 'D';
    return sendsEvents == events;
  };
  ASSERT_TRUE(waitForLinkIdle(std::chrono::seconds(30)));
  ASSERT_TRUE(waitFor(ready)) << row_->name << ": the unit does not stream as the window asked";
  // Kept so playTo() can check that the unit's mode never changes during the play.
  lineState_ = unit->state();
  unitsim::UnitScript script;
  std::string error;
  ASSERT_TRUE(script.load(scriptPath(row_->script), &error)) << error;
  // Faults are added to the script before the line starts, so they take effect from its first
  // byte.
  for (const unitsim::ScriptFault& fault : lineFaults) script.addFault(fault.time, fault.kind, fault.amount);
  line_.start(std::move(script), serial, lineState_, onePass);
  live().reader().clear();
  // lineFrom is consumed and reset to 0, so the next openRow() starts from 0 unless it is set
  // again; only a positive value skips.
  if (const double from = std::exchange(lineFrom, 0.0); from > 0) skipTo(from);
  if (lineAtRestFirst) restBefore(now_);
}

// Read once where the rest begins and once at its end: an event line is heard from its first
// reading on.
void ChoicePlay::restBefore(double seconds) {
  // One tick reads at kLineAtRestFirst before seconds; the rest is held with its bytes unread,
  // then one tick at seconds reads them all, so the window meets the rest in two ticks.
  line_.restBefore(seconds, kLineAtRestFirst);
  now_ = seconds - kLineAtRestFirst;
  line_.sendUntil(now_);
  live().tick();
  holdTo(seconds);
  now_ = seconds;
  live().tick();
  QApplication::processEvents();
}

void ChoicePlay::noiseAt(double seconds, std::vector<uint8_t> bytes) { line_.noiseAt(seconds, std::move(bytes)); }

void ChoicePlay::tick() {
  // e.g. a tickHundredths of 5 moves now_ by 0.05 s before the bytes up to there are sent.
  now_ += live().spec().tickHundredths / 100.0;
  line_.sendUntil(now_);
  tickAtOnce();
}

void ChoicePlay::tickAt(double seconds) {
  // The 1e-9 slack absorbs sums of floating intervals; a request before now_ only fails the
  // expectation and ticks where the clock stands.
  EXPECT_GE(seconds + 1e-9, now_) << "a tick before the line's time";
  now_ = std::max(now_, seconds);
  line_.sendUntil(now_);
  tickAtOnce();
}

void ChoicePlay::tickAtOnce() {
  ++ticks_;
  // The row's hook runs before the window's tick, and events are processed after it so that what
  // the tick queued runs within this tick.
  if (row_->everyTick) row_->everyTick(*this);
  live().tick();
  QApplication::processEvents();
}

void ChoicePlay::unitGoesAway() { line_.goAway(); }

void ChoicePlay::holdTo(double seconds) {
  // Steps the same interval as tick() but never fires the window's tick, so bytes pile up unread;
  // e.g. from 1.0 to 1.2 at 0.05 s sends four batches.
  const double interval = live().spec().tickHundredths / 100.0;
  while (now_ + 1e-9 < seconds) {
    now_ += interval;
    line_.sendUntil(now_);
  }
}

void ChoicePlay::skipTo(double seconds) {
  // Unlike holdTo(), the bytes before seconds are never sent: the clock jumps there.
  line_.skipTo(seconds);
  now_ = seconds;
}

bool ChoicePlay::playUntil(const std::function<bool()>& done, double seconds) {
  // done is checked before each tick, so a condition already true costs no tick; false once now_
  // passes seconds or the window is gone.
  while (!done()) {
    if (now_ > seconds || !window || !window->isVisible()) return false;
    tick();
  }
  return true;
}

void ChoicePlay::playTo(double seconds) {
  while (now_ + 1e-9 < seconds && window && window->isVisible()) tick();
  // The window's own commands never change the unit's mode on the way: the line followed it.
  if (unit && line_.started()) {
    EXPECT_TRUE(sameMode(unit->state(), lineState_)) << row_->name << ": the unit's mode changed during the play";
  }
}

bool ChoicePlay::choosePerson(int32_t person) {
  auto* list = window->findChild<QComboBox*>(QStringLiteral("GLO:PERSON"));
  // A missing or disabled person list returns false without touching the choice widget.
  if (!list || !list->isEnabled()) return false;
  return live().findChild<testkit::PersonChoice*>()->choosePerson(person);
}

int32_t ChoicePlay::personShown() { return live().findChild<testkit::PersonChoice*>()->person(); }

bool ChoicePlay::change(Change change) {
  switch (change) {
    // Counts only if Bo is really shown afterwards, e.g. false when a question kept Ann.
    case Change::Person: return choosePerson(bo) && personShown() == bo;
    case Change::Group: {
      auto* list = window->findChild<QComboBox*>(QStringLiteral("GLO:GROUP"));
      auto* persons = live().findChild<testkit::PersonChoice*>();
      // Also false when the group list is missing or disabled, or the group shown is not the one
      // asked for.
      return list && list->isEnabled() && persons->chooseGroup(group) && persons->group() == group;
    }
    case Change::Exercise: {
      auto* list = window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
      // A row without another exercise cannot make this change.
      if (!list || !list->isEnabled() || !row_->otherExercise) return false;
      auto* choice = live().findChild<testkit::ExerciseChoice*>();
      const int32_t other = exercises.at(row_->otherExercise);
      return choice->chooseExercise(other) && choice->exercise() == other;
    }
    case Change::TestType: return row_->otherType && row_->otherType(*this);
  }
  return false;
}

QString ChoicePlay::status() {
  auto* label = window->findChild<QLabel*>(QString::fromLatin1(row_->statusLine));
  return label ? label->text() : QString();
}

bool ChoicePlay::saysHeld() {
  const QString line = status();
  const char* until = live().disarmedUntil();
  // Held when the line begins with a choice drop, or when the family is disarmed and the line
  // names what it waits for.
  return saysChoiceDrop(line) || (until && line.contains(QLatin1String(until)));
}

bool ChoicePlay::watchTheLine(LineWatch& watch) {
  const char* until = live().disarmedUntil();
  const QString line = status();
  // Each check fails at most once per watch, through wrong.
  if (!watch.wrong && until && !line.contains(QLatin1String(until))) {
    watch.wrong = true;
    ADD_FAILURE() << row_->name << " at " << now_ << " s: disarmed until \"" << until
                  << "\", and the line does not say so: " << line.toStdString();
  }
  // until != watch.shown compares pointers, so a switch to another text, or to null once armed
  // again, counts as a change.
  if (!watch.wrong && watch.shown && until != watch.shown && line.contains(QLatin1String(watch.shown))) {
    watch.wrong = true;
    ADD_FAILURE() << row_->name << " at " << now_ << " s: armed again, and the line still says \"" << watch.shown
                  << "\": " << line.toStdString();
  }
  // What the line waits for is said only while the family waits for it: a line that stopped losing
  // frames, or was quiet for the family's time, says so however the ticks read it.
  for (const char* awaited : {live().lineQuiet().awaited, testkit::kFramesBeingLost}) {
    if (!watch.wrong && awaited && until != awaited && line.contains(QLatin1String(awaited))) {
      watch.wrong = true;
      ADD_FAILURE() << row_->name << " at " << now_ << " s: the line says \"" << awaited
                    << "\", and the family does not wait for it: " << line.toStdString();
    }
  }
  // Remembered so the next call can catch this text still shown after it stopped applying.
  watch.shown = until;
  return saysHeld();
}

std::vector<bool> ChoicePlay::playWatchingTheLine(double seconds) {
  // Element 0 is the line before any tick and each later one follows one tick, so n ticks give n +
  // 1 entries.
  std::vector<bool> held;
  LineWatch watch;
  held.push_back(watchTheLine(watch));
  while (now_ + 1e-9 < seconds && window && window->isVisible()) {
    tick();
    held.push_back(watchTheLine(watch));
  }
  playTo(seconds);  // the unit's mode followed
  return held;
}

void ChoicePlay::saveListed() {
  // While saving_ is set, answer() says Yes to every question the row's save asks; it is cleared
  // as soon as the save returns.
  saving_ = true;
  row_->save(*this);
  saving_ = false;
}

size_t ChoicePlay::storedUnder(int32_t person) const {
  size_t count = 0;
  // Counts stored rows of the row's table whose person field equals person, read as an integer.
  for (const auto& stored : testing::storedRows(row_->table))
    if (stored.at(QString::fromLatin1(row_->personField)).toInt() == person) ++count;
  return count;
}

bool saysFramesLost(const QString& line) {
  using trials::GapDrop;
  // Said while the quiet an arming waits for is broken by lost frames, with nothing dropped yet.
  if (line.contains(QLatin1String(testkit::kFramesBeingLost))) return true;
  // Any gap-drop text anywhere in the line counts, whatever it names as dropped.
  for (const GapDrop what : {GapDrop::Repetition, GapDrop::Jump, GapDrop::Run, GapDrop::Climb, GapDrop::Trial,
                             GapDrop::Test, GapDrop::TestEnded})
    if (line.contains(QLatin1String(trials::gapDropText(what)))) return true;
  return false;
}

}  // namespace kinovar::choice_rule
