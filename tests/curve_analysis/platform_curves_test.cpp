// The force-platform test loaded into its curves: the centre of pressure from the load cells and
// its threshold, the smoothing of the positions and the sway path, the angle and EMG slots, the
// blocks read, and the displayed range of the graphs.
#include "curve_analysis/platform_curves.h"

#include <cmath>

#include "curve_analysis/platform_graphs.h"
#include "curve_fixture.h"
#include "numeric/reference_cases.h"
#include "support/stored_platform_tests.h"

namespace kinovar::curve_analysis::testing {
namespace {

using namespace kinovar::testing;

// Checks how a stored force-platform test becomes its sample curves and graphs. It covers the
// centre of pressure from the four load cells and the threshold below which it stays put, reading
// the cell blocks only up to the header's sample count, and refusing headers with an impossible
// rate or count. It also covers smoothing the sway and measuring its path, the slots that angles
// and EMG channels take, and the range and step of the displayed graphs. The fixture registers the
// platform graph kinds in the shared graph parameters once, and loadPlatform stores a test and
// reads it back by number. Tests that need nothing stored call the free functions directly.
class PlatformCurvesTest : public CurveFixture {
 protected:
  PlatformCurvesTest() { InitPlatformGraphKinds(graphs); }

  // Stores the test, loads it back through LoadPlatformTest and fails the calling test with the
  // loader's message if no test comes back. In that case it returns a default PlatformTest so the
  // caller's checks can still run.
  static PlatformTest loadPlatform(const StoredPlatformTest& stored) {
    storePlatformTest(stored);
    PlatformLoadOutcome outcome = LoadPlatformTest(stored.testNo);
    EXPECT_TRUE(outcome.test) << outcome.message.toStdString();
    return outcome.test ? std::move(*outcome.test) : PlatformTest{};
  }

