#include "curve_windows/curve_chart.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace kinovar::curve_windows {

using namespace curve_analysis;

namespace {

// The legend's names: the kind's curve names, each followed by a tab, in at most 100 characters;
// a name the limit cuts keeps its start, the names after it none.
QStringList legendNames(const KindGraph& graph) {
  QString text;
  for (size_t c = 0; c < graph.curves.size() && c < 8; ++c) text += graph.curves[c].legend.trimmed() + u'\t';
  return text.left(kLegendCharacters).split(u'\t');
}

// An X axis over [low, high]; an empty or reversed range leaves the axis to the data.
charts::ChartAxis fixedAxis(const QString& title, double low, double high) {
  charts::ChartAxis axis{.title = title};
  if (high > low) {
    axis.automatic = false;
    axis.low = low;
    axis.high = high;
  }
  return axis;
}

// The X range of the kind, by the window that shows it: the advanced window (2) over the current
// X mode's range except in mode 4 and for the fatigue kind; the force-platform window (1) over the
// time or angle range except for its kind 2.
charts::ChartAxis xAxisOf(const GraphParameters& graphs, int kind) {
  const QString& title = graphs.kind(kind).xTitle;
  const bool time = graphs.xAxisMode == XAxisMode::Time;
  if (graphs.windowKind == 1) {
    if (kind == 2) return {.title = title};
    return time ? fixedAxis(title, graphs.timeStart, graphs.timeEnd)
                : fixedAxis(title, graphs.angleLeast, graphs.angleGreatest);
  }
  if (kind == kFatigueGraph || kind == kNoGraph) return {.title = title};
  switch (graphs.xAxisMode) {
    case XAxisMode::Time:
      return fixedAxis(title, graphs.timeStart, graphs.timeEnd);
    case XAxisMode::Distance:
      return fixedAxis(title, graphs.distanceLeast, graphs.distanceGreatest);
    case XAxisMode::JointAngle1:
      return fixedAxis(title, graphs.angleLeast, graphs.angleGreatest);
    case XAxisMode::JointAngle2:
      break;
  }
  return {.title = title};
}

}  // namespace

charts::ChartModel curveChartModel(const GraphParameters& graphs, int kind, const CursorState& cursors,
                                   bool legends) {
  charts::ChartModel model;
  const KindGraph& graph = graphs.kind(kind);
  if (graph.points <= 0 || graph.curves.empty()) return model;
  model.title = graph.title;
  model.legend = legends;
  model.x = xAxisOf(graphs, kind);
  model.y = {.title = graph.yTitle};
  model.sharedX = graphs.x;
  const QStringList names = legends ? legendNames(graph) : QStringList();
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (size_t c = 0; c < graph.curves.size(); ++c) {
    const GraphCurve& curve = graph.curves[c];
    charts::ChartCurve drawn;
    drawn.name = int(c) < names.size() ? names[int(c)] : QString();
    drawn.color = c < graph.colours.size() ? graph.colours[c] : 0;
    drawn.width = graph.width;
    drawn.x = curve.x;
    drawn.y = curve.y;
    if (curve.pointFlag == kEmgHidden) drawn.hidden.assign(curve.y.size(), true);
    for (double y : curve.y) {
      low = std::min(low, y);
      high = std::max(high, y);
    }
    model.curves.push_back(std::move(drawn));
  }
  if (graph.xy) {
    const CursorValues& v = cursors.values;
    model.markers.push_back({.at = {v.first[21], v.first[22]}, .symbol = charts::PointSymbol::Cross, .color = 12});
    model.markers.push_back({.at = {v.last[21], v.last[22]}, .symbol = charts::PointSymbol::Cross, .color = 9});
  } else if (graphs.xAxisMode == XAxisMode::Time && low <= high) {
    for (double t : {double(cursors.timeAt1), double(cursors.timeAt2)})
      model.lines.push_back({.from = {t, low}, .to = {t, high}, .color = 0, .style = charts::LineStyle::Dash});
  }
  return model;
}

}  // namespace kinovar::curve_windows
