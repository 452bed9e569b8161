// The tabs the flywheel test window and its report window share: the exercise's picture, the
// window's own Setup and Log tabs, and the Report tab with its two print buttons; and the rows
// both windows' Setup and Log tabs show.
#pragma once

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kinovar::field_windows {

struct SpinTabs {
  QTabWidget* tabs = nullptr;  // SHEET1
  QLabel* picture = nullptr;   // IMAGE1, the chosen exercise's picture
};

// The buttons of the Report tab are shown disabled, with a tooltip that says why: no printed
// log or session list exists in either window.
SpinTabs buildSpinTabs(QWidget* setupTab, QWidget* logTab);

// The Setup tab's display rows from `row` on: "Operate on" Power or Work (POWERWORK, its buttons
// in `measures` by their SpinMeasure, `checked` checked), "Bar graph color:" (COL1) and
// "Background color:" (BG1).
struct SpinColours {
  QSpinBox* bar = nullptr;
  QSpinBox* background = nullptr;
};
SpinColours addSpinDisplayRows(QGridLayout* grid, int row, QButtonGroup*& measures, int checked, QWidget* owner);

// The Log tab's "Show reference level on graph" (FIRSTASREF), at `row` across `columns`.
QCheckBox* addFirstAsReference(QGridLayout* grid, int row, int columns);

}  // namespace kinovar::field_windows
