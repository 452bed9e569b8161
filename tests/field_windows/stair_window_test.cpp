// TestStair end to end against the simulated serial unit in stair mode: the test types, the
// bounce on the first swing, step times and power worked out by hand from the scripts' edges,
// the stored rows, noise on the line, a silent unit, and the person change that would discard a
// test.
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "field_windows/sprint_test_window.h"
#include "link/frames.h"
#include "field_windows/stair_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "reports_field_rehab/stair_report_tables.h"
#include "support/screenshots.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"
#include "testkit/test_window_services.h"

namespace kinovar::field_windows {
namespace {

using field_test::StairSide;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

class StairWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Climber, Cl")}, {"ATH:BODYWEIGHT", 64.0}});
    otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}});
  }

  // The window on the serial unit (whatever the model named) with the person chosen.
  StairTestWindow& openChosen(const char* script, int type, int steps, int model = 1,
                              const std::vector<unitsim::ScriptFault>& faults = {}) {
    SettingsStore::writeText(QStringLiteral("StairSetup"), QStringLiteral("TestType"), QString::number(type));
    SettingsStore::writeText(QStringLiteral("StairSetup"), QStringLiteral("NoOfSteps"), QString::number(steps));
    sim_ = &startScriptedWithFaults(script, true, true, faults);
    unitLink().kvType = model;
    unitLink().comPort = 1;
    window.reset(testkit::makeTestWindow(QStringLiteral("TestStair"), nullptr));
    window->openTest();
    window->show();
    auto& w = static_cast<StairTestWindow&>(*window);
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(waitFor([&] { return live().polling() || !window->isVisible(); }));
    return w;
  }

  // `cut`: frames the line cut short.
  void readAll(uint64_t cut = 0) {
    ASSERT_TRUE(scriptPlayed(*sim_));
    const uint64_t whole = sim_->framesSent() - cut;
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() >= whole && whole > 0; }));
    EXPECT_EQ(live().reader().framesRead(), whole);
  }

  // The Normal type of 5 steps opened on `line`, a line of the test's own, armed and played to the
  // end of its first step (0.30 s).
  StairTestWindow& firstStepOn(QueuedBytes& line) {
    testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
    StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
    playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames) + 5},
                  {true, false, 30}, {false, false, 10}, {false, true, 30}, {false, false, 10}});
    return w;
  }

  // Frames for a window that reads `line`, a line of the test's own (set up before openChosen), read
  // to the last byte.
  void playOn(QueuedBytes& line, std::initializer_list<std::tuple<bool, bool, int>> plan) {
    for (const auto& [left, right, count] : plan) line.add(stairFrames(left, right, count));
    ASSERT_TRUE(tickUntil([&] { return line.size() == 0 && live().reader().pendingBytes() == 0; }));
  }
  QString status() const { return window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(); }

  // Stair frames as the unit sends them: the sync byte, left and right contact, padding.
  static std::vector<uint8_t> stairFrames(bool left, bool right, int count) {
    std::vector<uint8_t> frame(1 + kPayloadCom, 0);
    frame[0] = kUnitSyncByte;
    frame[1] = left ? 1 : 0;
    frame[2] = right ? 1 : 0;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
  }

  int personId = 0, otherId = 0;
  unitsim::SimulatedUnit* sim_ = nullptr;
};

struct StairCase {
  const char* script;
  int type, steps;
  std::vector<StairSide> sides;
  std::vector<float> times;
  int stops;
};

class StairTypes : public StairWindowTest, public ::testing::WithParamInterface<StairCase> {};

