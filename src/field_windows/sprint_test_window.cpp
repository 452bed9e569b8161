#include "field_windows/sprint_test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "charts/result_chart.h"
#include "core/picture.h"
#include "field_test/sprint_display.h"
#include "field_test/sprint_reader.h"
#include "field_test/sprint_save.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "testkit/person_choice.h"
#include "testkit/status_notes.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"
#include "trials/gap_drop.h"
#include "trials/list_actions.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {
namespace {

using field_test::RunInfo;
using field_test::StartMode;

bool serialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

// What arms a start from the mat (start mode 2) again after a change of choice dropped the start
// that waited: the runner who stood on it starts nothing by leaving it.
constexpr const char* kNewContact = shownText("Waiting for a new contact on the mat");
constexpr const char* kEventsQuiet = shownText("Waiting for the mat and cells to be quiet for 5 s");

// How the window starts the unit, per model: the event mode after ResetUnit (and OpenUsbUnit).
testkit::TestWindowSpec sprintSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestSprint"),
                            .caption = QStringLiteral("Sprint test"),
                            .settingsKey = QStringLiteral("SprintSetup"),
                            .numbers = {{TestFamily::SprintTest1, QStringLiteral("SprintTest1"), QStringLiteral("SPRT1:TESTNO")}}};
  s.link = sprintLinkStart();
  s.tickHundredths = 5;
  s.frames = frameRuleOf(FrameFamily::SprintEvents, serialUnit());
  s.helpTopic = QStringLiteral("1028.htm");
  return s;
}

template <class Box, class Value>
void setQuietly(Box* box, Value value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

// A split's figure as the report prints the stored real: the decimal it was stored for, rounded once.
QTableWidgetItem* cell(float value, int decimals) {
  auto* item = new QTableWidgetItem(shownFigure(value, decimals));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

testkit::LineQuiet eventsQuiet(const trials::QuietTime& quiet) {
  return {.quiet = quiet.atLeast(kEventsQuietSeconds), .awaited = kEventsQuiet, .losing = quiet.losing()};
}

testkit::LinkStartPlan sprintLinkStart() {
  testkit::LinkStartPlan plan;
  plan.serialTexts = {"SPRINT"};
  const auto model = UnitModel(unitLink().kvType);
  if (model == UnitModel::Q71 || model == UnitModel::Q71x) plan.usbCommands = {{'J', 0}, {'A', 'D'}};
  if (model == UnitModel::Q73 || model == UnitModel::Q75x)
    plan.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'D'}, {'J', 0}, {'J', 0}, {'J', 0}};
  if (model == UnitModel::Q78) plan.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'D'}};
  return plan;
}

SprintTestWindow::SprintTestWindow(QWidget* parent) : LiveTestWindow(sprintSpec(), parent) {
  build();
  connectRun();
  showGraph(SprintGraph::Time);
}

SprintTestWindow::~SprintTestWindow() = default;

const charts::ChartModel& SprintTestWindow::chart() const { return chart_->model(); }

void SprintTestWindow::connectRun() {
  run_.hooks.info = [this](RunInfo info) { showInfo(info); };
  run_.hooks.rowsChanged = [this] {
    showStartModeLock();
    showRows();
    RedrawSprintChart();
  };
  run_.hooks.displayTime = [](float seconds) { field_test::DisplayPort::instance().sendTime(seconds); };
  run_.hooks.displayZero = [] { field_test::DisplayPort::instance().sendZero(); };
  run_.hooks.ended = [this](bool showVelocity) {
    if (showVelocity) showGraph(SprintGraph::Vel);
  };
}

void SprintTestWindow::fillDropLists() { persons_->fill(); }

void SprintTestWindow::bindSettings(trials::WindowSettings& settings) {
  showInfo(RunInfo::SelectPerson);
  field_test::bindSprintSetup(settings, setup_);
  run_.setUnit(serialUnit() ? EventClock::Serial : EventClock::Usb);
  showSettings();
  if (setup_.testTypePos >= 1 && setup_.testTypePos <= 3) chooseStartMode(setup_.testTypePos);
  showPlan();
}

void SprintTestWindow::closing() {
  if (setup_.mode() == StartMode::FirstPhotocell && rememberedFirstDistance_ != 0)
    setup_.distance[1] = rememberedFirstDistance_;
}

bool SprintTestWindow::readyToStart() {
  run_.meter().ticksPerMeter = field_test::velocityMeterTicksPerMeter(setup_.sensorDescr);
  return true;
}

ReadTick SprintTestWindow::readFrames() {
  return field_test::ReadSprintEvents(run_, reader(), armPoint());
}

