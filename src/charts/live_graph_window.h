// The tool window of one live graph: drawn from its graph's settings and ring buffers, repainted
// only when the graph asks (LiveGraph::refreshAll), gone when the user closes it.
#pragma once
#include <QWidget>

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

// The chart a scrolling trace, the EMG traces or the sway track show now (the newest samples).
ChartModel liveChartModel(const LiveGraph& graph);

}  // namespace kinovar::charts