TEST_P(StairTypes, EndToEndOnTheSerialUnit) {
  const StairCase& c = GetParam();
  ScriptedPrompts prompts;
  StairTestWindow& w = openChosen(c.script, c.type, c.steps);
  ASSERT_TRUE(live().polling());
  readAll();
  const auto& steps = w.detector().steps();
  ASSERT_EQ(steps.size(), c.sides.size());
  int stops = 0;
  for (const auto& e : w.detector().events()) stops += e.start ? 0 : 1;
  EXPECT_EQ(stops, c.stops);
  EXPECT_EQ(w.detector().events().front().time, 0.0f);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].side, c.sides[i]) << i;
    EXPECT_NEAR(steps[i].time, c.times[i], 1e-6) << i;
    EXPECT_NEAR(steps[i].power, 0.170 * 9.81 / c.times[i], 1e-4) << i;
  }
  EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST2"))->rowCount(), int(steps.size()));
  if (c.type == 1) {
    EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("stair_test_window.png")));
  }
  w.saveTest();
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
  auto headers = storedRows("StairTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["STAIR1:PERSONID"].toInt(), personId);
  EXPECT_EQ(headers[0]["STAIR1:TESTTYPE"].toInt(), c.type);
  auto rows = storedRows("StairTest2");
  ASSERT_EQ(rows.size(), c.sides.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["STAIR2:STEPNO"].toInt(), int(i) + 1);
    EXPECT_EQ(rows[i]["STAIR2:SIDE"].toInt(), int(c.sides[i]));
    EXPECT_NEAR(rows[i]["STAIR2:STEPTIME"].toFloat(), c.times[i], 1e-6);
  }
  EXPECT_TRUE(w.detector().events().empty());  // reset for the next test
}

INSTANTIATE_TEST_SUITE_P(
    Types, StairTypes,
    ::testing::Values(
        // The bounce before the first swing restarts the test: five stops, four steps.
        StairCase{"stair_normal.txt", 1, 5, {StairSide::Left, StairSide::Right, StairSide::Left, StairSide::Right},
                  {0.4f, 0.3f, 0.4f, 0.3f}, 5},
        // Steps at the 2nd and 4th stop, both right stops: two "Left" steps.
        StairCase{"stair_half.txt", 2, 2, {StairSide::Left, StairSide::Left}, {0.4f, 0.4f}, 4},
        // Each stop is the left contact leaving 0.02 s before the right: "Both" steps of 0.50 s.
        StairCase{"stair_crutches.txt", 3, 3, {StairSide::Both, StairSide::Both, StairSide::Both}, {0.5f, 0.5f, 0.5f}, 3}),
    [](const auto& type) { return std::string(type.param.type == 1 ? "Normal" : type.param.type == 2 ? "Half" : "Crutches"); });

TEST_F(StairWindowTest, AUsbModelDrivesTheSerialUnitOnTheComPort) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5, 4);
  ASSERT_TRUE(live().polling());
  readAll();
  EXPECT_EQ(w.detector().steps().size(), 4u);
  const std::vector<uint8_t> received = sim_->received();
  const std::string stair = "STAIR\r";
  EXPECT_NE(std::search(received.begin(), received.end(), stair.begin(), stair.end()), received.end());
}

// The noise comes in the middle of the climb's first contact, far from any edge: frames lost
// before the first start would rightly hold the test until the stairs were clear again.
TEST_F(StairWindowTest, NoiseOnTheLineIsSkipped) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  ASSERT_TRUE(waitFor([&] { return sim_->framesSent() >= 60; }));
  sim_->inject({0xE9, 0x01, 0x02, 0x03});
  readAll();
  EXPECT_EQ(w.detector().steps().size(), 4u);
}

// The step times are counted in frames: a sync byte garbled on the line during a swing loses that
// frame and the one before it (in doubt), two frames the bytes count exactly, so they pass as time
// and the swing keeps its time.
TEST_F(StairWindowTest, FramesCountedExactlyDuringASwingPassAsTime) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5, 1, {{1.0, unitsim::LineFault::BadStart}});
  readAll(2);
  EXPECT_EQ(live().streamGaps().lostFrames, 2u);
  const auto& steps = w.detector().steps();
  ASSERT_EQ(steps.size(), 4u);
  const float times[] = {0.4f, 0.3f, 0.4f, 0.3f};
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i].time, times[i], 1e-6) << i;
}

// A frame cut short during a swing may have taken more than its own bytes with it: the climb is
// dropped and the status line says so.
TEST_F(StairWindowTest, AFrameCutShortDuringASwingDropsTheClimbAndSaysSo) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5, 1, {{1.0, unitsim::LineFault::Cut}});
  readAll(1);
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  EXPECT_TRUE(w.detector().steps().empty());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(),
            QStringLiteral("Frames were lost on the line: the climb was dropped   Reset arms the test again"));
}

