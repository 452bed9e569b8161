// The tabs the flywheel test window and its report window share: the exercise's picture, the
// window's own Setup and Log tabs, and the Report tab with its two print buttons.
#pragma once

class QLabel;
class QObject;
class QTabWidget;
class QWidget;

namespace kinovar::field_windows {

struct SpinTabs {
  QTabWidget* tabs = nullptr;  // SHEET1
  QLabel* picture = nullptr;   // IMAGE1, the chosen exercise's picture
};

// The buttons of the Report tab are shown but print nothing: no printed log or session list
// exists in either window.
SpinTabs buildSpinTabs(QWidget* setupTab, QWidget* logTab, QObject* owner);

}  // namespace kinovar::field_windows
