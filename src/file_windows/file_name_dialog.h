// "Give the file a name": the two dialogs that name an export before it is written. Each keeps
// the name last given for the whole run and shows it again; a name that cannot name a file
// (export_names.h) is refused with a message and the dialog stays open. Both run modally on
// the caller's logical thread and return whether a name was given; a cancelled dialog leaves
// the global as it was, so callers blank it first:
//
//   tables::catalogue::asciiFileName().clear();
//   if (!AsciiName(this)) return;
#pragma once

class QWidget;

namespace kinovar::file_windows {

// Text export: GLO:ASCIIFILENAME := "mascii\<name>.txt".
bool AsciiName(QWidget* parent = nullptr);
// Exchange file: GLO:EXCHANGENAME := "export\<name>", the kind's extension still to come.
bool ExportDataFileName(QWidget* parent = nullptr);

}  // namespace kinovar::file_windows