  // These refer to the fixture's shared state, which SetPlatformDisplayRange writes and the tests
  // read back.
  GraphParameters& graphs = graphParameters();
  CursorState& cursors = curveCursors();
  DisplayChoices choices;
};

TEST(CentreOfPressure, ALoadOnOneCellLiesAtItsCorner) {
  struct Case {
    const char* name;
    std::array<float, 4> cells;
    float x, z;
  };
  for (const Case& c : {Case{"A left back", {500, 0, 0, 0}, -200, -300}, Case{"B left front", {0, 500, 0, 0}, -200, 300},
                        Case{"C right front", {0, 0, 500, 0}, 200, 300}, Case{"D right back", {0, 0, 0, 500}, 200, -300},
                        Case{"equal cells", {125, 125, 125, 125}, 0, 0}}) {
    SCOPED_TRACE(c.name);
    // The total force is the sum of the four cells. With a width of 400 and a depth of 600, a load
    // on a single cell puts the centre at x = ±200 and z = ±300, and equal cells put it at the
    // middle.
    const CentreOfPressure centre = centreOfPressure(c.cells, c.cells[0] + c.cells[1] + c.cells[2] + c.cells[3], 400, 600);
    EXPECT_FLOAT_EQ(centre.x, c.x);
    EXPECT_FLOAT_EQ(centre.z, c.z);
  }
}

// Segments of 30 samples, long enough for the smoothing to leave their middles alone: nothing on
// the platform, 400 N on C, exactly 200 N on A (kept), 200.1 N on A (recomputed).
TEST_F(PlatformCurvesTest, TheCentreOfPressureMovesOnlyAboveTwoHundredNewtons) {
  // With a gain of 0.1 per cell, a raw 4000 reads as 400 N, 2000 as 200 N and 2001 as 200.1 N.
  StoredPlatformTest stored{.samples = 120, .gain = {0.1f, 0.1f, 0.1f, 0.1f}};
  for (const std::array<uint16_t, 4> cells : {std::array<uint16_t, 4>{0, 0, 0, 0}, {0, 0, 4000, 0}, {2000, 0, 0, 0},
                                              {2001, 0, 0, 0}})
    stored.cells.insert(stored.cells.end(), 30, cells);
  const PlatformTest test = loadPlatform(stored);
  const PlatformSampleQueue& q = test.curves;
  ASSERT_EQ(q.size(), 120u);
  // Sample 15 lies in the middle of the empty segment, where the centre stays at 0.
  EXPECT_NEAR(q.swayX[15], 0, 1e-3);
  EXPECT_NEAR(q.swayZ[15], 0, 1e-3);
  EXPECT_NEAR(q.swayX[45], 200, 1e-3);
  EXPECT_NEAR(q.swayZ[45], 300, 1e-3);
  EXPECT_NEAR(q.swayX[75], 200, 1e-3) << "200 N keeps the centre before";
  EXPECT_NEAR(q.swayX[105], -200, 1e-3) << "200.1 N moves it";
  EXPECT_NEAR(q.swayZ[105], -300, 1e-3);
  EXPECT_FLOAT_EQ(q.force[75], 200.0f);
  EXPECT_FLOAT_EQ(q.cell[0][105], 200.1f);
  // Sample k is timed at (k + 1) / 100 s, so the first sample is 0.01 s and the last is 1.2 s.
  EXPECT_FLOAT_EQ(q.time[0], 0.01f);
  EXPECT_FLOAT_EQ(q.time[119], 1.2f);
  EXPECT_EQ(test.calculation.startIndex, 0) << "a loaded test starts without calc values";
  EXPECT_EQ(test.calculation.meanForce, 0);
}

// The recording clears the cell block only at a start, so a short last block keeps the tail of
// the one before: the header's count ends the read.
TEST_F(PlatformCurvesTest, ALastCellBlockIsReadOnlyUpToTheSampleCount) {
  StoredPlatformTest stored{.samples = 700};
  // The store holds 1280 cell rows but the header says 700. Rows from 700 on are set to 900 so
  // that any of them read past the count would show in the force.
  stored.cells.assign(1280, {100, 100, 100, 100});
  std::fill(stored.cells.begin() + 700, stored.cells.end(), std::array<uint16_t, 4>{900, 900, 900, 900});
  const PlatformTest test = loadPlatform(stored);
  ASSERT_EQ(test.curves.size(), 700u);
  // Four cells of 100 give the 400 N maximum, and a row of 900s past the count would raise it.
  EXPECT_FLOAT_EQ(*std::max_element(test.curves.force.begin(), test.curves.force.end()), 400.0f);
}

TEST_F(PlatformCurvesTest, HeadersThatDescribeNoCurvesAreRefused) {
  struct Case {
    const char* name;
    int32_t testNo;
    int rate;
    int32_t samples;
  };
  // Each case breaks one field of the header, and each must give no test and a message to show.
  for (const Case& c : {Case{"rate 0", 3, 0, 10}, Case{"rate 10001", 4, 10001, 10}, Case{"negative count", 5, 100, -1},
                        Case{"more than 4,000,000", 6, 100, 4000001}}) {
    SCOPED_TRACE(c.name);
    storePlatformTest({.testNo = c.testNo, .rate = c.rate, .samples = c.samples});
    const PlatformLoadOutcome outcome = LoadPlatformTest(c.testNo);
    EXPECT_FALSE(outcome.test);
    EXPECT_FALSE(outcome.message.isEmpty());
  }
  EXPECT_FALSE(LoadPlatformTest(99).test) << "a test that is not stored";
}

// Order 2 over nine points keeps a straight track everywhere and a parabola away from its ends.
TEST(PlatformSmoothing, KeepsLinesAndParabolas) {
  PlatformTest test;
  const size_t n = 200;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / float(n - 1);
    test.curves.swayX.push_back(-50 + 100 * t);
    test.curves.swayZ.push_back(40 * (t - 0.5f) * (t - 0.5f) * 100);
  }
  const std::vector<float> parabola = test.curves.swayZ;
  // The curve is smoothed once with false and once with true, and both swayX and swayZ are checked
  // after the pair of calls.
  SmoothPlatformCurve(11, test, false);
  SmoothPlatformCurve(11, test, true);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(test.curves.swayX[i], -50 + 100 * float(i) / float(n - 1), 1e-3) << i;
    // Only four samples at each end are skipped for the parabola, matching the half-width of the
    // nine-point window.
    if (i >= 4 && i + 4 < n) {
      EXPECT_NEAR(test.curves.swayZ[i], parabola[i], 1e-2) << i;
    }
  }
}

TEST(PlatformSmoothing, TheSwayPathOfAStraightTrackIsItsLength) {
  std::vector<float> x, z;
  for (int i = 0; i <= 100; ++i) {
    x.push_back(-50 + float(i));
    z.push_back(-20 + 0.5f * float(i));
  }
  const std::vector<float> path = swayPathOf(x, z);
  EXPECT_EQ(path.front(), 0.0f);
  // The track moves 100 in x and 50 in z in equal steps, so its length is sqrt(100² + 50²) ≈
  // 111.80. The path starts at 0 and accumulates from there.
  EXPECT_NEAR(path.back(), 111.80, 0.005);
}

