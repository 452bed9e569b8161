// Parking the load test's unsaved lists per person and exercise: when another person or exercise
// is chosen, or the window closes, the concentric, eccentric-concentric and endurance lists go into
// the tables DCon, DEccCon, DTra1 and DTra2 under the current person and exercise, and the lists of
// the new choice come back (loads in the current load unit, the lower position and the counters
// with them). Each way is one transaction (trials/trial_parking.h).
#pragma once
#include <cstdint>

#include "load_test/load_test.h"
#include "trials/trial_parking.h"

namespace kinovar::load_test {

// SwapParkedTrials. Choosing the person and exercise already in the window does nothing (unless
// the window is closing) and ends Restored. When the lists could not be parked (NotParked) or the
// chosen ones could not be brought back (NotRestored) nothing moved: the window keeps its rows and
// its previous choice, refuses the new one and tells the user (TrialParking::failureText). A new
// id of 0 leaves that choice as it was.
//
// A restored endurance set comes back as it was parked: a running set goes on taking repetitions
// on its own clock (the time it spent parked is none of the set's), an ended one says how it ended
// and takes none. Its percent of body weight is the exercise's current one.
trials::TrialParking::Swap SwapParkedTrials(LoadTest& test, int32_t personId, int32_t exerciseId, bool closing);

// At the window's close, after the last park: the four parked-trial tables give back the space of
// the rows restored meanwhile.
void PackParkedTrials();

}  // namespace kinovar::load_test
