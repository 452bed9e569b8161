/*
 * Puts the power window's exports behind named procedures that commands call with the window as
 * parent, and runs its EXPORT button. Each export first checks that rows are marked, then builds
 * the work tables of the selected test kind, then writes Excel, text or exchange output. The
 * EXPORT button reads up to three file names of the chosen exercise, checks the export folder and
 * each name, and hands the accepted files to writeAutomaticExports. The force-velocity picture
 * writer is one shared function object that stays empty until it is set.
 */
#include "reports_strength_jump/power_report_exports.h"

#include "core/latin1.h"
#include "file_windows/text_line.h"
#include "platform/prompt.h"
#include "report_selection/export_steps.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/power_exports.h"
#include "reports_strength_jump/power_report_window.h"
#include "reports_strength_jump/work_table_rows.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/excel_run.h"
#include "tables/catalogue/catalogue.h"
#include "testkit/person_choice.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

namespace {

bool isMaxPower(const PowerReportWindow& w) { return w.options().kind == PowerTestKind::MaxPower; }

// Test numbers of the marked rows, in list order.
std::vector<int32_t> markedTestsOf(const PowerReportWindow& w) {
  std::vector<int32_t> tests;
  for (const PowerListRow& row : w.rows())
    if (row.mark) tests.push_back(row.testNo);
  return tests;
}

// The tables of the window's test kind, then its text file.
bool testTextOf(PowerReportWindow& w) {
  // The text export runs only when the table build succeeded; otherwise false is returned and
  // nothing is written.
  if (isMaxPower(w)) return w.buildMaxPowerTables() && MaxPowerTextExport();
  return w.buildEnduranceTables() && EnduranceTextExport();
}

// Whether the window has marked tests to export; says so when it has none.
bool hasTests(const PowerReportWindow& w) { return report_selection::exportHasTests(size_t(w.markedCount())); }

void excelExportOf(PowerReportWindow& w) {
  // Checks the marked rows before building, so an empty selection builds no tables; a failed build
  // ends the export before Excel starts.
  if (!hasTests(w) || (isMaxPower(w) ? !w.buildMaxPowerTables() : !w.buildEnduranceTables())) return;
  report_selection::excelExport([&](spreadsheet::ExcelRun& run) {
    if (isMaxPower(w)) MaxPowerToExcel(run);
    else EnduranceToExcel(run);
  });
}

// A procedure of the window: `parent` is the window that calls it.
void provideForWindow(const char* procedure, const std::function<void(PowerReportWindow&)>& run) {
  // `run` is captured by copy. A parent that is not a PowerReportWindow runs nothing and reports
  // false.
  WindowEntryPoints::provide(latin1(procedure), [run](QWidget* parent) {
    auto* window = qobject_cast<PowerReportWindow*>(parent);
    if (window) run(*window);
    return window != nullptr;
  });
}

}  // namespace

void providePowerExports() {
  provideForWindow("StartPowerExcelExport", excelExportOf);
  // The window has built the force-velocity tables just before.
  provideForWindow("FVSummaryToExcel", [](PowerReportWindow& w) {
    if (hasTests(w)) FVSummaryToExcel();
  });
  provideForWindow("MaxPowerTextExport", [](PowerReportWindow& w) {
    // The file name is asked before the tables are built, so a cancelled name leaves the work
    // tables untouched.
    if (hasTests(w) && report_selection::askTextFileName(&w) && w.buildMaxPowerTables()) MaxPowerTextExport();
  });
  provideForWindow("EnduranceTextExport", [](PowerReportWindow& w) {
    if (hasTests(w) && report_selection::askTextFileName(&w) && w.buildEnduranceTables()) EnduranceTextExport();
  });
  provideForWindow("ExportMaxPowerExchange",
                   [](PowerReportWindow& w) { report_selection::exchangeExport(latin1("MP5"), markedTestsOf(w), &w); });
  provideForWindow("ExportTrainingExchange",
                   [](PowerReportWindow& w) { report_selection::exchangeExport(latin1("TR5"), markedTestsOf(w), &w); });
}

void repeatPowerExcelExport(PowerReportWindow& window) {
  // Captures the window by reference, so the request runs against this live window.
  report_selection::repeatOnNextExport(&window, [&window] { excelExportOf(window); });
}

std::array<QString, 3> exerciseExportNames(int32_t exerciseId) {
  std::array<QString, 3> names;
  // Without the table, or when no record has this id, all three names stay blank.
  OpenedTable files(u"ExcersiseExportFile");
  if (!files.isOpen()) return names;
  files->record().clear();
  // The record is seeded with the id so the key fetch finds that exercise's row.
  files->record().set(u"EXPFILE:ID", exerciseId);
  if (files->fetch(files->key(u"EXPFILE:KeyId"))) {
    const char16_t* fields[] = {u"EXPFILE:FILENAME1", u"EXPFILE:FILENAME2", u"EXPFILE:FILENAME3"};
    for (size_t i = 0; i < names.size(); ++i) names[i] = file_windows::clipped(txt(files->record(), fields[i]));
  }
  return names;
}

ForceVelocityPicture& forceVelocityPicture() {
  // One function-local instance shared by every caller; a default std::function tests false, so it
  // counts as unset until a writer is assigned.
  static ForceVelocityPicture picture;
  return picture;
}

void PowerAutomaticExports(PowerReportWindow& w) {
  // Order: marked tests, then the exercise's names, then the folder; a folder problem ends it
  // before any file is checked.
  if (!hasTests(w)) return;
  const std::array<QString, 3> names = exerciseExportNames(w.exercises().exercise());
  if (const QString problem = report_selection::exportFolderProblem(); !problem.isEmpty()) {
    PromptService::tell(problem, translated("Error"), PromptIcon::Exclamation);
    return;
  }
  // Each file by its name in the export folder; a refused name is told and its file skipped.
  std::vector<report_selection::AutomaticFile> files;
  // A name the folder refuses is told and dropped; the other files still go ahead.
  const auto add = [&](const QString& name, const char* extension, std::function<bool(const QString&)> write) {
    const report_selection::ExportTarget file = report_selection::automaticExportFile(name, latin1(extension));
    if (!file.problem.isEmpty()) PromptService::tell(file.problem, translated("Error"), PromptIcon::Exclamation);
    else files.push_back({.path = file.path, .write = std::move(write)});
  };
  const auto textFile = [](const std::function<bool()>& write) {
    return [write](const QString& path) {
      // The text exports are pointed at the target path through the catalogue's ASCII file name,
      // set just before each write.
      tables::catalogue::asciiFileName() = path;
      return write();
    };
  };
  // The force-velocity summary text is written only for max power tests, even when the name is
  // set.
  if (!names[0].isEmpty() && isMaxPower(w))
    add(names[0], "txt", textFile([&w] { return w.buildForceVelocityTables() && FVSummaryTextExport(); }));
  if (!names[1].isEmpty()) add(names[1], "txt", textFile([&w] { return testTextOf(w); }));
  // The graph of the force-velocity tables as the last force-velocity command left them.
  if (!names[2].isEmpty() && forceVelocityPicture())
    add(names[2], "png", [&w](const QString& path) { return forceVelocityPicture()(path, &w); });
  // The files of one EXPORT are one set: all of them replaced, or none.
  report_selection::writeAutomaticExports(files);
}

}  // namespace kinovar::reports_strength_jump