// A noisy sway against scipy's coefficients on the padded series (tests/reference).
TEST(PlatformSmoothing, ANoisySwayAndItsPath) {
  for (const reference::SwaySmoothingCase& c : reference::kSwaySmoothingCases) {
    PlatformTest test;
    test.curves.swayX = c.x;
    test.curves.swayZ = c.z;
    SmoothPlatformCurve(11, test, false);
    SmoothPlatformCurve(11, test, true);
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(test.curves.swayX[i], c.smoothedX[i], 1e-4) << i;
      EXPECT_NEAR(test.curves.swayZ[i], c.smoothedZ[i], 1e-4) << i;
    }
    // The expected path is that of the smoothed tracks, so this check also depends on the
    // smoothing above.
    EXPECT_NEAR(swayPathOf(test.curves.swayX, test.curves.swayZ).back(), c.path, 1e-3);
  }
}

TEST_F(PlatformCurvesTest, AnglesAndEmgTakeSlotsInChannelOrder) {
  const int32_t n = 300;
  // EMG flags at positions 1 and 4 are channels 2 and 5, which take slots 0 and 1. A reference of
  // 0 for channel 5 gives its percent curve zeros.
  StoredPlatformTest stored{.samples = n, .angle = {true, true}, .angleGain = {1, 0.5f},
                            .angleDescription = {QStringLiteral("Knee"), QStringLiteral("Hip")},
                            .emg = {false, true, false, false, true}, .emgReference = {0, 400, 0, 0, 0},
                            .emgDescription = {QString(), QStringLiteral("Vastus"), QString(), QString(), QStringLiteral("Biceps")}};
  stored.cells.assign(size_t(n), {300, 300, 300, 300});
  std::vector<uint16_t> ramp, level;
  // The ramp rises by 1 a sample, which at 100 samples a second is the 100 degrees/s checked
  // below.
  for (int32_t i = 0; i < n; ++i) ramp.push_back(uint16_t(100 + i));  // 100 degrees/s at 100 a second
  level.assign(size_t(n), 40);
  stored.channels = {{kPlatformAngleBlocks[0], ramp}, {kPlatformAngleBlocks[1], level},
                     {kPlatformEmgBlocks[1], level}, {kPlatformEmgBlocks[4], ramp}};
  const PlatformTest test = loadPlatform(stored);
  ASSERT_EQ(test.angles.size(), 2u);
  EXPECT_EQ(test.angles[0].description, QStringLiteral("Knee"));
  // At gain 1 the ramp's sample 150 is 100 + 150 = 250 degrees.
  EXPECT_NEAR(test.curves.angle[0][150], 250, 1e-2);
  EXPECT_NEAR(test.curves.angularVelocity[0][150], 100, 0.1);
  // At gain 0.5 the level of 40 reads as 20 degrees, and its angular velocity is 0.
  EXPECT_NEAR(test.curves.angle[1][150], 20, 1e-3);
  EXPECT_NEAR(test.curves.angularVelocity[1][150], 0, 1e-3);
  ASSERT_EQ(test.emg.size(), 2u);
  EXPECT_EQ(test.emg[0].channel, 2);
  EXPECT_EQ(test.emg[0].reference, 400);
  // Slot 1 holds channel 5's ramp, whose sample 10 is 100 + 10.
  EXPECT_EQ(test.curves.emg[1][10], 110.0f);

  // Index 4 of emgShown is channel 5.
  choices.emgShown[4] = false;
  choices.emgScale = EmgScale::Percent;
  SetPlatformDisplayRange(test, choices, {}, cursors, graphs);
  const KindGraph& emg = graphs.kind(kPlatformEmgGraph);
  ASSERT_EQ(emg.curves.size(), 2u);
  EXPECT_EQ(emg.curves[0].legend, QStringLiteral("Vastus"));
  EXPECT_EQ(emg.curves[0].pointFlag, 0);
  EXPECT_EQ(emg.curves[1].pointFlag, kEmgHidden) << "EMG CH5 hides the second curve";
  EXPECT_DOUBLE_EQ(emg.curves[0].y[0], 10.0) << "40 of 400 is 10 %";
  EXPECT_EQ(emg.curves[1].y[0], 0.0) << "a reference of 0 gives 0 %";
  ASSERT_EQ(graphs.kind(kPlatformAngleGraph).curves.size(), 2u);
  EXPECT_EQ(graphs.kind(kPlatformAngleGraph).curves[0].legend, QStringLiteral("Knee"));
}

