// The stored flywheel sets the report window "VuVe Multi Gym" shows: the tests (VuVeSpin1) of one
// person, exercise and side from a date on, with their repetitions (VuVeSpin2), numbered by
// training day and by set within the day. Read through table objects of their own, so no window
// buffer moves.
#pragma once
#include <cstdint>
#include <vector>

#include "field_test/spin_save.h"

namespace kinovar::reports_field_rehab {

// One stored test of the person, exercise and side, with its repetitions in their order.
struct SpinStoredTest {
  int32_t testNo = 0;
  int32_t date = 0;
  int32_t time = 0;
  std::vector<field_test::SpinRepetition> reps{};
};

// The tests of `of` dated `fromDate` or later, by date and then in stored order; with
// `withReps` each with every VuVeSpin2 row of it. False when a table could not be read (the table
// layer has told why).
bool readSpinTests(const field_test::SpinLogOf& of, int32_t fromDate, bool withReps,
                   std::vector<SpinStoredTest>& tests);

// SpinRepQueue: a repetition of a loaded set.
struct SpinRepRow {
  int32_t day = 0;    // DAYNOQ: the loaded training days counted from 1
  int32_t date = 0;   // DATEQ
  int16_t side = 1;   // SIDEQ
  int32_t setNo = 0;  // SETNOQ: the set within its day, from 1
  field_test::SpinRepetition rep{};  // REPNOQ, WORKQ, WORKTIMEQ, POWERQ
};

// SpinSetQueue: a loaded set, with the date and test it came from.
struct SpinSetRow {
  int32_t day = 0;    // DQ
  int32_t setNo = 0;  // SQ
  int32_t date = 0;
  int32_t testNo = 0;
};

struct SpinSets {
  float refLevel = 0;  // REF:REFLEVEL of the person and exercise, 0 without one
  std::vector<SpinRepRow> reps;
  std::vector<SpinSetRow> sets;
  bool complete = true;  // false when a table could not be read
};

// LoadSpinSets: a test dated like the one before is that day's next set; a new date starts a new
// day. Only repetitions numbered from 1 are loaded, as the test window numbers them. The rows come
// out sorted by day, side and set with each set's repetitions in their order.
SpinSets LoadSpinSets(const field_test::SpinLogOf& of, int32_t fromDate);

// The repetitions of one loaded set, in their order.
std::vector<field_test::SpinRepetition> repetitionsOf(const SpinSets& loaded, const SpinSetRow& set);

}  // namespace kinovar::reports_field_rehab
