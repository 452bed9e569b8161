/*
 * Turns the rows of SprRep into at most kMaxGraphTests series and draws them in a dialog, either
 * as time against distance or as interval velocity against interval midpoint. The dialog reads
 * SprRep once in its constructor and keeps the result in series_. Every click on the graph-type
 * radios rebuilds the chart model from series_. Printing first writes the current chart model, at
 * the view's current size, as the graph picture, and only then opens SprintGraphReport.
 */
#include "reports_field_rehab/sprint_graph.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/picture.h"
#include "platform/help_viewer.h"
#include "presenters/help_window.h"
#include "report_selection/export_steps.h"
#include "reports_field_rehab/sprint_list.h"
#include "reports_field_rehab/sprint_reports.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"
#include "widgets/chart_region.h"

namespace kinovar::reports_field_rehab {

namespace {

// Indexed by series position; the array has kMaxGraphTests entries, which is why sprintChart
// bounds its index by that constant as well.
constexpr int kSprintSeriesColors[kMaxGraphTests] = {1, 4, 2, 3, 5};

}  // namespace

std::vector<SprintSeries> sprintSeries(const std::vector<SprRepRow>& rows) {
  std::vector<SprintSeries> series;
  const SprRepRow* previous = nullptr;
  double previousDistance = 0;
  for (const SprRepRow& row : rows) {
    // A series starts at the first row and wherever the test number changes from the previous row.
    // Resetting previousDistance means each test's midpoints are measured from 0.
    if (!previous || row.testNo != previous->testNo) {
      // Reaching a sixth test ends the whole scan, so every later row is ignored even if it
      // belongs to a test already seen.
      if (series.size() == size_t(kMaxGraphTests)) break;
      SprintSeries next;
      next.legend = row.athlete.trimmed() + QLatin1Char(' ') + formatPicture(u"@D7", double(row.date)) +
                    QLatin1Char(' ') + formatPicture(u"@T4", double(row.time));
      series.push_back(std::move(next));
      previousDistance = 0;
    }
    previous = &row;
    SprintSeries& s = series.back();
    s.distances.push_back(row.distance);
    s.times.push_back(row.intTime);
    // Example: distances 0, 10 and 20 give midpoints 0, 5 and 15, each the middle of the interval
    // ending at that distance.
    s.midpoints.push_back(previousDistance + (row.distance - previousDistance) / 2.0);
    s.intervalVelocities.push_back(row.intervalVelocity);
    previousDistance = row.distance;
  }
  return series;
}

charts::ChartModel sprintChart(const std::vector<SprintSeries>& series, SprintGraphType type) {
  charts::ChartModel model;
  model.legend = true;
  model.x.title = translated("Distance[m]");
  const bool time = type == SprintGraphType::Time;
  model.y.title = translated(time ? "Time[s]" : "Interval velocity[m/s]");
  model.x.includeZero = true;
  model.y.includeZero = true;
  // Both bounds are needed so that the colour lookup below can never index past
  // kSprintSeriesColors.
  for (size_t i = 0; i < series.size() && i < size_t(kMaxGraphTests); ++i) {
    charts::ChartCurve curve;
    curve.name = series[i].legend;
    curve.color = kSprintSeriesColors[i];
    curve.width = 2;
    // The time graph plots times over distances; the other type plots interval velocities over
    // midpoints.
    curve.x = time ? series[i].distances : series[i].midpoints;
    curve.y = time ? series[i].times : series[i].intervalVelocities;
    model.curves.push_back(std::move(curve));
  }
  return model;
}

SprintGraphWindow::SprintGraphWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SprintGraph"));
  setWindowTitle(translated("Sprint-test"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(testkit::radios("GRAPHTYPE", "Graph Type", {"Time", "Interval velocity"}, types_, this,
                                 Qt::Horizontal));
  top->addStretch(1);
  layout->addLayout(top);
  region_ = testkit::named(new ChartRegion(kTestChartRegion, this), "GRAPHSPRREP");
  view_ = new charts::ChartView;
  region_->setChart(view_);
  layout->addWidget(region_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(testkit::button("BUTTON1", "Print Report", this, [this] { printReport(); }));
  buttons->addWidget(testkit::button("BUTTON3", "Close", this, [this] { close(); }));
  layout->addLayout(buttons);
  help_.Init(QStringLiteral("kvq75x.chm"));
  help_.SetTopic(QStringLiteral("1049.htm"));
  showHelpOnF1(this, [this] { help_.ShowTopic(); });
  resize(760, 540);

  // The series are read once here, so later rewrites of SprRep are not seen by an open window.
  series_ = sprintSeries(readSprRep());
  // Time is checked first and draw() is called directly, so the first chart appears without a
  // click; idClicked redraws only on later clicks.
  types_->button(int(SprintGraphType::Time))->setChecked(true);
  connect(types_, &QButtonGroup::idClicked, this, [this] { draw(); });
  draw();
}

SprintGraphType SprintGraphWindow::graphType() const {
  // Any checked id other than IntervalVelocity, including none at all, gives Time.
  return types_->checkedId() == int(SprintGraphType::IntervalVelocity) ? SprintGraphType::IntervalVelocity
                                                                         : SprintGraphType::Time;
}

void SprintGraphWindow::draw() { view_->setModel(sprintChart(series_, graphType())); }

void SprintGraphWindow::printReport() {
  // If the picture cannot be written, the report is not opened.
  if (!report_selection::writeGraphPicture(view_->model(), view_->size(), QString::fromLatin1(kSprintGraphPicture))) return;
  SprintGraphReport(this);
}

}  // namespace kinovar::reports_field_rehab
