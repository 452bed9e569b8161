// The outputs of the shuttle run report window over ShuttleReport, in its stored order (the
// order of the marked rows in the list): the printed report and the Excel block.
#pragma once
#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::reports_field_rehab {

report::ReportLayout shuttleReportLayout();
report::ReportOutcome ShuttleTestReport(QWidget* parent = nullptr);

// Into the Excel session's workbook at its start place (a session begins when none is open): a
// header row, a row per test and an empty row.
void ShuttleReportToExcel();

}  // namespace kinovar::reports_field_rehab
