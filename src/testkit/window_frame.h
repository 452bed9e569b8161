// The frame every test window is laid out in: the menu bar with its "&Options" menu, a top row
// with the window's choices on the left and the result chart's region beside them taking the rest,
// below it the window's own groups and lists, and at the bottom the status line, where the window
// says what it waits for before it measures, and what came back. The window's texts are translated
// when it is shown.
#pragma once
#include <memory>

class QDialog;
class QLabel;
class QMenu;
class QMenuBar;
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
  std::unique_ptr<charts::ResultChart> chart;  // in the region named `chartRegion`; none without a name
  QLabel* status = nullptr;     // STATUSLINE
};

WindowFrame buildWindowFrame(QDialog& window, QWidget* choices, const char* chartRegion);

}  // namespace kinovar::testkit
