#include "charts/curve_path.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"
#include "charts/curve_pyramid.h"

namespace kinovar::charts {

int64_t pixelColumn(double px) {
  // floor() without a library call: this runs once per point of curves of 600,000 points.
  constexpr double kFar = 4.6e18;  // about 2^62
  if (!(px > -kFar)) return -int64_t(kFar);  // also NaN
  if (px > kFar) return int64_t(kFar);
  const auto column = static_cast<int64_t>(px);
  return px < double(column) ? column - 1 : column;
}

namespace {

// Collects the points of one unbroken stretch, keeping the extremes of each pixel column.
class ColumnReducer {
 public:
  explicit ColumnReducer(std::vector<QPolygonF>& out) : out_(out) {}

  void add(double px, double py, bool reduce) {
    if (!reduce) {
      flushColumn();
      line_.append({px, py});
      return;
    }
    const int64_t column = pixelColumn(px);
    if (!open_ || column != column_) {
      flushColumn();
      open_ = true;
      column_ = column;
      low_ = high_ = {px, py};
      lowFirst_ = true;
      return;
    }
    if (py < low_.y()) {
      low_ = {px, py};
      lowFirst_ = false;
    } else if (py > high_.y()) {
      high_ = {px, py};
      lowFirst_ = true;
    }
  }

  void breakLine() {
    flushColumn();
    if (line_.size() > 0) out_.push_back(std::move(line_));
    line_ = QPolygonF();
  }

 private:
  void flushColumn() {
    if (!open_) return;
    open_ = false;
    const QPointF& first = lowFirst_ ? low_ : high_;
    const QPointF& second = lowFirst_ ? high_ : low_;
    line_.append(first);
    if (second != first) line_.append(second);
  }

