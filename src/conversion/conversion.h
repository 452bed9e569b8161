// The data check and the data-folder copy that start-up runs at a version change.
//
//   if (CheckFilesConsistency(frame)) store the new version;   // converts older tables
//   AskCopyDataFolder(frame);                                  // offers a copy of another data folder
//
// Both run on the caller's logical thread (the first thread) and return when their window has
// closed. Messages go through the prompt service.
#pragma once

class QWidget;

namespace kinovar::conversion {

// Brings the tables of earlier data versions into the current tables and adds the person-group
// links the stored tests imply, with a progress window. A current table that holds records, or
// that cannot be read, is left exactly as it is; older tables are only read. Returns true when
// every step went through; otherwise the user was told what was left as it is, and a later run
// can try again.
bool CheckFilesConsistency(QWidget* parent = nullptr);

// The "Copy database" window: replaces the files of this program folder's data folder by copies
// of another data folder's files, then runs CheckFilesConsistency. The current files are replaced
// only when every file was copied.
void AskCopyDataFolder(QWidget* parent = nullptr);

}  // namespace kinovar::conversion