void SprintTestWindow::afterTick() { showStartModeLock(); }

void SprintTestWindow::showSettings() {
  setQuietly(intervalFilter_, double(setup_.intervalFilter));
  setQuietly(cells_, setup_.cells);
  setQuietly(cycles_, setup_.cycles);
  {
    const QSignalBlocker quiet(lastEqualFirst_);
    lastEqualFirst_->setChecked(setup_.lastEqualFirst);
  }
  for (int k = 1; k <= field_test::kMaxPhotocells; ++k) setQuietly(distances_[size_t(k)], setup_.distance[size_t(k)]);
}

// The run is timed and stored in the start mode it began with: another mode would store its times
// under a start they were not timed from.
bool SprintTestWindow::startModeLocked() const { return run_.runStarted() || !run_.rows().empty(); }

void SprintTestWindow::showStartModeLock() { testType_->setEnabled(!startModeLocked()); }

void SprintTestWindow::chooseStartMode(int row) {
  if (row < 1 || row > 3 || startModeLocked()) return;
  // A runner waiting on the mat started for the mode before.
  if (row != setup_.startMode) changeChoice(testkit::ChoiceKind::TestType);
  {
    const QSignalBlocker quiet(testType_);
    testType_->setCurrentIndex(row - 1);
  }
  setup_.testTypePos = row;
  setup_.startMode = row;
  // The first cell is the start line in start mode 3; its distance comes back with another mode,
  // also when the window opened in start mode 3 (the distance it read is the one kept), so no
  // split of mode 1 or 2 is stored at the 0 m only mode 3 set.
  if (setup_.mode() == StartMode::FirstPhotocell) {
    if (setup_.distance[1] != 0) rememberedFirstDistance_ = setup_.distance[1];
    setup_.distance[1] = 0;
  } else if (setup_.distance[1] == 0 && rememberedFirstDistance_ != 0) {
    setup_.distance[1] = rememberedFirstDistance_;
  }
  setQuietly(distances_[1], setup_.distance[1]);
  showPlan();
  personCheck();
}

void SprintTestWindow::onSettingChanged() {
  showPlan();
}

void SprintTestWindow::onDistanceChanged(int k, int value) {
  if (k == 1 && setup_.mode() == StartMode::FirstPhotocell && value != 0) {
    setQuietly(distances_[1], 0);
    value = 0;
  }
  setup_.distance[size_t(k)] = value;
  showPlan();
}

void SprintTestWindow::showPlan() {
  const field_test::CellPlan& plan = run_.plan();
  setQuietly(cells_, setup_.cells);
  if (plan.cellsInUse >= 1 && plan.cellsInUse <= field_test::kMaxPhotocells) {
    for (int k = 1; k <= field_test::kMaxPhotocells; ++k) {
      const bool shown = k <= plan.cellsInUse;
      cellLabels_[size_t(k)]->setVisible(shown);
      distances_[size_t(k)]->setVisible(shown);
      cellLabels_[size_t(k)]->setText(field_test::cellLabel(setup_, plan.cellsInUse, k));
    }
  }
  const bool firstPhotocell = setup_.mode() == StartMode::FirstPhotocell;
  {
    const QSignalBlocker quiet(lastEqualFirst_);
    lastEqualFirst_->setChecked(setup_.lastEqualFirst);
  }
  lastEqualFirst_->setVisible(firstPhotocell);
  cyclesPrompt_->setVisible(setup_.closedCourse());
  cycles_->setVisible(setup_.closedCourse());
  totalDistance_->setText(QString::number(plan.totalDistance));
}

void SprintTestWindow::showInfo(RunInfo info) {
  infoShown_ = info;
  // A run awaited from the mat after a drop is armed again once the line was quiet: the runner
  // whose run went may still be passing the cells.
  if (info == RunInfo::Dropped && run_.armed()) armWhenQuiet();
  sayInfo();
}

void SprintTestWindow::sayInfo() {
  switch (infoShown_) {
    case RunInfo::SelectPerson: say(translated("Select Person")); break;
    case RunInfo::Ready: showReadiness(); break;
    case RunInfo::Sprinting: say(translated("Sprinting..")); break;
    case RunInfo::Finished: say(translated("Finished!")); break;
    case RunInfo::Dropped: say(withRearming(translated(trials::gapDropText(trials::GapDrop::Run)))); break;
  }
}

// The large line says what the run waits for, or that the unit went away.
void SprintTestWindow::say(const QString& text) { info_->setText(lineText(text)); }

