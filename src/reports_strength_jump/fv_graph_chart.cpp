/*
 * Turns a ForceVelocityGraph and its options into a chart model. The curves come from
 * visibleCurves, with rows past each set's shown count hidden; in force-velocity mode the measured
 * points are added as unlined symbol curves. While curves and points are added, the largest shown
 * value and the largest velocity are tracked. In force-velocity mode these fix both axes through
 * roundTop, and the optional load axis is the left one divided by kGravity. In power-load mode the
 * axes stay automatic apart from including zero, and the marker becomes a dashed vertical line
 * once the graph has placed it.
 */
#include "reports_strength_jump/fv_graph_chart.h"

#include <algorithm>
#include <cmath>

#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

namespace {

// Indexed by set number like kSetColours, so set i's points always carry the i-th symbol; five
// entries match kMaxGraphSets.
constexpr charts::PointSymbol kSetSymbols[kMaxGraphSets] = {charts::PointSymbol::Circle, charts::PointSymbol::Square,
                                                            charts::PointSymbol::Triangle, charts::PointSymbol::Diamond,
                                                            charts::PointSymbol::Cross};

// A round top for the left axis, so that the load axis beside it reads in four even steps.
double roundTop(double value) {
  // Zero, negative and NaN all fall back to 1, so an empty chart still gets a nonzero axis.
  if (!(value > 0)) return 1;
  // The power of ten at or below the value, e.g. 1234 gives 1000, so the loop below tries 1000,
  // 2000, 2500, 5000 and 10000 and returns 2000.
  const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (value <= step * magnitude) return step * magnitude;
  // Reached only if rounding lets the value pass 10 times its magnitude.
  return 10 * magnitude;
}

// Copies the curve's values and hides every row from shownRows on; shownRows 40 hides rows 40 to
// 199, so the tail past the intercept is not drawn.
charts::ChartCurve curveOf(const GraphCurve& c) {
  charts::ChartCurve curve;
  curve.color = kSetColours[size_t(c.set)];
  curve.y.assign(c.values->begin(), c.values->end());
  curve.hidden.assign(size_t(kCurveRows), false);
  for (int r = c.shownRows; r < kCurveRows; ++r) curve.hidden[size_t(r)] = true;
  return curve;
}

}  // namespace

// loadUnit 2 picks pound titles for the per-body-weight units, any other value kilograms;
// loadUnitText names the load axis.
charts::ChartModel forceVelocityChart(const ForceVelocityGraph& graph, int loadUnit, const QString& loadUnitText) {
  const GraphOptions& o = graph.options;
  const QString perBw = loadUnit == 2 ? QStringLiteral("lb]") : QStringLiteral("kg]");
  charts::ChartModel model;
  model.title = graph.title();
  // No legend without sets, since no curve would carry a name.
  model.legend = graph.setCount() > 0;
  model.y.includeZero = true;
  double top = 0, right = 0;
  int namedSet = -1;
  for (const GraphCurve& c : graph.visibleCurves()) {
    charts::ChartCurve curve = curveOf(c);
    // In power-load mode each curve brings its own x values (its set's external loads); in
    // force-velocity mode all curves share the velocity grid set below.
    if (!o.forceVelocity) curve.x.assign(c.x->begin(), c.x->end());
    // visibleCurves returns a set's curves next to each other, so only the first curve of each set
    // is named and the legend lists each set once.
    if (c.set != namedSet) curve.name = graph.legend(c.set), namedSet = c.set;
    // Only shown rows count toward the axis top, so the hidden tail past an intercept cannot
    // stretch the axis.
    for (int r = 0; r < c.shownRows; ++r) top = std::max(top, (*c.values)[size_t(r)]);
    // A set with 0 shown rows gives -0.05 here, which the max with 0 discards.
    right = std::max(right, (c.shownRows - 1) * kGridStep);
    model.curves.push_back(std::move(curve));
  }
  if (o.forceVelocity) {
    model.sharedX.assign(graph.velocityGrid().begin(), graph.velocityGrid().end());
    QString y;
    if (o.showForce) y = translated("Force") + (o.correctForBw ? QStringLiteral("[N/") + perBw : QStringLiteral("[N]"));
    if (o.showForce && o.showPower) y += QStringLiteral(" & ");
    if (o.showPower) y += translated("Power") + (o.correctForBw ? QStringLiteral("[W/") + perBw : QStringLiteral("[W]"));
    model.y.title = y;
    model.x.title = translated("Velocity") + QStringLiteral("[m/s]");
    // The measured points: force, or load force, over their own velocities.
    for (int i = 0; i < graph.setCount(); ++i) {
      // bw is 1.0 for a set without a known body weight, so its points are not scaled.
      const double divisor = o.correctForBw ? graph.bw(i) : 1.0;
      for (bool load : {false, true}) {
        // Each set yields up to two point curves: force when Show Force is on and load force when
        // Show Load is on, both only while Show Tests is on.
        if (!o.showTests || !(load ? o.showLoad : o.showForce)) continue;
        charts::ChartCurve points;
        points.color = kSetColours[size_t(i)];
        points.line = charts::LineStyle::None;
        points.symbol = kSetSymbols[i];
        for (const MeasuredPoint& p : graph.set(i).points) {
          points.x.push_back(p.velocity);
          right = std::max(right, p.velocity);
          // Loads are total loads in the display unit; times kGravity they sit on the same scale
          // as the load-force curve.
          points.y.push_back((load ? p.load * kGravity : p.force) / divisor);
          top = std::max(top, points.y.back());
        }
        model.curves.push_back(std::move(points));
      }
    }
    // Both axes from 0, the origin where the marker starts; the right axis reads the left one
    // divided by 9.81.
    model.x = {.title = model.x.title, .automatic = false, .low = 0, .high = roundTop(right)};
    model.y = {.title = model.y.title, .automatic = false, .low = 0, .high = roundTop(top)};
    if (o.showLoad) {
      model.y2 = {.title = translated("Load") + QStringLiteral("[") + loadUnitText.trimmed() + QStringLiteral("]"),
                  .automatic = false, .low = 0, .high = model.y.high / kGravity};
      model.secondAxisShown = true;
    }
  } else {
    // In this mode the y axis stays automatic but still includes zero, as set above.
    model.y.title = translated("Power") + (o.correctForBw ? QStringLiteral("[W/") + perBw : QStringLiteral("[W]"));
    model.x.title = translated("External Load") + QStringLiteral("[") + loadUnitText.trimmed() + QStringLiteral("]");
  }
  // The marker line runs from 0 to the axis top; in power-load mode the axis has no fixed high, so
  // the rounded largest value stands in for its height.
  if (o.showMarker && graph.markerPlaced())
    model.lines.push_back({.from = {graph.marker(), 0}, .to = {graph.marker(), o.forceVelocity ? model.y.high : roundTop(top)},
                           .color = 0, .style = charts::LineStyle::Dash});
  return model;
}

}  // namespace kinovar::reports_strength_jump
