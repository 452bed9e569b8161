// The five printed jump reports over the work tables that BuildJumpReports has just filled, each
// a ReportLayout run by ReportRun (progress window, then the preview, or a PDF for tests).
#pragma once
#include <QString>

#include "report/report_layout.h"
#include "report/report_run.h"
#include "reports_strength_jump/jump_report_build.h"

class QWidget;

namespace kinovar::reports_strength_jump {

// The column averages of "Jump test - summary": each column's sum over JumpRep1 divided by its
// count of non-zero values, 0 for a count of 0.
struct JumpSummaryAverages {
  double sj = 0, cmj = 0, cmjAs = 0, ljBw = 0, ljBw2 = 0, ft = 0;
};
JumpSummaryAverages summaryAverages(const JumpSummaryCounts& counts);

report::ReportLayout jumpSummaryLayout(const JumpSummaryAverages& averages);  // JumpReport1
report::ReportLayout dropJumpLayout();                                        // JumpReport2
report::ReportLayout reboundJumpLayout();                                     // JumpReport3
report::ReportLayout loadJumpLayout(const QString& loadUnitText);             // JumpReport4
report::ReportLayout seriesLayout();                                          // JumpReport5

report::ReportOutcome JumpReport1(const JumpSummaryCounts& counts, QWidget* parent = nullptr);
report::ReportOutcome JumpReport2(QWidget* parent = nullptr);
report::ReportOutcome JumpReport3(QWidget* parent = nullptr);
report::ReportOutcome JumpReport4(QWidget* parent = nullptr);
report::ReportOutcome JumpReport5(QWidget* parent = nullptr);

// The report of `kind` after a build (the "Text report" command).
report::ReportOutcome runJumpReport(JumpReportKind kind, const JumpSummaryCounts& counts, QWidget* parent = nullptr);

}  // namespace kinovar::reports_strength_jump
