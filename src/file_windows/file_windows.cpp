#include "file_windows/file_windows.h"

#include <QWidget>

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
  spreadsheet::ExcelSession::setWindowStarter([] {
    // A window of its own, owned by none: the report and curve windows that export stand modal
    // over the main window, and a window owned by the main window would be blocked by them (shown,
    // but deaf to keys and clicks). It comes up in front of the window that exported, active.
    if (QWidget* window = WindowEntryPoints::start(QStringLiteral("ExcelControl"))) {
      window->raise();
      window->activateWindow();
    }
  });
}

}  // namespace kinovar::file_windows
