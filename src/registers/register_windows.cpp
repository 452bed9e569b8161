/*
 * Registers the register windows with WindowEntryPoints under their procedure names. Six are
 * registered as thread entries: each lambda ignores the ThreadContext it gets and returns a newly
 * built browse window. The reference levels and export file names are registered as responding
 * windows, passing the functions themselves. Nothing is opened here, so this must run before any
 * menu or window asks for one of these names.
 */
#include "registers/register_windows.h"

#include "registers/exercise_register.h"
#include "registers/export_file_names.h"
#include "registers/group_register.h"
#include "registers/jump_test_descriptions.h"
#include "registers/person_register.h"
#include "registers/ref_levels.h"
#include "registers/sensor_register.h"
#include "shell/window_entry_points.h"

namespace kinovar::registers {

void provideRegisterWindows() {
  using W = WindowEntryPoints;
  W::provideThread(QStringLiteral("BrowseJumpTestDescription"),
                   [](ThreadContext&) { return BrowseJumpTestDescriptionWindow(); });
  W::provideThread(QStringLiteral("BrowseAthletes"), [](ThreadContext&) { return BrowseAthletesWindow(); });
  W::provideThread(QStringLiteral("BrowseGroup"), [](ThreadContext&) { return BrowseGroupWindow(); });
  W::provideThread(QStringLiteral("BrowseExercise"), [](ThreadContext&) { return BrowseExerciseWindow(); });
  W::provideThread(QStringLiteral("BrowseSensor"), [](ThreadContext&) { return BrowseSensorWindow(); });
  W::provideThread(QStringLiteral("BrowseSensorLog"), [](ThreadContext&) { return BrowseSensorLogWindow(); });
  // Unlike the thread entries, these two are handed over as functions rather than wrapped in
  // lambdas, so a caller that names them gets the window's response back.
  W::provideRespondingWindow(QStringLiteral("BrowseRefLevel"), BrowseRefLevel);
  W::provideRespondingWindow(QStringLiteral("BrowseExportFileName"), BrowseExportFileName);
}

}  // namespace kinovar::registers
