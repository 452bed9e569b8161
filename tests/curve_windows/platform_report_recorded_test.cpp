// Force-platform tests recorded by the force-platform test window against the simulated unit,
// then analysed in the force plate curve window opened by its menu entry's procedure: the quiet
// stance of platform_test.txt, whose force, X and Z rows between typed cursors equal what the cell
// words of tests/reference/unitsim_frames.py give with the stored calibration, and the
// countermovement jump of platform_cmj.txt, whose take-off velocity from "Calculate" equals
// g t / 2 of the impulse-momentum flight time of tests/reference/platform_jump_reference.py.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "charts/chart_view.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_analysis/platform_results.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/platform_report_window.h"
#include "multichannel_windows/platform_window_fixture.h"
#include "support/reference_frames.h"
#include "support/screenshots.h"

namespace kinovar::curve_windows {
namespace {

using namespace std::chrono_literals;
using curve_analysis::curveCursors;
using multichannel_windows::PlatformTestWindow;
using namespace multichannel_windows::testing;

struct PlatformJumpCase {
  const char* script;
  size_t frames;
  int kind;
  double flight, height;
  double impulseFlight, impulseHeight;  // ms, cm
};
#include "reference/platform_jump_reference.inc"

constexpr double kG = 9.81;

class RecordedPlatformTest : public PlatformWindowTest {
 protected:
  void SetUp() override {
    PlatformWindowTest::SetUp();
    providePlatformReportWindow();
  }

  // Records `script` on the USB unit (model 5) with the platform `plate`: "Zero platform" after
  // `zeroAfter` frames (0: never), START after `startAfter`, the standing check, five seconds,
  // Yes.
  void record(const char* script, const char* plate, int zeroAfter, int startAfter) {
    holdUnits = true;  // the unit sends once the choices are made
    setting("PLTSensorDescr", QString::fromLatin1(plate));
    ScriptedPrompts prompts;
    sim_ = &startModel(script, 5, true);
    open(QStringLiteral("TestForcePlatform"));
    ASSERT_TRUE(live().polling());
    PlatformTestWindow& w = platform();
    choosePlate(w);
    int frames = 0;
    const std::function<void(float)> feed = w.test().hooks.forceScrolling;
    w.test().hooks.forceScrolling = [&, feed](float total) {
      feed(total);
      ++frames;
      if (frames == zeroAfter) control<QPushButton>(QStringLiteral("BUTTONZEROPLATFORM"))->click();
      if (frames == startAfter) control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
    };
    prompts.then(ButtonYes);
    ASSERT_TRUE(sim_->waitUntilFinished(60s));
    ASSERT_TRUE(tickUntil([&] { return !w.test().recording() && prompts.exhausted(); }));
    window->close();
    window.reset();
    ASSERT_EQ(kinovar::testing::storedRows("ForcePlatformTest1").size(), 1U);
  }