TEST_F(StairWindowTest, ASilentUnitIsToldAfterASecond) {
  ScriptedPrompts prompts;
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  ASSERT_TRUE(scriptPlayed(*sim_));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() >= sim_->framesSent(); }));
  // How long after the last frame, in the line's time, the choice table plays (own_time_test.cpp).
  EXPECT_TRUE(tickUntil([&] { return !w.synchronised(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Unable to find synch")));
}

// A start listed at the end of one tick and taken back by a bounce in the next, where a new start
// takes its place: the list shows the new start's time, as the detector and the stored step do.
TEST_F(StairWindowTest, AStartTakenBackByABounceLeavesTheListWithinOneTick) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  readAll();
  w.resetTest();
  auto* events = window->findChild<QTableWidget*>(QStringLiteral("LIST1"));
  EXPECT_EQ(events->rowCount(), 0);
  const auto feed = [&](std::initializer_list<std::tuple<bool, bool, int>> plan) {
    std::vector<uint8_t> bytes;
    int frames = 0;
    for (const auto& [left, right, count] : plan) {
      const std::vector<uint8_t> part = stairFrames(left, right, count);
      bytes.insert(bytes.end(), part.begin(), part.end());
      frames += count;
    }
    const uint64_t until = live().reader().framesRead() + uint64_t(frames);
    sim_->inject(bytes);
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() >= until; }));
  };
  feed({{false, false, int(field_test::StairDetector::kClearFrames)}});  // the reset arms once the stairs were clear
  ASSERT_FALSE(w.armingAwaited());
  feed({{false, false, 2}, {true, false, 30}, {false, false, 10}, {false, true, 4}});
  ASSERT_EQ(events->rowCount(), 3);
  EXPECT_EQ(events->item(2, 1)->text(), QStringLiteral("0.40"));
  feed({{false, false, 6}, {false, true, 30}});
  ASSERT_EQ(w.detector().events().size(), 3u);
  ASSERT_EQ(events->rowCount(), 3);
  EXPECT_EQ(events->item(2, 1)->text(), QStringLiteral("0.50"));
  EXPECT_EQ(events->item(2, 2)->text(), QStringLiteral("Start"));
}

// The receive buffer overflowed in the middle of a climb: how many frames went is not known, so the
// climb is dropped with its lists, the status line says so until the operator's reset, and no climb
// begun further up the stairs is taken meanwhile. (The window reads a line of the test's own here,
// the only way to overflow it on purpose.)
TEST_F(StairWindowTest, AClimbDroppedByAnOverrunIsSaidUntilTheReset) {
  QueuedBytes line;
  testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
  ScriptedPrompts prompts;
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  // The stairs seen clear for their second first, as before any test.
  playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames) + 5}, {true, false, 30}, {false, false, 10}, {false, true, 30}});
  EXPECT_EQ(status(), QStringLiteral("Testing..."));
  EXPECT_EQ(w.detector().events().size(), 3u);
  line.markOverrun();
  playOn(line, {{false, false, 10}, {true, false, 30}, {false, false, 10}});
  const QString dropped = QStringLiteral("Frames were lost on the line: the climb was dropped   Reset arms the test again");
  EXPECT_EQ(status(), dropped);
  EXPECT_TRUE(w.detector().events().empty());
  EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST1"))->rowCount(), 0);
  playOn(line, {{false, true, 30}, {false, false, 10}, {true, false, 30}, {false, false, 10}});
  EXPECT_EQ(status(), dropped);
  EXPECT_TRUE(w.detector().events().empty());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("stair_climb_dropped.png")));
  // The reset arms the test once the stairs were clear for a second: the person is still on them.
  w.resetTest();
  EXPECT_EQ(status(), QStringLiteral("Waiting for the stairs to be clear"));
  playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames)}});
  EXPECT_EQ(status(), QStringLiteral("Ready"));
  EXPECT_TRUE(prompts.shown().empty());
}

