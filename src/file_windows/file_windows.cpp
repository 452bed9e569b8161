#include "file_windows/file_windows.h"

#include <QApplication>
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
    // Owned by the program's main window (the one the exporting window stands over), the control
    // window never falls behind it, and it comes up in front of the window that exported.
    QWidget* owner = QApplication::activeWindow();
    while (owner && owner->parentWidget()) owner = owner->parentWidget()->window();
    if (QWidget* window = WindowEntryPoints::start(QStringLiteral("ExcelControl"), owner)) {
      window->raise();
      window->activateWindow();
    }
  });
}

}  // namespace kinovar::file_windows
