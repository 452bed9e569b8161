// The history log as the report window "VuVe Multi Gym" builds it on command ("Create new history
// log"): a VuVeSpin3 record per training day of a person, exercise and side, holding the best of
// the day's sets, where a set counts by the mean of its best repetitions once the outliers above
// them are dropped (ReduceSetReps). The test window's own log (field_test/spin_save.h) keeps the
// day's best single repetition instead; both share the log's refusal and transaction.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "field_test/spin_save.h"

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::reports_field_rehab {

struct SpinLogRule {
  field_test::SpinMeasure measure = field_test::SpinMeasure::Power;  // POWERWORK
  int takeBest = 5;             // AVGNOSET: the repetitions a set's value is the mean of; below 1 taken as 1
  double removeAbove = 20;      // PERCENTARTIFACT: % a set's best may exceed the mean of the next ones
};

// ReduceSetReps: the value of one set from its repetitions' values, nothing when fewer than
// `takeBest` are left once every best one that exceeds the mean of the next takeBest - 1 by more
// than `removeAbove` % (or where that mean is 0) is dropped.
// Each value is read as the decimal it was stored for.
std::optional<float> ReduceSetReps(const std::vector<float>& values, const SpinLogRule& rule);

// A training day of the log: when it was and the values its sets gave (LogDaySetQueue).
struct SpinLogDayBuild {
  int32_t date = 0;
  int32_t time = 0;  // YOSP1:TIME of the day's first set
  std::vector<float> setValues{};
};

// WriteDayLogRow: adds the day's record, the largest set value as its power or its work (the
// other 0); a day without a set value adds nothing (true).
bool WriteDayLogRow(tables::TableAccess& log, const field_test::SpinLogOf& of, const SpinLogDayBuild& day,
                    field_test::SpinMeasure measure);

// CreateSpinLog: the log of `of` from the tests dated `fromDate` or later, in one transaction;
// refused with "Log not empty!" while the log holds a record of them. `added`: the days written.
field_test::SpinLogResult CreateSpinLog(const field_test::SpinLogOf& of, int32_t fromDate, const SpinLogRule& rule,
                                        int* added = nullptr);

}  // namespace kinovar::reports_field_rehab
