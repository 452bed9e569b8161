// FittsTest end to end against the simulated unit (model 5): opened by its procedure name as the
// menu does, a person and the test type chosen, the scripted pad frames read tick by tick, the
// rows and results compared with tests/reference/fitts_reference.py, the save, and the stored rows.
// And the model check, the person a test keeps, the unsaved-data question, pads without sensors,
// and the report with its Excel export read back by openpyxl.
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "core/last_test_numbers.h"
#include "field_test/tapping_save.h"
#include "field_windows/tapping_report.h"
#include "field_windows/tapping_report_window.h"
#include "field_windows/tapping_test_window.h"
#include "support/screenshots.h"
#include "platform/help_viewer.h"
#include "platform/program_folder.h"
#include "platform/shipped_files.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/workbook_files.h"
#include "support/program_window_harness.h"
#include "support/raw_connection.h"
#include "support/stored_rows.h"
#include "support/without_permission_override.h"
#include "tables/table_access.h"
#include "support/unit_frames.h"
#include "testkit/person_choice.h"
#include "testkit/test_window_services.h"
#include "unit_script.h"

namespace kinovar::field_windows {
namespace {

using kinovar::testing::storedRows;
using kinovar::testing::storePadSensor;
using kinovar::testing::storeRecord;

struct TappingReferenceRow {
  int cycle;
  float time;
  int pad;
  float pos, dt;
  int pass;
};
struct TappingReference {
  int hits, fails, cycles;
  double percent, meanTime;
  size_t count;
  TappingReferenceRow rows[8];
};
#include "fitts_reference.inc"

class TappingWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    // The person rests as long as the pads need to be seen free, and no longer: the pads arm at the
    // end of the reading that shows it, which is the rest's last, so the discrete test's times run
    // from the script's start.
    restFirst = field_windows::kPadsFreeSeconds;
    provideTappingWindows();
    LastTestNumbers::clear();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Tapper, Ta")}});
    otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}});
    for (const char* pad : {"Pad A", "Pad B", "Pad C", "Pad D"}) storePadSensor(pad, 3400, 1000);
    storePadSensor("Flat pad", 2000, 2000);
    for (int k = 1; k <= 4; ++k)
      SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt%1SensorDescr").arg(k),
                               QStringLiteral("Pad %1").arg(QChar(char16_t(u'A' + k - 1))));
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Duration"), QStringLiteral("3"));
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Cycles"), QStringLiteral("3"));
  }

  TappingTestWindow& tapping() { return static_cast<TappingTestWindow&>(*window); }

  unitsim::SimulatedUnit& openOn(const char* script, int32_t type, int model = 5, std::initializer_list<double> cuts = {}) {
    // The touches are made once the person and the type are chosen and the pads armed: the pads
    // arm at the end of a reading, so the window reads the person's rest whole and arms at its end
    // before the person begins (scriptPlayed()), and the discrete test's times run from there. The
    // rest comes once the type is chosen: a type of more pads than the window watched begins the
    // pads' second again, and a rest read before it (a busy machine) would never arm it.
    holdUnits = true;
    holdRest = true;
    unitsim::SimulatedUnit& sim = startScripted(script, false, true, cuts);
    unitLink().kvType = model;
    open(QStringLiteral("FittsTest"));
    if (window->isVisible()) {
      EXPECT_TRUE(tapping().persons().choosePerson(personId));
      tapping().chooseType(type);
    }
    sim.releaseRest();
    return sim;
  }

  // Every frame the unit sent is read but the last, which waits for more (fewer than 100 bytes).
  void readAll(unitsim::SimulatedUnit& sim) {
    ASSERT_TRUE(scriptPlayed(sim));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() + 1 == sim.framesSent(); }));
    for (int i = 0; i < 3; ++i) live().tick();
    EXPECT_EQ(live().reader().framesRead() + live().reader().pendingBytes() / (1 + kPayloadG), sim.framesSent());
    EXPECT_EQ(live().reader().droppedBytes(), 0u);
  }

  // Pad frames on a line of the test's own (the window's bytes, set before it opens), read to the
  // last: the rule leaves the last frame for the next tick, so every frame but one is read.
  void playPads(QueuedBytes& line, uint16_t pad1, uint16_t pad2, int count) {
    UnitFrameG frame;
    frame.ang = {pad1, pad2, 4000, 4000};
    for (int i = 0; i < count; ++i) line.add(kinovar::testing::frameG(frame));
    ASSERT_TRUE(tickUntil([&] { return line.size() == 0 && live().reader().pendingBytes() <= 1 + kPayloadG; }));
  }

  // An RC1 test on a line of the test's own, recording after its first two touches.
  void recordTwoTouches(QueuedBytes& line) {
    testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
    openOn("fitts_rc1.txt", 1);
    playPads(line, 4000, 4000, 10 + int(std::lround(kPadsFreeSeconds * 100)));  // the pads seen free first
    playPads(line, 2200, 4000, 20);
    playPads(line, 4000, 4000, 30);
    playPads(line, 4000, 2600, 20);
  }

  void expectRows(const TappingReference& ref) {
    const field_test::TappingTest& test = tapping().test();
    ASSERT_EQ(test.rows().size(), ref.count);
    for (size_t i = 0; i < ref.count; ++i) {
      const field_test::TappingRow& row = test.rows()[i];
      EXPECT_EQ(row.cycle, ref.rows[i].cycle) << i;
      EXPECT_FLOAT_EQ(row.time, ref.rows[i].time) << i;
      EXPECT_EQ(row.pad, ref.rows[i].pad) << i;
      EXPECT_FLOAT_EQ(row.pos, ref.rows[i].pos) << i;
      EXPECT_FLOAT_EQ(row.dt, ref.rows[i].dt) << i;
      EXPECT_EQ(row.pass, ref.rows[i].pass) << i;
    }
    EXPECT_EQ(test.hits(), ref.hits);
    EXPECT_EQ(test.fails(), ref.fails);
    EXPECT_EQ(test.cycles(), ref.cycles);
    EXPECT_DOUBLE_EQ(test.percentOk(), ref.percent);
    EXPECT_NEAR(test.meanTime(), ref.meanTime, 1e-9);
    EXPECT_TRUE(test.ended());
    EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST3"))->rowCount(), int(ref.count));
  }

  void expectStored(const TappingReference& ref, int32_t type, int testNo) {
    auto headers = storedRows("FittsPad1");
    ASSERT_EQ(headers.size(), size_t(testNo));
    auto& h = headers[size_t(testNo - 1)];
    EXPECT_EQ(h["FITS1:TESTNO"].toInt(), testNo);
    EXPECT_EQ(h["FITS1:TESTTYPE"].toInt(), type);
    EXPECT_EQ(h["FITS1:ATHID"].toInt(), personId);
    EXPECT_EQ(h["FITS1:GROUPNO"].toInt(), 0);  // no group chosen: not "All persons"
    EXPECT_EQ(h["FITS1:NOOFTRIALS"].toInt(), int(ref.count));
    EXPECT_EQ(h["FITS1:NOOFHITS"].toInt(), ref.hits);
    EXPECT_EQ(h["FITS1:NOOFFAIL"].toInt(), ref.fails);
    EXPECT_FLOAT_EQ(h["FITS1:PERCENTHIT"].toFloat(), float(ref.percent));
    EXPECT_NEAR(h["FITS1:MEANMOVEMENTTIME"].toDouble(), ref.meanTime, 1e-9);
    EXPECT_NEAR(h["FITS1:LD"].toDouble(), 4.06, 1e-9);  // worked out from 60 and 500 when the window opened
    std::vector<std::map<QString, QVariant>> rows;
    for (auto& row : storedRows("FittsPad2"))
      if (row["FITS2:TESTNO"].toInt() == testNo) rows.push_back(row);
    ASSERT_EQ(rows.size(), ref.count);
    for (size_t i = 0; i < ref.count; ++i) {
      EXPECT_EQ(rows[i]["FITS2:HITNO"].toInt(), ref.rows[i].cycle);
      EXPECT_FLOAT_EQ(rows[i]["FITS2:TIME"].toFloat(), ref.rows[i].time);
      EXPECT_EQ(rows[i]["FITS2:PADNO"].toInt(), ref.rows[i].pad);
      EXPECT_EQ(rows[i]["FITS2:POSITION"].toInt(), int(ref.rows[i].pos));
      EXPECT_FLOAT_EQ(rows[i]["FITS2:DTIME"].toFloat(), ref.rows[i].dt);
      EXPECT_EQ(rows[i]["FITS2:PASS"].toInt(), ref.rows[i].pass);
    }
  }

  int personId = 0, otherId = 0;
};

