#include "charts/live_graph_window.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"
#include "charts/chart_painter.h"
#include "charts/live_graph.h"
#include "core/picture.h"
#include "lists/curve_helpers.h"

namespace kinovar::charts {

namespace {

constexpr double kTraceSeconds = 10;  // the time a trace shows

// The samples [first, first + count) of a ring as a curve; with `columns`, only the lowest and
// highest sample of each of that many stretches are kept, in their order (a window of 10 s at
// 1,000 frames per second is 10,000 samples for a plot of a few hundred pixels); a negative
// `columns` leaves the curve empty.
void fillCurve(ChartCurve& curve, const SampleRing& ring, size_t first, size_t count, double startTime,
               double rate, int columns) {
  const auto add = [&](size_t i) {
    curve.x.push_back(startTime + double(i + 1) / rate);
    curve.y.push_back(ring.at(first + i));
  };
  if (columns < 0) return;  // the chart's frame only
  if (columns == 0 || count <= size_t(columns) * 2) {
    for (size_t i = 0; i < count; ++i) add(i);
    return;
  }
  for (size_t c = 0; c < size_t(columns); ++c) {
    const size_t begin = count * c / size_t(columns);
    const size_t end = count * (c + 1) / size_t(columns);
    size_t low = begin, high = begin;
    for (size_t i = begin + 1; i < end; ++i) {
      const float v = ring.at(first + i);
      if (v < ring.at(first + low)) low = i;
      else if (v > ring.at(first + high)) high = i;
    }
    add(std::min(low, high));
    if (low != high) add(std::max(low, high));
  }
}

ChartModel traceModel(const LiveGraph& graph, int columns) {
  ChartModel model;
  model.x.title = graph.text(1);
  const bool percent = graph.shape() == LiveShape::Emg && graph.emgMode() == EmgMode::Percent;
  model.y.title = percent ? graph.text(3) : graph.text(2);
  model.y.automatic = false;
  model.y.low = graph.lower();
  model.y.high = graph.upper();
  const SampleRing& first = graph.channel(0);
  const size_t shown = std::min(first.size(), size_t(kTraceSeconds * graph.sampleRate()));
  const size_t skip = first.size() - shown;
  // Time since the last reset of the newest sample shown.
  const double end = double(first.total()) / graph.sampleRate();
  model.x.automatic = false;
  model.x.low = std::max(0.0, end - kTraceSeconds);
  model.x.high = std::max(kTraceSeconds, end);
  const double startTime = end - double(shown) / graph.sampleRate();
  for (const LiveCurve& shownCurve : graph.shownCurves()) {
    ChartCurve curve;
    curve.color = shownCurve.color;
    curve.name = shownCurve.name;
    fillCurve(curve, graph.channel(shownCurve.channel), skip, shown, startTime, graph.sampleRate(), columns);
    model.curves.push_back(std::move(curve));
  }
  model.legend = graph.channels() > 1;
  return model;
}

ChartModel swayModel(const LiveGraph& graph) {
  ChartModel model;
  const double halfX = graph.platformX() / 2.0 / graph.zoom();
  const double halfZ = graph.platformZ() / 2.0 / graph.zoom();
  model.x = ChartAxis{.title = QStringLiteral("X[mm]"), .automatic = false, .low = -halfX, .high = halfX};
  model.y = ChartAxis{.title = QStringLiteral("Z[mm]"), .automatic = false, .low = -halfZ, .high = halfZ};
  const SampleRing& x = graph.channel(0);
  const SampleRing& z = graph.channel(1);
  // The last five seconds of the track.
  const size_t shown = std::min(x.size(), size_t(5 * graph.sampleRate()));
  ChartCurve track;
  track.color = 9;
  for (size_t i = x.size() - shown; i < x.size(); ++i) {
    track.x.push_back(x.at(i));
    track.y.push_back(z.at(i));
  }
  model.curves.push_back(std::move(track));
  if (shown > 0) model.markers.push_back(ChartMarker{.at = {x.newest(), z.newest()}, .symbol = PointSymbol::Circle});
  return model;
}

// A bar (vertical for force, horizontal for position) filled to the newest value on its scale.
void paintBar(QPainter& p, const LiveGraph& graph, const QRect& area, bool vertical) {
  const float value = graph.channel(0).newest();
  const double share = std::clamp((value - graph.lower()) / (graph.upper() - graph.lower()), 0.0f, 1.0f);
  const QRectF frame = QRectF(area).adjusted(20, 30, -20, -20);
  p.setPen(Qt::black);
  p.drawRect(frame);
  QRectF fill = frame;
  if (vertical) fill.setTop(frame.bottom() - share * frame.height());
  else fill.setWidth(share * frame.width());
  p.fillRect(fill, CurveColor(vertical ? 12 : 9));
  p.drawText(QRectF(area.left(), area.top() + 4, area.width(), 24), Qt::AlignCenter,
             shownFigure(value, 1));
}

void paintGauge(QPainter& p, const LiveGraph& graph, const QRect& area) {
  const float value = graph.channel(0).newest();
  const double side = std::min(area.width(), area.height() * 2) - 40;
  const QRectF dial(area.center().x() - side / 2, area.bottom() - 20 - side / 2, side, side);
  p.setPen(QPen(Qt::black, 2));
  p.drawArc(dial, 0, 180 * 16);
  const double share = std::clamp((value - graph.lower()) / (graph.upper() - graph.lower()), 0.0f, 1.0f);
  const double angle = M_PI * (1 - share);
  const QPointF centre = dial.center();
  p.setPen(QPen(CurveColor(12), 3));
  p.drawLine(centre, centre + QPointF(std::cos(angle), -std::sin(angle)) * side / 2);
  p.setPen(Qt::black);
  p.drawText(QRectF(area.left(), area.top() + 4, area.width(), 24), Qt::AlignCenter,
             shownFigure(value, 1) + QChar(0x00B0));
}

}  // namespace

ChartModel liveChartModel(const LiveGraph& graph, int columns) {
  return graph.shape() == LiveShape::Sway ? swayModel(graph) : traceModel(graph, columns);
}

LiveGraphWindow::LiveGraphWindow(LiveGraph& graph, QWidget* parent)
    : QWidget(parent, Qt::Tool), graph_(graph) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void paintLiveGraph(QPainter& painter, const LiveGraph& graph, const QRect& area) {
  switch (graph.shape()) {
    case LiveShape::Trace:
    case LiveShape::Emg:
    case LiveShape::Sway: {
      // The plot's width does not depend on the samples: lay out once, then reduce to it.
      const PlotFrame frame = layoutChart(liveChartModel(graph, -1), QRectF(area), painter.device());
      paintChart(painter, liveChartModel(graph, int(frame.plot.width())), frame);
      break;
    }
    case LiveShape::Bar:
    case LiveShape::Position:
    case LiveShape::Gauge:
      painter.fillRect(area, Qt::white);
      if (graph.shape() == LiveShape::Gauge) paintGauge(painter, graph, area);
      else paintBar(painter, graph, area, graph.shape() == LiveShape::Bar);
      break;
  }
}

bool LiveGraphWindow::scrolls() const {
  return graph_.shape() == LiveShape::Trace || graph_.shape() == LiveShape::Emg;
}

QRect LiveGraphWindow::advance() {
  if (!scrolls()) {
    update();
    return rect();
  }
  const QRect changed = trace_.follow(graph_, size());
  if (!changed.isEmpty()) update(changed);
  return changed;
}

void LiveGraphWindow::paintEvent(QPaintEvent* event) {
  graph_.painted();
  QPainter painter(this);
  if (!scrolls()) {
    paintLiveGraph(painter, graph_, rect());
    return;
  }
  // Up to date already after a tick; drawn whole here after a resize or at the first showing.
  const QRect changed = trace_.follow(graph_, size());
  painter.drawImage(event->rect(), trace_.image(), event->rect());
  if (!event->rect().contains(changed)) update(changed);
}

void LiveGraphWindow::closeEvent(QCloseEvent* event) {
  graph_.windowClosing(geometry());
  QWidget::closeEvent(event);
}

}  // namespace kinovar::charts
