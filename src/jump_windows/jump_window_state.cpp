// What the jump test window shows of its test: the figures, the force platform's state and graph,
// the result chart, and the test descriptions of the series.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "core/picture.h"
#include "core/thread_context.h"
#include "jump_windows/jump_result_chart.h"
#include "jump_windows/jump_test_window.h"
#include "jump_windows/jump_window_controls.h"
#include "jump_windows/jump_window_lists.h"
#include "registers/jump_test_descriptions.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows {
namespace {

using namespace jump_test;

constexpr int kInsertNew = -1;
constexpr int kDescriptionLength = 40;

// Until a rebound test ends its figures read 0 and it cannot be saved: the window says why.
QString reboundWaitText(const JumpTest& test) {
  switch (test.reboundStage()) {
    case ReboundStage::WaitsForLanding:
      // The rows of a test whose save was declined stay listed until then.
      return test.lists.rj.empty()
                 ? translated("The test starts at the first landing on the mat")
                 : translated("The test starts at the first landing on the mat, which empties the list");
    case ReboundStage::Running:
      return translated("The test ends at the first take-off or landing after %1 s; then its figures are shown and it "
                        "can be saved")
          .arg(shownWhole(test.rebound.duration));
    case ReboundStage::Dropped: return translated(testkit::kResetArmsAgain);
    case ReboundStage::Ended: return translated(kReboundEnded);
  }
  return {};
}

}  // namespace

JumpTestWindow::ListGroup& JumpTestWindow::groupOf(JumpType type) { return groups_[size_t(type)]; }

void JumpTestWindow::showState() {
  const BestJumps& best = test_.best;
  // The best heights and their difference always; the FT% estimate once there is one.
  QString figures = QStringLiteral("SJ %1 cm   CMJ %2 cm   %3 %")
                        .arg(shownFigure(best.squat, 1), shownFigure(best.counterMovement, 1), shownFigure(best.difference, 1));
  if (best.ftPercent > 0) figures += QStringLiteral("   FT% ") + QString::number(best.ftPercent);
  bestFigures_->setText(figures);
  const ReboundState& rj = test_.rebound;
  jumpTime_->setText(shownFigure(rj.jumpTime, 2));
  noOfJumps_->setText(QString::number(rj.noOfJumps));
  avgPower_->setText(shownFigure(rj.avgPower, 2));
  avgHcg_->setText(shownFigure(rj.avgHcg, 1));
  stiffness_->setText(shownFigure(rj.stiffness, 0));
  reboundWait_->setText(reboundWaitText(test_));
  if (disarmedUntil() != disarmedShown_) showLine();
  groupOf(JumpType::ReboundJump).save->setEnabled(test_.reboundStage() == ReboundStage::Ended);
  groupOf(JumpType::Series).save->setEnabled(test_.series.finished != 0);
  for (ListGroup& group : groups_)
    if (group.view) group.view->refresh();
}

void JumpTestWindow::showPlatform() {
  const bool recording = platform_.recording();
  startStop_->setText(translated(recording ? "STOP" : "START"));
  zeroPlate_->setEnabled(!recording);
  platformForce_->setText(shownFigure(platform_.force(), 1));
  // A group change that ended a jump blanked the person: the person is the choice to make.
  QString info = platform_.status();
  if (test_.person.id == 0 && choiceDrop()) {
    const QString select = translated("Select person");
    info = info.isEmpty() ? select : testkit::statusParts(info, select);
  }
  platformInfo_->setText(unlessUnitGone(info));
}

void JumpTestWindow::OpenPlatformGraph() {
  if (!charts::PlatformStatus()) {
    charts::TranslatePlatform(0, translated("Force Platform"));
    charts::TranslatePlatform(1, translated("Time[s]"));
    charts::TranslatePlatform(2, translated("Force[N]"));
    charts::PlatformPutPos({setup_.platformX1, setup_.platformY1, setup_.platformX2, setup_.platformY2});
    openGraph(charts::LiveFamily::Platform, {.lower = setup_.yMinF, .upper = setup_.yMaxF});
    applyGraphRange();
  }
  if (charts::PlatformStatus()) charts::PlatformResetTime();
}

// ScalePlatformGraph after a new Y-axis entry: a range below 200 N is widened upwards.
void JumpTestWindow::applyGraphRange() {
  setup_.yMinF = float(yMin_->value());
  setup_.yMaxF = float(yMax_->value());
  ScalePlatformGraph(setup_);
  const QSignalBlocker quiet(yMax_);
  yMax_->setValue(setup_.yMaxF);
  if (charts::PlatformStatus()) charts::PlatformScaleY(setup_.yMinF, setup_.yMaxF);
}

void JumpTestWindow::DrawJumpChart(JumpType list) {
  if (!chart_) return;
  charted_ = list;
  if (const std::optional<charts::ResultData> shown = jumpResultChart(test_, list)) {
    chart_->show(*shown);
  } else {
    chart_->clear();
  }
}

// The stored descriptions in their key's order, then "Insert new"; `chosen` is shown.
void JumpTestWindow::fillDescriptions(const QString& chosen) {
  const QSignalBlocker quiet(description_);
  description_->clear();
  tables::TableAccess& table = tables::TableAccess::of(u"JumpTestDescr");
  if (table.open()) {
    const tables::FieldDef* text = table.field(QStringLiteral("JTD:JUMPTESTDESCRIPTION"));
    table.setOrder(table.key(u"JTD:KeyDescription"));
    while (table.next()) description_->addItem(table.record().text(text).trimmed());
    table.close();
  }
  description_->addItem(translated("Insert new"), kInsertNew);
  description_->setCurrentIndex(-1);
  description_->setEditText(chosen);
  test_.series.testDescription = chosen.left(kDescriptionLength);
}

// "Insert new" runs the description form with the insert request; a description stored there is
// chosen.
void JumpTestWindow::onDescriptionIndex(int index) {
  if (description_->itemData(index).toInt() != kInsertNew) {
    test_.series.testDescription = description_->itemText(index).left(kDescriptionLength);
    return;
  }
  ThreadContext& context = ThreadContext::current();
  tables::TableAccess& table = tables::TableAccess::of(u"JumpTestDescr");
  table.record().clear();
  context.request = Request::Insert;
  context.response = Response::None;
  {
    const TickHold hold = holdTicks();
    registers::UpdateJumpTestDescription(this);
  }
  const bool stored = context.response == Response::Completed;
  const QString added = table.record().text(table.field(QStringLiteral("JTD:JUMPTESTDESCRIPTION"))).trimmed();
  fillDescriptions(stored ? added : test_.series.testDescription);
}

}  // namespace kinovar::jump_windows
