// Parking the jump test's unsaved trials per person: when another person is chosen, or the window
// closes, the seven lists (with the rebound test's and the series' state) go into the tables
// DumpSJ ... DumpSER2 under the person in the window, and the chosen person's parked trials come
// back with their trial counters. Each way is one transaction (trials/trial_parking.h).
#pragma once
#include <cstdint>

#include "jump_test/jump_test.h"
#include "trials/trial_parking.h"

namespace kinovar::jump_test {

// SwapParkedJumpTrials: parks the lists under the person they belong to and (unless the window is
// closing) takes out the lists parked under `chosen`, in one transaction. Choosing the person
// whose trials the lists hold does nothing (unless the window is closing) and ends Restored. When
// the lists could not be parked (NotParked) or `chosen`'s could not be brought back (NotRestored)
// nothing moved: the window keeps its rows and the person in it, refuses the choice and tells the
// user (TrialParking::failureText). Otherwise the lists belong to `chosen` afterwards (a `chosen`
// of 0 leaves that as it was) and every list's chart and the best heights are redone.
//
// A load jump parked in the other load unit comes back converted, and so does the load entry.
trials::TrialParking::Swap SwapParkedJumpTrials(JumpTest& test, int32_t chosen, bool closing);

}  // namespace kinovar::jump_test
