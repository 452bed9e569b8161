// AdvancedReportR2, the analysis window of stored advanced tests: the tests of an exercise
// filtered by group and person in a marked list; the one marked test loaded (curve_analysis) and
// shown in up to ten graph regions (graph_region_set.h) with the cursors t1 and t2, its result
// rows on the Result tab; the exports, the print and, on the hidden Merlaine tab
// (Ctrl+Alt+Shift+M), the knee and ankle analysis.
//
// Built on the curve windows' frame (curve_window.h). Opens from "Report - &Advanced Tests";
// settings under "Advanced" (PositionUnit, the region rectangles).
// With several or no rows marked the loaded test stays on screen and the result text export,
// "&Reports" and "Enable &Graphs" are disabled; marking exactly one row again loads it.
#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "curve_analysis/graph_contents.h"
#include "curve_analysis/loaded_test.h"
#include "curve_analysis/test_curves.h"
#include "curve_windows/curve_text_export.h"
#include "curve_windows/curve_window.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace kinovar::spreadsheet {
}

namespace kinovar::curve_windows {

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

class AdvancedReportWindow : public CurveWindow {
  Q_OBJECT
 public:
  explicit AdvancedReportWindow(QWidget* parent = nullptr);
  ~AdvancedReportWindow() override;

  // What the exports read.
  const std::optional<curve_analysis::LoadedTest>& loadedTest() const { return test_; }
  // The loaded test's list row (its person, date, time, side); null before a test was loaded.
  const CurveTestRow* loadedRow() const;
  const MerlaineChoices& merlaine() const { return merlaine_; }
  // The loaded test's stored header (the person's and the description's whole stored text, the
  // exercise it was listed under) with the cursor times; only the cursor times when no test is
  // loaded. The text exports write it.
  ResultHeader loadedHeader() const;
  // The same with the person as the list names them (GLO:PERSON since the test was loaded): what
  // the print and the Excel row name.
  ResultHeader printedHeader() const;

  void TestSelectionChanged() override;

 protected:
  int32_t loadedSamples() const override { return test_ ? test_->samples : 0; }
  int32_t loadedSampleRate() const override { return test_ ? test_->sampleRate : 0; }
  std::vector<CurveTestRow> fillTestList(int32_t exercise, const report_selection::SelectionFilters& filters) override;
  void setDisplayRange() override;
  void computeStatistics() override;
  void exerciseChosen() override;
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  void closing() override;

 private:
  // Building the window.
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
  void InitAdvancedWindow();

  // The steps the commands share.
  void loadCurves();
  void showLoadOffer(const curve_analysis::LoadOutcome& outcome);
  // A display choice of one family changed: its graph data built again by `build`, the
  // statistics, and only the region of `kind` redrawn.
  void familyChanged(int kind, const std::function<void(const curve_analysis::LoadedTest&)>& build);

  // The commands.
  void exportToExcel();
  void exportText(const std::function<void(AdvancedReportWindow&)>& slot);
  void viewTextFile();
  void exportExchange();
  void printResult();
  void analyzeToExcel();
  void printGraph();
  void showMerlaine();

  std::optional<curve_analysis::LoadedTest> test_;
  int32_t loadedTestNo_ = 0;
  int16_t exerciseType_ = 0;
  MerlaineChoices merlaine_;
  bool calculateForce_ = false;
  int32_t positionUnitSetting_ = 2;

  QLabel* externalLoad_ = nullptr;
  QLabel* totalLoad_ = nullptr;
  QWidget* merlaineTab_ = nullptr;
  QButtonGroup* xAxis_ = nullptr;
  QButtonGroup* calcPower_ = nullptr;
  std::array<QLineEdit*, 4> powerNames_{};  // the Fatigue tab's names of the power curves
  QGroupBox* calcPowerBox_ = nullptr;
  QCheckBox* calcForce_ = nullptr;
  QButtonGroup* positionUnit_ = nullptr;
  QButtonGroup* emgMode_ = nullptr;
  QButtonGroup* targetJoint_ = nullptr;
  QButtonGroup* reportType_ = nullptr;
  QSpinBox* maxReps_ = nullptr;
  QSpinBox* angleStart_ = nullptr;
  QSpinBox* angleEnd_ = nullptr;
  QGroupBox* angleGroup_ = nullptr;
};

// Hands the window to the menu's entry point "AdvancedReportR2".
void provideCurveWindows();

}  // namespace kinovar::curve_windows