struct RoadCase {
  const char* script;
  int32_t type;
  const TappingReference* reference;
};

class TappingRoad : public TappingWindowTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(TappingRoad, TheScriptIsListedScoredAndStored) {
  const RoadCase& c = GetParam();
  ScriptedPrompts prompts;
  unitsim::SimulatedUnit& sim = openOn(c.script, c.type);
  ASSERT_TRUE(live().polling());
  const std::vector<uint8_t> start = kinovar::testing::commandBytes({{'J', 0}, {'m', 'G'}, {'H', 9}, {'A', 'C'}});
  ASSERT_TRUE(sim.waitForReceived(start.size(), std::chrono::seconds(30)));
  const std::vector<uint8_t> received = sim.received();
  EXPECT_TRUE(std::search(received.begin(), received.end(), start.begin(), start.end()) != received.end());
  readAll(sim);
  expectRows(*c.reference);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Finished"));
  EXPECT_FALSE(window->findChild<QComboBox*>(QStringLiteral("LIST4"))->isEnabled());  // kept until saved
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath((std::string("fitts_window_") + c.script + ".png").c_str())));
  window->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
  expectStored(*c.reference, c.type, 1);
  EXPECT_TRUE(tapping().test().rows().empty());
  EXPECT_EQ(tapping().test().testType(), c.type);  // ready for the next test of the type
  const size_t before = sim.received().size();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(prompts.texts().isEmpty());
  // The unit is not reset: it streams on until the next window resets it.
  QApplication::processEvents();
  EXPECT_EQ(sim.received().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TappingRoad,
                         ::testing::Values(RoadCase{"fitts_rc1.txt", 1, &kRc1}, RoadCase{"fitts_tc1.txt", 10, &kTc1},
                                           RoadCase{"fitts_wc3.txt", 21, &kWc3}),
                         [](const auto& road) { return std::to_string(road.param.type); });

