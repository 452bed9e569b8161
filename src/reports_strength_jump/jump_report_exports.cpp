/*
 * Writes the marked tests of the jump report window out in four ways. The Excel and text exports
 * first check for marked tests, then have the window rebuild the work tables, so they write the
 * tables of the current marks and kind. The exchange export takes the test numbers straight from
 * the marked list rows. The heights export reads the list rows too, after checking the export
 * folder.
 */
#include "reports_strength_jump/jump_report_exports.h"

#include "core/latin1.h"
#include "platform/prompt.h"
#include "report_selection/export_steps.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/jump_exports.h"
#include "reports_strength_jump/jump_report_window.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_run.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

namespace {

// Whether the window has marked tests to export; says so when it has none.
bool hasTests(const JumpReportWindow& window) { return report_selection::exportHasTests(size_t(window.markedCount())); }

}  // namespace

void StartJumpExcelExport(JumpReportWindow& window) {
  // The check comes first and short-circuits, so with nothing marked no build runs. A failed build
  // has already told the user, so the export just stops.
  if (!hasTests(window) || !window.buildReports()) return;
  report_selection::excelExport([&](spreadsheet::ExcelRun& run) { JumpResultsToExcel(run, window.kind()); });
}

void repeatJumpExcelExport(JumpReportWindow& window) {
  // The registered call runs the whole Excel path again, including the check and the build, so
  // each repeat reads the marks as they are then.
  report_selection::repeatOnNextExport(&window, [&window] { StartJumpExcelExport(window); });
}

void exportJumpText(JumpReportWindow& window) {
  // The file name is asked for before the build, so cancelling the dialog leaves the work tables
  // untouched.
  if (hasTests(window) && report_selection::askTextFileName(&window) && window.buildReports())
    JumpTextExport(window.kind());
}

void ExportJumpExchange(JumpReportWindow& window) {
  std::vector<int32_t> tests;
  // The numbers are collected in list order. With nothing marked, an empty list reaches
  // exchangeExport.
  for (const JumpListRow& row : window.jumpList().rows)
    if (row.mark) tests.push_back(row.testNo);
  report_selection::exchangeExport(latin1("JM5"), tests, &window);
}

void exportJumpHeights(JumpReportWindow& window) {
  if (!hasTests(window)) return;
  // A non-empty problem text means no usable folder. It is shown and nothing is written.
  if (const QString problem = report_selection::exportFolderProblem(); !problem.isEmpty()) {
    PromptService::tell(problem, translated("Error"), PromptIcon::Exclamation);
    return;
  }
  ExportJumpHeights(window.jumpList().rows, glo().exportPath.trimmed());
}

}  // namespace kinovar::reports_strength_jump
