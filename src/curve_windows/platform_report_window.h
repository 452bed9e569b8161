// ForcePlatformReportR2, the analysis window of stored force-platform tests, the twin of the
// advanced curve window: the tests of a force-platform exercise filtered by group and person in a
// marked list; the one marked test loaded (LoadPlatformTest) and shown in up to ten graph regions
// (graph_region_set.h) with the cursors t1 and t2; on the Result tab its result rows, the sway
// positions sample by sample (?LIST3) and the centre-of-gravity calculation; the exports and the
// printed result.
//
// Window-modal over the main frame, so the Excel session window stays usable. Opens from "Report
// - &Force platform tests"; the region rectangles under "ForcePlateGraph". With several or no rows
// marked the loaded test stays on screen, the result list is emptied and the result text export,
// "&Reports" and "Enable &Graphs" are disabled; marking exactly one row again loads it.
#pragma once
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "charts/chart_model.h"
#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/platform_curves.h"
#include "curve_windows/curve_test_list.h"
#include "testkit/test_window.h"
#include "widgets/marked_list.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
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
class PlatformSampleModel;

class PlatformReportWindow : public testkit::TestWindow {
  Q_OBJECT
 public:
  explicit PlatformReportWindow(QWidget* parent = nullptr);
  ~PlatformReportWindow() override;

  // What the exports and tests read.
  const std::optional<curve_analysis::PlatformTest>& loadedTest() const { return test_; }
  const curve_analysis::ResultQueue& results() const { return results_; }
  const curve_analysis::DisplayChoices& displayChoices() const { return choices_; }
  curve_analysis::SwayReference swayReference() const { return reference_; }
  const std::vector<CurveTestRow>& rows() const { return rows_; }
  std::vector<int32_t> markedTests() const { return CollectMarkedTests(rows_); }
  const QString& videoPath() const { return videoPath_; }

  MarkedList& marks() { return marks_; }
  GraphRegionSet& regions() { return *regions_; }
  QAbstractItemModel& sampleModel();

  // The list of the chosen exercise again (FillPlatformTestList), unmarked.
  void refill();
  // SelectPlatformTest: after the marks changed, the test loaded when exactly one row is marked.
  void SelectPlatformTest();

 protected:
  void fillDropLists() override;
  void closing() override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildSelectTab();
  QWidget* buildXAxisTab();
  QWidget* buildTitleTab(const char* name, int kind);
  QWidget* buildSwayTab();
  QWidget* buildEmgTab();
  QWidget* buildResultTab();
  void buildMenus();
  void SetupPlatformListColumns();
  void InitPlatformWindow();

  void loadTest();
  void setDisplayRange();
  void computeStatistics();
  void showResults();
  void redrawAll();
  void RebuildPlatformGraphRegions();
  charts::ChartModel chartOf(int kind) const;
  bool kindShown(int kind) const;
  void LookUpPlatformVideo();
  void TogglePlatformLineWidth();
  void setZoom(bool full);
  void cursorFromEntry(int cursor);
  void cursorFromMouse(const ChartRegionEvent& event, int cursor);
  void swayReferenceChanged();
  void calculate();

  void exportToExcel();
  void exportResultText();
  void exportCurvesText();
  bool asciiNamed();
  void viewTextFile();
  void exportExchange();
  void PrintPlatformResult();
  void copyGraph();

  std::vector<CurveTestRow> rows_;
  MarkedList marks_;
  std::optional<curve_analysis::PlatformTest> test_;
  CurveTestRow loadedRow_;
  curve_analysis::DisplayChoices choices_;
  curve_analysis::SwayReference reference_;
  curve_analysis::ResultQueue results_;
  std::array<bool, 10> graphsEnabled_{true, true, true, true, true, true, true, true, true, true};
  bool legends_ = true;
  int lineWidth_ = 0;
  int currentRegion_ = 0;
  bool opened_ = false;
  QString videoPath_;
  bool videoShown_ = false;

  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QCheckBox* usePerson_ = nullptr;
  QWidget* personList_ = nullptr;
  QLabel* info_ = nullptr;
  QTableView* list_ = nullptr;
  QTabWidget* sheet_ = nullptr;
  QButtonGroup* xAxis_ = nullptr;
  QButtonGroup* emgMode_ = nullptr;
  std::array<QCheckBox*, 8> useEmg_{};
  QCheckBox* swayToAverage_ = nullptr;
  QDoubleSpinBox* t1_ = nullptr;
  QDoubleSpinBox* t2_ = nullptr;
  QLabel* dt_ = nullptr;
  QDoubleSpinBox* weight_ = nullptr;
  QTableView* resultList_ = nullptr;
  QStandardItemModel* resultModel_ = nullptr;
  PlatformSampleModel* sampleModel_ = nullptr;
  QWidget* graphArea_ = nullptr;
  std::unique_ptr<GraphRegionSet> regions_;
  std::unique_ptr<spreadsheet::NextExportRepeat> nextExport_;

  QAction* resultToText_ = nullptr;
  QMenu* reportsMenu_ = nullptr;
  QMenu* graphsMenu_ = nullptr;
  QAction* legendsItem_ = nullptr;
};

// Hands the window to the menu's entry point "ForcePlatformReportR2".
void providePlatformReportWindow();

}  // namespace kinovar::curve_windows
