// AdvancedReportR2, the analysis window of stored advanced tests: the tests of an exercise
// filtered by group and person in a marked list; the one marked test loaded (curve_analysis) and
// shown in up to ten graph regions (graph_region_set.h) with the cursors t1 and t2, its result
// rows on the Result tab; the exports, the print and, on the hidden Merlaine tab
// (Ctrl+Alt+Shift+M), the knee and ankle analysis.
//
// Window-modal over the main frame, so the Excel session window stays usable. Opens from
// "Report - &Advanced Tests"; settings under "Advanced" (PositionUnit, the region rectangles).
// With several or no rows marked the loaded test stays on screen and the result text export,
// "&Reports" and "Enable &Graphs" are disabled; marking exactly one row again loads it.
#pragma once
#include <QEvent>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "charts/chart_model.h"
#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/loaded_test.h"
#include "curve_analysis/test_curves.h"
#include "curve_windows/curve_test_list.h"
#include "testkit/test_window.h"
#include "widgets/marked_list.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSpinBox;
class QTabWidget;
class QTableView;
class QStandardItemModel;

namespace kinovar {
class ChartRegionEvent;
namespace spreadsheet {
class NextExportRepeat;
}
namespace testkit {
class ExerciseChoice;
class PersonChoice;
}  // namespace testkit
}  // namespace kinovar

namespace kinovar::curve_windows {

class GraphRegionSet;
class AdvancedReportWindow;

// The Merlaine tab's values, handed to the knee and ankle analysis.
struct MerlaineChoices {
  int32_t maxReps = 7;       // YOYOMAXREPS
  int32_t targetJoint = 1;   // YOYOTARGETANGLE: 1 knee, 2 ankle
  int32_t angleStart = 0;    // YOYOANGSTART
  int32_t angleEnd = 10;     // YOYOANGEND
  int32_t reportType = 1;    // YOYOREPORTTYPE: 1 standard, 2 within the angle range
  int32_t muscleSet = 1;     // 1 thigh, 2 calf
};

// The commands whose exports live in another library, each an empty slot until it is wired from
// src/app/provided_windows.cpp; an empty slot tells the user the export is not available yet.
// The window has done its part before a slot runs: the control values taken, the Excel session
// begun, the text file named (GLO:ASCIIFILENAME).
struct AdvancedExportSlots {
  std::function<void(AdvancedReportWindow&)> resultToExcel;     // "Export to &Excel" (AdvResultToExcel)
  std::function<void(AdvancedReportWindow&)> curvesToText;      // "Export all to &ASCII" (ExportCurvesText)
  std::function<void(AdvancedReportWindow&)> resultToText;      // "Export result to &ASCII" (ExportResultText)
  std::function<void(AdvancedReportWindow&)> kneeAnkleToExcel;  // "Analyze and send to Excel"
};
AdvancedExportSlots& advancedExportSlots();

class AdvancedReportWindow : public testkit::TestWindow {
  Q_OBJECT
 public:
  explicit AdvancedReportWindow(QWidget* parent = nullptr);
  ~AdvancedReportWindow() override;

  // What the exports read.
  const std::optional<curve_analysis::LoadedTest>& loadedTest() const { return test_; }
  const curve_analysis::ResultQueue& results() const { return results_; }
  const curve_analysis::DisplayChoices& displayChoices() const { return choices_; }
  const std::vector<CurveTestRow>& rows() const { return rows_; }
  // The loaded test's list row (its person, date, time, side); null before a test was loaded.
  const CurveTestRow* loadedRow() const;
  const MerlaineChoices& merlaine() const { return merlaine_; }
  // The marked tests in list order, at most 500, with their count.
  std::vector<int32_t> markedTests() const { return CollectMarkedTests(rows_); }

  MarkedList& marks() { return marks_; }
  GraphRegionSet& regions() { return *regions_; }
  int currentRegion() const { return currentRegion_; }

