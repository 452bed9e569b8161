// What both curve windows (the advanced window and the force plate window) are made of: the
// Select test tab's filters and marked list, the cursor entries and the result list of the Result
// tab, the ten graph regions below the sheet with the "&Graph control" menu, the cursor and zoom
// events (1060, 1061, 1076, 1312, 1315, 1316), Ctrl+C, and the video look-up. A window adds its
// tabs, its other menus and what it loads; it tells the base through the hooks below.
//
// Window-modal over the main frame, so the Excel session window stays usable. GUI thread only.
#pragma once
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "charts/chart_model.h"
#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_windows/curve_test_list.h"
#include "platform/shown_text.h"
#include "testkit/kit_window.h"
#include "widgets/marked_list.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace kinovar {
class NumberBox;
}

namespace kinovar {
class ChartRegionEvent;
namespace testkit {
class ExerciseChoice;
class PersonChoice;
}  // namespace testkit
}  // namespace kinovar

namespace kinovar::curve_windows {

class GraphRegionSet;

// The object names of a window's "&Graph control" items.
struct GraphControlNames {
  const char* zoomTarget;
  const char* zoomFull;
  const char* lineThickness;
  const char* lineThicknessText;
  std::array<const char*, 3> columns;
  const char* legends;
};

class CurveWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  CurveWindow(testkit::KitWindowSpec spec, QWidget* parent);
  ~CurveWindow() override;

  const curve_analysis::ResultQueue& results() const { return results_; }
  const curve_analysis::DisplayChoices& displayChoices() const { return choices_; }
  const std::vector<CurveTestRow>& rows() const { return rows_; }
  // The marked tests in list order.
  std::vector<int32_t> markedTests() const { return CollectMarkedTests(rows_); }
  const QString& videoPath() const { return videoPath_; }

  MarkedList& marks() { return marks_; }
  GraphRegionSet& regions() { return *regions_; }
  int currentRegion() const { return currentRegion_; }

  // The list of the chosen exercise again, unmarked.
  void refill();
  // After the marks changed: the test loaded when exactly one row is marked.
  virtual void TestSelectionChanged() = 0;

 protected:
  // What the window has loaded (nothing: 0 samples).
  virtual int32_t loadedSamples() const = 0;
  virtual int32_t loadedSampleRate() const = 0;
  // The rows of the exercise that pass the filters.
  virtual std::vector<CurveTestRow> fillTestList(int32_t exercise, const report_selection::SelectionFilters& filters) = 0;
  // The displayed range and the statistics of the loaded test into results_.
  virtual void setDisplayRange() = 0;
  virtual void computeStatistics() = 0;
  // A new exercise chosen; the advanced window looks up its type first.
  virtual void exerciseChosen() { refill(); }

  // The window's frame: the menu bar with its first menu "&Options", the sheet ?SHEET1 a window
  // fills with its tabs, and the graph area below it.
  QMenuBar* menuBar() const { return menuBar_; }
  QMenu* options() const { return options_; }
  QTabWidget* sheet() const { return sheet_; }
  // The Select test tab: exercise, group, person and "Limit to Person" in the first two columns,
  // the marked list beside them, the status text below; `grid` takes a window's own rows.
  QWidget* buildSelectTab(int exerciseKind, const char* exerciseLabel, QGridLayout*& grid);
  // The list's columns: Name, Date, Time, Side, then `more` (picture, field, title), Description.
  struct ListColumn {
    const char* picture;
    std::function<QVariant(int)> field;
    const char* title;
  };
  void setupListColumns(const std::vector<ListColumn>& more);
  // The cursor entries t1, t2 and the interval dt[s] in a row a window may add to.
  QHBoxLayout* buildCursorRow();
  // The result list ?LIST2.
  QTableView* buildResultList(QWidget* tab);
  // A menu item named `name` running `action`.
  QAction* addItem(QMenu* menu, const char* name, const char* text, std::function<void()> action);
  void buildGraphControl(const GraphControlNames& names);
  // A tab `tabName` with the entry `entryName` for the title of graph `kind`, its label `label`;
  // the row takes a window's further controls.
  QWidget* buildTitleTab(const char* tabName, const QString& entryName, const char* label, int kind);
  // "Enable/disable EMG": the check boxes USEEMG_1 .. USEEMG_8, which hide or show a channel's curve.
  QGroupBox* buildEmgChannels(QWidget* tab);
  // The row marked when exactly one is; null for none or several. The items that need one test
  // (resultToText_, reportsMenu_, graphsMenu_) are enabled only then.
  const CurveTestRow* singleMarkedRow();
  // The enable item of `kind`, checked.
  QAction* addEnableItem(QMenu* menu, const QString& name, const char* text, int kind);

  // The marked row about to be loaded, kept with the exercise its list was filled for, so that
  // what the print and the exports name stays the loaded test's when the filters move on; its
  // name becomes GLO:PERSON.
  void keepLoadedRow(const CurveTestRow& row);
  // The cursors moved into the loaded test's rows 1 .. N.
  void clampCursors();
  void showResults();
  void redrawAll();
  // RebuildGraphRegions: the regions of the kinds shown, or none without a test.
  void rebuildRegions();
  void toggleLineWidth();
  void setZoom(bool full);
  // The video of the loaded test is only noted: no viewer exists.
  void lookUpVideo(const char16_t* table, const QString& prefix, int32_t testNo);

  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  std::vector<CurveTestRow> rows_;
  CurveTestRow loadedRow_;   // the row of the loaded test, as it was listed
  QString loadedExercise_;   // the exercise it was listed under (GLO:EXERCISE then)
  MarkedList marks_;
  curve_analysis::DisplayChoices choices_;
  curve_analysis::ResultQueue results_;
  std::array<bool, 10> graphsEnabled_{true, true, true, true, true, true, true, true, true, true};
  bool legends_ = true;
  int lineWidth_ = 0;
  bool opened_ = false;

  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QCheckBox* usePerson_ = nullptr;
  QWidget* personList_ = nullptr;
  QLabel* info_ = nullptr;
  QTableView* list_ = nullptr;
  NumberBox* t1_ = nullptr;
  NumberBox* t2_ = nullptr;
  QLabel* dt_ = nullptr;
  std::unique_ptr<GraphRegionSet> regions_;
  QAction* resultToText_ = nullptr;
  QMenu* reportsMenu_ = nullptr;
  QMenu* graphsMenu_ = nullptr;

 private:
  bool kindShown(int kind) const;
  charts::ChartModel chartOf(int kind) const;
  void cursorFromEntry(int cursor);
  void cursorFromMouse(const ChartRegionEvent& event, int cursor);
  void copyGraph();

  QMenuBar* menuBar_ = nullptr;
  QMenu* options_ = nullptr;
  QTabWidget* sheet_ = nullptr;
  QStandardItemModel* resultModel_ = nullptr;
  QAction* legendsItem_ = nullptr;
  int currentRegion_ = 0;
  QString videoPath_;
  bool videoShown_ = false;
  QString listedExercise_;  // GLO:EXERCISE at the last refill: the exercise of every listed row
};

}  // namespace kinovar::curve_windows
