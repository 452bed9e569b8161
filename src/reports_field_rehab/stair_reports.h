// "Stair-test results" over the three work tables BuildStairReports has just filled: a block per
// test in list order, a line per step and the average power per side.
#pragma once
#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::reports_field_rehab {

report::ReportLayout stairReportLayout();
report::ReportOutcome StairTestReport(QWidget* parent = nullptr);

}  // namespace kinovar::reports_field_rehab