// Time is counted in frames, and the test takes a touch on a single frame: a frame cut short on the
// line between two touches may have held one, so the test under way is dropped with its rows and
// its line says so.
TEST_F(TappingWindowTest, AFrameLostBetweenTouchesDropsTheTestAndSaysSo) {
  unitsim::SimulatedUnit& sim = openOn("fitts_rc1.txt", 1, 5, {1.3});
  ASSERT_TRUE(scriptPlayed(sim));
  // The last frame waits for more, as ever.
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() + 2 == sim.framesSent(); }));
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  EXPECT_TRUE(tapping().test().rows().empty());
  EXPECT_EQ(tapping().test().status(), field_test::TappingStatus::Dropped);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(),
            QStringLiteral("Frames were lost on the line: the test was dropped   NewTest arms the test again"));
}

// The receive buffer overflowed in the middle of an RC1 test: how long the gap was is not known, so
// the test is dropped with its rows and its line says so until a new test is asked for; the touches
// meanwhile start no test halfway through the tapping. (The window reads a line of the test's own
// here, the only way to overflow it on purpose.)
TEST_F(TappingWindowTest, ATestDroppedByAnOverrunIsSaidUntilANewTest) {
  QueuedBytes line;
  recordTwoTouches(line);
  auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const auto play = [&](uint16_t pad1, uint16_t pad2, int count) { playPads(line, pad1, pad2, count); };
  EXPECT_EQ(status->text(), QStringLiteral("Recording.."));
  EXPECT_EQ(tapping().test().rows().size(), 2u);
  line.markOverrun();
  play(4000, 4000, 30);
  const QString dropped = QStringLiteral("Frames were lost on the line: the test was dropped   NewTest arms the test again");
  EXPECT_EQ(status->text(), dropped);
  EXPECT_TRUE(tapping().test().rows().empty());
  play(2200, 4000, 20);
  play(4000, 4000, 30);
  EXPECT_EQ(status->text(), dropped);
  EXPECT_TRUE(tapping().test().rows().empty());
  EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("LIST3"))->rowCount(), 0);
  EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("ELLIPSE2"))->property("touched").toBool());
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("fitts_test_dropped.png")));
  // NewTest arms the test once the pads were free for a second (the last touch was 0.3 s ago).
  window->findChild<QPushButton*>(QStringLiteral("BUTTON3"))->click();
  EXPECT_EQ(status->text(), QStringLiteral("Waiting for the pads to be free for 1 s"));
  play(4000, 4000, 100);
  EXPECT_EQ(status->text(), QStringLiteral("Ready"));
}

// A test another person's choice dropped waits for New test alone: the person chosen does not
// arm it once the pads are still, so the line names New test from the change on, never a wait
// that would not arm it.
TEST_F(TappingWindowTest, ATestDroppedByAChangeOfPersonNamesNewTestWhileThePadsGoOn) {
  QueuedBytes line;
  ScriptedPrompts prompts;
  recordTwoTouches(line);
  auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const auto play = [&](uint16_t pad1, uint16_t pad2, int count) { playPads(line, pad1, pad2, count); };
  ASSERT_EQ(status->text(), QStringLiteral("Recording.."));
  prompts.then(ButtonYes);
  ASSERT_TRUE(tapping().persons().choosePerson(otherId));
  const QString dropped = QStringLiteral("Person changed: test dropped   NewTest arms the test again");
  EXPECT_EQ(status->text(), dropped);
  play(4000, 4000, 30);
  EXPECT_EQ(status->text(), dropped);
  play(4000, 4000, 100);  // the pads free for over a second: still nothing armed
  EXPECT_EQ(status->text(), dropped);
  play(2200, 4000, 20);
  EXPECT_TRUE(tapping().test().rows().empty());
  // New test arms it once the pads were free for a second.
  window->findChild<QPushButton*>(QStringLiteral("BUTTON3"))->click();
  EXPECT_EQ(status->text(), QStringLiteral("Waiting for the pads to be free for 1 s"));
  play(4000, 4000, 110);
  EXPECT_EQ(status->text(), QStringLiteral("Ready"));
}

