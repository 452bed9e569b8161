// Small things every test window does alike: the beep of an accepted trial, the question before
// unsaved trials are dropped and the word on a swap of parked trials that failed. (A person's age in whole years on the day of a test is
// daytime::completedYears, core/day_time.h.)
#pragma once
#include <cstdint>

#include "trials/program_settings.h"
#include "trials/trial_parking.h"

namespace kinovar::testkit {

// The beep of an accepted trial (frequency code 150, duration 16); silent in tests
// (KINOVAR_SILENT), where beeps() still counts it.
void AcceptedTrialBeep();
int beeps();

// The questions asked before unsaved rows go, each with its buttons and default as every window
// asks it.
enum class DropQuestion {
  // "Unsaved data will be lost, OK?", Yes and No, No the default: Return keeps the rows (the rows
  // a window can keep, jump and load, are parked before it is asked).
  Unsaved,
  // A close whose park failed: the same question, saying first why the rows would be lost; No the
  // default.
  NotParked,
  // The sprint's person change: "Unsaved test(s] will be lost!", OK and Cancel, Cancel the default.
  SprintRun,
};
// Asks `question` when there are unsaved rows; true when they may go (nothing unsaved, or Yes/OK).
bool MayDropUnsavedData(bool unsaved, DropQuestion question = DropQuestion::Unsaved);

// Whether a swap of parked trials went through; a failed one is told here, once: nothing moved, so
// the window refuses the choice and keeps its rows and its person.
bool swapWentThrough(trials::TrialParking::Swap swap);
// Whether a swap of parked trials could begin now (the step before anything of a change ends); when
// not, it is told as a swap that could not park, and the window refuses the choice.
bool swapCanBegin();

// The program's settings and fixed texts as a test's logic reads them (global data, fixed texts).
trials::ProgramSettings shellProgramSettings();

}  // namespace kinovar::testkit
