// Small things every test window does alike: the beep of an accepted trial and the question
// before unsaved trials are dropped. (A person's age in whole years on the day of a test is
// daytime::completedYears, core/day_time.h.)
#pragma once
#include <cstdint>

#include "trials/program_settings.h"

namespace kinovar::testkit {

// The beep of an accepted trial (frequency code 150, duration 16); silent in tests
// (KINOVAR_SILENT), where beeps() still counts it.
void AcceptedTrialBeep();
int beeps();

// Asks "Unsaved data will be lost, OK?" when there are unsaved rows; true when the window may
// close (nothing unsaved, or Yes).
bool MayDropUnsavedData(bool unsaved);

// The program's settings and fixed texts as a test's logic reads them (global data, fixed texts).
trials::ProgramSettings shellProgramSettings();

}  // namespace kinovar::testkit
