/*
 * Turns a chart model into a plot frame. extentsOf scans curves, bars, lines and markers for how
 * far finite values reach on X and on both Y axes. rangesOf pads those extents for symbols and
 * resolves each axis to fixed limits or a nice range with round ticks. layoutChart measures title,
 * legend, tick labels and axis titles in the device's fonts to carve the plot rectangle out of the
 * area, then places the upright Y titles. PlotFrame maps between data values and pixels in both
 * directions on that rectangle.
 */
#include "charts/chart_frame.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/chart_model.h"
#include "core/picture.h"

namespace kinovar::charts {

// Ticks are the whole multiples of step between low and high. The 1e-9 tolerance keeps an end that
// is a multiple up to rounding, so a high of 0.3 with step 0.1, whose quotient rounds just below
// 3, still ends on the third multiple. From 200 ticks on, only the two ends are returned, and a
// zero or NaN step or span gives none.
std::vector<double> AxisRange::ticks() const {
  std::vector<double> out;
  if (!(step > 0) || !(span() > 0)) return out;
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  if (!(last - first < 200)) return {low, high};
  for (double i = first; i <= last; ++i) out.push_back(i * step);
  return out;
}

// One decimal per power of ten below 1 in the step, rounded up: step 0.2 gives 1, step 0.05 gives
// 2 (log10 is about -1.3), and steps of 1 and more give 0. The result is capped at 9.
int AxisRange::decimals() const {
  if (!(step > 0)) return 0;
  return std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 9);
}

