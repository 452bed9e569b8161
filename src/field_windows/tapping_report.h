// The tapping tests' report list and their Excel export, without the window: a row per stored
// FittsPad1 test in record order, and a sheet per marked test in a workbook file of its own.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace kinovar::field_windows {

struct TappingReportRow {
  uint8_t mark = 0;
  int32_t testNo = 0;
  QString code;         // FittsTestCodes of the type; blank for an unknown type
  QString name;         // the person's name; empty when the register does not hold the person
  QString description;  // the first 30 characters of the comment
  QString side;         // SideNames; blank outside 1 to 3
  int32_t date = 0;     // day number
  int32_t time = 0;     // hundredths since midnight
  int32_t targetSize = 0;
  int32_t targetDistance = 0;
};

std::vector<TappingReportRow> FillFittsReportList();

// Writes each marked row's test on a sheet of a new workbook of its own (the first on the
// workbook's first sheet): twelve labels and values from row 1, the trial headers in row 13, a
// trial a row from row 14. The Excel session's row and column are left at the last cell written;
// its window is not started. No row marked gives an empty workbook. The one Excel flow
// (spreadsheet::ExcelRun): a cancelled export writes nothing and leaves the session's place. False
// when cancelled or when the file could not be written (the user has been told).
bool ExportFittsToExcel(const std::vector<TappingReportRow>& rows);

}  // namespace kinovar::field_windows
