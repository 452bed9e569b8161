#include "charts/curve_path.h"

#include <cmath>
#include <memory>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"

namespace kinovar::charts {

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
    const double column = std::floor(px);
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
  double column_ = 0;
  QPointF low_;   // smallest py (highest on screen)
  QPointF high_;  // largest py
  bool lowFirst_ = true;
};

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
  const double* x = nullptr;
  if (!curve.x.empty() && curve.x.size() >= count) {
    x = curve.x.data();
  } else if (curve.x.empty() && model.sharedX.size() >= count) {
    x = model.sharedX.data();
  } else {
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

}  // namespace kinovar::charts
