// The list buttons of the load test: "Delete Marked test", "Reset" and "Delete all except best
// trials" of the concentric and eccentric-concentric lists, and "Reset" of the endurance list.
#pragma once
#include "load_test/load_test.h"

namespace kinovar::load_test {

// The list of a test type (concentric or eccentric-concentric); null for any other.
trials::TrialList<LiftRow>* liftList(LoadTest& test, LoadTestType type);

// The marked rows go ("No tests marked" when none is); best powers and chart follow.
void DeleteMarkedLifts(LoadTest& test, LoadTestType type);
// "All tests in list will be deleted, OK?"; Yes empties the list and starts its numbering again.
void ResetLiftList(LoadTest& test, LoadTestType type);
// Keeps per load and side only the lifts of the highest power (equal powers all stay); the best
// power is left as it was.
void KeepBestLifts(LoadTest& test, LoadTestType type);
// "The test will be deleted, OK?"; Yes empties the endurance list and starts a new set (the window
// read what the unit sent while the question stood as it was answered, for the set before).
void ResetEnduranceList(LoadTest& test);

}  // namespace kinovar::load_test
