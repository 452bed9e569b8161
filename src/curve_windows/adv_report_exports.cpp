#include "curve_windows/adv_report_exports.h"

#include <vector>

#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/knee_ankle_excel.h"
#include "curve_windows/adv_result_excel.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/curve_text_export.h"
#include "lists/drop_lists.h"
#include "shell/global_data.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;

namespace {

// The loaded test's header as the exports write it (the stored record, so the description is
// whole), with the cursor times; blank when no test is loaded.
TextHeader loadedHeader(const AdvancedReportWindow& window) {
  TextHeader header;
  const std::optional<LoadedTest>& test = window.loadedTest();
  if (test)
    if (std::optional<TextHeader> stored = storedTextHeader(test->testNo, dropLists().exercise, *test))
      header = std::move(*stored);
  header.test.t1 = curveCursors().cursors.t1;
  header.test.t2 = curveCursors().cursors.t2;
  return header;
}

// How the window loads a test, for the marked tests the curves export loads on its own.
LoadChoices windowLoadChoices(const AdvancedReportWindow& window) {
  const std::optional<LoadedTest>& test = window.loadedTest();
  return {.calcPower = window.displayChoices().calcPower,
          .calculateForce = test && test->calculatedForce,
          .exerciseType = test ? test->exerciseType : int16_t(0),
          .loadUnit = glo().loadUnit};
}

KneeAnkleChoices kneeAnkleChoices(const MerlaineChoices& tab) {
  return {.report = KneeAnkleReport(tab.reportType),
          .muscles = MuscleSet(tab.muscleSet),
          .maxReps = tab.maxReps,
          .range = {.joint = TargetJoint(tab.targetJoint), .start = tab.angleStart, .end = tab.angleEnd},
          .loadUnit = glo().loadUnit};
}

}  // namespace

void installAdvancedReportExports() {
  AdvancedExportSlots& commands = advancedExportSlots();
  commands.resultToExcel = [](AdvancedReportWindow& window) {
    AdvResultToExcel(window.results(), loadedHeader(window).test, kAdvancedCurveWindow);
  };
  commands.resultToText = [](AdvancedReportWindow& window) { ExportResultText(window.results(), loadedHeader(window)); };
  commands.curvesToText = [](AdvancedReportWindow& window) {
    const std::vector<int32_t> marked = window.markedTests();
    ExportCurvesText(marked, windowLoadChoices(window), window.displayChoices(), dropLists().exercise);
  };
  commands.kneeAnkleToExcel = [](AdvancedReportWindow& window) {
    const std::vector<int32_t> marked = window.markedTests();
    KneeAnkleAnalysisToExcel(kneeAnkleChoices(window.merlaine()), marked, dropLists().exercise);
  };
}

}  // namespace kinovar::curve_windows