TEST_F(PlatformCurvesTest, ATestWithOnlyTheSecondAngleKeepsItInTheFirstSlot) {
  const int32_t n = 100;
  StoredPlatformTest stored{.samples = n, .angle = {false, true}, .angleDescription = {QString(), QStringLiteral("Hip")}};
  stored.cells.assign(size_t(n), {300, 300, 300, 300});
  std::vector<uint16_t> ramp;
  // The ramp rises by 2 a sample, so sample 50 is 200 degrees and its angular velocity is 200
  // degrees/s at 100 samples a second.
  for (int32_t i = 0; i < n; ++i) ramp.push_back(uint16_t(100 + 2 * i));
  stored.channels = {{kPlatformAngleBlocks[1], ramp}};
  storePlatformTest(stored);
  const PlatformLoadOutcome outcome = LoadPlatformTest(stored.testNo);
  ASSERT_TRUE(outcome.test);
  EXPECT_FALSE(outcome.xAxis.jointAngle1);
  EXPECT_TRUE(outcome.xAxis.jointAngle2);
  const PlatformTest& test = *outcome.test;
  // Angle channel 2, the only one present, sits in slot 0.
  EXPECT_EQ(test.angleSlotOf(2), 0);
  EXPECT_NEAR(test.curves.angle[0][50], 200, 1e-2);
  EXPECT_NEAR(test.curves.angularVelocity[0][50], 200, 0.2) << "smoothed and differentiated in its slot";
  // With the x axis set to joint angle 2, graphs.x takes slot 0's values, and the force graph's
  // axis title takes the angle's description.
  graphs.xAxisMode = XAxisMode::JointAngle2;
  SetPlatformDisplayRange(test, choices, {}, cursors, graphs);
  EXPECT_NEAR(graphs.x[50], 200, 1e-2);
  EXPECT_EQ(graphs.kind(kPlatformForceGraph).xTitle, QStringLiteral("Joint Angle:Hip"));
}

TEST_F(PlatformCurvesTest, TheDisplayedRange) {
  struct Case {
    const char* name;
    int32_t samples;
    bool zoomFull;
    int32_t index1, index2;
    int32_t start, end, step;
    size_t points;
  };
  // With zoomFull the whole test is shown: every sample up to 3600, every second one above that.
  // 7201 samples at step 2 would give 3601 points, but the walk ends at 3600. When zoomed, the
  // range reaches 10 samples beyond each cursor, held within 1 and the count: cursors 5 and 100
  // give 1 to 110, and cursors 300 and 500 give 290 to 500, which is 211 points.
  for (const Case& c : {Case{"3600 samples: every one", 3600, true, 1, 1, 1, 3600, 1, 3600},
                        Case{"3602 samples: every second", 3602, true, 1, 1, 1, 3602, 2, 1801},
                        Case{"7201 samples: the walk stops at 3600", 7201, true, 1, 1, 1, 7201, 2, 3600},
                        Case{"zoom target at the start", 500, false, 5, 100, 1, 110, 1, 110},
                        Case{"zoom target at the end", 500, false, 300, 500, 290, 500, 1, 211}}) {
    SCOPED_TRACE(c.name);
    PlatformTest test;
    for (int32_t k = 0; k < c.samples; ++k) test.curves.time.push_back(float(k + 1) / 100);
    // Every column the display range reads is filled with one value a sample.
    for (std::vector<float>* column : {&test.curves.force, &test.curves.swayX, &test.curves.swayZ,
                                       &test.curves.acceleration, &test.curves.velocity, &test.curves.position,
                                       &test.curves.power})
      column->assign(size_t(c.samples), 1.0f);
    graphs.zoomFull = c.zoomFull;
    cursors.cursors = {0, 0, c.index1, c.index2};
    SetPlatformDisplayRange(test, choices, {}, cursors, graphs);
    EXPECT_EQ(graphs.start, c.start);
    EXPECT_EQ(graphs.end, c.end);
    EXPECT_EQ(graphs.step, c.step);
    EXPECT_EQ(graphs.rows.size(), c.points);
    // The sway path graph gets one point per displayed row.
    EXPECT_EQ(graphs.kind(kSwayPathGraph).curves.at(0).x.size(), c.points);
  }
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