TEST_F(TappingWindowTest, AnotherModelIsToldClosesAndStillWritesTheSettings) {
  ScriptedPrompts prompts;
  openOn("fitts_rc1.txt", 1, 2);
  ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("This test is only available using Kinovar model Q75x")});
  EXPECT_FALSE(live().linkStarted());
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("FittsSetup"), QStringLiteral("TargetSize")), QStringLiteral("60"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("FittsSetup"), QStringLiteral("LD")).left(4), QStringLiteral("4.06"));
}

TEST_F(TappingWindowTest, AFirstOpeningShowsTheDefaultsAndHidesTheTypesControls) {
  SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Duration"), QStringLiteral("0"));  // out of range
  SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Cycles"), QStringLiteral("0"));
  unitsim::SimulatedUnit& sim = startScripted("fitts_rc1.txt", false);
  (void)sim;
  unitLink().kvType = 5;
  open(QStringLiteral("FittsTest"));
  const auto spin = [&](const char* name) { return window->findChild<QSpinBox*>(QString::fromLatin1(name)); };
  EXPECT_EQ(spin("TARGETSIZE")->value(), 60);
  EXPECT_EQ(spin("TARGETDISTANCE")->value(), 500);
  EXPECT_EQ(spin("DURATION")->value(), 10);
  EXPECT_EQ(spin("CYCLES")->value(), 10);
  EXPECT_EQ(tapping().setup().side, 3);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Select test type"));
  EXPECT_FALSE(spin("DURATION")->isVisibleTo(window.get()));
  EXPECT_FALSE(spin("CYCLES")->isVisibleTo(window.get()));
  tapping().chooseType(10);  // TC1: cycles and the difficulty
  EXPECT_TRUE(spin("CYCLES")->isVisibleTo(window.get()));
  EXPECT_FALSE(spin("DURATION")->isVisibleTo(window.get()));
  EXPECT_TRUE(spin("TARGETSIZE")->isVisibleTo(window.get()));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Select Person"));
  tapping().chooseType(2);  // RC2: duration, no difficulty
  EXPECT_FALSE(spin("CYCLES")->isVisibleTo(window.get()));
  EXPECT_TRUE(spin("DURATION")->isVisibleTo(window.get()));
  EXPECT_FALSE(spin("TARGETSIZE")->isVisibleTo(window.get()));
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("fitts_window_first_opening.png")));
}

TEST_F(TappingWindowTest, WithoutAPersonNothingIsRecorded) {
  unitsim::SimulatedUnit& sim = startScripted("fitts_rc1.txt", false);
  unitLink().kvType = 5;
  open(QStringLiteral("FittsTest"));
  tapping().chooseType(1);
  readAll(sim);
  EXPECT_TRUE(tapping().test().rows().empty());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Select Person"));
}

// Pad 2 without a sensor: the line is read all the same, and what is tapped meanwhile is dropped.
// Chosen late, the pads arm the test only once they were free for a second after it, so nothing
// tapped before is listed (up to minutes of it could wait in the receive buffer), and a test begun
// after the quiet is.
TEST_F(TappingWindowTest, APadWithoutASensorDropsWhatIsTappedAndAFlatPadIsNamed) {
  SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt2SensorDescr"), QStringLiteral("No such pad"));
  QueuedBytes line;
  testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
  openOn("fitts_rc1.txt", 1);
  auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const auto play = [&](uint16_t pad1, uint16_t pad2, int count) { playPads(line, pad1, pad2, count); };
  play(2200, 4000, 20);
  play(4000, 2600, 20);
  play(2200, 4000, 20);
  EXPECT_FALSE(tapping().padsKnown());
  EXPECT_GT(live().reader().framesRead(), 0u);
  EXPECT_TRUE(tapping().test().rows().empty());
  tapping().choosePadSensor(2, QStringLiteral("Flat pad"));
  EXPECT_FALSE(tapping().padsKnown());
  // Where the levels are set, as the sensor form names it.
  EXPECT_EQ(status->text(), QStringLiteral("Pad 2: its sensor's contact and reference levels are equal; close this test and set "
                                           "them with Max and Min: File > Sensor Registration and calibration, tab Sensor calibration"));
  tapping().choosePadSensor(2, QStringLiteral("pad b"));  // keys compare without regard to case
  EXPECT_TRUE(tapping().padsKnown());
  // The tapping goes on a moment after the pads were chosen: none of it is a test.
  play(4000, 2600, 20);
  play(2200, 4000, 20);
  EXPECT_TRUE(tapping().test().rows().empty());
  EXPECT_EQ(status->text(), QStringLiteral("Waiting for the pads to be free for 1 s"));
  play(4000, 4000, 120);
  EXPECT_EQ(status->text(), QStringLiteral("Ready"));
  play(2200, 4000, 20);
  play(4000, 4000, 30);
  play(4000, 2600, 20);
  EXPECT_EQ(status->text(), QStringLiteral("Recording.."));
  ASSERT_EQ(tapping().test().rows().size(), 2u);
}

