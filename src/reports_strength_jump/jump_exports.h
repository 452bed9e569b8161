// The exports of the jump report window: the work tables of the chosen kind to the Excel
// session and to a ";"-separated text file (titles untranslated, joined "; "), and, for the
// EXPORT button, the counter-movement jump heights of the listed trials into the export folder.
#pragma once
#include <QString>
#include <vector>

#include "reports_strength_jump/jump_list.h"

namespace kinovar::spreadsheet {
class ExcelRun;
}

namespace kinovar::reports_strength_jump {

// The block of `kind` from its work tables; the session's row is left below it.
void JumpResultsToExcel(spreadsheet::ExcelRun& run, JumpReportKind kind);

// The file of GLO:ASCIIFILENAME; whether every line got there (a failure was told once).
bool JumpTextExport(JumpReportKind kind);

QString JumpHeightsTitleLine();
// CMJas.txt and CMJ.txt in `folder` from the marked rows of those jump types, in list order; a
// file whose type has no marked row is neither created nor changed. The two are one set, told
// once when written; a cancel or a file that could not be written (told once) leaves both as they
// were, and the answer is false.
bool ExportJumpHeights(const std::vector<JumpListRow>& rows, const QString& folder);

}  // namespace kinovar::reports_strength_jump