  PlatformReportWindow& analyse() {
    window.reset(testkit::makeTestWindow(QStringLiteral("ForcePlatformReportR2"), nullptr));
    auto& analysis = static_cast<PlatformReportWindow&>(*window);
    analysis.openTest();
    analysis.show();
    auto* exercises = analysis.findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
    exercises->setCurrentIndex(exercises->findData(plateExerciseId));
    QApplication::processEvents();
    EXPECT_EQ(analysis.rows().size(), 1U);
    analysis.marks().markAll();
    analysis.SelectPlatformTest();
    return analysis;
  }
  void typeTime(const char* entry, double value) {
    auto* spin = window->findChild<QDoubleSpinBox*>(QString::fromLatin1(entry));
    spin->setValue(value);
    QMetaObject::invokeMethod(spin, "editingFinished");
    QApplication::processEvents();
  }
  void press(const char* button) { window->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

TEST_F(RecordedPlatformTest, TheStanceRowsEqualTheCellWordsWithTheStoredCalibration) {
  record("platform_test.txt", "Plate", kPlatformTestZeroAfter, kPlatformTestStartAfter);
  PlatformReportWindow& analysis = analyse();
  ASSERT_TRUE(analysis.loadedTest());
  const curve_analysis::PlatformTest& test = *analysis.loadedTest();
  // Force, sway path, X and Z, and the four calculated kinds: no angle or EMG channel was used.
  EXPECT_EQ(analysis.regions().count(), 7);

  // t1 at 0.5 s (standing still), t2 at 1.25 s (swaying on a straight stretch): rows 50 and 125.
  typeTime("GPR:X1TIME", 0.5);
  typeTime("GPR:X2TIME", 1.25);
  ASSERT_EQ(curveCursors().cursors.index1, 50);
  ASSERT_EQ(curveCursors().cursors.index2, 125);

  const auto& ref = kPlatformTestCases[0];
  const QStringList frames = kinovar::testing::referenceFrames(
      QString::fromStdString(scriptPath(ref.script)), ref.format, 100, uint64_t(ref.stoppedAt));
  // Row r is the frame after the one that passed the standing check, r - 1 later.
  const auto cells = [&](int row) {
    const QStringList words = frames[ref.passedAt + row].split(QLatin1Char(' '));
    std::array<double, 4> forces{};
    constexpr std::array<int, 4> kCellWords{11, 10, 9, 12};
    for (size_t c = 0; c < 4; ++c)
      forces[c] = (words.at(kCellWords[c]).toDouble() - test.cellOffset[c] - test.cellZero[c]) * test.cellGain[c];
    return forces;
  };
  const auto force = [&](int row) {
    const auto f = cells(row);
    return f[0] + f[1] + f[2] + f[3];
  };
  const auto centre = [&](int row) {
    const auto f = cells(row);
    const double total = force(row);
    return std::pair{((f[2] + f[3]) - f[0] - f[1]) * test.dimX / 2 / total,
                     ((f[1] + f[2]) - f[0] - f[3]) * test.dimZ / 2 / total};
  };
  const curve_analysis::CursorValues& v = curveCursors().values;
  double sum = 0;
  for (int row = 50; row <= 125; ++row) sum += force(row);
  EXPECT_NEAR(v.first[curve_analysis::kForceSlot], force(50), 1e-2);
  EXPECT_NEAR(v.last[curve_analysis::kForceSlot], force(125), 1e-2);
  EXPECT_NEAR(v.mean[curve_analysis::kForceSlot], sum / 76, 1e-2);
  // The positions are smoothed; on a still or straight stretch the smoothing keeps them, up to
  // the rounding of the words.
  EXPECT_NEAR(v.first[curve_analysis::kSwayXSlot], centre(50).first, 0.1);
  EXPECT_NEAR(v.first[curve_analysis::kSwayZSlot], centre(50).second, 0.1);
  EXPECT_NEAR(v.last[curve_analysis::kSwayXSlot], centre(125).first, 0.1);
  EXPECT_NEAR(v.last[curve_analysis::kSwayZSlot], centre(125).second, 0.1);
  // The sway plot's cursor marks stand on those positions.
  const int sway = analysis.regions().regionOf(curve_analysis::kSwayPathGraph);
  ASSERT_GT(sway, 0);
  const charts::ChartModel& plot = analysis.regions().view(sway)->model();
  ASSERT_EQ(plot.markers.size(), 2U);
  EXPECT_NEAR(plot.markers[0].at.x(), centre(50).first, 0.1);
  EXPECT_NEAR(plot.markers[1].at.y(), centre(125).second, 0.1);

  // The sway reference: the interval's means become the origin of the X and Z rows.
  const double meanX = v.mean[curve_analysis::kSwayXSlot];
  window->findChild<QCheckBox*>(QStringLiteral("SWAYREFTOAVG"))->setChecked(true);
  EXPECT_NEAR(analysis.swayReference().x, meanX, 1e-6);
  EXPECT_NEAR(curveCursors().values.mean[curve_analysis::kSwayXSlot], 0.0, 1e-3);
}

TEST_F(RecordedPlatformTest, TheJumpsTakeOffVelocityIsHalfTheFlightTimesG) {
  // The jump script's platform: every cell offset 1000, gain 0.1.
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensors.open());
  ASSERT_TRUE(sensors.primeNewRecord(tables::Prompting::Silent));
  tables::Record& r = sensors.record();
  r.set(u"SEN:SENSORTYPE", int32_t(kSensorForcePlatform));
  r.setText(sensors.field(u"SEN:SENSORDESCR"), QStringLiteral("Jump plate"));
  r.set(u"SEN:XP", int16_t(600));
  r.set(u"SEN:ZP", int16_t(400));
  for (int c = 0; c < 4; ++c) {
    r.set(u"SEN:OFFSETP", kPlatformJumpOffset, c);
    r.set(u"SEN:GAINP", kPlatformJumpGain, c);
  }
  ASSERT_TRUE(r.rowId ? sensors.update(tables::Prompting::Silent) : sensors.insert(tables::Prompting::Silent));
  sensors.close();
  // No zero: the script has no empty plate. START at 0.1 s; the check passes a second later,
  // before the countermovement at 2 s.
  record("platform_cmj.txt", "Jump plate", 0, 10);
  PlatformReportWindow& analysis = analyse();
  ASSERT_TRUE(analysis.loadedTest());
  const float weight = analysis.loadedTest()->weight;
  EXPECT_NEAR(weight, 800, 1);

  // Calculate with nothing set answers and changes nothing.
  const std::vector<float> before = analysis.loadedTest()->curves.velocity;
  {
    ScriptedPrompts prompts;
    prompts.then(ButtonOk);
    press("BUTTONCALC");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Set calculation start position")});
  }
  EXPECT_EQ(analysis.loadedTest()->curves.velocity, before);

  // Standing before the jump and well after the landing.
  typeTime("GPR:X1TIME", 0.3);
  press("BUTTONCALCT1");
  typeTime("GPR:X2TIME", 4.0);
  press("BUTTON2");
  {
    ScriptedPrompts prompts;
    press("BUTTONCALC");
    EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u' ').toStdString();
  }
  const std::vector<float>& velocity = analysis.loadedTest()->curves.velocity;
  const float takeOff = *std::max_element(velocity.begin(), velocity.end());
  const PlatformJumpCase& cmj = kPlatformJumpCases[0];
  ASSERT_EQ(std::string(cmj.script), "platform_cmj.txt");
  // One Euler step of 10 ms at up to 1.3 g of the impulse.
  EXPECT_NEAR(takeOff, kG * cmj.impulseFlight / 1000 / 2, 0.13);
  // The calculated kinds show the new columns.
  for (int kind : {curve_analysis::kPlatformVelocityGraph, curve_analysis::kPlatformPowerGraph,
                   curve_analysis::kPlatformPositionGraph, curve_analysis::kPlatformAccelerationGraph}) {
    const int region = analysis.regions().regionOf(kind);
    ASSERT_GT(region, 0) << kind;
    const std::vector<double>& y = analysis.regions().view(region)->model().curves[0].y;
    EXPECT_GT(*std::max_element(y.begin(), y.end()), 0.5) << kind;
  }
  EXPECT_TRUE(analysis.grab().save(kinovar::testing::screenshotPath("platform_report_jump.png")));
}

}  // namespace
}  // namespace kinovar::curve_windows
