// Hands the record windows to the program by procedure name: the main menu starts the jump
// descriptions on a logical thread of their own; the windows that call a register by name (the
// global setup's export file names, the flywheel test's reference levels) find it here too.
#pragma once

namespace kinovar::records {

void provideRecordWindows();

}  // namespace kinovar::records
