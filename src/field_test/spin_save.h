// Storing flywheel sets and keeping the training log. A set is one test: the header in VuVeSpin1,
// a VuVeSpin2 row per repetition and the day's record of the training log VuVeSpin3 (one per
// person, exercise, date and side), all in one transaction. The log keeps the best repetition of
// the day: a set writes the day's record when there is none or when its best is strictly larger
// than the stored one by what the window operates on, never a worse later set.
#pragma once
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "field_test/spin_detector.h"
#include "field_test/spin_registers.h"
#include "trials/test_clock.h"

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::field_test {

// "Operate on": the quantity compared, charted and logged.
enum class SpinMeasure { Power = 1, Work = 2 };

inline float measureOf(const SpinRepetition& row, SpinMeasure measure) {
  return measure == SpinMeasure::Power ? row.power : row.work;
}

// The best repetition: the first whose value is strictly larger than every one before and than 0;
// nothing when no value is above 0.
std::optional<size_t> bestRepetition(const std::vector<SpinRepetition>& rows, SpinMeasure measure);

struct SpinSetOf {
  SpinPerson person;      // as read when the unit was started
  SpinExercise exercise;  // likewise
  int32_t group = 0;      // 0 for "All persons"
  int16_t side = 1;       // 1 Both, 2 Left, 3 Right
  SpinMeasure measure = SpinMeasure::Power;
  const std::vector<SpinRepetition>& rows;
};

enum class SpinSaved {
  Empty,         // no repetition: nothing stored, no number used
  Saved,
  SavedNoBest,   // stored, but no repetition was above 0: the log took the last one
  Failed,        // told; nothing stored, the list stays
};

// SaveSpinSet's storing: one transaction of the save helper.
SpinSaved SaveSpinSet(const SpinSetOf& set, const trials::TestClock& clock);

// Whose log a rebuild or delete works on.
struct SpinLogOf {
  int32_t person = 0;
  int32_t exercise = 0;
  int16_t side = 1;
};

enum class SpinLogResult { Done, LogNotEmpty, Failed };

// RebuildSpinLog: from the stored tests of the person, exercise and side dated `fromDate` or
// later, a log record per date with the day's best repetition (days whose best is 0 get none), in
// one transaction. A log that holds a record of them already is left alone ("Log not empty!").
SpinLogResult RebuildSpinLog(const SpinLogOf& log, int32_t fromDate, SpinMeasure measure, int* added = nullptr);

// What every build of a log shares (RebuildSpinLog here, the report window's CreateSpinLog): a
// log that holds a record of the person, exercise and side is refused, told as "Log not empty!"
// (true); the new days are written in one transaction, a failure told once and undone.
bool refuseFilledSpinLog(const SpinLogOf& log);
SpinLogResult inSpinLogTransaction(const std::function<bool(tables::TableAccess&)>& write);

// DeleteSpinLog's deleting, once the user said Yes: every log record of the person, exercise and
// side, in one transaction.
SpinLogResult DeleteSpinLogRecords(const SpinLogOf& log);

// One day of the log as the History chart shows it.
struct SpinLogDay {
  int32_t date = 0;
  float work = 0;
  float power = 0;
};
// The log of the person, exercise and side in its key's order, at most `limit` days; `more` says
// whether it held more.
std::vector<SpinLogDay> readSpinLog(const SpinLogOf& log, size_t limit, bool* more);

}  // namespace kinovar::field_test
