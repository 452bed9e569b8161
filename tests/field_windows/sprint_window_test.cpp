// TestSprint end to end against the simulated unit: opened by its procedure name as the menu does,
// a group, a person and the start mode chosen, the scripted events read tick by tick, the split
// rows listed, charted and sent to the external display (a second simulated unit), saved, and the
// stored rows compared with tests/reference/sprint_reference.py. And the person a run keeps, the
// answers that keep a run, and the display port.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "field_test/sprint_display.h"
#include "field_windows/sprint_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "support/screenshots.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"
#include "unit_script.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

struct SprintRow {
  double dist, time, av, intV;
};
#include "sprint_reference.inc"

class SprintWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideFieldWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Runner, Ru")}, {"ATH:BODYWEIGHT", 68.0}});
    otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", otherId}});
  }
  void TearDown() override {
    field_test::DisplayPort::instance().close();
    display.reset();
    ProgramWindowHarness::TearDown();
  }

  unitsim::SimulatedUnit& startModel(const char* script, int model, std::initializer_list<double> cuts = {}) {
    unitsim::SimulatedUnit& sim = startScripted(script, model == 1, true, cuts);
    unitLink().kvType = model;
    if (model == 1) unitLink().comPort = 1;
    return sim;
  }

  // The external display: a serial unit without a script on COM2, opened as SelectCom2 opens it.
  void openDisplay() {
    unitsim::Options options;
    options.personality = unitsim::Personality::Serial;
    display = startUnit(std::move(options));
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort2"),
                             QString::fromStdString(display->devicePath()));
    ASSERT_TRUE(field_test::DisplayPort::available(2));
    ASSERT_TRUE(field_test::DisplayPort::instance().open(2));
  }
  static std::string frame(const char* digits) { return std::string("\x02") + digits + "\x03"; }
  std::string shown() const {
    const std::vector<uint8_t> bytes = display->received();
    return std::string(bytes.begin(), bytes.end());
  }

  SprintTestWindow& sprintWindow() { return static_cast<SprintTestWindow&>(*window); }

  // Opens the window by its procedure name and makes the choices before its first tick.
  SprintTestWindow& openChosen(int startMode, int32_t person) {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestSprint"), nullptr));
    window->openTest();
    window->show();
    SprintTestWindow& w = sprintWindow();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(person));
    w.chooseStartMode(startMode);
    EXPECT_TRUE(waitFor([&] { return live().polling() || !window->isVisible(); }));
    return w;
  }

  static size_t scriptEvents(const char* script) {
    unitsim::UnitScript events;
    events.load(scriptPath(script), nullptr);
    return events.events().size();
  }

  void readAll(unitsim::SimulatedUnit& sim, const char* script) {
    ASSERT_TRUE(scriptPlayed(sim));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == scriptEvents(script); }));
    EXPECT_EQ(live().reader().framesRead(), sim.framesSent());
    EXPECT_EQ(live().reader().droppedBytes(), 0u);
  }

  // The mat script run on `model` with the person chosen: six splits listed.
  SprintTestWindow& runOnMat(int model) {
    unitsim::SimulatedUnit& sim = startModel("sprint_mat.txt", model);
    SprintTestWindow& w = openChosen(1, personId);
    readAll(sim, "sprint_mat.txt");
    EXPECT_EQ(w.run().rows().size(), 6u);
    return w;
  }

  template <size_t N>
  void expectRows(const SprintRow (&reference)[N]) {
    const auto& rows = sprintWindow().run().rows();
    ASSERT_EQ(rows.size(), N);
    for (size_t i = 0; i < N; ++i) {
      EXPECT_FLOAT_EQ(rows[i].dist, float(reference[i].dist)) << i;
      EXPECT_FLOAT_EQ(rows[i].time, float(reference[i].time)) << i;
      EXPECT_FLOAT_EQ(rows[i].av, float(reference[i].av)) << i;
      EXPECT_FLOAT_EQ(rows[i].intV, float(reference[i].intV)) << i;
    }
    EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST1"))->rowCount(), int(N));
  }

  template <size_t N>
  void expectStored(const SprintRow (&reference)[N], int testNo) {
    auto headers = storedRows("SprintTest1");
    ASSERT_GE(headers.size(), size_t(testNo));
    auto& h = headers[size_t(testNo - 1)];
    EXPECT_EQ(h["SPRT1:TESTNO"].toInt(), testNo);
    EXPECT_EQ(h["SPRT1:ATHLETEID"].toInt(), personId);
    EXPECT_EQ(h["SPRT1:GROUPNO"].toInt(), groupId);
    EXPECT_FLOAT_EQ(h["SPRT1:BODYWEIGHT"].toFloat(), 68.0F);
    EXPECT_FLOAT_EQ(h["SPRT1:TOTALDISTANCE"].toFloat(), float(reference[N - 1].dist));
    EXPECT_FLOAT_EQ(h["SPRT1:TOTALTIME"].toFloat(), float(reference[N - 1].time));
    EXPECT_FLOAT_EQ(h["SPRT1:REACTIONTIME"].toFloat(), 0.0F);
    std::vector<std::map<QString, QVariant>> rows;
    for (auto& row : storedRows("SprintTest2"))
      if (row["SPRT2:TESTNO"].toInt() == testNo) rows.push_back(row);
    ASSERT_EQ(rows.size(), N);
    for (size_t i = 0; i < N; ++i) {
      EXPECT_EQ(rows[i]["SPRT2:DISTANCE"].toInt(), int(reference[i].dist));
      EXPECT_FLOAT_EQ(rows[i]["SPRT2:TIME"].toFloat(), float(reference[i].time));
      EXPECT_FLOAT_EQ(rows[i]["SPRT2:AVGVEL"].toFloat(), float(reference[i].av));
      EXPECT_FLOAT_EQ(rows[i]["SPRT2:INTVEL"].toFloat(), float(reference[i].intV));
    }
  }

  int personId = 0, otherId = 0, groupId = 0;
  std::unique_ptr<unitsim::SimulatedUnit> display;
};

