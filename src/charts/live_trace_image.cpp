#include "charts/live_trace_image.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/chart_painter.h"
#include "charts/live_graph.h"
#include "charts/live_graph_window.h"
#include "lists/curve_helpers.h"

namespace kinovar::charts {

namespace {

constexpr double kTraceSeconds = 10;  // the time a trace shows

// Samples across a plot of `columns` pixels: ten seconds, unless the ring could not hold them
// all with the stretch of one column more (a column of the left edge reads back to the sample
// before it) at a very high rate or in a plot of a pixel or two.
uint64_t samplesAcross(double rate, int columns) {
  const double wanted = std::clamp(kTraceSeconds * rate, 1.0, double(LiveGraph::kCapacity));
  const uint64_t held = (LiveGraph::kCapacity - 2) * uint64_t(columns) / uint64_t(columns + 1);
  return std::clamp<uint64_t>(uint64_t(std::llround(wanted)), 1, std::max<uint64_t>(1, held));
}

QRgb blend(QRgb ink, int alpha, QRgb under) {
  const auto mix = [&](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
  return qRgb(mix(qRed(ink), qRed(under)), mix(qGreen(ink), qGreen(under)), mix(qBlue(ink), qBlue(under)));
}

}  // namespace

QRect LiveTraceImage::follow(const LiveGraph& graph, QSize size) {
  if (image_.isNull() || size != image_.size() || graph.styleVersion() != style_ ||
      completeColumns(graph.samplesSinceReset()) < drawn_)
    return redraw(graph, size);
  return advance(graph);
}

uint64_t LiveTraceImage::columnStart(uint64_t column) const {
  return column * shownSamples_ / uint64_t(interior_.width());
}

uint64_t LiveTraceImage::completeColumns(uint64_t samples) const {
  // The columns c whose stretch [columnStart(c), columnStart(c + 1)) is all in.
  if (interior_.width() <= 0) return 0;
  return ((samples + 1) * uint64_t(interior_.width()) - 1) / shownSamples_;
}

QRect LiveTraceImage::redraw(const LiveGraph& graph, QSize size) {
  ++redraws_;
  style_ = graph.styleVersion();
  rate_ = graph.sampleRate();
  backdrop_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  axes_ = liveChartModel(graph, -1);
  frame_ = layoutChart(axes_, QRectF(backdrop_.rect()), &backdrop_);
  // The border on whole pixels, so the plot inside it is whole columns and rows.
  const QRectF& plot = frame_.plot;
  const double left = std::floor(plot.left()), top = std::floor(plot.top());
  const double width = std::max(1.0, std::floor(plot.width())), height = std::max(1.0, std::floor(plot.height()));
  frame_.plot = QRectF(left + 0.5, top + 0.5, width, height);
  interior_ = QRect(int(left) + 1, int(top) + 1, int(width) - 1, int(height) - 1);
  const QFontMetricsF axis(axes_.axisFont, &backdrop_);
  timeBand_ = QRect(0, int(top + height) + 1, backdrop_.width(), int(std::ceil(axis.height() * 1.5)));
  {
    QPainter painter(&backdrop_);
    paintChartBackdrop(painter, axes_, frame_);
  }
  image_ = backdrop_;

  // A column without trace: the background with the Y grid's rows.
  const QRgb paper = axes_.background.rgb();
  background_.assign(size_t(std::max(0, interior_.height())), paper);
  const int rows = interior_.height();
  for (double t : frame_.y.ticks()) {
    const double r = (t - frame_.y.low) / frame_.y.span() * (rows - 1);
    if (r > -0.5 && r < rows - 0.5) background_[size_t(rows - 1 - std::lround(r))] = blend(qRgb(0, 0, 0), 40, paper);
  }
  colors_.clear();
  for (const ChartCurve& curve : axes_.curves) colors_.push_back(CurveColor(curve.color).rgb());

  shownSamples_ = samplesAcross(rate_, std::max(1, interior_.width()));
  drawn_ = completeColumns(graph.samplesSinceReset());
  const uint64_t columns = uint64_t(std::max(0, interior_.width()));
  first_ = drawn_ > columns ? drawn_ - columns : 0;
  drawTimeAxis();
  drawColumns(graph, first_, first_ + columns);
  return image_.rect();
}

QRect LiveTraceImage::advance(const LiveGraph& graph) {
  const uint64_t columns = uint64_t(std::max(0, interior_.width()));
  if (columns == 0 || interior_.height() <= 0) return {};
  const uint64_t complete = completeColumns(graph.samplesSinceReset());
  if (complete == drawn_) return {};
  const uint64_t first = complete > columns ? complete - columns : 0;
  const uint64_t from = std::max(drawn_, first);
  QRect changed(interior_.left() + int(from - first), interior_.top(), int(complete - from), interior_.height());
  if (first != first_) {
    if (first - first_ < columns) shiftLeft(first - first_);
    first_ = first;
    drawTimeAxis();
    changed = interior_ | timeBand_;
  }
  drawColumns(graph, from, complete);
  drawn_ = complete;
  return changed;
}

void LiveTraceImage::shiftLeft(uint64_t columns) {
  const int left = interior_.left();
  const int keep = interior_.width() - int(columns);
  for (int y = interior_.top(); y <= interior_.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::memmove(row + left, row + left + columns, size_t(keep) * sizeof(QRgb));
  }
}

void LiveTraceImage::drawTimeAxis() {
  const double seconds = double(shownSamples_) / rate_;
  const double low = double(first_) * seconds / std::max(1, interior_.width());
  frame_.x = fixedRange(low, low + seconds);
  QPainter painter(&image_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(timeBand_.topLeft(), backdrop_, timeBand_);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setClipRect(timeBand_);
  paintXAxisTicks(painter, axes_, frame_);
}

void LiveTraceImage::drawColumns(const LiveGraph& graph, uint64_t from, uint64_t to) {
  const int rows = interior_.height();
  if (rows <= 0 || from >= to) return;
  const double low = frame_.y.low, span = frame_.y.span();
  const double scale = span > 0 && std::isfinite(span) ? (rows - 1) / span : 0;
  const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
  QRgb* const top = reinterpret_cast<QRgb*>(image_.bits()) + interior_.top() * stride;
  const uint64_t complete = completeColumns(graph.samplesSinceReset());
  const std::vector<LiveCurve> curves = graph.shownCurves();
  for (uint64_t c = from; c < to; ++c) {
    QRgb* const column = top + interior_.left() + int(c - first_);
    // Columns not reached yet stay plain.
    for (int r = 0; r < rows; ++r) column[r * stride] = background_[size_t(r)];
    if (c >= complete) continue;
    const uint64_t begin = columnStart(c), end = columnStart(c + 1);
    for (size_t curve = 0; curve < curves.size() && curve < colors_.size() && scale > 0; ++curve) {
      const SampleRing& ring = graph.channel(curves[curve].channel);
      const uint64_t held = ring.total() - ring.size();  // the first sample the ring still has
      // The column's samples and the one before, which joins it to the column on its left.
      float lowest = INFINITY, highest = -INFINITY;
      for (uint64_t s = std::max(begin > 0 ? begin - 1 : 0, held); s < end && s < ring.total(); ++s) {
        const float v = ring.at(size_t(s - held));
        lowest = v < lowest ? v : lowest;  // NaN compares false and is left out
        highest = v > highest ? v : highest;
      }
      if (!(lowest <= highest)) continue;
      const double bottomRow = (double(lowest) - low) * scale, topRow = (double(highest) - low) * scale;
      if (topRow < -0.5 || bottomRow > rows - 0.5) continue;  // wholly below or above the plot
      const int firstRow = rows - 1 - int(std::lround(std::min(topRow, rows - 1.0)));
      const int lastRow = rows - 1 - int(std::lround(std::max(bottomRow, 0.0)));
      for (int r = firstRow; r <= lastRow; ++r) column[r * stride] = colors_[curve];
    }
  }
}

}  // namespace kinovar::charts