// The operator types the step height while the test is under way: the test is stored with it, so
// the steps listed before it are worked again on it with those still to come, and the list, the
// stored height and times, and the report's powers worked from them agree. A step of 169 mm lifts
// 5.5263 W/kg in 0.30 s and 4.144725 W/kg in 0.40 s (5.56 and 4.17 on the 170 mm it was armed on).
TEST_F(StairWindowTest, AStepHeightTypedDuringTheClimbIsTheOneEveryStepIsWorkedOn) {
  QueuedBytes line;
  ScriptedPrompts prompts;
  StairTestWindow& w = firstStepOn(line);
  ASSERT_EQ(w.detector().steps().size(), 1u);
  auto* list = window->findChild<QTableWidget*>(QStringLiteral("LIST2"));
  ASSERT_EQ(list->item(0, 3)->text(), QStringLiteral("5.56"));
  window->findChild<QSpinBox*>(QStringLiteral("STAIR1:STEPHIGHT"))->setValue(169);
  EXPECT_EQ(list->item(0, 3)->text(), QStringLiteral("5.53"));
  playOn(line, {{true, false, 40}, {false, false, 10}, {false, true, 30}, {false, false, 10}, {true, false, 40}, {false, false, 10}});
  ASSERT_EQ(status(), QStringLiteral("Finished"));
  const QString shown[] = {QStringLiteral("5.53"), QStringLiteral("4.14"), QStringLiteral("5.53"), QStringLiteral("4.14")};
  const double power[] = {5.5263, 4.144725, 5.5263, 4.144725};
  ASSERT_EQ(list->rowCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->item(i, 3)->text(), shown[i]) << i;

  w.saveTest();
  EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
  const auto headers = storedRows("StairTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].at(QStringLiteral("STAIR1:STEPHIGHT")).toInt(), 169);
  EXPECT_EQ(storedRows("StairTest2").size(), 4u);
  std::vector<reports_field_rehab::StairListRow> tests = reports_field_rehab::FillStairTestList({});
  ASSERT_EQ(tests.size(), 1u);
  tests[0].mark = 1;
  ASSERT_TRUE(reports_field_rehab::BuildStairReports(tests).written);
  const auto reported = storedRows("StairRep3");
  ASSERT_EQ(reported.size(), 4u);
  for (size_t i = 0; i < reported.size(); ++i)
    EXPECT_NEAR(reported[i].at(QStringLiteral("STRREP3:POWER")).toDouble(), power[i], 1e-5) << i;
}

// The number of steps typed during the climb is the one it counts to and is stored with: 5 steps
// asked in the Normal type end at the fourth step, 6 typed after the first at the fifth.
TEST_F(StairWindowTest, ANumberOfStepsTypedDuringTheClimbIsTheOneItCountsTo) {
  QueuedBytes line;
  ScriptedPrompts prompts;
  StairTestWindow& w = firstStepOn(line);
  ASSERT_EQ(w.detector().steps().size(), 1u);
  window->findChild<QSpinBox*>(QStringLiteral("STAIR1:NOOFSTEPS"))->setValue(6);
  playOn(line, {{true, false, 40}, {false, false, 10}, {false, true, 30}, {false, false, 10}, {true, false, 40}, {false, false, 10}});
  EXPECT_EQ(w.detector().steps().size(), 4u);
  EXPECT_EQ(status(), QStringLiteral("Testing..."));
  playOn(line, {{false, true, 30}, {false, false, 10}});
  ASSERT_EQ(status(), QStringLiteral("Finished"));
  w.saveTest();
  const auto headers = storedRows("StairTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].at(QStringLiteral("STAIR1:NOOFSTEPS")).toInt(), 6);
  EXPECT_EQ(storedRows("StairTest2").size(), 5u);
}

// Line noise while the operator waits for the climb: nobody is on the stairs, so nothing is dropped
// and no climb is named. The start may lie in the frames the noise put in doubt, so the test waits
// for clear stairs, the line saying that frames were lost, and after a second of them the next climb is measured without a
// reset.
TEST_F(StairWindowTest, NoiseBeforeTheClimbDropsNothingAndWaitsForClearStairs) {
  QueuedBytes line;
  testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
  ScriptedPrompts prompts;
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames)}});  // the stairs seen clear for their second
  EXPECT_EQ(status(), QStringLiteral("Ready"));
  line.add(std::vector<uint8_t>{0x11, 0x33});
  playOn(line, {{false, false, 10}});
  // Nobody moved: the test waits for the frames lost, and says so.
  EXPECT_EQ(status(), QStringLiteral("Frames are being lost on the line"));
  EXPECT_TRUE(w.armingAwaited());
  EXPECT_EQ(w.detector().state(), 0);
  playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames)}});
  EXPECT_EQ(status(), QStringLiteral("Ready"));
  playOn(line, {{true, false, 30}, {false, false, 10}, {false, true, 30}, {false, false, 10}, {true, false, 40},
                {false, false, 10}, {false, true, 30}, {false, false, 10}, {true, false, 30}, {false, false, 10}});
  EXPECT_EQ(status(), QStringLiteral("Finished"));
  EXPECT_EQ(w.detector().steps().size(), 4u);
  EXPECT_TRUE(prompts.shown().empty());
}