// With no pad registered a new user learns what to register and where: each pad list names the kind
// in a line it shows whole and the way there in its tip, the status line says it instead of "Ready",
// and NewTest says it too instead of doing nothing to be seen.
TEST_F(TappingWindowTest, WithoutPadsTheListsTheStatusAndNewTestNameTheSensorToRegister) {
  ASSERT_TRUE(kinovar::testing::RawConnection().exec("DELETE FROM Sensor"));
  for (int k = 1; k <= 4; ++k)
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt%1SensorDescr").arg(k), QString());
  ScriptedPrompts prompts;
  openOn("fitts_rc1.txt", 1);
  ASSERT_TRUE(window->isVisible());
  const QString whole =
      QStringLiteral("Close this test, then register a sensor of the type Fitts Pad: File > Sensor Registration and calibration");
  const QString line = QStringLiteral("Fitts Pad: none registered");
  for (int k = 1; k <= 4; ++k) {
    auto* pad = window->findChild<QComboBox*>(QStringLiteral("FITT%1SENSORDESCR").arg(k));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->count(), 0);
    EXPECT_EQ(pad->lineEdit()->placeholderText(), line);
    EXPECT_EQ(pad->toolTip(), whole);
    EXPECT_GE(pad->lineEdit()->width(), pad->lineEdit()->fontMetrics().horizontalAdvance(line)) << k;
  }
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), whole);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("fitts_window_no_pads.png")));
  window->findChild<QPushButton*>(QStringLiteral("BUTTON3"))->click();
  EXPECT_EQ(prompts.texts(), QStringList{whole});
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), whole);
}

// Pads registered but none chosen for pad 1 or 2: the window asks for the choice.
TEST_F(TappingWindowTest, WithoutPadsChosenTheStatusAsksForThem) {
  SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt1SensorDescr"), QString());
  openOn("fitts_rc1.txt", 1);
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(),
            QStringLiteral("Choose the sensors of pads 1 and 2"));
  EXPECT_TRUE(window->findChild<QComboBox*>(QStringLiteral("FITT1SENSORDESCR"))->toolTip().isEmpty());
  tapping().choosePadSensor(1, QStringLiteral("Pad A"));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(),
            QStringLiteral("Waiting for the pads to be free for 1 s"));
  ASSERT_TRUE(tickUntilArmed());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(), QStringLiteral("Ready"));
}

// A pad's sensor that the register no longer holds (deleted after it was chosen), or a description
// typed that it never held, is not taken: the pad's box shows no sensor and holds none, and the line
// and New test name that pad. A registered sensor typed in another case is taken as registered.
TEST_F(TappingWindowTest, APadSensorNotRegisteredIsNotShownAndItsPadIsNamed) {
  ASSERT_TRUE(kinovar::testing::RawConnection().exec("DELETE FROM Sensor WHERE SENSORDESCR = 'Pad B'"));
  ScriptedPrompts prompts;
  openOn("fitts_rc1.txt", 1);
  ASSERT_TRUE(window->isVisible());
  auto* pad2 = window->findChild<QComboBox*>(QStringLiteral("FITT2SENSORDESCR"));
  auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const QString gone = QStringLiteral("The sensor of pad 2 is no longer registered: choose another");
  EXPECT_EQ(status->text(), gone);
  EXPECT_EQ(pad2->currentIndex(), -1);
  EXPECT_EQ(pad2->currentText(), QString());
  EXPECT_EQ(tapping().setup().padSensor[1], QString());
  EXPECT_FALSE(tapping().padsKnown());
  window->findChild<QPushButton*>(QStringLiteral("BUTTON3"))->click();
  EXPECT_EQ(prompts.texts(), QStringList{gone});

  tapping().choosePadSensor(2, QStringLiteral("Pad Z"));
  EXPECT_EQ(status->text(), QStringLiteral("The sensor typed for pad 2 is not registered: choose another"));
  EXPECT_EQ(pad2->currentText(), QString());
  EXPECT_EQ(tapping().setup().padSensor[1], QString());

  tapping().choosePadSensor(2, QStringLiteral("pad c"));
  EXPECT_EQ(pad2->currentText(), QStringLiteral("Pad C"));
  EXPECT_EQ(tapping().setup().padSensor[1], QStringLiteral("Pad C"));
  EXPECT_TRUE(tapping().padsKnown());
  EXPECT_NE(status->text(), gone);
  window->close();
  ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt2SensorDescr")), QStringLiteral("Pad C"));
}

// One pad registered: the line says that pad 2 needs a second one, and where it is registered.
TEST_F(TappingWindowTest, WithOnePadRegisteredTheStatusAsksForASecond) {
  ASSERT_TRUE(kinovar::testing::RawConnection().exec("DELETE FROM Sensor WHERE SENSORDESCR <> 'Pad A'"));
  SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt2SensorDescr"), QString());
  openOn("fitts_rc1.txt", 1);
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("FITT2SENSORDESCR"))->count(), 1);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("STATUSLINE"))->text(),
            QStringLiteral("Close this test, then register a second sensor of the type Fitts Pad for pad 2: File > Sensor Registration and calibration"));
  EXPECT_FALSE(tapping().padsKnown());
}

