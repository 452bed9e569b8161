// The jump report window's exports: to the Excel session (also on the session's next-export
// request), to a text file in mascii, to an exchange file (.JM5), and its EXPORT button's jump
// heights in the export folder.
#pragma once

namespace kinovar::reports_strength_jump {

class JumpReportWindow;

void StartJumpExcelExport(JumpReportWindow& window);
// Ctrl+E in the session window repeats the Excel export at the session's new row.
void repeatJumpExcelExport(JumpReportWindow& window);
void exportJumpText(JumpReportWindow& window);
// The marked tests in list order; a test that cannot be read is left out and named with the
// others missing in one message.
void ExportJumpExchange(JumpReportWindow& window);
// CMJas.txt and CMJ.txt into GLO:EXPORTPATH; without an export folder the user is told and
// nothing is written.
void exportJumpHeights(JumpReportWindow& window);

}  // namespace kinovar::reports_strength_jump
