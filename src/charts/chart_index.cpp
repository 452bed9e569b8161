/*
 * Keeps the reduction data behind a chart view up to date. build finds the model's extents and
 * gives each curve that qualifies a pyramid. appended widens the extents with new points and then
 * extends, creates or drops that curve's pyramid. shownModel copies the model's settings and
 * replaces each curve whose pyramid matches its length with the points columnExtremes picks for
 * the frame's pixel columns. A curve qualifies when it has at least kLongCurve points, an X array,
 * nothing hidden, no symbol or labels, and finite X that never falls.
 */
#include "charts/chart_index.h"

#include <cmath>

#include "charts/curve_path.h"

namespace kinovar::charts {

namespace {

// X finite and never falling over [from, count), continuing from x[from - 1]. An X-Y track
// (a sway path, a force-velocity history) falls early and is not read to its end.
bool risingFrom(const double* x, size_t from, size_t count) {
  for (size_t i = from; i < count; ++i)
    if (!(x[i] - x[i] == 0) || (i > 0 && x[i] < x[i - 1])) return false;
  return true;
}

bool servable(const ChartModel& model, const ChartCurve& curve) {
  return curve.y.size() >= ChartIndex::kLongCurve && pointXs(model, curve) && curve.hidden.empty() &&
         curve.symbol == PointSymbol::None && curve.labels.empty();
}

}  // namespace

void ChartIndex::build(const ChartModel& model) {
  extents_ = extentsOf(model);
  // assign drops every pyramid of an earlier model before any curve is indexed.
  pyramids_.assign(model.curves.size(), CurvePyramid{});
  for (size_t c = 0; c < model.curves.size(); ++c) index(model, c);
}

void ChartIndex::index(const ChartModel& model, size_t c) {
  const ChartCurve& curve = model.curves[c];
  // A curve that fails keeps an empty pyramid, which indexed() and shownModel read as "kept
  // whole".
  if (!servable(model, curve) || !risingFrom(pointXs(model, curve), 0, curve.y.size())) return;
  pyramids_[c].build(curve.y.data(), curve.y.size());
}

void ChartIndex::appended(const ChartModel& model, size_t c, size_t before) {
  if (c >= model.curves.size()) return;
  // Curves added to the model since build get empty pyramids here.
  if (pyramids_.size() < model.curves.size()) pyramids_.resize(model.curves.size());
  const ChartCurve& curve = model.curves[c];
  const size_t count = curve.y.size();
  Extent& vertical = curve.secondAxis ? extents_.y2 : extents_.y;
  // Only the new points are read, so the extents grow and never shrink until the next build.
  for (size_t i = before; i < count; ++i) {
    if ((i < curve.hidden.size() && curve.hidden[i]) || !std::isfinite(curve.y[i])) continue;
    extents_.x.add(pointX(model, curve, i));
    vertical.add(curve.y[i]);
  }
  CurvePyramid& pyramid = pyramids_[c];
  if (pyramid.empty()) {
    // Tried once, when the curve becomes long: one that could not be served then never can.
    if (before < kLongCurve && count >= kLongCurve) index(model, c);
  } else if (!servable(model, curve) || !risingFrom(pointXs(model, curve), before, count)) {
    // Once dropped, the pyramid is not rebuilt by later appends, because before is by then at
    // least kLongCurve; only build brings it back.
    pyramid = CurvePyramid{};
  } else {
    pyramid.append(curve.y.data(), count);
  }
}

ChartModel ChartIndex::shownModel(const ChartModel& model, const PlotFrame& frame) const {
  ChartModel shown;
  shown.title = model.title;
  shown.titleFont = model.titleFont;
  shown.axisFont = model.axisFont;
  shown.legend = model.legend;
  shown.background = model.background;
  shown.x = model.x;
  shown.y = model.y;
  shown.y2 = model.y2;
  shown.secondAxisShown = model.secondAxisShown;
  shown.bars = model.bars;
  shown.lines = model.lines;
  shown.markers = model.markers;
  // X maps to pixels as ax * x + bx: X from 0 to 10 on a plot starting at 50 and 200 wide gives ax
  // 20 and bx 50.
  const double ax = frame.plot.width() / frame.x.span();
  const double bx = frame.plot.left() - frame.x.low * ax;
  // A zero or non-finite X span leaves every curve whole.
  const bool mappable = ax > 0 && std::isfinite(ax) && std::isfinite(bx);
  // The painter clips one pixel outside the plot.
  const int64_t firstColumn = pixelColumn(frame.plot.left() - 1);
  const int64_t lastColumn = pixelColumn(frame.plot.right() + 1);
  for (size_t c = 0; c < model.curves.size(); ++c) {
    const ChartCurve& curve = model.curves[c];
    // A pyramid whose count differs from its curve's length means points came in without
    // appended(), so that curve is kept whole.
    if (!mappable || !indexed(c) || pyramids_[c].count() != curve.y.size()) {
      // Only a curve kept whole may still need the shared X values (a long copy: made once).
      if (curve.x.empty() && shown.sharedX.empty()) shown.sharedX = model.sharedX;
      shown.curves.push_back(curve);
      continue;
    }
    const double* x = pointXs(model, curve);
    const std::vector<size_t> points =
        columnExtremes(x, curve.y.data(), curve.y.size(), pyramids_[c], ax, bx, firstColumn, lastColumn);
    // The cut curve carries its own X values, so it no longer needs sharedX. Symbol, hidden points
    // and labels are none or empty on every servable curve anyway.
    ChartCurve cut{.name = curve.name, .color = curve.color, .width = curve.width, .line = curve.line,
                   .secondAxis = curve.secondAxis};
    cut.x.reserve(points.size());
    cut.y.reserve(points.size());
    for (size_t i : points) {
      cut.x.push_back(x[i]);
      cut.y.push_back(curve.y[i]);
    }
    shown.curves.push_back(std::move(cut));
  }
  return shown;
}

size_t ChartIndex::bytes() const {
  size_t total = 0;
  for (const CurvePyramid& pyramid : pyramids_) total += pyramid.bytes();
  return total;
}

}  // namespace kinovar::charts
