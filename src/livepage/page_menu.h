// The page's menu "PageMenu": File, Edit, Graphs, Options and Tests with their command numbers,
// the Tests accelerators C, E, M, I, X, F, and the texts of the host's slots where it gave them.
#pragma once
#include <QString>
#include <functional>
#include <map>

#include "livepage/config.h"

class QAction;
class QMenuBar;
class QWidget;

namespace kinovar::livepage {

enum PageCommand : int {
  kSave = 13, kSaveAs = 14, kSaveMetafile = 15, kLoad = 18,
  kDeleteGraph = 24, kCopyGraph = 50, kCopyPage = 51,
  kShowSelectors = 60, kHighlightGraph = 61, kGraphParameters = 70, kFillPage = 71,
  kPrintPage = 400, kPrintGraph = 401, kPrinterSetup = 402, kPrintOptions = 403,
  kFirstTest = 700, kLastTest = 705,
};

// The menu bar with every command's action (objectName "test700" for the Tests items, "command<n>"
// for the others); `triggered` receives the command number.
struct PageMenu {
  QMenuBar* bar = nullptr;
  std::map<int, QAction*> actions;
};
PageMenu buildPageMenu(QWidget* page, const Config& config, const std::function<void(int)>& triggered);

}  // namespace kinovar::livepage