// The pad checks follow the plates of the type chosen, for each of the program's types: a pad the
// type uses without a sensor of its own, or with equal levels, is said and keeps the test from
// starting; a pad it does not use is never mentioned.
TEST_F(TappingWindowTest, ThePadChecksFollowTheTypesPlates) {
  const QString fourPads = QStringLiteral(
      "This test type uses four pads, each with a sensor of its own: close this test, then register more sensors of the "
      "type Fitts Pad: File > Sensor Registration and calibration");
  const QString flatPad3 = QStringLiteral(
      "Pad 3: its sensor's contact and reference levels are equal; close this test and set them with Max and Min: File > "
      "Sensor Registration and calibration, tab Sensor calibration");
  const struct {
    const char* name;
    const char* sql;                // run before the window opens
    const char* pad3;               // pad 3's sensor
    const char* pad4;               // pad 4's sensor
    QString fourPlates;             // what the line says for a four-plate type
  } fixtures[] = {
      {"pad 3 flat", nullptr, "Flat pad", "Pad D", flatPad3},
      {"pads 3 and 4 not chosen", nullptr, "", "", QStringLiteral("Choose the sensors of pads 1 to 4")},
      {"pad 4's sensor deleted", "DELETE FROM Sensor WHERE SENSORDESCR = 'Pad D'", "Pad C", "Pad D",
       QStringLiteral("The sensor of pad 4 is no longer registered: choose another")},
      // Last: the sensors stay deleted.
      {"two pads registered", "DELETE FROM Sensor WHERE SENSORDESCR NOT IN ('Pad A', 'Pad B')", "Pad C", "Pad D", fourPads},
  };
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    if (fixture.sql) {
      ASSERT_TRUE(kinovar::testing::RawConnection().exec(fixture.sql));
    }
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt3SensorDescr"), QString::fromLatin1(fixture.pad3));
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt4SensorDescr"), QString::fromLatin1(fixture.pad4));
    QueuedBytes line;
    testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
    openOn("fitts_rc1.txt", 1);
    ASSERT_TRUE(window->isVisible());
    auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
    for (const field_test::TappingType& type : field_test::tappingTypes()) {
      SCOPED_TRACE(type.code);
      tapping().chooseType(type.id);
      ASSERT_EQ(tapping().test().testType(), type.id);
      if (type.targets == 4) {
        EXPECT_FALSE(tapping().padsKnown());
        EXPECT_EQ(status->text(), fixture.fourPlates);
      } else {
        EXPECT_TRUE(tapping().padsKnown());
        // What the line says with every pad at hand: the pads not used are not its concern.
        EXPECT_TRUE(status->text() == QStringLiteral("Ready") ||
                    status->text() == QStringLiteral("Waiting for the pads to be free for 1 s"))
            << status->text().toStdString();
      }
    }
    window.reset();
  }
}

