// The force plate curve window's commands and events: marking and loading a test, the graphs,
// cursors and sway reference, the centre-of-gravity calculation, the exports and the print.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/picture.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_analysis/platform_results.h"
#include "curve_windows/adv_result_excel.h"
#include "curve_windows/analysis_result_report.h"
#include "curve_windows/curve_chart.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/platform_report_window.h"
#include "curve_windows/platform_sample_model.h"
#include "curve_windows/platform_text_export.h"
#include "file_windows/exchange_export.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_file_view.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "tables/catalogue/catalogue.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "widgets/chart_region.h"
#include "widgets/number_box.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;

std::vector<CurveTestRow> PlatformReportWindow::fillTestList(int32_t exercise,
                                                            const report_selection::SelectionFilters& filters) {
  return FillPlatformTestList(exercise, filters);
}

void PlatformReportWindow::SelectPlatformTest() {
  reference_ = {};
  {
    // The checkbox is reset with its signals blocked, so its toggled handler does not recompute a
    // reference from the cursors right after the line above cleared it.
    const QSignalBlocker block(swayToAverage_);
    swayToAverage_->setChecked(false);
  }
  const CurveTestRow* last = singleMarkedRow();
  // With no row or several rows marked, only the results are emptied; the graphs of the previous
  // test stay on screen.
  if (!last) {
    results_.clear();
    showResults();
    return;
  }
  // The row is kept first because loadTest() reads its test number.
  keepLoadedRow(*last);
  loadTest();
  if (!test_) return;
  // The order matters: the cursors are clamped to the new test, and the zoom is set to full before
  // the display range is taken from them. The statistics come from that range, and only then are
  // the regions rebuilt to draw it.
  clampCursors();
  graphParameters().zoomFull = true;
  setDisplayRange();
  computeStatistics();
  rebuildRegions();
  lookUpVideo(u"VideoFPLT", QStringLiteral("VIDF:"), loadedRow_.testNo);
}

void PlatformReportWindow::loadTest() {
  PlatformLoadOutcome outcome = LoadPlatformTest(loadedRow_.testNo);
  test_ = std::move(outcome.test);
  calculationHint_->setVisible(test_.has_value());
  sampleModel_->show(test_ ? &test_->curves : nullptr);
  // On a failed load the window returns to an empty state: default graph kinds, no results, every
  // region hidden and a weight of 0. The load's message is shown when it has one.
  if (!test_) {
    resetGraphParameters();
    InitPlatformGraphKinds(graphParameters());
    results_.clear();
    showResults();
    regions_->hideAll();
    weight_->setValue(0);
    if (!outcome.message.isEmpty()) PromptService::tell(outcome.message);
    return;
  }
  // The angle modes of the X axis as the test offers them; the load displacement never.
  xAxis_->button(3)->setEnabled(outcome.xAxis.jointAngle1);
  xAxis_->button(4)->setEnabled(outcome.xAxis.jointAngle2);
  weight_->setValue(test_->weight);
}

void PlatformReportWindow::setDisplayRange() {
  if (test_) SetPlatformDisplayRange(*test_, choices_, reference_, curveCursors(), graphParameters());
}

void PlatformReportWindow::computeStatistics() {
  if (test_) results_ = ComputePlatformStatistics(*test_, choices_, reference_, graphParameters(), curveCursors());
  showResults();
}

void PlatformReportWindow::swayReferenceChanged() {
  // The reference is recomputed from the cursor values even when no test is loaded; only the
  // recomputation and redraw below need a test.
  reference_ = swayReferenceOf(swayToAverage_->isChecked(), curveCursors().values);
  if (!test_) return;
  setDisplayRange();
  computeStatistics();
  redrawAll();
}

// "Calculate" on the loaded copy: the body weight typed beside it is never stored.
void PlatformReportWindow::calculate() {
  if (!test_) return;
  test_->weight = float(weight_->value());
  // When the calculation fails, the hint stays visible and nothing is redrawn, though the typed
  // weight is already on the loaded test.
  if (!CalculateCgMotion(*test_, test_->weight)) return;
  calculationHint_->hide();
  setDisplayRange();
  computeStatistics();
  redrawAll();
}

namespace {

// The loaded test's facts as the exports and the print give them, under the exercise it was
// listed under, with the cursor times.
ResultHeader platformHeader(const std::optional<PlatformTest>& test, const QString& exercise) {
  ResultHeader header;
  // Without a test or a stored header the defaults remain; the cursor times are set in every case.
  if (test)
    if (std::optional<ResultHeader> stored = storedPlatformHeader(test->testNo, exercise)) header = std::move(*stored);
  header.test.t1 = curveCursors().cursors.t1;
  header.test.t2 = curveCursors().cursors.t2;
  return header;
}

}  // namespace

// The session is begun by the caller: the menu item, or the session's next-export request.
void PlatformReportWindow::exportToExcel() {
  AdvResultToExcel(results_, platformHeader(test_, loadedExercise_), kPlatformCurveWindow);
}

bool PlatformReportWindow::asciiNamed() {
  // The name is cleared first, so a name left from an earlier export cannot pass the check below;
  // a name of only spaces is refused too.
  tables::catalogue::asciiFileName().clear();
  if (file_windows::AsciiName(this) && !tables::catalogue::asciiFileName().trimmed().isEmpty()) return true;
  PromptService::tell(translated("Give the ASCII file a name"), translated("Error"), PromptIcon::Exclamation);
  return false;
}

void PlatformReportWindow::exportResultText() {
  if (!test_ || !asciiNamed()) return;
  ExportPlatformResultText(results_, platformHeader(test_, loadedExercise_));
}

void PlatformReportWindow::exportCurvesText() {
  const std::vector<int32_t> marked = markedTests();
  // Unlike the result export, this works on the marked tests without a loaded test, which is then
  // passed as null.
  if (marked.empty() || !asciiNamed()) return;
  ExportPlatformCurvesText(marked, test_ ? &*test_ : nullptr, {.display = choices_, .reference = reference_},
                           dropLists().exercise);
}

void PlatformReportWindow::viewTextFile() {
  file_windows::SelectASCIIFile(this);
  file_windows::TextFileView(this);
}

void PlatformReportWindow::exportExchange() { file_windows::ExportPlatformExchange(markedTests(), this); }

void PlatformReportWindow::PrintPlatformResult() {
  if (!test_) return;
  std::vector<PrintedResultRow> rows;
  // Each result row becomes thirteen printed cells, from y1 to path.
  for (const ResultRow& r : results_)
    rows.push_back({.item = r.item,
                    .cells = {r.y1, r.y2, r.minimum, r.minimumAt, r.maximum, r.maximumAt, r.mean, r.standardDeviation,
                              r.rms, r.slope, r.integral, r.span, r.path}});
  const ResultHeader header = platformHeader(test_, loadedExercise_);
  PrintAnalysisResult(rows, header, platformResultTexts(header.test, loadedRow_.swayTestType), this);
}

}  // namespace kinovar::curve_windows
