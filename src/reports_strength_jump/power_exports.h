// The exports of the power and endurance window: the blocks its Excel exports write from the
// report work tables (TESTReport, TRAIN1Rep with TRAIN2Rep, MaxPowRep1a), the ";"-separated text
// files (titles untranslated, joined "; "), and the automatic files of its EXPORT button.
//
// The Excel writers take a run of the caller's variant and leave the session's row below their
// block after one blank row. The text writers write the file of GLO:ASCIIFILENAME and return
// whether every line got there (a failure was told once).
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kinovar::spreadsheet {
class ExcelRun;
}

namespace kinovar::reports_strength_jump {

void MaxPowerToExcel(spreadsheet::ExcelRun& run);
void EnduranceToExcel(spreadsheet::ExcelRun& run);
// A new workbook every run at the session's row and column (the session begun when none is
// open), from MaxPowRep1a. Also the force-velocity graph window's "&Force/Velocity summary to
// Excel".
void FVSummaryToExcel();

QString MaxPowerTitleLines();
QString EnduranceTitleLines();
QString FVSummaryTitleLines();
bool MaxPowerTextExport();
bool EnduranceTextExport();
bool FVSummaryTextExport();

// The plain text of a stored number in the endurance header: the shortest text that reads back
// as the stored single-precision value, with a decimal point ("62.5", "0.1", "40").
QString plainNumber(float value);

}  // namespace kinovar::reports_strength_jump
