// The names of exported files: the text exports (mascii\<name>.txt, the file of the text export
// table ASCII2) and the exchange files (export\<name> and the kind's extension) that the user
// names in "Give the file a name", the text file the viewer shows, and the one check every
// exported file name passes, typed or read from a register.
//
// Process-wide, used on the GUI thread.
#pragma once
#include <QString>

namespace kinovar::file_windows {

// GLO:ASCIIFILENAME is tables::catalogue::asciiFileName(), read each time ASCII2 opens.
// GLO:EXCHANGENAME: the base name of the next exchange file, "export\" and the name.
QString& exchangeName();
// The text export the user named last in "Give the file a name": when it is written, the user
// is told where it went. Files written under a name from a register or the settings are told by
// their EXPORT button, once for its set (report_selection::writeAutomaticExports).
QString& userNamedTextExport();
// GLO:READASCII1: the text file the viewer shows, the whole path as chosen or typed.
QString& readAscii1();

// Why `name` (trailing blanks aside) cannot name an exported file; empty when it can. Refused:
// an empty name, a folder in it (/ or \), "..", a leading dot (a hidden file), and characters
// that file names on Windows cannot hold, so the files can go to any installation.
QString exportNameProblem(const QString& name);

// The names the dialogs give: "mascii\<name>.txt" and "export\<name>", trailing blanks removed.
QString textExportName(const QString& name);
QString exchangeBaseName(const QString& name);

}  // namespace kinovar::file_windows