void SprintTestWindow::unitWentAway() { say({}); }

void SprintTestWindow::showRows() {
  const auto& rows = run_.rows();
  // A split adds its row; anything else empties the list.
  if (size_t(list_->rowCount()) > rows.size()) list_->setRowCount(0);
  if (rows.empty()) list_->scrollToTop();
  for (size_t i = size_t(list_->rowCount()); i < rows.size(); ++i) {
    const int row = int(i);
    list_->insertRow(row);
    list_->setItem(row, 0, cell(rows[i].dist, 1));
    list_->setItem(row, 1, cell(rows[i].time, 3));
    list_->setItem(row, 2, cell(rows[i].av, 2));
    list_->setItem(row, 3, cell(rows[i].intV, 2));
  }
}

void SprintTestWindow::showGraph(SprintGraph graph) {
  graph_ = graph;
  timeGraph_->setChecked(graph == SprintGraph::Time);
  velocityGraph_->setChecked(graph == SprintGraph::Vel);
  RedrawSprintChart();
}

void SprintTestWindow::RedrawSprintChart() { chart_->show(sprintChartData(run_, graph_, translated("Results"))); }

// Another person (or none, by a group change) takes the list only once the run's rows may go.
bool SprintTestWindow::mayDropRun(int32_t next) {
  if (run_.rows().empty() || next == runPerson_) return true;
  return testkit::MayDropUnsavedData(true, testkit::DropQuestion::SprintRun);
}

// A run started for the person before is not the next person's: it is dropped (its rows went with
// the question before), and the line says so until the next start, or in start mode 3 until the
// operator's reset.
void SprintTestWindow::endUnderWay(const char*) {
  run_.endUnderWay();
  showInfo(RunInfo::Ready);  // what the change dropped (choiceDrop()), with what arms the run again
}

// "Ready", or what the run waits for; what a change of choice dropped first.
void SprintTestWindow::showReadiness() {
  if (persons_->person() == 0) {
    const QString select = translated("Select Person");
    return say(choiceDrop() ? testkit::statusParts(translated(choiceDrop()), select) : select);
  }
  if (choiceDrop()) return say(withRearming(translated(choiceDrop())));
  const char* until = disarmedUntil();
  say(translated(until ? until : "Ready"));
}

// The line quiet, or a runner stepped on the mat: what the line waits for follows.
void SprintTestWindow::disarmedChanged() {
  if (infoShown_ == RunInfo::Ready || infoShown_ == RunInfo::Dropped) sayInfo();
}

testkit::LineQuiet SprintTestWindow::lineQuiet() const { return eventsQuiet(run_.quiet()); }

void SprintTestWindow::arm() { run_.armAgain(); }

void SprintTestWindow::hold() { run_.hold(); }

// The line keeps saying what a drop left to do until the next start ("Ready" once a runner steps
// on the mat in start mode 2) or the operator's reset.
const char* SprintTestWindow::familyDisarmedUntil() const {
  if (persons_->person() == 0) return nullptr;
  if (run_.awaitsContact()) return kNewContact;
  return run_.dropped() && !run_.armed() ? testkit::kResetArmsAgain : nullptr;
}

// The run started again, armed for a chosen person once the line was quiet.
void SprintTestWindow::restartRun() {
  forgetChoiceDrop();
  run_.ResetRun();
  personCheck();
}

// A person chosen arms the run once the line was quiet; none disarms it.
void SprintTestWindow::personCheck() {
  const int32_t person = persons_->person();
  runPerson_ = person;
  if (person == 0) {
    // The rows went with the person (mayDropRun): nothing stays armed for anyone.
    stopAwaitingArming();
    run_.personChosen(false);
    sayInfo();  // what a drop left to do needs a person first: the line names that choice
    return;
  }
  armWhenQuiet();
  if (armingAwaited()) showInfo(RunInfo::Ready);
  else sayInfo();  // the line named the choice while nobody was chosen
}

void SprintTestWindow::saveTest() {
  if (run_.rows().empty()) return;
  const field_test::SprintSaved saved = field_test::SaveSprintTest(
      {.person = runPerson_, .group = persons_->storedGroup(), .setup = setup_, .run = run_}, trials::TestClock::system());
  if (saved != field_test::SprintSaved::Saved) return;  // No, or a failure already told: the run stays
  restartRun();
  noteSaved();  // said with what the line says once the run was armed again
  sayInfo();
}

void SprintTestWindow::resetTest() {
  if (!run_.rows().empty() && !trials::confirmDeleteTest()) return;
  restartRun();
}

}  // namespace kinovar::field_windows