  std::vector<QPolygonF>& out_;
  QPolygonF line_;
  bool open_ = false;
  int64_t column_ = 0;
  QPointF low_;   // smallest py (highest on screen)
  QPointF high_;  // largest py
  bool lowFirst_ = true;
};

// The first sample after x[i]'s pixel column, `inColumn` telling the samples in it (X rising).
// The search starts where the column most likely ends, `guess` samples on (the previous column's
// length), and gallops from there, then halves: on evenly spaced X it looks at two neighbouring
// samples per column, where galloping from the column's start touched a dozen lines of memory
// across the column, the cost that grew with the samples per column. Uneven X and gaps cost a
// few more looks, never another answer.
template <class InColumn>
size_t columnEnd(const double* x, size_t i, size_t count, size_t guess, InColumn inColumn) {
  size_t lo = i;      // in the column
  size_t hi = count;  // past it, or the end
  const size_t at = std::min(count, i + std::max<size_t>(guess, 1));
  size_t step = 1;
  if (at < count && inColumn(x[at])) {
    lo = at;
    while (lo + step < count && inColumn(x[lo + step])) {
      lo += step;
      step *= 2;
    }
    hi = std::min(count, lo + step);
  } else {
    hi = at;
    while (hi - lo > step && !inColumn(x[hi - step])) {
      hi -= step;
      step *= 2;
    }
    if (hi - lo > step) lo = hi - step;
  }
  return size_t(std::partition_point(x + lo + 1, x + hi, inColumn) - x);
}

// The plain rising case, column by column: the stretch of points in a column is found by a
// search on X (columnEnd), and its extremes by a loop without branches on the data.
// Empty when a value is not finite or X falls somewhere: that curve goes the long way.
std::vector<QPolygonF> reduceByColumns(const double* x, const double* y, size_t count, double ax, double bx, double ay,
                                       double by) {
  bool plain = count > 0 && x[0] - x[0] == 0 && y[0] - y[0] == 0;  // x - x is 0 only when x is finite
  std::vector<QPolygonF> out(1);
  QPolygonF& line = out.front();
  size_t i = 0, length = 1;
  const auto columnOf = [&](double v) { return pixelColumn(ax * v + bx); };
  while (i < count) {
    // The first point of the next column, found with the same arithmetic that placed this one.
    const int64_t column = columnOf(x[i]);
    const size_t end = columnEnd(x, i, count, length, [&](double v) { return columnOf(v) <= column; });
    length = end - i;
    if (i > 0) plain &= x[i] >= x[i - 1];
    // Every point of a ten-minute curve passes here: two independent lanes without branches on
    // the data, so the loop runs at the speed of memory rather than of one compare chain.
    double low0 = y[i], low1 = y[i], high0 = y[i], high1 = y[i];
    bool ok = true;
    size_t k = i + 1;
    for (; k + 2 <= end; k += 2) {
      const double a = y[k], b = y[k + 1];
      ok &= (a - a == 0) & (b - b == 0) & (x[k] >= x[k - 1]) & (x[k + 1] >= x[k]);
      low0 = a < low0 ? a : low0;
      high0 = a > high0 ? a : high0;
      low1 = b < low1 ? b : low1;
      high1 = b > high1 ? b : high1;
    }
    if (k < end) {
      const double a = y[k];
      ok &= (a - a == 0) & (x[k] >= x[k - 1]);
      low0 = a < low0 ? a : low0;
      high0 = a > high0 ? a : high0;
    }
    plain &= ok;
    if (!plain) return {};
    const double lowest = std::min(low0, low1);
    const double highest = std::max(high0, high1);
    size_t lowAt = i, highAt = i;
    while (y[lowAt] != lowest) ++lowAt;
    while (y[highAt] != highest) ++highAt;
    const size_t firstAt = std::min(lowAt, highAt), secondAt = std::max(lowAt, highAt);
    line.append({ax * x[firstAt] + bx, ay * y[firstAt] + by});
    if (secondAt != firstAt) line.append({ax * x[secondAt] + bx, ay * y[secondAt] + by});
    i = end;
  }
  return out;
}

bool rising(const double* x, const bool* hidden, size_t count) {
  double previous = -INFINITY;
  for (size_t i = 0; i < count; ++i) {
    if ((hidden && hidden[i]) || !std::isfinite(x[i])) continue;
    if (x[i] < previous) return false;
    previous = x[i];
  }
  return true;
}

}  // namespace

std::vector<QPolygonF> columnPolylines(const double* x, const double* y, const bool* hidden, size_t count,
                                       double ax, double bx, double ay, double by) {
  // Many points per pixel column (a long curve in a plot of ordinary width): by columns.
  if (!hidden && ax > 0 && count > 0 && double(count) > 4 * std::abs(ax * (x[count - 1] - x[0]))) {
    std::vector<QPolygonF> reduced = reduceByColumns(x, y, count, ax, bx, ay, by);
    if (!reduced.empty()) return reduced;
  }
  std::vector<QPolygonF> out;
  const bool reduce = rising(x, hidden, count);
  ColumnReducer reducer(out);
  for (size_t i = 0; i < count; ++i) {
    if ((hidden && hidden[i]) || !std::isfinite(x[i]) || !std::isfinite(y[i])) {
      reducer.breakLine();
      continue;
    }
    reducer.add(ax * x[i] + bx, ay * y[i] + by, reduce);
  }
  reducer.breakLine();
  return out;
}

std::vector<QPolygonF> curvePolylines(const ChartModel& model, const ChartCurve& curve, const PlotFrame& frame) {
  const size_t count = curve.y.size();
  std::vector<double> xs;
  const double* x = pointXs(model, curve);
  if (!x) {
    xs.resize(count);
    for (size_t i = 0; i < count; ++i) xs[i] = pointX(model, curve, i);
    x = xs.data();
  }
  std::unique_ptr<bool[]> hidden;
  if (!curve.hidden.empty()) {
    hidden.reset(new bool[count]);
    for (size_t i = 0; i < count; ++i) hidden[i] = i < curve.hidden.size() && curve.hidden[i];
  }
  const AxisRange& vertical = curve.secondAxis ? frame.y2 : frame.y;
  const double ax = frame.plot.width() / frame.x.span();
  const double bx = frame.plot.left() - frame.x.low * ax;
  const double ay = -frame.plot.height() / vertical.span();
  const double by = frame.plot.bottom() - vertical.low * ay;
  return columnPolylines(x, curve.y.data(), hidden.get(), count, ax, bx, ay, by);
}

bool isInkBand(const QPolygonF& line) {
  constexpr double kBandHeight = 4;  // mean rise or fall per point, in pixels
  if (line.size() < 3) return false;
  const double columns = double(pixelColumn(line.back().x()) - pixelColumn(line.front().x()) + 1);
  if (double(line.size()) < 1.5 * columns) return false;
  double travel = 0;
  for (qsizetype i = 1; i < line.size(); ++i) {
    if (line[i].x() < line[i - 1].x()) return false;
    travel += std::abs(line[i].y() - line[i - 1].y());
  }
  return travel > kBandHeight * double(line.size() - 1);
}

std::vector<size_t> columnExtremes(const double* x, const double* y, size_t count, const CurvePyramid& pyramid,
                                   double ax, double bx, int64_t firstColumn, int64_t lastColumn) {
  std::vector<size_t> out;
  const auto columnOf = [&](double v) { return pixelColumn(ax * v + bx); };
  // The first sample the plot shows, then back to the first of the nearest column before it.
  size_t i = size_t(std::partition_point(x, x + count, [&](double v) { return columnOf(v) < firstColumn; }) - x);
  if (i > 0) {
    const int64_t before = columnOf(x[i - 1]);
    i = size_t(std::partition_point(x, x + i, [&](double v) { return columnOf(v) < before; }) - x);
  }
  size_t length = 1;  // the last column's samples: where the next one most likely ends
  while (i < count) {
    const int64_t column = columnOf(x[i]);
    const size_t end = columnEnd(x, i, count, length, [&](double v) { return columnOf(v) <= column; });
    // The column after the next one, while this one is read.
    const size_t ahead = end + 2 * (end - i);
    if (ahead < count) __builtin_prefetch(x + ahead);
    pyramid.prefetch(y, ahead, end - i);
    const CurvePyramid::Extremes e = pyramid.extremes(y, i, end);
    out.push_back(std::min(e.low, e.high));
    if (e.low != e.high) out.push_back(std::max(e.low, e.high));
    // The caller reads the points kept next, anywhere in the column: fetched while the loop runs on.
    for (const size_t kept : {e.low, e.high}) {
      __builtin_prefetch(x + kept);
      __builtin_prefetch(y + kept);
    }
    length = end - i;
    i = end;
    if (column > lastColumn) break;  // the column after the plot
  }
  return out;
}

}  // namespace kinovar::charts
