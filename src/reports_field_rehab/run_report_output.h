// What the running analysis report makes of RunRep1 and RunRep2: the printed report
// "Running analysis" and the Excel block, both in the order of the persons' ids.
#pragma once

class QWidget;

namespace kinovar::report {
struct ReportLayout;
struct ReportOutcome;
}  // namespace kinovar::report

namespace kinovar::reports_field_rehab {

// RunAnalyseReport: A4 landscape, a group per person (name and id above the column headings),
// one line per test.
report::ReportLayout runAnalyseLayout();
report::ReportOutcome RunAnalyseReport(QWidget* parent);

// The 22-column block at the session's row in the session's workbook (a session begins when
// none is open): the header row, a row per test, one empty row. AP and PI read "[W]" here and
// "[W/kg]" in the printed report, as the users know them.
void RunAnalyseToExcel();

}  // namespace kinovar::reports_field_rehab
