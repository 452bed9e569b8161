// ForcePlatformReportR2, the analysis window of stored force-platform tests, the twin of the
// advanced curve window on the same frame (curve_window.h): the tests of a force-platform
// exercise filtered by group and person in a marked list; the one marked test loaded
// (LoadPlatformTest) and shown in up to ten graph regions with the cursors t1 and t2; on the
// Result tab its result rows, the sway positions sample by sample (?LIST3) and the
// centre-of-gravity calculation; the exports and the printed result.
//
// Opens from "Report - &Force platform tests"; the region rectangles under "ForcePlateGraph".
// With several or no rows marked the loaded test stays on screen, the result list is emptied and
// the result text export, "&Reports" and "Enable &Graphs" are disabled; marking exactly one row
// again loads it.
#pragma once
#include <memory>
#include <optional>

#include "curve_analysis/graph_contents.h"
#include "curve_analysis/platform_curves.h"
#include "curve_windows/curve_window.h"

class QAbstractItemModel;
class QButtonGroup;

namespace kinovar {
class NumberBox;
}

namespace kinovar::spreadsheet {
}

namespace kinovar::curve_windows {

class PlatformSampleModel;

class PlatformReportWindow : public CurveWindow {
  Q_OBJECT
 public:
  explicit PlatformReportWindow(QWidget* parent = nullptr);
  ~PlatformReportWindow() override;

  // What the exports and tests read.
  const std::optional<curve_analysis::PlatformTest>& loadedTest() const { return test_; }
  curve_analysis::SwayReference swayReference() const { return reference_; }
  QAbstractItemModel& sampleModel();

  // SelectPlatformTest: the sway reference cleared, the test loaded when exactly one row is marked.
  void SelectPlatformTest();
  void TestSelectionChanged() override { SelectPlatformTest(); }

 protected:
  int32_t loadedSamples() const override { return test_ ? test_->samples : 0; }
  int32_t loadedSampleRate() const override { return test_ ? test_->sampleRate : 0; }
  std::vector<CurveTestRow> fillTestList(int32_t exercise, const report_selection::SelectionFilters& filters) override;
  void setDisplayRange() override;
  void computeStatistics() override;
  void fillDropLists() override;
  void closing() override;

 private:
  QWidget* buildXAxisTab();
  QWidget* buildTitleTab(const char* name, int kind) {
    return CurveWindow::buildTitleTab(name, QStringLiteral("GPR:GRAPHTITLE_%1").arg(kind), shownText("Graph Title:"),
                                      kind);
  }
  QWidget* buildSwayTab();
  QWidget* buildEmgTab();
  QWidget* buildResultTab();
  void buildMenus();
  void InitPlatformWindow();

  void loadTest();
  void swayReferenceChanged();
  void calculate();

  void exportToExcel();
  bool asciiNamed();
  void exportResultText();
  void exportCurvesText();
  void viewTextFile();
  void exportExchange();
  void PrintPlatformResult();

  std::optional<curve_analysis::PlatformTest> test_;
  curve_analysis::SwayReference reference_;

  QButtonGroup* xAxis_ = nullptr;
  QButtonGroup* emgMode_ = nullptr;
  QCheckBox* swayToAverage_ = nullptr;
  NumberBox* weight_ = nullptr;
  QLabel* calculationHint_ = nullptr;  // shown from a test's load until its first Calculate
  PlatformSampleModel* sampleModel_ = nullptr;
};

// Hands the window to the menu's entry point "ForcePlatformReportR2".
void providePlatformReportWindow();

}  // namespace kinovar::curve_windows