// A climb begun within that second has no start the test saw: it goes unmeasured, and the line says
// so as the person steps on, and still once the stairs were clear again and the test is armed.
TEST_F(StairWindowTest, AClimbBegunWhileTheTestWaitsAfterNoiseIsSaidUnmeasured) {
  QueuedBytes line;
  testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  playOn(line, {{false, false, int(field_test::StairDetector::kClearFrames)}});  // the stairs seen clear for their second
  line.add(std::vector<uint8_t>{0x11, 0x33});
  playOn(line, {{false, false, 30}});
  EXPECT_EQ(status(), QStringLiteral("Frames are being lost on the line"));
  const QString unmeasured = QStringLiteral("Frames were lost on the line: the climb was not measured");
  playOn(line, {{true, false, 30}, {false, false, 10}, {false, true, 30}});
  EXPECT_EQ(status(), unmeasured + QStringLiteral("   Waiting for the stairs to be clear"));
  EXPECT_TRUE(w.detector().events().empty());
  playOn(line, {{false, false, 10}, {true, false, 30}, {false, false, int(field_test::StairDetector::kClearFrames)}});
  EXPECT_EQ(status(), unmeasured + QStringLiteral("   Ready"));
  EXPECT_TRUE(w.detector().events().empty());
  playOn(line, {{false, false, 5}, {true, false, 30}});
  EXPECT_EQ(status(), QStringLiteral("Testing..."));
}

TEST_F(StairWindowTest, AnotherPersonAsksBeforeTheTestGoes) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  readAll();
  ScriptedPrompts prompts;
  prompts.then(ButtonNo);
  w.persons().choosePerson(otherId);
  EXPECT_EQ(w.testPerson(), personId);
  EXPECT_EQ(w.detector().steps().size(), 4u);
  prompts.then(ButtonYes);
  w.persons().choosePerson(otherId);
  EXPECT_EQ(w.testPerson(), otherId);
  EXPECT_TRUE(w.detector().events().empty());
}

// A group change blanks the person, so it asks as another person does; once the test is gone the
// detector waits for a person, and no climb is armed for the one the list no longer shows.
TEST_F(StairWindowTest, AGroupChangeAsksAndLeavesNothingArmed) {
  const int32_t group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Others")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", otherId}});
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  readAll();
  ScriptedPrompts prompts;
  prompts.then(ButtonNo);
  EXPECT_TRUE(w.persons().chooseGroup(group));
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.testPerson(), personId);
  EXPECT_EQ(w.detector().steps().size(), 4u);
  prompts.then(ButtonYes);
  EXPECT_TRUE(w.persons().chooseGroup(group));
  EXPECT_EQ(prompts.texts(), (QStringList(2, QStringLiteral("Unsaved data will be lost, OK?"))));
  EXPECT_EQ(w.persons().person(), 0);
  EXPECT_EQ(w.testPerson(), 0);
  EXPECT_TRUE(w.detector().events().empty());
  EXPECT_EQ(w.detector().state(), 0);
  w.resetTest();
  EXPECT_EQ(w.detector().state(), 0);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Select person"));
  w.saveTest();
  EXPECT_TRUE(storedRows("StairTest1").empty());
}

// A test made without touching the group list is stored under no group (0), not "All persons".
TEST_F(StairWindowTest, ATestWithoutAGroupChoiceIsStoredUnderGroupZero) {
  StairTestWindow& w = openChosen("stair_normal.txt", 1, 5);
  readAll();
  w.saveTest();
  auto headers = storedRows("StairTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["STAIR1:GROUPNO"].toInt(), 0);
  EXPECT_EQ(headers[0]["STAIR1:PERSONID"].toInt(), personId);
}

}  // namespace
}  // namespace kinovar::field_windows
