// The exports of the rehab report window. The results exports read RehabRep as the window's
// build has just filled it from the marked tests; the curve and exchange exports read the marked
// tests themselves (their REH1:TESTNO in list order). All read the chosen exercise (GLO:EXERCISE)
// and the load unit's text (GLO:LOADUNITTEXT).
#pragma once
#include <QString>
#include <vector>

class QWidget;

namespace kinovar::reports_field_rehab {

// "Export to &Excel" (and the Excel session's next-export request): a new workbook at the
// session's row and column, a header row of 20 columns, a row per RehabRep record in date and
// time order ("n/a" written as 0), and one empty row; the session's row is left below it.
void RehabResultsToExcel();

// "Export raw data to Excel": a new workbook outside the session with a sheet per marked test:
// labels in rows 1-10, then a row per stored sample (time, and position and force of a dynamic
// test, force of an isometric one), every cell a text. The session's place stays as it was.
void RehabRawDataToExcel(const std::vector<int>& markedTests);

// The text export's title line: the fixed titles in the user's language and the result texts of
// the last RehabRep record, joined by "; ".
QString RehabTextTitleLine();
// "Export to &ASCII": asks for the name (a cancelled dialog writes nothing), then the title line
// and a line per RehabRep record in stored order, no header lines, the numbers as RehabRep holds
// them. True when the file was written whole.
bool RehabTextExport(QWidget* parent);
// The same lines written to the file GLO:ASCIIFILENAME names already.
bool writeRehabTextFile();

// "Export to &Kinovar format": the marked tests with their persons, exercises and groups in a
// .RE5 exchange file, through the one exchange export step. True when the file is complete.
bool ExportRehabExchange(const std::vector<int>& markedTests, QWidget* parent);

}  // namespace kinovar::reports_field_rehab
