// The rehab test window's live graphs (velocity, force scrolling and bar, angle) with their scales,
// and the result chart over the listed trials.
#include <QAction>
#include <QSignalBlocker>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/shown_text.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {

// Copies the two boxes into the setup and lets ScaleRehabForce adjust it; when that returns true
// the upper box is rewritten with its signals blocked, so the rewrite raises no change signal.
// Each force graph that is open, the scrolling one and the bar, then takes the same range.
void RehabTestWindow::applyForceScale() {
  setup_.yMinF = float(yMinF_->value());
  setup_.yMaxF = float(yMaxF_->value());
  if (ScaleRehabForce(setup_)) {
    const QSignalBlocker quiet(yMaxF_);
    yMaxF_->setValue(setup_.yMaxF);
  }
  if (charts::LoadtraceStatus()) charts::LoadtraceScaleY(setup_.yMinF, setup_.yMaxF);
  if (charts::F1Status()) charts::F1ScaleY(setup_.yMinF, setup_.yMaxF);
}

// Same steps as the force scale, for the velocity boxes and the one velocity graph.
void RehabTestWindow::applyVelocityScale() {
  setup_.yMinVel = float(yMinVel_->value());
  setup_.yMaxVel = float(yMaxVel_->value());
  if (ScaleRehabVelocity(setup_)) {
    const QSignalBlocker quiet(yMaxVel_);
    yMaxVel_->setValue(setup_.yMaxVel);
  }
  if (charts::VelStatus()) charts::VelScaleY(setup_.yMinVel, setup_.yMaxVel);
}

// Does nothing if the graph is already open. Otherwise it sets the labels and position, opens the
// graph at the stored range, and then applies the boxes' range as adjusted by ScaleRehabVelocity.
void RehabTestWindow::openVelocityGraph() {
  if (charts::VelStatus()) return;
  charts::TranslateVel(0, translated(shownText("Velocity")));
  charts::TranslateVel(1, translated(shownText("Time[s]")));
  charts::TranslateVel(2, translated(shownText("Velocity[m/s]")));
  charts::VelPutPos(setup_.velPos);
  openGraph(charts::LiveFamily::Vel, {.lower = setup_.yMinVel, .upper = setup_.yMaxVel});
  applyVelocityScale();
}

// The scrolling force graph is opened like the velocity one. It shares yMinF and yMaxF with the
// bar graph.
void RehabTestWindow::openLoadtraceGraph() {
  if (charts::LoadtraceStatus()) return;
  charts::TranslateLoadtrace(0, translated(shownText("Force")));
  charts::TranslateLoadtrace(1, translated(shownText("Time[s]")));
  charts::TranslateLoadtrace(2, translated(shownText("Force[N]")));
  charts::LoadtracePutPos(setup_.loadtracePos);
  openGraph(charts::LiveFamily::Loadtrace, {.lower = setup_.yMinF, .upper = setup_.yMaxF});
  applyForceScale();
}

void RehabTestWindow::openForceGraph() {
  if (charts::F1Status()) return;
  charts::F1PutPos(setup_.f1Pos);
  charts::LiveGraph::of(charts::LiveFamily::F1).setTitle(0, translated(shownText("Force")));
  openGraph(charts::LiveFamily::F1, {.lower = setup_.yMinF, .upper = setup_.yMaxF});
  applyForceScale();
}

// Opens only when the angle sensor check passes and no angle graph is open. The range is fixed at
// 0 to 180, and the title is the joint description.
void RehabTestWindow::openAngleGraph() {
  multichannel_test::RehabSensorState state = sensorState();
  if (!multichannel_test::CheckRehabAngleSensor(state) || charts::ANG1Status()) return;
  charts::ANG1PutPos(setup_.ang1Pos);
  charts::LiveGraph::of(charts::LiveFamily::ANG1).setTitle(0, setup_.angle1Descr);
  openGraph(charts::LiveFamily::ANG1, {.lower = 0, .upper = 180});
}

// Keeps both axis actions in step with the axis, so exactly one is checked, then redraws.
void RehabTestWindow::setXAxis(RehabXAxis axis) {
  xAxis_ = axis;
  xAxisTime_->setChecked(axis == RehabXAxis::Time);
  xAxisPosition_->setChecked(axis == RehabXAxis::Position);
  DrawRehabChart();
}

// Rebuilds the chart data from the listed rows and their trials, then draws it.
void RehabTestWindow::RefreshRehabResults() {
  list_->refresh();
  chartData_ = rehabChartData(rows_.rows.rows(), readChartTrials(rows_.rows.rows()));
  DrawRehabChart();
}

// Without a chart nothing is drawn, but chartData_ is kept for a later draw.
void RehabTestWindow::DrawRehabChart() {
  if (!chart_) return;
  chart_->show(rehabChartModel(chartData_, type_, xAxis_));
}

}  // namespace kinovar::multichannel_windows
