// What the graphs show: the displayed range and its thinning, the curves of each kind with their
// names, the X axis modes, the EMG flags, the power curve's precedence, and a one-sample spike in a
// long curve that the thinning keeps.
#include "curve_analysis/graph_contents.h"

#include <tuple>

#include "curve_analysis/curve_smoothing.h"
#include "curve_fixture.h"

namespace kinovar::curve_analysis::testing {
namespace {

using namespace kinovar::testing;

// A loaded test without a database: n samples at `rate` of the curves a case fills.
LoadedTest inMemory(int32_t n, int rate = 100) {
  // Only time, velocity, position and the first power column are filled, so a case adds any other
  // column it needs.
  LoadedTest test;
  test.sampleRate = rate;
  test.samples = n;
  test.curves.time.resize(size_t(n));
  // Sample k, counted from 0, lies at (k+1)/rate seconds, so index i counted from 1 lies at
  // i/rate: at 100 Hz index 1 is 0.01 s and index 7201 is 72.01 s.
  for (int32_t k = 0; k < n; ++k) test.curves.time[size_t(k)] = float(double(k + 1) / rate);
  test.curves.velocity.assign(size_t(n), 0.0f);
  test.curves.position.assign(size_t(n), 0.0f);
  test.curves.power[0].assign(size_t(n), 0.0f);
  return test;
}

// Binds the process-wide graph parameters and cursor state, which CurveFixture's constructor
// resets before each test, and holds default display choices.
class GraphContentsTest : public CurveFixture {
 protected:
  GraphParameters& graphs = graphParameters();
  CursorState& cursors = curveCursors();
  DisplayChoices choices;
};

TEST_F(GraphContentsTest, TheDisplayedRange) {
  struct Case {
    const char* name;
    int32_t samples;
    bool zoomFull;
    int32_t index1, index2;
    int32_t start, end, step;
    size_t points;
  };
  // Full zoom keeps every sample up to 3000, while 7201 samples take step 2 and stop at 3600
  // points. A zoom target pads the cursors' indexes by 10 samples and clamps them to 1..samples,
  // so 5..200 becomes 1..210 and 2950..2995 becomes 2940..3000, 61 points. No samples give the
  // empty range 1..0.
  for (const Case& c : {
           Case{"7201 samples: step 2, the walk stops at 3600", 7201, true, 1, 1, 1, 7201, 2, 3600},
           Case{"3000 samples: every one", 3000, true, 1, 1, 1, 3000, 1, 3000},
           Case{"zoom target 5..200", 3000, false, 5, 200, 1, 210, 1, 210},
           Case{"zoom target at the end", 3000, false, 2950, 2995, 2940, 3000, 1, 61},
           Case{"no samples", 0, true, 1, 1, 1, 0, 1, 0},
           Case{"no samples, zoom target", 0, false, 5, 9, 1, 0, 1, 0},
       }) {
    SCOPED_TRACE(c.name);
    const LoadedTest test = inMemory(c.samples);
    graphs.zoomFull = c.zoomFull;
    // Only the indexes shape the range; t1 and t2 stay 0.
    cursors.cursors = {0, 0, c.index1, c.index2};
    SetDisplayRange(test, choices, cursors, graphs);
    EXPECT_EQ(graphs.start, c.start);
    EXPECT_EQ(graphs.end, c.end);
    EXPECT_EQ(graphs.step, c.step);
    // The row list, the shared x values and the velocity graph's point count each hold one entry
    // per drawn point.
    EXPECT_EQ(graphs.rows.size(), c.points);
    EXPECT_EQ(graphs.x.size(), c.points);
    EXPECT_EQ(graphs.kind(kVelocityGraph).points, int32_t(c.points));
    if (c.samples > 0) {
      // timeStart and timeEnd are the times of the first and last displayed samples, looked up
      // from 1-based indexes.
      EXPECT_FLOAT_EQ(float(graphs.timeStart), test.curves.time[size_t(c.start - 1)]);
      EXPECT_FLOAT_EQ(float(graphs.timeEnd), test.curves.time[size_t(c.end - 1)]);
    }
  }
}

TEST_F(GraphContentsTest, TheZoomModeHoldsUntilChanged) {
  // Rebuilding (an EMG channel hidden) after Zoom target keeps the zoom: the cursors' range.
  const LoadedTest test = inMemory(3000);
  // Zooms to the cursors' indexes 100..200, which padding widens to 90..210.
  graphs.zoomFull = false;
  cursors.cursors = {0, 0, 100, 200};
  SetDisplayRange(test, choices, cursors, graphs);
  // A second build with nothing changed must give the same range, so the zoom comes from
  // graphs.zoomFull each time instead of being undone by the rebuild.
  SetDisplayRange(test, choices, cursors, graphs);
  EXPECT_EQ(graphs.start, 90);
  EXPECT_EQ(graphs.end, 210);
  graphs.zoomFull = true;
  SetDisplayRange(test, choices, cursors, graphs);
  // Full zoom likewise survives a rebuild and shows all 3000 samples.
  SetDisplayRange(test, choices, cursors, graphs);
  EXPECT_EQ(graphs.end, 3000);
}

TEST_F(GraphContentsTest, ASpikeOfOneSampleLiesInsideItsPointsExtremes) {
  // At 1 kHz, 600000 samples take step 167, so each drawn point stands for 167 samples, and a
  // one-sample peak survives only if the point keeps its stretch's extremes.
  const int32_t n = 600000;
  LoadedTest test = inMemory(n, 1000);
  // With reference 100 the percent scale leaves the flat 10 and the spike 4000 at their raw
  // values, as the expectations show.
  test.emg = {{.channel = 1, .reference = 100, .description = QStringLiteral("Vastus")}};
  test.curves.emg[0].assign(size_t(n), 10.0f);
  const size_t spike = 123457;
  test.curves.emg[0][spike] = 4000;
  choices.emgScale = EmgScale::Percent;
  SetDisplayRange(test, choices, cursors, graphs);
  EXPECT_EQ(graphs.step, 167);
  const GraphCurve& curve = graphs.kind(kEmgGraph).curves.at(0);
  ASSERT_EQ(curve.x.size(), curve.y.size());
  const auto peak = std::max_element(curve.y.begin(), curve.y.end());
  EXPECT_DOUBLE_EQ(*peak, 4000.0);
  // The peak is drawn at the spike's own time, 123.458 s, not at the first time of its stretch.
  EXPECT_FLOAT_EQ(float(curve.x[size_t(peak - curve.y.begin())]), test.curves.time[spike]);
  EXPECT_DOUBLE_EQ(*std::min_element(curve.y.begin(), curve.y.end()), 10.0);
}

TEST_F(GraphContentsTest, CurvesAndNames) {
  // AD channels 1 to 3, both angle channels and EMG channels 1 and 3 are in use; AD channel 4 and
  // EMG channel 2 are not.
  StoredAdvancedTest stored{.samples = 50, .encoder = 1};
  stored.ad = {true, true, true, false};
  stored.adType = {5, 2};
  stored.adDescription[2] = QStringLiteral("A very long sensor name");
  stored.angle = {true, true};
  stored.angleDescription = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  stored.emg = {true, false, true};
  stored.emgDescription[0] = QStringLiteral("Rectus");
  stored.emgDescription[2] = QStringLiteral("Biceps");
  const LoadedTest test = load(stored);
  // Hiding EMG channel 3 keeps its curve in the graph but flags it, as the pointFlag checks show.
  choices.emgShown[2] = false;
  choices.calcPower = 2;
  SetDisplayRange(test, choices, cursors, graphs);
  const auto legends = [&](int kind) {
    std::vector<QString> names;
    for (const GraphCurve& curve : graphs.kind(kind).curves) names.push_back(curve.legend);
    return names;
  };
  EXPECT_EQ(legends(kAccelerationGraph), (std::vector<QString>{QStringLiteral("Acc1")}));
  // Legends are cut to 12 characters: "A very long sensor name" becomes "A very long ", trailing
  // blank included.
  EXPECT_EQ(legends(kForceGraph), (std::vector<QString>{QStringLiteral("Force1"), QStringLiteral("A very long ")}));
  EXPECT_EQ(legends(kPowerGraph), (std::vector<QString>{QStringLiteral("Power")}));
  EXPECT_EQ(legends(kVelocityGraph), (std::vector<QString>{QStringLiteral("Velocity")}));
  EXPECT_EQ(legends(kPositionGraph), (std::vector<QString>{QStringLiteral("Load pos")}));
  EXPECT_EQ(legends(kJointAngleGraph), (std::vector<QString>{QStringLiteral("Knee"), QStringLiteral("Hip")}));
  // Angular velocity curves take the descriptions of their angle channels.
  EXPECT_EQ(legends(kAngularVelocityGraph), (std::vector<QString>{QStringLiteral("Knee"), QStringLiteral("Hip")}));
  EXPECT_EQ(legends(kEmgGraph), (std::vector<QString>{QStringLiteral("Rectus"), QStringLiteral("Biceps")}));
  EXPECT_EQ(graphs.kind(kEmgGraph).curves[0].pointFlag, 0);
  EXPECT_EQ(graphs.kind(kEmgGraph).curves[1].pointFlag, kEmgHidden);
  // One text per AD channel to pick the power source from, with n/a for the unused fourth.
  EXPECT_EQ(graphs.powerSourceTexts,
            (std::array<QString, 4>{QStringLiteral("Acc1"), QStringLiteral("Force1"), QStringLiteral("A very long "),
                                    QStringLiteral("n/a")}));
  EXPECT_TRUE(graphs.kind(kFatigueGraph).curves.empty());
  EXPECT_EQ(graphs.kind(kForceGraph).xTitle, QStringLiteral("Time[s]"));
  EXPECT_EQ(graphs.kind(kEmgGraph).yTitle, QStringLiteral("EMG[mV]"));
}

TEST_F(GraphContentsTest, XAxisModes) {
  // Five samples whose encoder counts run 1..5 at 100 ticks per metre give positions from 0 to
  // 0.04 m, measured from the first sample.
  StoredAdvancedTest stored{.samples = 5, .encoder = 1, .ticksPerMetre = 100};
  stored.curves[kEncoderBlocks] = {1, 2, 3, 4, 5};
  stored.angle = {true, true};
  stored.angleDescription = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  // The knee's gain -1 turns its stored 10 into -10, and the hip's gain 1 leaves 30.
  stored.angleGain = {-1, 1};
  stored.curves[kAngleBlocks[0]] = {10, 10, 10, 10, 10};
  stored.curves[kAngleBlocks[1]] = {30, 30, 30, 30, 30};
  const LoadedTest test = load(stored);
  struct Case {
    XAxisMode mode;
    PositionUnit unit;
    const char* title;
    double firstX;
  };
  // Each mode sets the axis title and the first x value: the first sample's time of 0.01 s, a
  // position of 0 from the start, or the first sample's joint angle.
  for (const Case& c : {
           Case{XAxisMode::Time, PositionUnit::Metres, "Time[s]", 0.01},
           Case{XAxisMode::Distance, PositionUnit::Centimetres, "Load position[cm]", 0},
           Case{XAxisMode::Distance, PositionUnit::Metres, "Position[m]", 0},
           Case{XAxisMode::JointAngle1, PositionUnit::Metres, "Joint Angle:Knee", -10},
           Case{XAxisMode::JointAngle2, PositionUnit::Metres, "Joint Angle:Hip", 30},
       }) {
    SCOPED_TRACE(c.title);
    graphs.xAxisMode = c.mode;
    choices.positionUnit = c.unit;
    SetDisplayRange(test, choices, cursors, graphs);
    EXPECT_EQ(graphs.kind(kPowerGraph).xTitle, QString::fromLatin1(c.title));
    EXPECT_NEAR(graphs.x.at(0), c.firstX, 1e-4);
    // Off the time axis, the velocity curve carries no x values.
    EXPECT_EQ(graphs.kind(kVelocityGraph).curves.at(0).x.empty(), c.mode != XAxisMode::Time);
  }
  EXPECT_NEAR(graphs.distanceGreatest, 0.04, 1e-6);
  // Both angle channels make the range.
  graphs.xAxisMode = XAxisMode::JointAngle1;
  // Rebuilding only the x data on the knee's axis still spans both angle channels: least -10 from
  // the knee, greatest 30 from the hip.
  BuildXAxisData(test, choices, graphs);
  EXPECT_NEAR(graphs.angleLeast, -10, 1e-4);
  EXPECT_NEAR(graphs.angleGreatest, 30, 1e-4);
  // The position graph's y title follows the unit, here metres from the last case.
  EXPECT_EQ(graphs.kind(kPositionGraph).yTitle, QStringLiteral("Position[m]"));
}

TEST_F(GraphContentsTest, ThePowerCurvesPrecedence) {
  struct Case {
    const char* name;
    int16_t encoder;
    int16_t exerciseType;
    bool calculatedForce;
    int calcPower;
    int expectedSlot;  // -1: no curve
    const char* legend;
  };
  // The first rule that applies picks the curve, in the order of the cases: exercise type 7, then
  // a calculated force, then encoder 2 named after the first AD channel, then the channel
  // calcPower chooses, where calcPower 2 gives slot 1 named after channel 2. calcPower 0, or
  // encoder 0, gives no curve.
  for (const Case& c : {
           Case{"type 7 first", 2, 7, true, 2, 0, "Power"},
           Case{"then the calculated force", 1, 1, true, 2, 0, "Power1"},
           Case{"then the flywheel", 2, 1, false, 2, 0, "Power Sled"},
           Case{"then the chosen channel", 1, 1, false, 2, 1, "Power Bar"},
           Case{"no channel chosen", 1, 1, false, 0, -1, ""},
           Case{"no encoder", 0, 1, false, 2, -1, ""},
       }) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh in-memory test, where power[0] holds zeros and power[1] holds
    // 5.
    LoadedTest test = inMemory(10);
    test.encoder = Encoder(c.encoder);
    test.exerciseType = c.exerciseType;
    test.calculatedForce = c.calculatedForce;
    test.ad = {{.channel = 1, .description = QStringLiteral("Sled")}, {.channel = 2, .description = QStringLiteral("Bar")}};
    test.curves.ad[0].assign(10, 1.0f);
    test.curves.ad[1].assign(10, 2.0f);
    test.curves.power[1].assign(10, 5.0f);
    choices.calcPower = c.calcPower;
    const std::optional<PowerCurve> power = powerCurveOf(test, choices);
    ASSERT_EQ(power.has_value(), c.expectedSlot >= 0);
    if (!power) continue;
    EXPECT_EQ(int(power->slot), c.expectedSlot);
    EXPECT_EQ(power->legend, QString::fromLatin1(c.legend));
    // Whichever rule picked it, the power graph then holds exactly that one curve.
    BuildForcePowerGraphData(test, choices, graphs);
    ASSERT_EQ(graphs.kind(kPowerGraph).curves.size(), 1u);
  }
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing

namespace kinovar::curve_analysis::testing {
namespace {

// Every point of every curve, to compare two drawings exactly.
std::vector<std::vector<double>> drawnPoints(const GraphParameters& graphs) {
  // Adds each curve's x values and then its y values, graph by graph, so equal results mean the
  // same points in the same order.
  std::vector<std::vector<double>> points;
  for (const KindGraph& kind : graphs.kinds)
    for (const GraphCurve& curve : kind.curves) {
      points.push_back(curve.x);
      points.push_back(curve.y);
    }
  return points;
}

// The block extremes of the columns must draw exactly what reading every sample draws, over
// ranges that start and end inside blocks, with ties (first places count) and after a smoothing
// rewrote a column whose old extremes would otherwise be drawn. The test is long enough for steps
// that span several blocks.
TEST_F(GraphContentsTest, BlockExtremesDrawWhatReadingEverySampleDraws) {
  const int32_t n = 150000;
  LoadedTest reduced = inMemory(n, 1000);
  reduced.encoder = Encoder::Linear;
  reduced.angles = {{.channel = 1, .description = QStringLiteral("Knee")}};
  std::vector<float>& angle = reduced.curves.angle[0];
  angle.resize(size_t(n));
  uint32_t noise = 12345;
  for (int32_t k = 0; k < n; ++k) {
    // A fixed linear congruential sequence gives the same data on every run. noise >> 16 is below
    // 65536, so the angle is a whole number from -20 to 20, plus 500 at sample 77777.
    noise = noise * 1103515245u + 12345u;
    // Coarse steps give many equal values in a stretch.
    angle[size_t(k)] = float(int32_t(noise >> 16) % 41 - 20) + (k == 77777 ? 500.0f : 0.0f);
    // Velocity takes whole values 0 to 6, so ties are common there too.
    reduced.curves.velocity[size_t(k)] = float(int32_t(noise >> 8) % 7);
  }
  // A zero angular velocity column gives kind 15 a column to rewrite later.
  reduced.curves.angularVelocity[0].assign(size_t(n), 0.0f);
  // Fills curves.extremes from the columns once, before anything is drawn.
  reduceColumns(reduced.curves);

  const auto bothDraw = [&](const char* when) {
    SCOPED_TRACE(when);
    LoadedTest scanned = reduced;
    // The copy has no block extremes, so its drawing must come from every sample, and the reduced
    // test must draw exactly the same.
    scanned.curves.extremes = {};
    for (const auto& [zoomFull, index1, index2] :
         {std::tuple{true, 1, 1}, std::tuple{false, 37, 149999}, std::tuple{false, 1000, 70000}, std::tuple{false, 5, 60}}) {
      graphs.zoomFull = zoomFull;
      cursors.cursors = {0, 0, index1, index2};
      SetDisplayRange(scanned, choices, cursors, graphs);
      const auto expected = drawnPoints(graphs);
      SetDisplayRange(reduced, choices, cursors, graphs);
      EXPECT_EQ(drawnPoints(graphs), expected) << index1 << ".." << index2;
    }
  };
  bothDraw("as loaded");
  // These smoothings rewrite the angle, angular velocity and velocity columns after reduceColumns
  // ran, so the second comparison checks that the drawing follows their new values.
  SmoothCurve(5, reduced);
  SmoothCurve(15, reduced);
  SmoothCurve(1, reduced);
  bothDraw("after smoothing");
}

}  // namespace
}  // namespace kinovar::curve_analysis::testing
