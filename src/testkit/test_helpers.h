// Small things every test window does alike: the person's age on the day of the test, the beep
// of an accepted trial, and the question before unsaved trials are dropped.
#pragma once
#include <cstdint>

namespace kinovar::testkit {

// Whole years from the birth day to `day` (day numbers); 0 for an unknown or later birth day.
int32_t AgeInYears(int32_t birthDay, int32_t day);

// The beep of an accepted trial (frequency code 150, duration 16); silent in tests
// (KINOVAR_SILENT), where beeps() still counts it.
void AcceptedTrialBeep();
int beeps();

// Asks "Unsaved data will be lost, OK?" when there are unsaved rows; true when the window may
// close (nothing unsaved, or Yes).
bool MayDropUnsavedData(bool unsaved);

}  // namespace kinovar::testkit
