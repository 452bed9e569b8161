// The tool window of one live graph: drawn from its graph's settings and ring buffers, repainted
// only when the graph asks (LiveGraph::refreshAll), gone when the user closes it.
#pragma once
#include <QWidget>

class QPainter;

namespace kinovar::charts {

class LiveGraph;
struct ChartModel;

class LiveGraphWindow : public QWidget {
  Q_OBJECT
 public:
  LiveGraphWindow(LiveGraph& graph, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  LiveGraph& graph_;
};

// The chart a scrolling trace, the EMG traces or the sway track show now (the newest samples);
// with `columns`, a trace keeps only the lowest and highest sample of each of that many stretches.
ChartModel liveChartModel(const LiveGraph& graph, int columns = 0);
// What the window shows, painted in `area`.
void paintLiveGraph(QPainter& painter, const LiveGraph& graph, const QRect& area);

}  // namespace kinovar::charts
