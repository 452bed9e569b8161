// The tool window of one live graph: drawn from its graph's settings and ring buffers, brought up
// to date only when the graph asks (LiveGraph::refreshAll), gone when the user closes it. A
// scrolling trace keeps its picture (live_trace_image.h) and draws only what is new; a bar, a
// gauge and the sway track are small and drawn whole.
#pragma once
#include <QWidget>

#include "charts/live_trace_image.h"

class QPainter;

namespace kinovar::charts {

class LiveGraph;
struct ChartModel;

class LiveGraphWindow : public QWidget {
  Q_OBJECT
 public:
  LiveGraphWindow(LiveGraph& graph, QWidget* parent);

  // Takes in the samples that came since the last tick and repaints what they changed (returned).
  QRect advance();
  // The picture of a trace as it stands (tests compare it with one drawn whole).
  const LiveTraceImage& trace() const { return trace_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool scrolls() const;

  LiveGraph& graph_;
  LiveTraceImage trace_;
};

// The chart a scrolling trace, the EMG traces or the sway track show now (the newest samples);
// with `columns`, a trace keeps only the lowest and highest sample of each of that many stretches,
// and with a negative `columns` it has no samples (its axes, titles and legend).
ChartModel liveChartModel(const LiveGraph& graph, int columns = 0);
// A live graph painted whole in `area` as a chart of its newest samples. The window paints bars,
// gauges and the sway track so; a trace's window draws only what is new (LiveTraceImage), and
// bench/testkit_bench.cpp measures it against this.
void paintLiveGraph(QPainter& painter, const LiveGraph& graph, const QRect& area);

}  // namespace kinovar::charts
