// Storing a tapping test as one test, in one transaction: the header in FittsPad1 (the settings,
// the results, the person and group chosen) and a FittsPad2 row per trial-list row, in list
// order. The test numbers come from their own counter (TestFamily::FittsPad1).
#pragma once
#include <cstdint>

#include "field_test/tapping_setup.h"
#include "field_test/tapping_test.h"
#include "trials/test_clock.h"

namespace kinovar::field_test {

enum class TappingSaved { NothingToSave, Saved, Failed };

struct TappingTestOf {
  int32_t person = 0;
  int32_t group = 0;
  const TappingSetup& setup;
  const QString& comment;
  const TappingTest& test;
};

// Fewer than two rows: "Nothing to save". A test saved before its end stores the mean movement time
// of the rows it lists (as its end would have worked it out) and its last row as it stands. No question is asked and success is not told; a failure is told
// with its cause, and the caller keeps its rows. Nothing is stored for person 0.
TappingSaved SaveFittsTest(const TappingTestOf& test, const trials::TestClock& clock);

}  // namespace kinovar::field_test
