// GraphWinBars, "Graph": one parameter of a series of repetitions or jumps as bars on the result
// chart (bar_graph_data.h), the parameter chosen in a list and the graph title edited above the
// chart, with copy and print. PrintGraph prints the graph picture written just before on one page.
#pragma once
#include <QString>

#include "report/report_run.h"
#include "report_selection/bar_graph_data.h"
#include "testkit/kit_window.h"

class QLineEdit;
class QListWidget;

namespace kinovar::charts {
class ResultChart;
}

namespace kinovar::report_selection {

class BarGraphWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  explicit BarGraphWindow(BarGraphMode mode, QWidget* parent = nullptr);
  ~BarGraphWindow() override;

  const charts::ResultChart& chart() const { return *chart_; }
  // Draws the chosen parameter's bars under the title shown.
  void redraw();
  // "&Print graph": the picture, then PrintGraph.
  report::ReportOutcome printGraph();

 private:
  BarGraphMode mode_;
  std::vector<BarParameter> parameters_;
  QListWidget* list_ = nullptr;
  QLineEdit* title_ = nullptr;
  std::unique_ptr<charts::ResultChart> chart_;
};

// The declared name of the graph picture that PrintGraph prints.
QString graphPictureName();
// Prints the graph picture on one page; without the picture the user is told and nothing prints.
report::ReportOutcome PrintGraph(QWidget* parent = nullptr);

// Runs the window of `mode` modally.
void GraphWinBars(BarGraphMode mode, QWidget* parent);
// The entry points "GraphWinBars" (the training series of the power window) and "PrintGraph".
void provideBarGraphWindow();

}  // namespace kinovar::report_selection
