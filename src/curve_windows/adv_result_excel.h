// "Export to Excel" of the curve windows: the interval results of the loaded test into the Excel
// session's workbook, one sheet per result item (named after its caption before "["), one row per
// export at the same row number on every sheet, so repeated exports build a table per channel.
// The window starts the session before calling (spreadsheet::beginSessionIfClosed), on its Excel
// command and on the session's next-export request.
//
//   spreadsheet::beginSessionIfClosed();
//   AdvResultToExcel(resultRows, header, graphParameters().windowKind);
//
// GUI thread only.
#pragma once
#include <QString>
#include <QStringList>

#include "curve_analysis/interval_statistics.h"
#include "curve_windows/analysis_result_report.h"

namespace kinovar::spreadsheet {
class ExcelRun;
}

namespace kinovar::curve_windows {

// The window kinds (GraphParameters::windowKind) and the header layout each gets.
inline constexpr int kPlatformCurveWindow = 1;
inline constexpr int kAdvancedCurveWindow = 2;

// The sheet wanted for each row of `rows`, in order: the caption before "[", and for the second
// and later rows whose names agree " (2)", " (3)" in list order, so no row overwrites another's.
QStringList resultSheetNames(const curve_analysis::ResultQueue& rows);

// The header row (row 1) of a sheet just added, from the session's start column: the texts of the
// window kind's layout, translated, with their column widths and the header font.
void WriteResultSheetHeader(spreadsheet::ExcelRun& run, int windowKind);

// Makes the sheet wanted as `name` the active one; a name new in this session adds its sheet with
// the header and keeps the name ADDSHEET gave it beside the wanted one.
void SelectResultSheet(spreadsheet::ExcelRun& run, const QString& name, int windowKind);

// One export: a data row on every item's sheet at the session's row (row 2 when the session has
// no result sheet yet), then the row advanced by one, even for an empty list. `header` gives the
// person, the exercise, the test's date, time, side, description and the cursor times; its loads
// are written whole (their fraction dropped) in the advanced layout only. A workbook that cannot
// be written is the one message of the spreadsheet layer.
void AdvResultToExcel(const curve_analysis::ResultQueue& rows, const ResultHeader& header, int windowKind);

}  // namespace kinovar::curve_windows
