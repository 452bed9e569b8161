// TestForcePlatform end to end against the simulated unit, opened by its procedure name as the menu
// opens it, on every unit model: the start bytes of the model's plan, what the model offers of the
// EMG channels and the second angle; then a platform and an angle sensor chosen, a person and an
// exercise, "Zero platform" on the empty plate, START, the standing check, 5 s, Yes; the stored
// header as tests/reference/platform_test_reference.py worked it out, the blocks of the channels
// in use, and at the close the settings written and the unit stopped.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstring>

#include "lists/drop_lists.h"
#include "multichannel_test/advanced_channels.h"
#include "platform_window_fixture.h"
#include "support/screenshots.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> textBytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

struct PlatformModelCase {
  int model;
  std::vector<uint8_t> start;  // ends with the plan's last command
  std::vector<uint8_t> reset;
  bool emg;            // the EMG tab and menus shown
  bool emgFiveToEight;  // EMG 5 to 8 enabled
};

PlatformModelCase platformModel(int model) {
  const std::vector<uint8_t> reset = commandBytes({{'A', 'I'}});
  switch (model) {
    case 1: return {1, textBytes("PLATFORM\r"), textBytes("500\r\n"), true, false};
    case 2: return {2, commandBytes({{'J', 0}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 2}}), reset, false, false};
    case 3: return {3, commandBytes({{'J', 0}, {'A', 'C'}, {'U', 2}, {'W', 2}}), reset, true, true};
    case 6: return {6, commandBytes({{'J', 0}, {'m', 'F'}, {'A', 'C'}}), reset, false, false};
    default:
      return {model, commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 2}}), reset,
              model == 5, model == 5};
  }
}

void expectNear(float actual, float expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0f, std::fabs(expected))) << what;
}

class PlatformWindowRoad : public PlatformWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlatformWindowRoad, ZeroStandStillRecordSaveAndClose) {
  holdUnits = true;  // the unit sends once the choices are made
  const PlatformModelCase model = platformModel(GetParam());
  const PlatformTestCase& ref = kPlatformTestCases[model.model == 1 ? 1 : 0];
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  setting("UseAngle1", QStringLiteral("1"));
  setting("Angle1SensorDescr", QStringLiteral("Goniometer"));
  setting("Angle1Descr", QStringLiteral("Knee"));
  setting("UseAngle2", QStringLiteral("1"));  // cleared on the serial unit
  setting("Angle2SensorDescr", QStringLiteral("Goniometer"));
  setting("Angle2Descr", QStringLiteral("Hip"));
  ScriptedPrompts prompts;
  PlatformTestWindow& w = openPlatform(model.model);
  EXPECT_TRUE(waitFor([&] { return endsWith(sim_->received(), model.start); }, 30s));

  auto* tabs = control<QTabWidget>(QStringLiteral("SHEET1"));
  EXPECT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->isTabVisible(int(PlatformTab::Emg)), model.emg);
  EXPECT_EQ(control<QMenu>(QStringLiteral("EMGSETUP"))->menuAction()->isVisible(), model.emg);
  EXPECT_EQ(control<QGroupBox>(QStringLiteral("GROUPEMG_V4"))->isEnabled(), model.emgFiveToEight);
  EXPECT_EQ(control<QCheckBox>(QStringLiteral("USEANGLE2"))->isChecked(), model.model != 1);
  EXPECT_EQ(w.test().settings.emgDivisor, model.model == 1 ? 1000.0F : 15000.0F);
  // Every channel ticked, as a recalled set-up ticks them: the serial unit's window offers EMG 1 to 4
  // only, but stores 5 to 8 too (their words are zeros), as the advanced window does.
  const int emgChannels = model.emg ? 8 : 0;
  for (int n = 1; n <= emgChannels; ++n) control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(true);

  choosePlate(w);
  control<QLineEdit>(QStringLiteral("FPLT1:TESTDESCR"))->setText(QStringLiteral("Quiet stance"));
  operateOnReferenceFrames(w);
  prompts.then(ButtonYes);
  ASSERT_TRUE(sim_->waitUntilFinished(30s));
  ASSERT_EQ(sim_->framesSent(), ref.frames);
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() + 2 >= ref.frames; }));
  EXPECT_FALSE(w.test().recording());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Do you want to save the test?")});

  const auto rows = storedRows("ForcePlatformTest1");
  ASSERT_EQ(rows.size(), 1u);
  const auto v = [&rows](const char* field) { return rows[0].at(QStringLiteral("FPLT1:") + QLatin1String(field)); };
  EXPECT_EQ(v("TESTNO").toInt(), 1);
  EXPECT_EQ(v("SUBJECTIDCODE").toInt(), personId);
  EXPECT_EQ(v("EXERCISENO").toInt(), plateExerciseId);
  EXPECT_EQ(v("GROUPNO").toInt(), groupId);
  EXPECT_EQ(v("SAMPLES").toInt(), kPlatformTestSeconds * 100);
  EXPECT_EQ(v("TESTDESCR").toString().trimmed(), QStringLiteral("Quiet stance"));
  EXPECT_EQ(v("DIMX").toInt(), kPlatformTestDimX);
  expectNear(v("WEIGHT").toFloat(), ref.weight, "weight");
  expectNear(v("SWAYRESULT").toFloat(), ref.path, "sway path");
  expectNear(v("POSX1").toFloat(), ref.startX, "start X");
  expectNear(v("POSZ1").toFloat(), ref.startZ, "start Z");
  EXPECT_EQ(control<QLabel>(QStringLiteral("FPLT1:SWAYRESULT"))->text(), QString::number(ref.path, 'f', 2));

  // A block per channel in use: angle 1, angle 2 but on the serial unit, the EMG channels ticked.
  const tables::RawCurves channels =
      tables::RawCurveBlocks(tables::TableAccess::of(u"ForcePlatformTest3")).read(1);
  EXPECT_EQ(channels.size(), size_t((model.model == 1 ? 1 : 2) + emgChannels));
  for (int n = 1; n <= emgChannels; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(v(QStringLiteral("EMG%1").arg(n).toLatin1().constData()).toInt(), 1);
  }
  EXPECT_EQ(tables::RawCurveBlocks(tables::TableAccess::of(u"ForcePlatformTest2")).read(1).size(), 1u);

  sim_->clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(waitFor([&] { return endsWith(sim_->received(), model.reset); }));
  EXPECT_EQ(stored("PLTSensorDescr"), QStringLiteral("Plate"));
  EXPECT_EQ(stored("UseAngle2"), model.model == 1 ? QStringLiteral("0") : QStringLiteral("1"));
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(Models, PlatformWindowRoad, ::testing::Values(1, 2, 3, 4, 5, 6));