class SprintWindowRoad : public SprintWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SprintWindowRoad, AMatStartedRunIsListedShownOnTheDisplayAndStored) {
  const int model = GetParam();
  unitsim::SimulatedUnit& sim = startModel("sprint_mat.txt", model);
  openDisplay();
  ScriptedPrompts prompts;
  SprintTestWindow& w = openChosen(1, personId);
  ASSERT_TRUE(live().polling());
  const std::vector<uint8_t> start =
      model == 1 ? std::vector<uint8_t>{'S', 'P', 'R', 'I', 'N', 'T', '\r'}
                 : kinovar::testing::commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'D'}, {'J', 0}, {'J', 0}, {'J', 0}});
  ASSERT_TRUE(sim.waitForReceived(start.size(), std::chrono::seconds(30)));
  const std::vector<uint8_t> received = sim.received();
  EXPECT_TRUE(std::search(received.begin(), received.end(), start.begin(), start.end()) != received.end());
  readAll(sim, "sprint_mat.txt");
  if (model == 1) expectRows(kSprint_mat_1);
  else expectRows(kSprint_mat_4);
  EXPECT_FALSE(w.run().armed());
  EXPECT_EQ(w.chart().bars.count(), 6);
  // One model writes the pictures: the two run at once, and a picture is written aside and put in place.
  if (model != 1) {
    EXPECT_TRUE(charts::writePicture(w.chart(), QSize(640, 400), kinovar::testing::screenshotPath("sprint_time_bars.png")));
    EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("sprint_test_window.png")));
  }
  ASSERT_TRUE(display->waitForReceived(36, std::chrono::seconds(30)));
  EXPECT_EQ(shown(), frame("0105") + frame("0180") + frame("0245") + frame("0305") + frame("0420") + frame("0530"));

  display->clearReceived();
  prompts.then(ButtonYes);
  w.saveTest();
  expectStored(kSprint_mat_4, 1);
  EXPECT_TRUE(w.run().rows().empty());
  // The next run may start once the mat and the cells were quiet.
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_TRUE(w.run().armed());
  ASSERT_TRUE(display->waitForReceived(6, std::chrono::seconds(30)));
  EXPECT_EQ(shown(), frame("0000"));
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("SprintSetup"), QStringLiteral("TestTypePos")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Models, SprintWindowRoad, ::testing::Values(4, 1), [](const auto& unit) {
  return unit.param == 1 ? std::string("Serial") : std::string("Usb");
});

