// The chart of a graph kind: legend names within 100 characters, colours, widths and hidden EMG
// curves, the X axis by window kind and X mode, and the cursors as dashed lines or markers.
#include <gtest/gtest.h>

#include "curve_windows/curve_chart.h"

namespace kinovar::curve_windows {
namespace {

using namespace curve_analysis;

// Three samples from 0.01 to 0.03 s, and a force graph whose four curves all have y {1, 5, 2}. The
// colours {1, 0, 2, 3} differ from curve order. The two cursors sit on the first and last time.
class CurveChartTest : public ::testing::Test {
 protected:
  CurveChartTest() {
    graphs.x = {0.01, 0.02, 0.03};
    graphs.timeStart = 0.01;
    graphs.timeEnd = 0.03;
    KindGraph& force = graphs.kind(kForceGraph);
    force.title = QStringLiteral("Force");
    force.colours = {1, 0, 2, 3};
    force.points = 3;
    for (const char* name : {"Left leg", "Right leg", "Bar", "Sled"})
      force.curves.push_back({.legend = QString::fromLatin1(name), .x = {0.01, 0.02, 0.03}, .y = {1, 5, 2}});
    cursors.timeAt1 = 0.01f;
    cursors.timeAt2 = 0.03f;
  }
  GraphParameters graphs;
  CursorState cursors;
};

TEST_F(CurveChartTest, LegendColoursAndCursorLines) {
  const charts::ChartModel model = curveChartModel(graphs, kForceGraph, cursors, true);
  ASSERT_EQ(model.curves.size(), 4u);
  EXPECT_TRUE(model.legend);
  EXPECT_EQ(model.curves[3].name, QStringLiteral("Sled"));
  // Curve 1 takes colours[1], which is 0, showing that colours are looked up per curve index.
  EXPECT_EQ(model.curves[1].color, 0);
  EXPECT_FALSE(model.x.automatic);
  // On the time axis with a non-empty range, the X axis is fixed and ends at timeEnd.
  EXPECT_DOUBLE_EQ(model.x.high, 0.03);
  ASSERT_EQ(model.lines.size(), 2u);
  EXPECT_FLOAT_EQ(float(model.lines[1].from.x()), 0.03f);
  // Each cursor gives one dashed line at its time. It runs from y 1 to 5, the lowest and highest
  // of the curves' values {1, 5, 2}.
  EXPECT_DOUBLE_EQ(model.lines[0].from.y(), 1);
  EXPECT_DOUBLE_EQ(model.lines[0].to.y(), 5);
  EXPECT_EQ(model.lines[0].style, charts::LineStyle::Dash);

  // Without a legend the curves also carry no names.
  const charts::ChartModel plain = curveChartModel(graphs, kForceGraph, cursors, false);
  EXPECT_FALSE(plain.legend);
  EXPECT_TRUE(plain.curves[0].name.isEmpty());
}

TEST_F(CurveChartTest, ALegendKeepsItsFirstHundredCharacters) {
  KindGraph& force = graphs.kind(kForceGraph);
  // Every legend is 40 characters, so the shared 100-character limit runs out in the third curve,
  // and the fourth gets no name at all.
  for (GraphCurve& curve : force.curves) curve.legend = QString(40, u'n');
  const charts::ChartModel model = curveChartModel(graphs, kForceGraph, cursors, true);
  EXPECT_EQ(model.curves[0].name.size(), 40);
  EXPECT_EQ(model.curves[2].name.size(), 18);  // 41 + 41 + 18 = 100
  EXPECT_TRUE(model.curves[3].name.isEmpty());
}

TEST_F(CurveChartTest, AxesAndCursorsByMode) {
  // In distance mode the X axis runs up to distanceGreatest, and cursor lines are left out.
  graphs.xAxisMode = XAxisMode::Distance;
  graphs.distanceLeast = 0;
  graphs.distanceGreatest = 40;
  charts::ChartModel model = curveChartModel(graphs, kForceGraph, cursors, true);
  EXPECT_DOUBLE_EQ(model.x.high, 40);
  EXPECT_TRUE(model.lines.empty()) << "no cursor lines off the time axis";
  graphs.xAxisMode = XAxisMode::JointAngle2;
  // A joint angle on X leaves the axis to scale itself.
  EXPECT_TRUE(curveChartModel(graphs, kForceGraph, cursors, true).x.automatic);
  graphs.xAxisMode = XAxisMode::Time;
  graphs.timeEnd = graphs.timeStart;  // one sample shown: an empty range divides nothing
  EXPECT_TRUE(curveChartModel(graphs, kForceGraph, cursors, true).x.automatic);
  // Window kind 1 with graph kind 2 gives an empty model.
  graphs.windowKind = 1;
  EXPECT_TRUE(curveChartModel(graphs, 2, cursors, true).empty());
}

TEST_F(CurveChartTest, HiddenEmgCurvesAndXyMarkers) {
  KindGraph& emg = graphs.kind(kEmgGraph);
  emg.points = 3;
  emg.colours = {12, 9};
  // A curve flagged kEmgHidden gets one true hidden entry per point. An unflagged curve gets an
  // empty hidden list, not a list of false.
  emg.curves = {{.legend = QStringLiteral("Vastus"), .y = {1, 2, 3}, .pointFlag = kEmgHidden},
                {.legend = QStringLiteral("Rectus"), .y = {1, 2, 3}}};
  charts::ChartModel model = curveChartModel(graphs, kEmgGraph, cursors, true);
  EXPECT_EQ(model.curves[0].hidden, std::vector<bool>(3, true));
  EXPECT_TRUE(model.curves[1].hidden.empty());
  EXPECT_EQ(model.sharedX, graphs.x);

  emg.xy = true;
  // In XY mode, cursor values 21 and 22 of the first and last cursor become the markers' x and y.
  // No cursor lines are drawn.
  cursors.values.first[21] = 1;
  cursors.values.first[22] = 2;
  cursors.values.last[21] = 3;
  cursors.values.last[22] = 4;
  model = curveChartModel(graphs, kEmgGraph, cursors, true);
  ASSERT_EQ(model.markers.size(), 2u);
  EXPECT_EQ(model.markers[1].at, QPointF(3, 4));
  EXPECT_TRUE(model.lines.empty());

  // A graph kind with no points gives an empty model.
  graphs.kind(kPowerGraph).points = 0;
  EXPECT_TRUE(curveChartModel(graphs, kPowerGraph, cursors, true).empty());
}

}  // namespace
}  // namespace kinovar::curve_windows
