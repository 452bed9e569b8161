// Every exercise gets one record of export file names (ExcersiseExportFile, EXPFILE:ID =
// MAC:MACHINEID) before the names can be configured. The records are matched by exercise number,
// so an exercise added after another was deleted gets its record too, and a new record starts
// with blank file names.
#pragma once

namespace kinovar {

// Adds the missing records on the current logical thread; the number added, or -1 when a table
// could not be read or written (its message has been shown).
int AddMissingExportFileRecords();

}  // namespace kinovar