// The passage at 15 m is cut short on the line: the next cell would be timed as the 15 m one. The
// run under way is dropped, the line says so, and the test waits for the next start on the mat
// with nothing listed, once the mat and the cells were quiet.
TEST_F(SprintWindowTest, AnEventLostDuringARunDropsTheRun) {
  unitsim::SimulatedUnit& sim = startModel("sprint_mat.txt", 4, {3.45});
  SprintTestWindow& w = openChosen(1, personId);
  ASSERT_TRUE(scriptPlayed(sim));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == scriptEvents("sprint_mat.txt") - 1; }));
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_FALSE(w.run().runEnded());
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));
  EXPECT_TRUE(w.run().armed());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("INFOSTRING"))->text(),
            QStringLiteral("Frames were lost on the line: the run was dropped"));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("sprint_run_dropped.png")));
}

TEST_F(SprintWindowTest, TwoLapsOfAClosedCourseRunToTheEndOfTheSecond) {
  unitsim::SimulatedUnit& sim = startModel("sprint_laps.txt", 4);
  ScriptedPrompts prompts;
  SprintTestWindow& w = openChosen(3, personId);
  EXPECT_EQ(window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_1"))->value(), 0);
  window->findChild<QSpinBox*>(QStringLiteral("NOOFPHOTOCELLS"))->setValue(3);
  window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_2"))->setValue(20);
  window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_3"))->setValue(40);
  window->findChild<QCheckBox*>(QStringLiteral("LASTEQUALFIRST"))->setChecked(true);
  window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_4"))->setValue(60);
  window->findChild<QSpinBox*>(QStringLiteral("CYCLESTOGO"))->setValue(2);
  EXPECT_EQ(w.run().cellPlan().totalDistance, 120);
  EXPECT_FALSE(window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_5"))->isVisibleTo(window.get()));
  readAll(sim, "sprint_laps.txt");
  ASSERT_NO_FATAL_FAILURE(expectRows(kSprint_laps_4));
  EXPECT_FLOAT_EQ(w.run().rows()[3].intV, 20.0F / 3.5F);  // 80 m: the first split of the second lap
  EXPECT_FALSE(w.run().armed());
  prompts.then(ButtonYes);
  w.saveTest();
  expectStored(kSprint_laps_4, 1);
  // Start mode 3 gave the first distance 0; another mode gives back the 5 m it had.
  w.chooseStartMode(2);
  EXPECT_EQ(window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_1"))->value(), 5);
}

// A window opened in start mode 3 holds cell 1 at 0 m; back in mode 1 or 2 the cell has the
// distance it read again (7 m), or its default where mode 3 was closed with 0 kept, never the 0 m
// only mode 3 set: no split is stored at a distance the user did not see.
TEST_F(SprintWindowTest, OpenedInStartMode3TheFirstCellGetsItsDistanceBackInAnotherMode) {
  struct Case {
    const char* stored;
    int restored;
  };
  for (const Case& c : {Case{"7", 7}, Case{"0", 5}}) {
    SCOPED_TRACE(c.stored);
    for (auto [name, value] : {std::pair{"StartMode", "3"}, {"TestTypePos", "3"}, {"PhotoCell1", c.stored}})
      SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
    startScripted("sprint_laps.txt", false, false);  // at the script's pace: no passage yet
    unitLink().kvType = 4;
    SprintTestWindow& w = openChosen(3, personId);
    auto* first = window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_1"));
    EXPECT_EQ(first->value(), 0);
    for (int mode : {2, 3, 1}) {
      w.chooseStartMode(mode);
      const int shown = mode == 3 ? 0 : c.restored;
      EXPECT_EQ(first->value(), shown) << mode;
      EXPECT_EQ(w.setup().distance[1], shown) << mode;
    }
    // Closed in start mode 3, the window keeps the first cell's distance for the other modes.
    w.chooseStartMode(3);
    window.reset();
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("SprintSetup"), QStringLiteral("PhotoCell1")), c.restored);
  }
}

TEST_F(SprintWindowTest, TheVelocityMeterRecordsTheRunToItsMeasuringDistance) {
  for (auto [name, value] : {std::pair{"UseVelocityMeter", "1"}, {"SensorDescr", "Meter"}, {"MeasuringDistance", "30"},
                             {"NoOfPhotoCells", "3"}, {"PhotoCell1", "10"}, {"PhotoCell2", "20"}, {"PhotoCell3", "30"}})
    SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Meter")}, {"SEN:ENCODERTICKSMETER", 1000}});
  unitsim::SimulatedUnit& sim = startModel("sprint_meter.txt", 1);
  ScriptedPrompts prompts;
  SprintTestWindow& w = openChosen(2, personId);
  EXPECT_DOUBLE_EQ(w.run().meter().ticksPerMeter, 1000.0);
  readAll(sim, "sprint_meter.txt");
  expectRows(kSprint_meter_1);
  const field_test::VelocityMeter& meter = w.run().meter();
  ASSERT_EQ(meter.samples, int(std::size(kSprintMeterVelocity)));
  for (int i = 0; i < meter.samples; ++i) {
    EXPECT_DOUBLE_EQ(meter.velocity[size_t(i)], kSprintMeterVelocity[i]) << i;
    EXPECT_DOUBLE_EQ(meter.position[size_t(i)], kSprintMeterPosition[i]) << i;
  }
  EXPECT_EQ(w.graph(), SprintGraph::Vel);  // the end shows the meter's curve
  EXPECT_EQ(w.chart().curves.size(), 1u);
  EXPECT_TRUE(charts::writePicture(w.chart(), QSize(640, 400), kinovar::testing::screenshotPath("sprint_vel_curve.png")));
  prompts.then(ButtonYes);
  w.saveTest();
  expectStored(kSprint_meter_1, 1);
  tables::TableAccess& stored = tables::TableAccess::of(u"SprintTest3");
  ASSERT_TRUE(stored.open());
  ASSERT_TRUE(stored.next());
  for (int i = 0; i < meter.samples; ++i) {
    EXPECT_FLOAT_EQ(stored.record().get<float>(u"SPRT3:VELDATA", 2 * i), float(kSprintMeterVelocity[i]));
    EXPECT_FLOAT_EQ(stored.record().get<float>(u"SPRT3:VELDATA", 2 * i + 1), float(kSprintMeterPosition[i]));
  }
  EXPECT_FLOAT_EQ(stored.record().get<float>(u"SPRT3:VELDATA", 2 * meter.samples), 0.0F);
  stored.close();
}

TEST_F(SprintWindowTest, TheRunKeepsItsPersonAndNoKeepsTheRun) {
  ScriptedPrompts prompts;
  SprintTestWindow& w = runOnMat(4);

  prompts.then(ButtonNo);  // "Session will be saved. OK?"
  w.saveTest();
  EXPECT_EQ(w.run().rows().size(), 6u);
  EXPECT_TRUE(storedRows("SprintTest1").empty());

  prompts.then(ButtonCancel);  // "Unsaved test(s] will be lost!"
  EXPECT_FALSE(w.persons().choosePerson(otherId) && w.persons().person() == otherId);
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.run().rows().size(), 6u);

  prompts.then(ButtonCancel);  // a group change asks too, and Cancel puts the lists back
  const int32_t all = -599;
  w.persons().chooseGroup(all);
  EXPECT_EQ(w.persons().group(), groupId);
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.run().rows().size(), 6u);

  prompts.then(ButtonOk);
  w.persons().choosePerson(otherId);
  EXPECT_EQ(w.persons().person(), otherId);
  EXPECT_EQ(w.runPerson(), otherId);
  EXPECT_TRUE(w.run().rows().empty());
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));  // armed for him once the line was quiet
  EXPECT_TRUE(w.run().armed());
  EXPECT_EQ(prompts.texts().count(QStringLiteral("Unsaved test(s] will be lost!")), 3);
  EXPECT_TRUE(storedRows("SprintTest1").empty());
}

