/*
 * Installs the advanced report window's four export commands into the shared slot table, as
 * lambdas that take the window. The two result exports pass the window's results with its printed
 * or loaded header. The curves-text and knee-ankle exports instead work on the window's marked
 * tests, with choices rebuilt from the window's state and the global load unit.
 */
#include "curve_windows/adv_report_exports.h"

#include <vector>

#include "curve_analysis/knee_ankle_excel.h"
#include "curve_windows/adv_result_excel.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/curve_text_export.h"
#include "lists/drop_lists.h"
#include "shell/global_data.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;

namespace {

// How the window loads a test, for the marked tests the curves export loads on its own.
LoadChoices windowLoadChoices(const AdvancedReportWindow& window) {
  const std::optional<LoadedTest>& test = window.loadedTest();
  // calculateForce and exerciseType follow the test on show, so marked tests load the same way;
  // with no test loaded, they are false and 0.
  return {.calcPower = window.displayChoices().calcPower,
          .calculateForce = test && test->calculatedForce,
          .exerciseType = test ? test->exerciseType : int16_t(0),
          .loadUnit = glo().loadUnit};
}

// The Merlaine tab's choices; EMG in the window's own mV scale.
KneeAnkleChoices kneeAnkleChoices(const AdvancedReportWindow& window) {
  const MerlaineChoices& tab = window.merlaine();
  // The tab's stored integers are cast to their enum types, and the joint range is grouped into
  // one field.
  return {.report = KneeAnkleReport(tab.reportType),
          .muscles = MuscleSet(tab.muscleSet),
          .maxReps = tab.maxReps,
          .range = {.joint = TargetJoint(tab.targetJoint), .start = tab.angleStart, .end = tab.angleEnd},
          .emgDivisor = window.displayChoices().emgDivisor,
          .loadUnit = glo().loadUnit};
}

}  // namespace

void installAdvancedReportExports() {
  AdvancedExportSlots& commands = advancedExportSlots();
  commands.resultToExcel = [](AdvancedReportWindow& window) {
    AdvResultToExcel(window.results(), window.printedHeader(), kAdvancedCurveWindow);
  };
  commands.resultToText = [](AdvancedReportWindow& window) { ExportResultText(window.results(), window.loadedHeader()); };
  commands.curvesToText = [](AdvancedReportWindow& window) {
    const std::vector<int32_t> marked = window.markedTests();
    ExportCurvesText(marked, windowLoadChoices(window), window.displayChoices(), dropLists().exercise);
  };
  commands.kneeAnkleToExcel = [](AdvancedReportWindow& window) {
    // The marked tests pass through LimitAnalysedTests before the knee-ankle analysis.
    const std::vector<int32_t> marked = LimitAnalysedTests(window.markedTests());
    KneeAnkleAnalysisToExcel(kneeAnkleChoices(window), marked, dropLists().exercise);
  };
}

}  // namespace kinovar::curve_windows
