// The outputs of the reaction time report window over the work tables BuildReactionReports has
// just filled: the detailed report (a block per test, a line per trial), the compact report (a
// line per test in test-number order) and the two Excel exports, which keep the list's order.
#pragma once
#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::reports_field_rehab {

report::ReportLayout reactionDetailLayout();   // ReactReport
report::ReportLayout reactionCompactLayout();  // ReactReport2

report::ReportOutcome ReactReport(QWidget* parent = nullptr);
report::ReportOutcome ReactReport2(QWidget* parent = nullptr);

// Into the Excel session's workbook at its start place (a session begins when none is open):
// a header row, a row per test and an empty row.
void ReactionCompactToExcel();
// A block per test: nine label rows, a row per trial and an empty row.
void ReactionDetailToExcel();

}  // namespace kinovar::reports_field_rehab
