// The export steps every report selection window takes, so each export differs only in what it
// writes:
//
//   excelExport([&](spreadsheet::ExcelRun& run) { MaxPowerToExcel(run); });   // the session's workbook
//   if (askTextFileName(this)) MaxPowerTextExport();                         // mascii\<name>.txt
//   exchangeExport(u"MP5"_s, markedTests, this);                              // export\<name>.MP5
//   const ExportTarget target = automaticExportFile(name, u"txt"_s);          // GLO:EXPORTPATH/<name>.txt
//
// Run on the window's logical thread.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QSize;
class QWidget;

namespace kinovar::spreadsheet {
class ExcelRun;
}
namespace kinovar::charts {
struct ChartModel;
}

namespace kinovar::report_selection {

// Every export of a report window starts here: with no test marked it says "No tests marked" and
// the export writes nothing (no workbook, no file, no session begun), rather than a file of
// headings that claims to have been written. True when there are tests to export.
bool exportHasTests(size_t marked);

// The session's workbook (a new one, and the session begun, when none is open): `write` fills
// the block and advances the session's row; the workbook files are written afterwards.
void excelExport(const std::function<void(spreadsheet::ExcelRun&)>& write);

// GLO:ASCIIFILENAME blanked and asked afresh; false, with "Give the ASCII file a name", when the
// dialog was cancelled or left empty, so nothing is written and no earlier file is touched.
bool askTextFileName(QWidget* parent);

// "Export to Kinovar format" for the exchange kind of `extension` ("MP5"): the name asked, the
// tests written in list order, and whatever is missing told in one message.
bool exchangeExport(const QString& extension, const std::vector<int32_t>& testNumbers, QWidget* parent);

// A file of the automatic exports: GLO:EXPORTPATH/<name>.<extension>. `problem` is set instead
// of `path` when the export folder is not set or missing, or the name (read from a register)
// would not stay in it.
struct ExportTarget {
  QString path{};
  QString problem{};
};
ExportTarget automaticExportFile(const QString& name, const QString& extension);
// Why the automatic exports cannot write now (no export folder set, or it is missing); empty when
// they can.
QString exportFolderProblem();

// The files of one EXPORT button, kept or replaced as one set: each `write` writes its file at
// `path` (a text export through GLO:ASCIIFILENAME, a picture) and answers whether it got there
// whole; once all did, they are put in place together and told in one message ("The file ... was
// written."). Two files of the set under one name are refused before anything is written. A
// cancel heard before a file, a file its writer could not write (it told why) or one that cannot
// be put in place (told here, by its name, with the reason) leaves every earlier file of the set
// as it was and no other file; false then.
struct AutomaticFile {
  QString path{};
  std::function<bool(const QString& path)> write{};
};
bool writeAutomaticExports(const std::vector<AutomaticFile>& files);

// A graph's picture (charts::writePicture: `fileName` as the system names it), told once with
// the reason when it cannot be written; a cancel is told nothing.
bool writeGraphPicture(const charts::ChartModel& model, QSize size, const QString& fileName);

}  // namespace kinovar::report_selection

namespace kinovar::report_selection {

// The session's next-export request (Ctrl+E in the session window) answered by `window` with
// `exportAgain` for as long as the window lives; while a command of the window runs, the repeat
// waits until it has ended (command_guard.h). The one way a report window repeats its export.
void repeatOnNextExport(QObject* window, std::function<void()> exportAgain);

}  // namespace kinovar::report_selection