// Times taken from the mat contact are stored as a contact start, whatever the list showed since:
// the start mode cannot change between the start of a run and its save or reset.
TEST_F(SprintWindowTest, TheStartModeStaysWithTheRunUntilItIsSavedOrReset) {
  ScriptedPrompts prompts;
  SprintTestWindow& w = runOnMat(4);
  auto* startMode = window->findChild<QComboBox*>(QStringLiteral("TESTTYPESTRING"));
  EXPECT_FALSE(startMode->isEnabled());
  w.chooseStartMode(2);
  EXPECT_EQ(startMode->currentIndex(), 0);
  EXPECT_EQ(w.setup().startMode, 1);
  prompts.then(ButtonYes);
  w.saveTest();
  const auto headers = storedRows("SprintTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].at(QStringLiteral("SPRT1:STARTMODE")).toInt(), 1);
  EXPECT_FLOAT_EQ(headers[0].at(QStringLiteral("SPRT1:TOTALTIME")).toFloat(), float(kSprint_mat_4[5].time));
  EXPECT_TRUE(startMode->isEnabled());  // the next run may take another mode
  w.chooseStartMode(2);
  EXPECT_EQ(w.setup().startMode, 2);
}

TEST_F(SprintWindowTest, AFirstStartShowsSixCellsAndADisplayPortThatCannotOpenStaysClosed) {
  startModel("sprint_mat.txt", 4);
  SprintTestWindow& w = openChosen(2, personId);
  EXPECT_EQ(w.setup().cells, 6);
  EXPECT_EQ(w.run().cellPlan().totalDistance, 40);
  EXPECT_TRUE(window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_6"))->isVisibleTo(window.get()));
  EXPECT_FALSE(window->findChild<QSpinBox*>(QStringLiteral("PHOTOCELLS_7"))->isVisibleTo(window.get()));
  EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("LASTEQUALFIRST"))->isVisibleTo(window.get()));

  ScriptedPrompts prompts;
  const QString notATty = QDir(home.root()).filePath(QStringLiteral("plain-file"));
  QFile(notATty).open(QIODevice::WriteOnly);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort3"), notATty);
  EXPECT_FALSE(field_test::DisplayPort::available(3));
  EXPECT_FALSE(field_test::DisplayPort::instance().open(3));
  EXPECT_FALSE(field_test::DisplayPort::instance().isOpen());
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(prompts.texts()[0].startsWith(QStringLiteral("SetupCommError: ")));
}

