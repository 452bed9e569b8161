// The advanced curve window's commands and events: marking and loading a test, the graphs and
// cursors, the exports and prints.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/picture.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/analysis_result_report.h"
#include "curve_windows/curve_chart.h"
#include "curve_windows/graph_region_set.h"
#include "file_windows/exchange_export.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_file_view.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "report/report_printer.h"
#include "shell/global_data.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/excel_run.h"
#include "tables/catalogue/catalogue.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "widgets/chart_region.h"
#include "widgets/number_box.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;

// Looks up the exercise type in the MACHINE table by the chosen exercise id. The type stays 0 when
// no exercise is chosen, the table does not open or no record matches. The list is refilled in
// every case.
void AdvancedReportWindow::exerciseChosen() {
  const int32_t id = exercises_->exercise();
  exerciseType_ = 0;
  if (id != 0) {
    tables::TableAccess& machines = tables::TableAccess::of(u"MACHINE");
    if (machines.open()) {
      // Clearing the record first keeps fields from an earlier lookup out of the keyed fetch.
      machines.record().clear();
      machines.record().set(u"MAC:MACHINEID", id);
      if (machines.fetch(machines.key(u"MAC:MachineIdKey"))) exerciseType_ = machines.record().get<int16_t>(machines.field(u"MAC:MACHINETYPE"));
      machines.close();
    }
  }
  refill();
}

std::vector<CurveTestRow> AdvancedReportWindow::fillTestList(int32_t exercise,
                                                            const report_selection::SelectionFilters& filters) {
  return FillAdvancedTestList(exercise, filters);
}

// loadedRow_ counts only while a test is loaded; otherwise the result is null.
const CurveTestRow* AdvancedReportWindow::loadedRow() const { return test_ ? &loadedRow_ : nullptr; }

void AdvancedReportWindow::TestSelectionChanged() {
  // The axis is forced back to time first, remembering whether it already was, so the no-selection
  // path redraws only when the mode really changed.
  const bool wasTime = graphParameters().xAxisMode == XAxisMode::Time;
  graphParameters().xAxisMode = XAxisMode::Time;
  if (QAbstractButton* time = xAxis_->button(1)) time->setChecked(true);
  const CurveTestRow* last = singleMarkedRow();
  if (!last) {
    // The test stays on screen: its curves built again for the time axis, as the X-axis choice
    // builds them, or a later redraw would draw distances or angles against time.
    if (test_ && !wasTime) {
      setDisplayRange();
      redrawAll();
    }
    return;
  }
  // Even the test already loaded loads again: the X axis is back in time mode and needs its curves
  // built for it.
  loadedTestNo_ = last->testNo;
  keepLoadedRow(*last);
  loadCurves();
  // Cursors are clamped only when the load produced a test.
  if (test_) clampCursors();
  graphParameters().zoomFull = true;
  // The display range is set before the statistics and regions, which take the same graph
  // parameters that SetDisplayRange is given.
  setDisplayRange();
  computeStatistics();
  rebuildRegions();
  lookUpVideo(u"VideoADV", QStringLiteral("VIDA:"), loadedTestNo_);
}

void AdvancedReportWindow::loadCurves() {
  LoadOutcome outcome = LoadTestCurves({.testNo = loadedTestNo_,
                                        .calcPower = choices_.calcPower,
                                        .calculateForce = calculateForce_,
                                        .exerciseType = exerciseType_,
                                        .loadUnit = glo().loadUnit});
  test_ = std::move(outcome.test);
  // A failed load resets the window to an empty advanced layout: graph kinds reinitialised, window
  // kind 2, and results, regions and load figures cleared. A prompt appears only when the load
  // gave a message.
  if (!test_) {
    resetGraphParameters();
    InitAdvancedGraphKinds(graphParameters());
    graphParameters().windowKind = 2;
    results_.clear();
    showResults();
    regions_->hideAll();
    externalLoad_->clear();
    totalLoad_->clear();
    if (!outcome.message.isEmpty()) PromptService::tell(outcome.message);
    return;
  }
  showLoadOffer(outcome);
  const QString unit = glo().loadUnitText;
  // Loads are formatted with the picture @n6.1, trimmed of padding, and followed by the global
  // load unit text.
  externalLoad_->setText(shownPicture(u"@n6.1", test_->externalLoad).trimmed() + u' ' + unit);
  totalLoad_->setText(shownPicture(u"@n6.1", test_->totalLoad).trimmed() + u' ' + unit);
}

// The power tab's controls and the X-axis modes the loaded test offers.
void AdvancedReportWindow::showLoadOffer(const LoadOutcome& outcome) {
  const PowerSourceState& power = outcome.powerSource;
  calcForce_->setVisible(power.calculateForceShown);
  calcPowerBox_->setVisible(power.radiosShown);
  for (int channel = 1; channel <= 4; ++channel) {
    // Button 1 is "None", so channel n is button n + 1 and radioEnabled index n - 1.
    QAbstractButton* radio = calcPower_->button(channel + 1);
    radio->setEnabled(power.radioEnabled[size_t(channel - 1)]);
  }
  choices_.calcPower = power.calcPower;
  // power.calcPower counts from 0, which is why the button id is one higher.
  if (QAbstractButton* chosen = calcPower_->button(power.calcPower + 1)) chosen->setChecked(true);
  xAxis_->button(2)->setEnabled(outcome.xAxis.distance);
  xAxis_->button(3)->setEnabled(outcome.xAxis.jointAngle1);
  xAxis_->button(4)->setEnabled(outcome.xAxis.jointAngle2);
}