// The standing check waits for the person of the START press: a group change (the person list
// blank), another person or another exercise chosen on the check's first frame ends it and says so,
// and the person who then stands still on the plate is recorded for nobody.
TEST_F(PlatformWindowTest, AChangeOfChoiceDuringTheStandingCheckEndsItAndNothingIsStored) {
  holdUnits = true;  // the unit sends once the choices are made
  const int32_t otherId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Other, Oz")}, {"ATH:BODYWEIGHT", 70.0}});
  const int32_t swayId = exercise(QStringLiteral("Sway"), 6, 0);
  struct Case {
    const char* name;
    std::function<void(PlatformTestWindow&)> change;
    int32_t person;  // the person chosen afterwards
    const char* said;  // what the line says the change dropped (and the person to choose, once blanked)
  };
  const Case cases[] = {
      {"a group change", [](PlatformTestWindow& w) { w.persons().chooseGroup(kAllPersonsGroup); }, 0,
       "Person changed: test dropped   Select person"},
      {"another person", [&](PlatformTestWindow& w) { w.persons().choosePerson(otherId); }, otherId,
       "Person changed: test dropped"},
      {"another exercise", [&](PlatformTestWindow& w) { w.exercises().chooseExercise(swayId); }, personId,
       "Exercise changed: test dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setting("PLTSensorDescr", QStringLiteral("Plate"));
    ScriptedPrompts prompts;
    PlatformTestWindow& w = openPlatform(5);
    EXPECT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(plateExerciseId));
    bool changed = false;
    operateOnReferenceFrames(w, [&](int afterStart) {
      if (afterStart != 1) return;  // the check's first frame
      EXPECT_TRUE(w.test().standingCheckPending());
      c.change(w);
      changed = true;
    });
    ASSERT_TRUE(sim_->waitUntilFinished(30s));
    ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() + 2 >= sim_->framesSent(); }));
    EXPECT_TRUE(changed);
    EXPECT_EQ(w.persons().person(), c.person);
    EXPECT_FALSE(w.test().standingCheckPending());
    EXPECT_FALSE(w.test().recording());
    EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QString::fromLatin1(c.said));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'|').toStdString();
    EXPECT_TRUE(storedRows("ForcePlatformTest1").empty());
    if (c.person == 0) {
      EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("platform_window_start_ended.png")));
    }
    window->close();
  }
}

// Without a unit the window closes itself and writes its settings back as it read them.
TEST_F(PlatformWindowTest, WithoutAUnitTheWindowClosesAndKeepsItsSettings) {
  setting("TerminateAfter", QStringLiteral("7"));
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  unitLink().kvType = 4;
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QStringLiteral("/nonexistent/unit"));
  ScriptedPrompts prompts;
  window.reset(testkit::makeTestWindow(QStringLiteral("TestForcePlatform"), nullptr));
  window->openTest();
  window->show();
  ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, 20s));
  EXPECT_FALSE(live().polling());
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("7"));
  EXPECT_EQ(stored("PLTSensorDescr"), QStringLiteral("Plate"));
  EXPECT_EQ(stored("SwayPosY2"), QStringLiteral("750"));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
