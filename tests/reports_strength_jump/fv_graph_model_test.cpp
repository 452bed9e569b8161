// The force-velocity graph's model without its window: intercepts, curve and power-load tables,
// the list at the marker in both modes, the marker press and the velocity search, against values
// that tests/reference/fv_graph_reference.py worked out with numpy; and the sets read from the
// work tables.
#include <gtest/gtest.h>

#include "core/picture.h"
#include "reports_strength_jump/fv_graph_chart.h"
#include "reports_strength_jump/fv_graph_model.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

// Each case traces F(v) = c0 + c1·v + c2·v². 10v² − 400v + 2000 has the roots 20 ± √200, and the
// smaller is 5.858. −20v² − 200v + 1500 has the roots 5 and −15, and the larger is 5. 1200 − 400v
// gives 3. With no real root, no slope, or a root of 100, the result is the grid's last velocity
// 9.95. The root −10 of −100 − 10v is raised to 0.
TEST(VelocityIntercept, TakesTheRootBySignAndStaysOnTheGrid) {
  const struct {
    const char* name;
    Coefficients force;
    double expected;
  } cases[] = {
      {"c2 > 0: the smaller root", {2000, -400, 10}, 5.85786437626905},
      {"c2 < 0: the larger root", {1500, -200, -20}, 5},
      {"c2 = 0: -c0/c1", {1200, -400, 0}, 3},
      {"no real root", {1000, 0, 10}, 9.95},
      {"no slope at all", {1000, 0, 0}, 9.95},
      {"beyond the grid", {100, -1, 0}, 9.95},
      {"a negative root", {-100, -10, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(velocityIntercept(c.force), c.expected, 1e-12) << c.name;
}

// Set A of the reference: 80 kg, half of it in the load, 1RM 105.6 kg of total load.
GraphSetData setA() {
  // The force fit of this set, 10v² − 400v + 2000, reaches zero at 5.858 m/s, which is 117 rows of
  // the 0.05 m/s grid.
  return {.name = t("Anna"), .machine = t("Squat"), .testType = t("Con"), .side = t("Both"), .date = kDay,
          .bodyWeight = 80, .percentBw = 50, .force = {2000, -400, 10}, .force2 = {2100, -420, 10},
          .load = {120, -15, 0.5}, .load2 = {125, -16, 0.5}, .oneRm1 = 105.6, .oneRm2 = 110,
          .points = {{1800, 60, 0.5}, {1400, 40, 1.2}}};
}

TEST(ForceVelocityGraph, FillsTheCurveAndPowerLoadTablesFromTheFits) {
  const ForceVelocityGraph graph({setA()});
  // The body-weight part is bodyWeight × percentBw / 100: 80 × 50 / 100 = 40 kg.
  EXPECT_DOUBLE_EQ(graph.bwPart(0), 40);
  // Row h, counted from 1, sits at (h − 1) × 0.05 m/s on the grid, so row 11 is 0.5 m/s.
  const int h = 11;  // v = 0.5 m/s
  EXPECT_DOUBLE_EQ(graph.velocityGrid()[h - 1], 0.5);
  // The force is 2000 − 400·0.5 + 10·0.25 = 1802.5 N, and the power is force times velocity,
  // 901.25 W.
  EXPECT_NEAR(graph.curve(0, FitKind::Normal, CurveGroup::Force, false)[h - 1], 1802.5, 1e-9);
  EXPECT_NEAR(graph.curve(0, FitKind::Normal, CurveGroup::Power, false)[h - 1], 901.25, 1e-9);
  // The load-force curve is the load fit turned into newtons: (120 − 7.5 + 0.125) × 9.81 = 112.625
  // × 9.81 = 1104.85125.
  EXPECT_NEAR(graph.curve(0, FitKind::Normal, CurveGroup::LoadForce, false)[h - 1], 1104.85125, 1e-9);
  // With the correction flag the same row is divided by the 80 kg body weight, giving 22.53125.
  EXPECT_NEAR(graph.curve(0, FitKind::Normal, CurveGroup::Force, true)[h - 1], 1802.5 / 80, 1e-9);
  // The power-load row 108 (counted from 1) of the normal fit.
  EXPECT_NEAR(graph.powerByLoad(0, FitKind::Normal, false)[107], 901.25, 1e-9);
  // The external load is the load fit less the body-weight part, 112.625 − 40 = 72.625. Index 107
  // holds the 0.5 m/s values because, with 117 shown rows, 117 − 107 = 10 is that velocity's
  // 0-based grid row.
  EXPECT_NEAR(graph.externalLoads(0, FitKind::Normal)[107], 72.625, 1e-9);
  // Nothing beyond the intercept, and the shown rows end there.
  EXPECT_EQ(graph.shownRows(0, FitKind::Normal), 117);
  // The 117 rows come from the intercept 5.858 over the 0.05 step. Rows past it, such as index 150
  // at 7.5 m/s, stay at zero.
  EXPECT_EQ(graph.curve(0, FitKind::Normal, CurveGroup::Force, false)[150], 0);
  // The legend joins name, the date in picture @D6, test type and side with commas, and the title
  // is the machine alone.
  EXPECT_EQ(graph.legend(0), t("Anna, ") + formatPicture(u"@D6", kDay) + t(", Con, Both"));
  EXPECT_EQ(graph.title(), t("Squat"));
}

// Without a zero the intercept falls back to 9.95 m/s, so 199 rows are shown. The last index, 198
// at 9.9 m/s, gives 1000 + 10 × 9.9² = 1980.1, and the power-load table still holds a value at its
// fastest row.
TEST(ForceVelocityGraph, AnInterceptAtTheGridsEndKeepsEveryTableWithinItsRows) {
  GraphSetData flat = setA();
  flat.force = flat.force2 = {1000, 0, 10};  // never zero: 9.95 m/s
  const ForceVelocityGraph graph({flat});
  EXPECT_EQ(graph.shownRows(0, FitKind::Extended), 199);
  EXPECT_NEAR(graph.curve(0, FitKind::Extended, CurveGroup::Force, false)[198], 1000 + 10 * 9.9 * 9.9, 1e-6);
  EXPECT_GT(graph.powerByLoad(0, FitKind::Extended, false)[1], 0);  // the fastest row
}

TEST(ForceVelocityGraph, ListsEachSetAtTheMarkerInBothModes) {
  ForceVelocityGraph graph({setA()});
  // The press arguments are the picked value and the plot's low and high edges, so 1.0 m/s lies
  // inside a plot from 0 to 6.
  graph.press(1.0, 0, 6);
  const struct {
    const char* name;
    bool correct;
    double force, power, total, external;
  } cases[] = {{"as measured", false, 1610, 1610, 105.5, 65.5}, {"per body weight", true, 20.125, 20.125, 105.5, 65.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    graph.options.correctForBw = c.correct;
    const MarkerListRow row = graph.listRow(0);
    EXPECT_NEAR(row.force, c.force, 1e-9);
    EXPECT_NEAR(row.power, c.power, 1e-9);
    EXPECT_NEAR(row.totalLoad, c.total, 1e-9);
    EXPECT_NEAR(row.externalLoad, c.external, 1e-9);
    // The 1RM shown is oneRm1 less the body-weight part, 105.6 − 40 = 65.6. The percentage uses
    // total loads, 105.5 / 105.6 = 99.905 %.
    EXPECT_NEAR(row.oneRm, 65.6, 1e-9);
    EXPECT_EQ(row.percentOfOneRm, 99);  // 99.905 % is cut, not rounded
    EXPECT_EQ(row.colour, 1);
  }

  // Power against external load: 50 kg picked, sought on the normal load fit in 0.005 m/s steps.
  graph.options = {};
  // Resetting the options first also drops the correction left by the loop. In power-load mode the
  // items toggle is disabled.
  graph.options.forceVelocity = false;
  EXPECT_FALSE(graph.showItemsEnabled());
  // Picking 50 kg on an axis from −10 to 100 means a total load of 90 is sought. 0.5v² − 15v + 120
  // = 90 gives v = 15 − √165 ≈ 2.1548, which the 0.005 m/s search reaches at 2.155.
  graph.press(50, -10, 100);
  EXPECT_NEAR(graph.markerVelocity(0), 2.155, 1e-9);
  MarkerListRow row = graph.listRow(0);
  // The force at 2.155 m/s is 2000 − 862 + 10 × 4.644025 = 1184.44025 N, and the power is
  // 1184.44025 × 2.155. The total load is the picked 50 kg plus the 40 kg part.
  EXPECT_NEAR(row.force, 1184.44025, 1e-6);
  EXPECT_NEAR(row.power, 2552.46873875, 1e-6);
  EXPECT_DOUBLE_EQ(row.externalLoad, 50);
  EXPECT_DOUBLE_EQ(row.totalLoad, 90);
  // The correction divides the force by 80 but leaves the picked external load as it is.
  graph.options.correctForBw = true;
  row = graph.listRow(0);
  EXPECT_NEAR(row.force, 1184.44025 / 80, 1e-6);
  EXPECT_DOUBLE_EQ(row.externalLoad, 50);
}

// The load fit is largest at 0 m/s with 120 kg, so no velocity reaches 500 kg. The search returns
// 0, and the list shows the force at 0 m/s, the fit's c0 of 2000.
TEST(ForceVelocityGraph, ALoadAboveEveryFittedValueFindsNoVelocity) {
  ForceVelocityGraph graph({setA()});
  EXPECT_EQ(graph.velocityAtLoad(0, 500), 0.0);
  graph.options.forceVelocity = false;
  graph.press(500, 0, 600);
  EXPECT_EQ(graph.markerVelocity(0), 0.0);
  EXPECT_NEAR(graph.listRow(0).force, 2000, 1e-9);
}

// A press left or right of the plot clamps the marker to the edges 0 and 6. It keeps the velocity
// and list values of the last press inside.
TEST(ForceVelocityGraph, APressOutsideThePlotMovesOnlyTheMarker) {
  ForceVelocityGraph graph({setA()});
  graph.placeMarkerAt(0);
  graph.press(1.0, 0, 6);
  const MarkerListRow before = graph.listRow(0);
  graph.press(-0.4, 0, 6);
  EXPECT_EQ(graph.marker(), 0);
  graph.press(7, 0, 6);
  EXPECT_EQ(graph.marker(), 6);
  EXPECT_EQ(graph.markerVelocity(0), 1.0);
  EXPECT_EQ(graph.listRow(0).force, before.force);
}

// By default force and power are shown and the load is not. Curves come set by set, and within a
// set force comes before power and power before load-force.
TEST(ForceVelocityGraph, TheOptionsChooseTheVisibleCurves) {
  GraphSetData b = setA();
  b.name = t("Bert");
  ForceVelocityGraph graph({setA(), b});
  const auto groups = [&] {
    std::vector<std::pair<int, CurveGroup>> out;
    for (const GraphCurve& c : graph.visibleCurves()) out.emplace_back(c.set, c.group);
    return out;
  };
  using G = CurveGroup;
  EXPECT_EQ(groups(), (std::vector<std::pair<int, G>>{{0, G::Force}, {0, G::Power}, {1, G::Force}, {1, G::Power}}));
  graph.options.showForce = false;
  graph.options.showLoad = true;
  EXPECT_EQ(groups(), (std::vector<std::pair<int, G>>{{0, G::Power}, {0, G::LoadForce}, {1, G::Power}, {1, G::LoadForce}}));
  graph.options.fit = FitKind::Extended;
  graph.options.correctForBw = true;
  // The curves point into the graph's own tables, so each address must match the one curve()
  // returns for the chosen fit and correction.
  for (const GraphCurve& c : graph.visibleCurves()) {
    EXPECT_EQ(c.fit, FitKind::Extended);
    EXPECT_EQ(c.values, &graph.curve(c.set, FitKind::Extended, c.group, true));
    EXPECT_EQ(c.shownRows, graph.shownRows(c.set, FitKind::Extended));
  }
  // In power-load mode each set has one curve, power by external load, with the external loads as
  // its x values.
  graph.options.forceVelocity = false;
  const std::vector<GraphCurve> byLoad = graph.visibleCurves();
  ASSERT_EQ(byLoad.size(), 2u);
  EXPECT_EQ(byLoad[1].x, &graph.externalLoads(1, FitKind::Extended));
  EXPECT_EQ(byLoad[1].values, &graph.powerByLoad(1, FitKind::Extended, true));
}

// A body weight of 0 makes bw() return the divisor 1 and the body-weight part 0. bodyWeightKnown
// turns false as soon as one set lacks a body weight. With oneRm1 at 0 the percentage is 0.
TEST(ForceVelocityGraph, ASetWithoutBodyWeightDividesByOne) {
  GraphSetData none = setA();
  none.bodyWeight = 0;
  none.oneRm1 = 0;
  const ForceVelocityGraph graph({setA(), none});
  EXPECT_FALSE(graph.bodyWeightKnown());
  EXPECT_EQ(graph.bw(1), 1.0);
  EXPECT_EQ(graph.bwPart(1), 0.0);
  EXPECT_EQ(graph.listRow(1).percentOfOneRm, 0);  // no 1RM to share
  EXPECT_TRUE(ForceVelocityGraph({setA()}).bodyWeightKnown());
}

TEST(ForceVelocityGraph, WithoutSetsThereIsNothingToDraw) {
  const ForceVelocityGraph graph({});
  EXPECT_EQ(graph.setCount(), 0);
  EXPECT_TRUE(graph.visibleCurves().empty());
  EXPECT_TRUE(graph.title().isEmpty());
}

// Curves come as each set's force and power, then the measured points, so curve 2 is the second
// set's force in its colour 4. Only a set's first curve carries the legend, and rows from 117 on,
// past the intercept, are hidden.
TEST(ForceVelocityChart, DrawsTheVisibleCurvesPointsLoadAxisAndMarker) {
  GraphSetData b = setA();
  b.name = t("Bert");
  ForceVelocityGraph graph({setA(), b});
  graph.placeMarkerAt(0.8);
  charts::ChartModel chart = forceVelocityChart(graph, 1, t("kg"));
  // Per set its force and power curves and its measured forces, in the set's colour.
  ASSERT_EQ(chart.curves.size(), 6u);
  EXPECT_EQ(chart.curves[0].color, 1);
  EXPECT_EQ(chart.curves[2].color, 4);
  EXPECT_EQ(chart.curves[0].name, graph.legend(0));
  EXPECT_TRUE(chart.curves[1].name.isEmpty());
  EXPECT_EQ(chart.curves[0].hidden[116], false);
  EXPECT_EQ(chart.curves[0].hidden[117], true);
  // The measured points are drawn without a line, at their velocities 0.5 and 1.2 m/s.
  const charts::ChartCurve& points = chart.curves[4];
  EXPECT_EQ(points.line, charts::LineStyle::None);
  EXPECT_EQ(points.x, (std::vector<double>{0.5, 1.2}));
  EXPECT_EQ(chart.y.title, t("Force[N] & Power[W]"));
  EXPECT_FALSE(chart.secondAxisShown);
  // The marker is one dashed line starting at the marker velocity 0.8.
  ASSERT_EQ(chart.lines.size(), 1u);
  EXPECT_EQ(chart.lines[0].from.x(), 0.8);
  EXPECT_EQ(chart.lines[0].style, charts::LineStyle::Dash);

  // With the load: the right axis is the left one over 9.81.
  graph.options.showLoad = true;
  graph.options.showMarker = false;
  chart = forceVelocityChart(graph, 1, t("kg"));
  EXPECT_TRUE(chart.secondAxisShown);
  // The left axis is set rather than automatic, and its top covers at least the 2000 N force at 0
  // m/s. With the marker off no line is drawn.
  EXPECT_FALSE(chart.y.automatic);
  EXPECT_NEAR(chart.y2.high, chart.y.high / 9.81, 1e-12);
  EXPECT_GE(chart.y.high, 2000);
  EXPECT_TRUE(chart.lines.empty());

  // In power-load mode with the correction and the unit text lb, each set's curve keeps all
  // kCurveRows x values. The titles name the unit per body weight.
  graph.options.forceVelocity = false;
  graph.options.correctForBw = true;
  chart = forceVelocityChart(graph, 2, t("lb"));
  ASSERT_EQ(chart.curves.size(), 2u);
  EXPECT_EQ(chart.curves[1].x.size(), size_t(kCurveRows));
  EXPECT_EQ(chart.y.title, t("Power[W/lb]"));
  EXPECT_EQ(chart.x.title, t("External Load[lb]"));
}

TEST(ForceVelocityChart, WithoutSetsTheChartIsEmpty) {
  const charts::ChartModel chart = forceVelocityChart(ForceVelocityGraph({}), 1, t("kg"));
  EXPECT_TRUE(chart.curves.empty());
  EXPECT_TRUE(chart.title.isEmpty());
  EXPECT_FALSE(chart.legend);
}

class GraphSetsTest : public RegisterFixture {};

// Sets 1, 2 and 4 are stored, each with 25 loads from 20 to 44 kg. Reading ends at the first set
// number without a row, and set 2 carries the body weight 80 + 2 = 82.
TEST_F(GraphSetsTest, ReadsTheSetsInOrderWithEveryMeasuredLoad) {
  for (int n : {1, 2, 4}) {
    storeRecord("MaxPowRep1a", {{"POWREP1A:SETNO", n}, {"POWREP1A:NAME", t("Anna")}, {"POWREP1A:BW", 80.0 + n}});
    for (int j = 0; j < 25; ++j)
      storeRecord("MaxPowRep1b", {{"POWREP1B:SETNO", n}, {"POWREP1B:LOAD", 20.0 + j}, {"POWREP1B:VELOCITY", 1.5}});
  }
  const std::vector<GraphSetData> sets = readGraphSets();
  ASSERT_EQ(sets.size(), 2u);  // set 3 is missing: 4 is not read
  EXPECT_EQ(sets[1].bodyWeight, 82);
  EXPECT_EQ(sets[0].points.size(), 25u);  // every measured load, not the first 20
  EXPECT_EQ(sets[1].points.back().load, 44);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
