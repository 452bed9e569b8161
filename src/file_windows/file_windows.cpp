#include "file_windows/file_windows.h"

#include "file_windows/data_file_import.h"
#include "file_windows/excel_control.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/excel_session.h"

namespace kinovar::file_windows {

void provideFileWindows() {
  WindowEntryPoints::provide(QStringLiteral("DataFileImport"), [](QWidget* parent) {
    DataFileImport(parent);
    return true;
  });
  WindowEntryPoints::provideThread(QStringLiteral("ExcelControl"), ExcelControl);
  spreadsheet::ExcelSession::setWindowStarter([] { WindowEntryPoints::start(QStringLiteral("ExcelControl")); });
}

}  // namespace kinovar::file_windows
