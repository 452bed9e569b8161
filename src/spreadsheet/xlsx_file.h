// Writes a workbook as a spreadsheet file (.xlsx). The file is written beside its place under a
// temporary name and renamed over it only when complete, so a failed write never leaves half a
// file where the last good one was.
#pragma once
#include <QString>

namespace kinovar::spreadsheet {

class Workbook;

// Writes `workbook` to `path`, creating its folder when missing; false with a readable reason.
bool writeXlsx(const Workbook& workbook, const QString& path, QString* reason);

}  // namespace kinovar::spreadsheet