AxisRange niceRange(double low, double high, int intervals) {
  // Non-finite ends give the default range, 0 to 1 with step 0.2.
  if (!std::isfinite(low) || !std::isfinite(high)) return {};
  if (low > high) std::swap(low, high);
  // A range empty up to rounding is widened by 10 percent of its value each way, or by 1 around
  // zero: 0 to 0 becomes -1 to 1, a raw step of 0.4 rounded up to 0.5.
  if (high - low < 1e-12 * std::max(1.0, std::abs(high))) {
    const double pad = low == 0 ? 1.0 : std::abs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  // An intervals count below 1 counts as 1. Example: 0 to 7.3 in 5 intervals gives a raw step of
  // 1.46, magnitude 1 and fraction 1.46, so a step of 2 and the range 0 to 8.
  const double raw = (high - low) / std::max(1, intervals);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / magnitude;
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  const double step = nice * magnitude;
  // Both ends are snapped outwards to multiples of the step, with the same rounding tolerance as
  // ticks().
  return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

AxisRange fixedRange(double low, double high) {
  // niceRange is called only for its step, so a fixed axis gets round ticks inside limits that
  // need not be multiples of it.
  return {low, high == low ? low + 1 : high, niceRange(low, high).step};
}

namespace {

AxisRange resolve(const ChartAxis& axis, Extent extent) {
  // Fixed limits ignore the data. includeZero adds 0 to the copied extent, so the range reaches
  // zero even when every value is positive, and an axis with no data gets 0 to 1.
  if (!axis.automatic) return fixedRange(axis.low, axis.high);
  if (axis.includeZero) extent.add(0);
  if (!extent.any()) return niceRange(0, 1);
  return niceRange(extent.low, extent.high);
}

// A value axis whose top falls on the data's maximum, or within a few pixels of it, would draw
// that maximum on the frame line, where no reader sees it: one more step keeps the peak inside.
AxisRange resolveValues(const ChartAxis& axis, const Extent& extent) {
  constexpr double kTopMargin = 0.02;  // of the axis span
  AxisRange range = resolve(axis, extent);
  // Only automatic axes are widened. Example: data topping at 8 with a range of 0 to 8 and step 2
  // gives 8 - 8 = 0, which is below 2 percent of 8, so the top becomes 10.
  if (axis.automatic && extent.any() && range.step > 0 && range.high - extent.high < range.span() * kTopMargin)
    range.high += range.step;
  return range;
}

}  // namespace

ChartExtents extentsOf(const ChartModel& model) {
  Extent ex, ey, ey2;
  for (const ChartCurve& curve : model.curves) {
    Extent& vertical = curve.secondAxis ? ey2 : ey;
    const size_t n = curve.y.size();
    const double* xs = pointXs(model, curve);
    // The branch-free scan needs a plain X array, no hidden points and at least one point. A NaN
    // first value stays the running minimum or maximum and fails the finite check, so it also goes
    // to the per-point loop below.
    if (xs && curve.hidden.empty() && n > 0) {
      // The common case, and the long one: plain arrays, compared without branches; NaN
      // compares false and drops out by itself, an infinite value sends it the long way.
      double xl = xs[0], xh = xs[0], yl = curve.y[0], yh = curve.y[0];
      for (size_t i = 1; i < n; ++i) {
        xl = xs[i] < xl ? xs[i] : xl;
        xh = xs[i] > xh ? xs[i] : xh;
        yl = curve.y[i] < yl ? curve.y[i] : yl;
        yh = curve.y[i] > yh ? curve.y[i] : yh;
      }
      if (std::isfinite(xl) && std::isfinite(xh) && std::isfinite(yl) && std::isfinite(yh)) {
        ex.add(xl);
        ex.add(xh);
        vertical.add(yl);
        vertical.add(yh);
        continue;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (i < curve.hidden.size() && curve.hidden[i]) continue;
      if (!std::isfinite(curve.y[i])) continue;
      ex.add(pointX(model, curve, i));
      vertical.add(curve.y[i]);
    }
  }
  // Bars span the categories from 0 to count on X and always reach 0 on the left Y axis; they
  // never use the second axis.
  if (!model.bars.empty()) {
    ex.add(0);
    ex.add(model.bars.count());
    ey.add(0);
    for (const BarSet& set : model.bars.sets)
      for (double v : set.values) ey.add(v);
  }
  for (const ChartLine& line : model.lines) {
    Extent& vertical = line.secondAxis ? ey2 : ey;
    vertical.add(line.from.y());
    vertical.add(line.to.y());
  }
  // Markers always measure against the left Y axis.
  for (const ChartMarker& marker : model.markers) {
    ex.add(marker.at.x());
    ey.add(marker.at.y());
  }
  return {ex, ey, ey2};
}

void rangesOf(const ChartModel& model, const ChartExtents& extents, AxisRange& x, AxisRange& y, AxisRange& y2) {
  // These are local copies, because padding must not change the extents a ChartIndex keeps and
  // reuses for every redraw.
  Extent ex = extents.x, ey = extents.y, ey2 = extents.y2;
  // Symbols and their labels need room inside the plot, also at the ends of the data.
  const bool symbols = std::any_of(model.curves.begin(), model.curves.end(),
                                   [](const ChartCurve& c) { return c.symbol != PointSymbol::None; });
  if (symbols) {
    for (Extent* e : {&ex, &ey, &ey2}) {
      if (!e->any()) continue;
      // Each used axis grows by 5 percent of its span at both ends: Y from 0 to 10 becomes -0.5 to
      // 10.5 before rounding.
      const double pad = (e->high - e->low) * 0.05;
      e->low -= pad;
      e->high += pad;
    }
  }
  x = resolve(model.x, ex);
  // Bars fill their categories exactly: no widening of the X range.
  if (model.x.automatic && !model.bars.empty() && model.curves.empty())
    x = {0, double(std::max(1, model.bars.count())), 1};
  y = resolveValues(model.y, ey);
  y2 = resolveValues(model.y2, ey2);
}

QPointF PlotFrame::toPixel(QPointF value, bool secondAxis) const {
  const AxisRange& vertical = secondAxis ? y2 : y;
  // The mapping is linear on each axis, and Y is flipped because pixel y grows downwards. Example:
  // with X from 0 to 10 on a plot starting at x 50 and 200 wide, the value 5 lands on pixel 150.
  const double px = plot.left() + (value.x() - x.low) / x.span() * plot.width();
  const double py = plot.bottom() - (value.y() - vertical.low) / vertical.span() * plot.height();
  return {px, py};
}

QPointF PlotFrame::toValue(QPointF pixel, bool secondAxis) const {
  const AxisRange& vertical = secondAxis ? y2 : y;
  // The exact inverse of toPixel. A pixel outside the plot gives values outside the axis ranges.
  const double vx = x.low + (pixel.x() - plot.left()) / plot.width() * x.span();
  const double vy = vertical.low + (plot.bottom() - pixel.y()) / plot.height() * vertical.span();
  return {vx, vy};
}

double PlotFrame::info(FrameItem item) const {
  switch (item) {
    case FrameItem::XHigh: return x.high;
    case FrameItem::XLow: return x.low;
    case FrameItem::YHigh: return y.high;
    case FrameItem::YLow: return y.low;
    case FrameItem::Width: return plot.width();
    case FrameItem::Height: return plot.height();
    case FrameItem::Left: return plot.left();
    case FrameItem::Bottom: return plot.bottom();
  }
  // Reached only by a value outside the enumerators, which reads as 0.
  return 0;
}

namespace {

double widestTick(const AxisRange& range, const QFontMetricsF& metrics) {
  double widest = 0;
  for (double t : range.ticks())
    widest = std::max(widest, metrics.horizontalAdvance(shownFigure(t, range.decimals())));
  return widest;
}

// A title longer than the plot is tall would be cut at both ends if centred on the plot alone:
// it may use the chart's whole height, stays centred on the plot where it can and is shortened
// at its end only when even that is too short.
VerticalTitle verticalTitle(const QString& title, double left, const PlotFrame& frame, const QFontMetricsF& metrics,
                            double pad) {
  if (title.isEmpty()) return {};
  const double top = frame.area.top() + pad;
  const double room = std::max(1.0, frame.area.height() - 2 * pad);
  const QString text = metrics.elidedText(title, Qt::ElideRight, room);
  const double length = std::min(room, std::ceil(metrics.horizontalAdvance(text)));
  // The band is centred on the plot, then clamped to stay inside the chart. In a 300 pixel chart
  // at the top with pad 6, room is 288; a 100 pixel title on a plot centred at 150 starts at 100,
  // while a 288 pixel title starts at the top, 6.
  const double start = std::clamp(frame.plot.center().y() - length / 2, top, top + room - length);
  return {text, QRectF(left, start, metrics.height(), length)};
}

}  // namespace

PlotFrame layoutChart(const ChartModel& model, const QRectF& area, QPaintDevice* device) {
  return layoutChart(model, extentsOf(model), area, device);
}

PlotFrame layoutChart(const ChartModel& model, const ChartExtents& extents, const QRectF& area, QPaintDevice* device) {
  PlotFrame frame;
  frame.area = area;
  // Ranges come first, because the left and right margins depend on the widest tick labels they
  // produce.
  rangesOf(model, extents, frame.x, frame.y, frame.y2);
  const QFontMetricsF title(model.titleFont, device);
  const QFontMetricsF axis(model.axisFont, device);
  // Half a line of the axis font is the gap used between every band of the layout.
  const double pad = axis.height() * 0.5;
  double top = pad + (model.title.isEmpty() ? 0 : title.height() + pad);
  if (model.legend) top += axis.height() + pad;
  double left = pad + widestTick(frame.y, axis) + pad + (model.y.title.isEmpty() ? 0 : axis.height() + pad);
  // Without a second axis, the right margin is only the gap and two widths of the digit 0.
  double right = pad + axis.horizontalAdvance(QStringLiteral("0")) * 2;
  if (model.secondAxisShown)
    right = pad + widestTick(frame.y2, axis) + pad + (model.y2.title.isEmpty() ? 0 : axis.height() + pad);
  const double bottom = pad + axis.height() + pad + (model.x.title.isEmpty() ? 0 : axis.height() + pad);
  // Width and height stay at least 1 pixel, so the mappings never divide by a zero plot size,
  // however small the area.
  frame.plot = QRectF(area.left() + left, area.top() + top, std::max(1.0, area.width() - left - right),
                      std::max(1.0, area.height() - top - bottom));
  // The titles are placed after the plot rectangle is set, since they centre on it; the second
  // title sits against the chart's right edge.
  frame.yTitle = verticalTitle(model.y.title, area.left() + pad, frame, axis, pad);
  if (model.secondAxisShown)
    frame.y2Title = verticalTitle(model.y2.title, area.right() - pad - axis.height(), frame, axis, pad);
  return frame;
}

}  // namespace kinovar::charts
