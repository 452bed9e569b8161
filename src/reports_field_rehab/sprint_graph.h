// SprintGraph, "Sprint-test": the time or the interval velocity against the distance of up to
// five marked tests, read from SprRep once when it opens, with a printed report of the graph.
#pragma once
#include <QDialog>
#include <QString>
#include <vector>

#include "charts/chart_model.h"
#include "platform/help_viewer.h"
#include "reports_field_rehab/sprint_report_build.h"

class QButtonGroup;

namespace kinovar {
class ChartRegion;
}
namespace kinovar::charts {
class ChartView;
}

namespace kinovar::reports_field_rehab {

// One test of the graph: its rows of SprRep, the zero row first.
struct SprintSeries {
  QString legend;                   // "name D7 T4"
  std::vector<double> distances;    // x of the time graph
  std::vector<double> times;
  std::vector<double> midpoints;    // x of the interval velocity: the middle of the interval before
  std::vector<double> intervalVelocities;
};

// A new series wherever SPRP:TESTNO changes; at most five (rows of further tests are left out).
std::vector<SprintSeries> sprintSeries(const std::vector<SprRepRow>& rows);

enum class SprintGraphType { Time = 1, IntervalVelocity = 2 };
// Colours 1, 4, 2, 3, 5 by series; the legend, the axis titles, no main title.
charts::ChartModel sprintChart(const std::vector<SprintSeries>& series, SprintGraphType type);

class SprintGraphWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SprintGraphWindow(QWidget* parent = nullptr);

  const std::vector<SprintSeries>& series() const { return series_; }
  SprintGraphType graphType() const;
  charts::ChartView* view() const { return view_; }
  // "Print Report": the chart written as the graph picture, then SprintGraphReport.
  void printReport();

 private:
  void draw();

  std::vector<SprintSeries> series_;
  QButtonGroup* types_ = nullptr;
  ChartRegion* region_ = nullptr;
  charts::ChartView* view_ = nullptr;
  HelpViewer help_;
};

}  // namespace kinovar::reports_field_rehab
