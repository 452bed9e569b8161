// "Save test" under the three lists of the load test: every lift of the concentric or the
// eccentric-concentric list becomes one TESTDATA record; an endurance set one TRAIN1 record with
// one TRAIN2 row per repetition. Loads are stored in kilograms whatever unit they were measured
// in. Each save asks first, stores the whole list in one transaction or nothing, and keeps the
// list (and the set) when it fails.
#pragma once
#include <cstdint>

#include "load_test/load_test.h"

namespace kinovar::load_test {

// The exercise id a TESTDATA record can hold (TES:MACHINEID is 16 bits); a larger one is refused.
inline constexpr int32_t kLargestLiftExercise = 65535;

// "All tests in list will be saved. OK?", then every lift of the list of `type`; the list is
// emptied (its counter and the best power stay) and its chart redrawn. Nothing happens with an
// empty list. True when the list was stored.
bool SaveLiftList(LoadTest& test, LoadTestType type);
// "Save the test?", then the set and its repetitions; the list is emptied and a new set begins.
// Nothing happens while the set runs or when it has no repetitions. What the unit sent while the
// question was open the window read as it was answered, for the set on screen.
bool SaveEnduranceSet(LoadTest& test);

}  // namespace kinovar::load_test