ResultHeader AdvancedReportWindow::loadedHeader() const {
  ResultHeader header;
  if (test_)
    if (std::optional<ResultHeader> stored = storedTextHeader(test_->testNo, loadedExercise_, *test_))
      header = std::move(*stored);
  // The cursor times always come from the live cursors, overriding any stored header. They are the
  // only fields filled when no test or stored header exists.
  header.test.t1 = curveCursors().cursors.t1;
  header.test.t2 = curveCursors().cursors.t2;
  return header;
}

ResultHeader AdvancedReportWindow::printedHeader() const {
  ResultHeader header = loadedHeader();
  // The printed header takes the person from the list row instead of the stored header.
  if (test_) header.person = loadedRow_.name;
  return header;
}

void AdvancedReportWindow::setDisplayRange() {
  if (!test_) return;
  SetDisplayRange(*test_, choices_, curveCursors(), graphParameters());
  // The graph builders name the channels: the radios show the names of the test now loaded.
  for (int channel = 1; channel <= 4; ++channel)
    calcPower_->button(channel + 1)->setText(graphParameters().powerSourceTexts[size_t(channel - 1)]);
  // Only as many legend boxes as powerNames_ holds are renamed, from power curve 1 upward.
  for (int curve = 1; curve <= int(powerNames_.size()); ++curve)
    powerNames_[size_t(curve - 1)]->setText(graphParameters().legend(kPowerGraph, curve));
}

void AdvancedReportWindow::computeStatistics() {
  // showResults runs even without a test, showing whatever results_ holds.
  if (test_) results_ = ComputeIntervalStatistics(*test_, choices_, graphParameters(), curveCursors());
  showResults();
}

// Shared path for a choice that changes one graph family: rebuild that family's data, recompute
// the statistics and redraw only that kind. Nothing happens with no test loaded.
void AdvancedReportWindow::familyChanged(int kind, const std::function<void(const LoadedTest&)>& build) {
  if (!test_) return;
  build(*test_);
  computeStatistics();
  regions_->redrawKind(kind);
}

void AdvancedReportWindow::exportToExcel() {
  // The Excel session is begun before the slot runs. A slot that was never installed gives only a
  // notice.
  spreadsheet::beginSessionIfClosed();
  if (const auto& slot = advancedExportSlots().resultToExcel) slot(*this);
  else PromptService::tell(WindowEntryPoints::notYetAvailableText());
}

void AdvancedReportWindow::exportText(const std::function<void(AdvancedReportWindow&)>& slot) {
  // The file name is cleared first, so a cancelled or blank name dialog cannot reuse the last
  // name; the export runs only with a non-blank name.
  tables::catalogue::asciiFileName().clear();
  if (!file_windows::AsciiName(this) || tables::catalogue::asciiFileName().trimmed().isEmpty()) {
    PromptService::tell(translated("Give the ASCII file a name"), translated("Error"), PromptIcon::Exclamation);
    return;
  }
  if (slot) slot(*this);
  else PromptService::tell(WindowEntryPoints::notYetAvailableText());
}

void AdvancedReportWindow::viewTextFile() {
  // The file is chosen first, then shown in the text view.
  file_windows::SelectASCIIFile(this);
  file_windows::TextFileView(this);
}

void AdvancedReportWindow::exportExchange() { file_windows::ExportAdvancedExchange(markedTests(), this); }

void AdvancedReportWindow::printResult() {
  std::vector<PrintedResultRow> rows;
  // Each result row is copied with its thirteen values in the order the Excel export also writes
  // them.
  for (const ResultRow& r : results_)
    rows.push_back({.item = r.item,
                    .cells = {r.y1, r.y2, r.minimum, r.minimumAt, r.maximum, r.maximumAt, r.mean, r.standardDeviation,
                              r.rms, r.slope, r.integral, r.span, r.path}});
  // The stored header, not the list row, whose description is cut to 20 characters.
  PrintAnalysisResult(rows, printedHeader(), this);
}

void AdvancedReportWindow::analyzeToExcel() {
  // A "Calf" exercise picks muscle set 2 and the Ankle radio; any other exercise picks set 1 and
  // Knee. The radio is set before its checked id is read, so targetJoint always follows the
  // exercise, whatever was chosen on the tab.
  const bool calf = dropLists().exercise.trimmed().contains(QStringLiteral("Calf"));
  merlaine_.muscleSet = calf ? 2 : 1;
  targetJoint_->button(calf ? 2 : 1)->setChecked(true);
  merlaine_.maxReps = maxReps_->value();
  merlaine_.targetJoint = targetJoint_->checkedId();
  merlaine_.angleStart = angleStart_->value();
  merlaine_.angleEnd = angleEnd_->value();
  merlaine_.reportType = reportType_->checkedId();
  if (const auto& slot = advancedExportSlots().kneeAnkleToExcel) slot(*this);
  else PromptService::tell(WindowEntryPoints::notYetAvailableText());
}

void AdvancedReportWindow::printGraph() {
  // Prints only when the current region has a chart view.
  if (charts::ChartView* view = regions_->view(currentRegion())) charts::printChart(view->model(), report::reportPrinter());
}

void AdvancedReportWindow::showMerlaine() {
  // The tab is added on first use and reused afterwards, since indexOf is negative only while it
  // is not in the sheet.
  if (sheet()->indexOf(merlaineTab_) < 0) sheet()->addTab(merlaineTab_, translated("Merlaine"));
  sheet()->setCurrentWidget(merlaineTab_);
}

}  // namespace kinovar::curve_windows
