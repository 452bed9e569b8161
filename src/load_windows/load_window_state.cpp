// What the load test window shows of its test and hands to it: the loads, the endurance set's
// controls, the type's groups and graphs, the result chart and the lists.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "charts/result_chart.h"
#include "core/picture.h"
#include "load_test/load_choices.h"
#include "load_windows/load_chart.h"
#include "load_windows/load_test_window.h"
#include "testkit/person_choice.h"
#include "translation/tp_str.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::load_windows {

using namespace load_test;

void LoadTestWindow::applyControls() {
  LoadControls c = test_.controls();
  c.testType = LoadTestType(shownType_);
  c.side = int16_t(std::max(1, side_->checkedId()));
  c.displFilter = uint16_t(setup_.displFilter);
  c.lowerPos = float(lowerPos_->value());
  c.externalLoad = float(externalLoad_->value());
  c.totalLoad = loads_.totalLoad;
  c.bwPercentInclude = loads_.bwPercentInclude;
  c.group = persons_->storedGroup();
  c.ticksPerMetre = ticksPerMetre_;
  test_.setControls(c);
}

// The base stays the test's own (a proposed one too) unless ?FEEDBACKBASE itself was edited.
void LoadTestWindow::applyEnduranceControls() {
  EnduranceControls c = test_.enduranceControls();
  c.durationOn = uint8_t(durationOn_->isChecked());
  c.duration = uint16_t(duration_->value());
  c.feedbackOn = uint8_t(feedbackOn_->isChecked());
  c.feedbackPercent = uint16_t(feedbackPercent_->value());
  c.terminateOn = uint8_t(terminateOn_->isChecked());
  c.terminateReps = uint16_t(terminateReps_->value());
  test_.setEnduranceControls(c);
  refreshLists();
}

void LoadTestWindow::takeFeedbackBase() {
  EnduranceControls c = test_.enduranceControls();
  // Leaving the entry as it was shown keeps the base's own figures beyond the one decimal shown
  // (a stored 812.35 stays 812.35, though the box shows 812,4).
  if (feedbackBase_->cleanText() == feedbackBase_->textFromValue(c.feedbackBase)) return;
  c.feedbackBase = float(feedbackBase_->value());
  test_.setEnduranceControls(c);
  refreshLists();
}

void LoadTestWindow::showFeedbackBase() {
  const QSignalBlocker quiet(feedbackBase_);
  feedbackBase_->setValue(test_.enduranceControls().feedbackBase);
}

void LoadTestWindow::showEnduranceControls() {
  const EnduranceVisibility shown = enduranceVisibility(durationOn_->isChecked(), feedbackOn_->isChecked(),
                                                        terminateOn_->isChecked());
  for (QWidget* w : durationControls_) w->setVisible(shown.duration);
  for (QWidget* w : feedbackControls_) w->setVisible(shown.feedback);
  terminateOn_->setVisible(shown.terminate);
  for (QWidget* w : terminateRepsControls_) w->setVisible(shown.terminateReps);
  if (shown.hideTrainStatus) test_.set.statusShown = false;
  refreshLists();
}

void LoadTestWindow::updateLoads() {
  loads_ = UpdateLoads(float(externalLoad_->value()), bodyWeight_, bwIncludePercent_);
  applyControls();
  test_.recompute();
  showLoads();
}

void LoadTestWindow::showLoads() {
  bwInclude_->setText(shownFigure(loads_.bwPercentInclude, 1));
  bwLoad_->setText(shownFigure(loads_.bwPercentLoad, 1));
  totalLoad_->setText(shownFigure(loads_.totalLoad, 1));
  bwPercent_->setText(shownFigure(loads_.bwPercent, 1));
}

void LoadTestWindow::setExternalLoad(double load) {
  if (externalLoad_->value() != load) {
    const QSignalBlocker quiet(externalLoad_);
    externalLoad_->setValue(load);
  }
  updateLoads();
}

void LoadTestWindow::setLowerPosition(double centimetres) {
  if (lowerPos_->value() != centimetres) {
    const QSignalBlocker quiet(lowerPos_);
    lowerPos_->setValue(centimetres);
  }
  applyControls();
}

void LoadTestWindow::showTypeGroups() {
  groupMpc_->setVisible(shownType_ == 1);
  groupMpe_->setVisible(shownType_ == 2);
  groupEndurance_->setVisible(shownType_ == 3);
  test_.set.statusShown = false;
  refreshLists();
  const bool lifts = shownType_ == 1 || shownType_ == 2;
  barGraph1_->setVisible(lifts);
  forceVelGraph_->setVisible(lifts);
  barGraph2_->setVisible(!lifts);
  lineGraph_->setVisible(!lifts);
  barGraph1_->setChecked(setup_.barGraph1 != 0);
  forceVelGraph_->setChecked(setup_.forceVelGraph != 0);
  barGraph2_->setChecked(setup_.barGraph2 != 0);
  lineGraph_->setChecked(setup_.lineGraph != 0);
}

void LoadTestWindow::chooseChart(bool forceVelocity, bool line, bool lifts) {
  if (lifts) {
    setup_.forceVelGraph = forceVelocity;
    setup_.barGraph1 = !forceVelocity;
  } else {
    setup_.lineGraph = line;
    setup_.barGraph2 = !line;
  }
  showTypeGroups();
  drawChart();
}

void LoadTestWindow::drawChart() {
  if (!chart_) return;
  const std::optional<charts::ChartModel> model = DrawLoadChart(
      test_, LoadTestType(shownType_), {.forceVelocity = setup_.forceVelGraph != 0, .line = setup_.lineGraph != 0});
  if (model) chart_->show(*model);
}

void LoadTestWindow::refreshLists() {
  for (MarkedList* list : {mpcList_.get(), mpeList_.get(), enduranceList_.get()})
    if (list) list->refresh();
  if (feedbackPower_) feedbackPower_->setText(shownFigure(test_.feedbackPower, 1));
  // The base the test works with, a proposed one too; not while it is being typed.
  if (feedbackBase_ && !feedbackBase_->hasFocus()) showFeedbackBase();
  if (trainStatus_) {
    // Hidden as the set says: a new lift, a reset, a save or a new test type takes it away.
    trainStatus_->setText(test_.set.statusShown ? test_.set.status : QString());
    trainStatus_->setVisible(test_.set.statusShown);
  }
}

}  // namespace kinovar::load_windows