  // The list of the chosen exercise again (FillAdvancedTestList), unmarked.
  void refill();
  // After the marks changed: the test loaded when exactly one row is marked.
  void TestSelectionChanged();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  void closing() override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Building the window.
  QWidget* buildSelectTab();
  QWidget* buildXAxisTab();
  QWidget* buildTitleTab(int kind);
  QWidget* buildPowerTab();
  QWidget* buildPositionTab();
  QWidget* buildEmgTab();
  QWidget* buildFatigueTab();
  QWidget* buildResultTab();
  QWidget* buildMerlaineTab();
  void buildMenus();
  void buildKeys();
  void SetupAdvancedListColumns();
  void InitAdvancedWindow();

  // The steps the commands share.
  void loadCurves();
  void setDisplayRange();
  void computeStatistics();
  void showResults();
  void showLoadOffer(const curve_analysis::LoadOutcome& outcome);
  void redrawAll();
  // A display choice of one family changed: its graph data built again by `build`, the
  // statistics, and only the region of `kind` redrawn.
  void familyChanged(int kind, const std::function<void(const curve_analysis::LoadedTest&)>& build);
  void rebuildRegions();
  charts::ChartModel chartOf(int kind) const;
  bool kindShown(int kind) const;
  void LookUpTestVideo();
  void ToggleLineThickness();
  void setZoom(bool full);
  void cursorFromEntry(int cursor);
  void cursorFromMouse(const ChartRegionEvent& event, int cursor);
  void exerciseChosen();

  // The commands.
  void exportToExcel();
  void exportText(const std::function<void(AdvancedReportWindow&)>& slot);
  void viewTextFile();
  void exportExchange();
  void printResult();
  void analyzeToExcel();
  void copyGraph();
  void printGraph();
  void showMerlaine();

  std::vector<CurveTestRow> rows_;
  MarkedList marks_;
  std::optional<curve_analysis::LoadedTest> test_;
  int32_t loadedTestNo_ = 0;
  CurveTestRow loadedRow_;
  int16_t exerciseType_ = 0;
  curve_analysis::DisplayChoices choices_;
  curve_analysis::ResultQueue results_;
  MerlaineChoices merlaine_;
  std::array<bool, 10> graphsEnabled_{true, true, true, true, true, true, true, true, true, true};
  bool legends_ = true;
  int lineWidth_ = 0;
  bool calculateForce_ = false;
  int32_t positionUnitSetting_ = 2;
  int currentRegion_ = 0;
  bool opened_ = false;
  QString videoPath_;
  bool videoShown_ = false;

  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QCheckBox* usePerson_ = nullptr;
  QWidget* personList_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* externalLoad_ = nullptr;
  QLabel* totalLoad_ = nullptr;
  QTableView* list_ = nullptr;
  QTabWidget* sheet_ = nullptr;
  QWidget* merlaineTab_ = nullptr;
  QButtonGroup* xAxis_ = nullptr;
  QButtonGroup* calcPower_ = nullptr;
  QGroupBox* calcPowerBox_ = nullptr;
  QCheckBox* calcForce_ = nullptr;
  QButtonGroup* positionUnit_ = nullptr;
  QButtonGroup* emgMode_ = nullptr;
  std::array<QCheckBox*, 8> useEmg_{};
  QDoubleSpinBox* t1_ = nullptr;
  QDoubleSpinBox* t2_ = nullptr;
  QLabel* dt_ = nullptr;
  QTableView* resultList_ = nullptr;
  QStandardItemModel* resultModel_ = nullptr;
  QButtonGroup* targetJoint_ = nullptr;
  QButtonGroup* reportType_ = nullptr;
  QSpinBox* maxReps_ = nullptr;
  QSpinBox* angleStart_ = nullptr;
  QSpinBox* angleEnd_ = nullptr;
  QGroupBox* angleGroup_ = nullptr;
  QWidget* graphArea_ = nullptr;
  std::unique_ptr<GraphRegionSet> regions_;
  std::unique_ptr<spreadsheet::NextExportRepeat> nextExport_;

  QAction* resultToText_ = nullptr;
  QMenu* reportsMenu_ = nullptr;
  QMenu* graphsMenu_ = nullptr;
  QAction* legendsItem_ = nullptr;
};

// Hands the window to the menu's entry point "AdvancedReportR2".
void provideCurveWindows();

}  // namespace kinovar::curve_windows
