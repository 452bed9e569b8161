// Storing a reaction test in one transaction: the header in React1 (the person as the register
// holds them on the day, the mean and sample standard deviation of the trials) and a React2 row
// per trial, or nothing.
#pragma once
#include <cstdint>

#include "field_test/reaction_test.h"
#include "trials/test_clock.h"

namespace kinovar::field_test {

enum class ReactionSaved { Declined, Saved, Failed };

struct ReactionTestOf {
  const ReactionTest& test;
  int32_t person = 0;
  int32_t group = 0;        // the group list's choice (-599 "All persons")
  int16_t side = 3;         // 1 Both, 2 Left, 3 Right
  int16_t dominantSide = 3; // 2 Left, 3 Right
};

// Asks "Save the test?"; on Yes, with at least one trial, stores the test whole or not at all (a
// failure is told with its cause).
ReactionSaved SaveReactionTest(const ReactionTestOf& of, const trials::TestClock& clock);

}  // namespace kinovar::field_test