// The other side of the check: a four-plate type with two pads takes none of the tapping and never
// says "Ready"; a two-plate type with a flat pad 3 measures and says how it ends.
TEST_F(TappingWindowTest, APadTheTypeLacksStopsItsTestAndOneItDoesNotUseIsLeftAlone) {
  const struct {
    const char* script;
    int32_t type;
    const char* sql;
    const char* pad3;
    bool measures;
  } cases[] = {
      {"fitts_rc1.txt", 1, nullptr, "Flat pad", true},
      {"fitts_wc3.txt", 21, "DELETE FROM Sensor WHERE SENSORDESCR NOT IN ('Pad A', 'Pad B')", "Pad C", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    if (c.sql) {
      ASSERT_TRUE(kinovar::testing::RawConnection().exec(c.sql));
    }
    SettingsStore::writeText(QStringLiteral("FittsSetup"), QStringLiteral("Fitt3SensorDescr"), QString::fromLatin1(c.pad3));
    QStringList said;
    unitsim::SimulatedUnit& sim = openOn(c.script, c.type);
    ASSERT_TRUE(window->isVisible());
    auto* status = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
    said << status->text();
    if (c.measures) {
      ASSERT_TRUE(scriptPlayed(sim));
    } else {  // a test that lacks a pad never arms: the person begins anyway
      letGo(sim, FirstMovement::NotMeasured);
      ASSERT_TRUE(sim.waitUntilFinished(std::chrono::seconds(20)));
    }
    ASSERT_TRUE(tickUntil([&] {
      if (said.back() != status->text()) said << status->text();
      return live().reader().framesRead() + 1 == sim.framesSent();
    }));
    EXPECT_EQ(!tapping().test().rows().empty(), c.measures);
    if (c.measures) EXPECT_EQ(status->text(), QStringLiteral("Finished"));
    else EXPECT_FALSE(said.contains(QStringLiteral("Ready"))) << said.join(QLatin1String(" | ")).toStdString();
    for (const QString& text : said) EXPECT_FALSE(text.contains(QStringLiteral("Pad 3"))) << text.toStdString();
    window.reset();
  }
}

// F1 shows the test's own page, in front of the window (here the program's help window, as on a
// desktop without a browser).
TEST_F(TappingWindowTest, F1ShowsTheTestsPageInFrontOfTheWindow) {
  QString error;
  ASSERT_TRUE(installShippedFiles(shippedHelpPages(), InstalledCopy::ReplaceWhenDifferent, &error)) << error.toStdString();
  QStringList opened;
  HelpViewer::setOpener([&opened](const QString& path) {
    opened << QFileInfo(path).fileName();
    return false;
  });
  openOn("fitts_rc1.txt", 1);
  ASSERT_TRUE(window->isVisible());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(opened, QStringList{QStringLiteral("fitts_test.htm")});
  QWidget* help = nullptr;
  for (QWidget* shown : QApplication::topLevelWidgets())
    if (shown->objectName() == QLatin1String("HelpWindow") && shown->isVisible()) help = shown;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Fitts test"));
  EXPECT_EQ(help->parentWidget(), window.get());
  help->close();
}

// The list shows each row's position as the save stores it, whole toward zero: a contact saved
// before its evaluation ended (two frames of pad 1 at 1788, -20.6 mm) shows -20 and stores -20, where
// the list showed it rounded (-21).
TEST_F(TappingWindowTest, TheListShowsThePositionTheSaveStores) {
  QueuedBytes line;
  ScriptedPrompts prompts;
  recordTwoTouches(line);
  playPads(line, 4000, 4000, 30);
  playPads(line, 1788, 4000, 3);
  const auto& rows = tapping().test().rows();
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_NEAR(rows.back().pos, -20.6, 1e-4) << "the contact's evaluation ended";
  auto* list = window->findChild<QTableWidget*>(QStringLiteral("LIST3"));
  ASSERT_EQ(list->rowCount(), 3);
  QStringList shown;
  for (int i = 0; i < list->rowCount(); ++i) shown << list->item(i, 3)->text();
  window->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
  QStringList stored;
  for (auto& row : storedRows("FittsPad2")) stored << QString::number(row["FITS2:POSITION"].toInt());
  EXPECT_EQ(shown, stored);
  EXPECT_EQ(stored.back(), QStringLiteral("-20"));
}

TEST_F(TappingWindowTest, RowsThatCanBeSavedAreKeptUntilTheUserLetsThemGo) {
  ScriptedPrompts prompts;
  unitsim::SimulatedUnit& sim = openOn("fitts_rc1.txt", 1);
  readAll(sim);
  ASSERT_EQ(tapping().test().rows().size(), kRc1.count);
  prompts.then(ButtonNo);
  window->close();
  EXPECT_TRUE(window->isVisible());
  prompts.then(ButtonNo);
  tapping().persons().choosePerson(otherId);  // refused: the person who tapped stays
  EXPECT_EQ(tapping().persons().person(), personId);
  EXPECT_EQ(prompts.texts().count(QStringLiteral("Unsaved data will be lost, OK?")), 2);
  // Return keeps the rows.
  for (const PromptRequest& question : prompts.shown()) EXPECT_EQ(question.defaultButton, ButtonNo);
  prompts.then(ButtonYes);
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(storedRows("FittsPad1").empty());
}

TEST_F(TappingWindowTest, WithoutAUnitTheWindowCloses) {
  unitLink().kvType = int32_t(UnitModel::Q75x);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.root() + QStringLiteral("/no-unit"));
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  open(QStringLiteral("FittsTest"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

TEST_F(TappingWindowTest, AWorkbookThatCannotBeWrittenIsToldOnce) {
  storeRecord("FittsPad1", {{"FITS1:TESTNO", 1}, {"FITS1:TESTTYPE", 1}, {"FITS1:SETTYPE", 1}});
  spreadsheet::WorkbookFiles::setOpener([](const QString&) { return true; });
  const QString folder = ProgramFolder::resolve(QStringLiteral("export"));
  QDir().mkpath(folder);
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  std::vector<TappingReportRow> rows = FillFittsReportList();
  ASSERT_EQ(rows.size(), 1u);
  rows[0].mark = 1;
  ScriptedPrompts prompts;
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    EXPECT_FALSE(ExportFittsToExcel(rows));
  }
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(prompts.texts().size(), 1);
  EXPECT_EQ(storedRows("FittsPad1").size(), 1u);  // the stored test is left as it was
}

// Two stored tests marked in the report give two sheets of a new workbook.
TEST_F(TappingWindowTest, TheReportExportsEachMarkedTestOnASheetOfItsOwn) {
  using spreadsheet::testing::cell;
  storeRecord("FittsPad1", {{"FITS1:TESTNO", 1}, {"FITS1:TESTTYPE", 1}, {"FITS1:ATHID", personId},
                            {"FITS1:DESCR", QString()}, {"FITS1:SIDE", 2}, {"FITS1:DATE", 82000},
                            {"FITS1:TIME", 4530000}, {"FITS1:TARGETSIZE", 60}, {"FITS1:TARGETDISTANCE", 500},
                            {"FITS1:LD", 4.0588}, {"FITS1:NOOFHITS", 2}, {"FITS1:MEANMOVEMENTTIME", 0.45678},
                            {"FITS1:PERCENTHIT", 66.66667}, {"FITS1:SETTYPE", 1}});
  storeRecord("FittsPad1", {{"FITS1:TESTNO", 2}, {"FITS1:TESTTYPE", 99}, {"FITS1:ATHID", 999},
                            {"FITS1:DESCR", QStringLiteral("second")}, {"FITS1:SIDE", 7}, {"FITS1:SETTYPE", 2}});
  for (int i = 0; i < 21; ++i)
    storeRecord("FittsPad2", {{"FITS2:TESTNO", 1}, {"FITS2:HITNO", i}, {"FITS2:TIME", 0.456 * i}, {"FITS2:PADNO", i % 2 + 1},
                              {"FITS2:POSITION", -2}, {"FITS2:DTIME", 0.456}, {"FITS2:PASS", 1}});
  storeRecord("FittsPad2", {{"FITS2:TESTNO", 2}, {"FITS2:HITNO", 1}, {"FITS2:TIME", 1.0}});
  spreadsheet::WorkbookFiles::setOpener([](const QString&) { return true; });
  open(QStringLiteral("SetupFittsReport"));
  auto& report = static_cast<TappingReportWindow&>(*window);
  ASSERT_EQ(report.rows().size(), 2u);
  EXPECT_EQ(report.rows()[0].code, QStringLiteral("RC1"));
  EXPECT_EQ(report.rows()[0].name, QStringLiteral("Tapper, Ta"));
  EXPECT_EQ(report.rows()[0].side, QStringLiteral("Left"));
  EXPECT_EQ(report.rows()[1].code, QString());  // unknown type, person and side: blank
  EXPECT_EQ(report.rows()[1].name, QString());
  EXPECT_EQ(report.rows()[1].side, QString());
  report.marks().markAll();
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("fitts_report_window.png")));
  window->findChild<QPushButton*>(QStringLiteral("EXCELBUTTON"))->click();
  const QDir exports(ProgramFolder::resolve(QStringLiteral("export")));
  const QStringList files = exports.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Time);
  ASSERT_EQ(files.size(), 1);
  QJsonArray cells;
  const auto add = [&](const char* sheet, const char* place, const char* key, QJsonValue value) {
    cells.append(cell(sheet, place, {{key, value}}));
  };
  const char* labels[] = {"Test", "Name", "Description", "Side", "Date", "Time", "Target Size", "Target Distance",
                          "LD", "Correct Cycles", "Mean movement time", "Percent success"};
  for (int i = 0; i < 12; ++i) add("Sheet1", QStringLiteral("A%1").arg(i + 1).toLatin1().constData(), "text", QString::fromLatin1(labels[i]));
  add("Sheet1", "B1", "text", QStringLiteral("RC1"));
  add("Sheet1", "B2", "text", QStringLiteral("Tapper, Ta"));
  add("Sheet1", "B3", "text", QJsonValue());  // an empty comment: an empty cell
  add("Sheet1", "B4", "text", QStringLiteral("Left"));
  add("Sheet1", "B6", "text", QStringLiteral("12:35:00"));
  add("Sheet1", "B7", "number", 60.0);
  add("Sheet1", "B9", "number", 4.06);
  add("Sheet1", "B10", "number", 2.0);
  add("Sheet1", "B11", "number", 0.457);
  add("Sheet1", "B12", "number", 66.7);
  const char* titles[] = {"HitNo", "Time", "PadNo", "Position", "dTime", "Pass"};
  for (int c = 0; c < 6; ++c) add("Sheet1", QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + c))).arg(13).toLatin1().constData(), "text", QString::fromLatin1(titles[c]));
  add("Sheet1", "A14", "number", 0.0);
  add("Sheet1", "A34", "number", 20.0);
  add("Sheet1", "B34", "number", 9.12);
  add("Sheet1", "D34", "number", -2.0);
  add("Sheet1", "E34", "number", 0.46);
  add("Sheet1", "A35", "text", QJsonValue());
  add("Sheet2", "B3", "text", QStringLiteral("second"));
  add("Sheet2", "A14", "number", 1.0);
  const QJsonObject expected{{QStringLiteral("sheets"), QJsonArray{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")}},
                             {QStringLiteral("active"), QStringLiteral("Sheet2")},
                             {QStringLiteral("cells"), cells}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(exports.filePath(files[0]), expected, home.root()), QString());
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 14);  // the last cell written: Sheet2!F14
  EXPECT_EQ(spreadsheet::ExcelSession::instance().column(), 6);
  EXPECT_FALSE(spreadsheet::ExcelSession::instance().isOpen());
}

}  // namespace
}  // namespace kinovar::field_windows