TEST_F(SprintWindowTest, WithoutAUnitOrAComPortTheWindowSaysSoAndCloses) {
  unitLink().kvType = int32_t(UnitModel::Q73);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.root() + QStringLiteral("/no-unit"));
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  open(QStringLiteral("TestSprint"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

TEST_F(SprintWindowTest, StrayBytesAndUnknownEventsAreDroppedAndCounted) {
  ScriptedPrompts prompts;
  SprintTestWindow& w = runOnMat(1);
  std::vector<uint8_t> noise = {0x11, 0x22, 0x33, kUnitSyncByte, 9};  // stray bytes, then a frame of code 9
  noise.resize(noise.size() + kPayloadCom - 1, 0);
  prompts.then(ButtonYes);
  w.resetTest();  // "The test will be deleted, OK?"
  ASSERT_TRUE(tickUntil([&] { return !w.armingAwaited(); }));  // armed once the line was quiet
  unit->inject(noise);
  ASSERT_TRUE(tickUntil([&] { return live().reader().droppedBytes() == 3; }, std::chrono::seconds(30)));
  ASSERT_TRUE(tickUntil([&] { return w.run().ignoredEvents() == 1; }, std::chrono::seconds(30)));
  EXPECT_TRUE(w.run().rows().empty());
  EXPECT_TRUE(w.run().armed());
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("The test will be deleted, OK?"));
}

}  // namespace
}  // namespace kinovar::field_windows
