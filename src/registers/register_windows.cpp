#include "records/record_windows.h"

#include "shell/window_entry_points.h"
#include "spreadsheet/excel_session.h"
#include "records/advanced_tests.h"
#include "records/data_file_import.h"
#include "records/excel_control.h"
#include "records/exercise_register.h"
#include "records/export_file_names.h"
#include "records/force_platform_tests.h"
#include "records/group_register.h"
#include "records/jump_test_descriptions.h"
#include "records/endurance_sets.h"
#include "records/max_power_trials.h"
#include "records/person_register.h"
#include "records/ref_levels.h"
#include "records/sensor_register.h"
#include "records/stored_flywheel_tests.h"
#include "records/stored_jump_tests.h"
#include "records/stored_rehab_reaction.h"
#include "records/stored_shuttle_running.h"
#include "records/stored_sprint_tests.h"

namespace kinovar::records {

namespace {

bool completed() { return ThreadContext::current().response == Response::Completed; }

}  // namespace

void provideRecordWindows() {
  WindowEntryPoints::provideThread(QStringLiteral("BrowseJumpTestDescription"),
                                   [](ThreadContext&) { return BrowseJumpTestDescriptionWindow(); });
  WindowEntryPoints::provideThread(QStringLiteral("BrowseAthletes"),
                                   [](ThreadContext&) { return BrowseAthletesWindow(); });
  WindowEntryPoints::provideThread(QStringLiteral("BrowseGroup"), [](ThreadContext&) { return BrowseGroupWindow(); });
  WindowEntryPoints::provideThread(QStringLiteral("BrowseExercise"), [](ThreadContext&) { return BrowseExerciseWindow(); });
  WindowEntryPoints::provideThread(QStringLiteral("BrowseSensor"), [](ThreadContext&) { return BrowseSensorWindow(); });
  WindowEntryPoints::provideThread(QStringLiteral("BrowseSensorLog"), [](ThreadContext&) { return BrowseSensorLogWindow(); });
  WindowEntryPoints::provide(QStringLiteral("BrowseRefLevel"), [](QWidget* parent) {
    BrowseRefLevel(parent);
    return completed();
  });
  WindowEntryPoints::provide(QStringLiteral("BrowseExportFileName"), [](QWidget* parent) {
    BrowseExportFileName(parent);
    return completed();
  });
  // The stored tests, called from the menu on the main frame's thread.
  WindowEntryPoints::provide(QStringLiteral("BrowseAdvanced"), [](QWidget* parent) {
    BrowseAdvanced(parent);
    return completed();
  });
  WindowEntryPoints::provide(QStringLiteral("BrowseForcePlatform"), [](QWidget* parent) {
    BrowseForcePlatform(parent);
    return completed();
  });
  WindowEntryPoints::provide(QStringLiteral("BrowseMaxPowerTest"), [](QWidget* parent) {
    BrowseMaxPowerTest(parent);
    return completed();
  });
  // Stored rehab, reaction, shuttle-run, running-analysis, jump, flywheel and sprint tests, on the
  // frame's thread.
  for (const auto& [name, browse] : {std::pair{"BrowseRehab", &BrowseRehab}, std::pair{"BrowseReaction", &BrowseReaction},
                                     std::pair{"BrowseShuttle", &BrowseShuttle},
                                     std::pair{"BrowseRunAnalyse", &BrowseRunAnalyse}, std::pair{"BrowseJumpData", &BrowseJumpData},
                                     std::pair{"BrowseVuVeSpin1", &BrowseVuVeSpin1},
                                     std::pair{"BrowseVuVeSpinLog", &BrowseVuVeSpinLog},
                                     std::pair{"BrowseSprintData", &BrowseSprintData}}) {
    WindowEntryPoints::provide(QString::fromLatin1(name), [browse](QWidget* parent) {
      browse(parent);
      return completed();
    });
  }
  WindowEntryPoints::provide(QStringLiteral("DataFileImport"), [](QWidget* parent) {
    DataFileImport(parent);
    return true;
  });
  WindowEntryPoints::provide(QStringLiteral("BrowseTRAIN1"), [](QWidget* parent) {
    BrowseTRAIN1(parent);
    return completed();
  });
  // The Excel session window: an export that finds no session open starts one, and with it this.
  WindowEntryPoints::provideThread(QStringLiteral("ExcelControl"), ExcelControl);
  spreadsheet::ExcelSession::setWindowStarter([] { WindowEntryPoints::start(QStringLiteral("ExcelControl")); });
}

}  // namespace kinovar::records
