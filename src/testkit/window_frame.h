// The frames the test windows are laid out in. The plain one: the menu bar with its "&Options"
// menu, a top row with the window's choices on the left and the result chart's region beside them
// taking the rest, below it the window's own groups and lists, and at the bottom the status line,
// where the window says what it waits for before it measures, and what came back. The window's
// texts are translated when it is shown.
#pragma once
#include <memory>

class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace kinovar::charts {
class ResultChart;
}

namespace kinovar::testkit {

struct WindowFrame {
  QMenuBar* menus = nullptr;
  QMenu* options = nullptr;     // "&Options", the first menu; the window adds its items
  QVBoxLayout* body = nullptr;  // the window adds what goes below the top row
  std::unique_ptr<charts::ResultChart> chart;  // in the region named `chartRegion`; none without one
  QLabel* status = nullptr;     // STATUSLINE
};

// A window without a result chart (the shuttle run) passes no region: its choices take the top row.
// `statusLines`: the room the status line keeps, in lines.
WindowFrame buildWindowFrame(QDialog& window, QWidget* choices, const char* chartRegion, int statusLines = 2);

// The bare frame a window with its own body starts from: the menu bar, with "&Options" as its
// first menu, over the window's layout.
struct MenuFrame {
  QVBoxLayout* layout = nullptr;
  QMenuBar* menus = nullptr;
  QMenu* options = nullptr;
};
MenuFrame buildMenuFrame(QDialog& window);

// The frame of a window whose whole body is tabs (the multichannel tests): the menu bar with
// "&Options" over the tab sheet SHEET1. The window adds its menus and then its tabs.
struct TabbedFrame {
  QMenuBar* menus = nullptr;
  QMenu* options = nullptr;
  QTabWidget* tabs = nullptr;
};
TabbedFrame buildTabbedFrame(QDialog& window);

}  // namespace kinovar::testkit
