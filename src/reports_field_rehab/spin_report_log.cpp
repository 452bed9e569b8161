/*
 * Builds the VuVeSpin3 history log of one person, exercise and side from the stored spin tests.
 * CreateSpinLog reads the tests, reduces each test's repetitions to one set value with
 * ReduceSetReps, groups the tests into days by date, and writes a record per day through
 * WriteDayLogRow in a single transaction. A day's record holds its largest set value in the power
 * or the work field, as the rule's measure chooses.
 */
#include "reports_field_rehab/spin_report_log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "core/decimal_rounding.h"
#include "numeric/decimal_mean.h"
#include "reports_field_rehab/spin_report_sets.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {

using field_test::SpinMeasure;

std::optional<float> ReduceSetReps(const std::vector<float>& stored, const SpinLogRule& rule) {
  // 0 would read a set's best from an empty list and divide by 0.
  const size_t n = size_t(std::max(rule.takeBest, 1));
  // Each repetition's figure as the decimal it was stored and shown for: 30.3 and 36.6 J log 33.45
  // (33.5 at one place), where their reals' binary values give 33.449997.
  std::vector<double> values(stored.size());
  std::transform(stored.begin(), stored.end(), values.begin(), [](float value) { return storedDecimal(value); });
  std::sort(values.begin(), values.end(), std::greater<>());
  auto first = values.begin();
  // Each pass needs n values from first. With takeBest 5 and removeAbove 20, the values 50, 40,
  // 40, 40, 40, 40 give 50 against a mean of 40, 25 % above, so 50 goes; then 40 against 40 passes
  // and the set's value is 40.
  while (size_t(values.end() - first) >= n) {
    const double best = *first;
    const double rest = std::accumulate(first + 1, first + ptrdiff_t(n), 0.0);
    // With n = 1 the sum is empty, so the average is best itself and the lone best passes.
    const double average = rest != 0 ? rest / double(n - 1) : best;
    const double above = (best - average) * 100 / average;  // NaN or infinite where it cannot be worked out
    // A best exactly removeAbove % above still passes; the mean returned includes the best value.
    if (std::isfinite(above) && !(above > rule.removeAbove))
      return float(meanOfDecimals(std::span<const double>(first, n)));
    ++first;  // the outlier goes, and the next best is tried
  }
  // Fewer than n values left, an empty list included: the set gives no value.
  return std::nullopt;
}

bool WriteDayLogRow(tables::TableAccess& log, const field_test::SpinLogOf& of, const SpinLogDayBuild& day,
                    SpinMeasure measure) {
  // A day whose sets all gave nothing writes no record and still counts as success.
  if (day.setValues.empty()) return true;
  const float best = *std::max_element(day.setValues.begin(), day.setValues.end());
  tables::Record& r = log.record();
  r.clear();
  r.set(u"YOSP3:PERSONID", of.person);
  r.set(u"YOSP3:EXERCISEID", of.exercise);
  r.set(u"YOSP3:DATE", day.date);
  r.set(u"YOSP3:SIDE", of.side);
  r.set(u"YOSP3:TIME", day.time);
  // Only the field of the chosen measure gets the day's best; the other is 0, and WORKTIME is
  // always 0 here.
  r.set(u"YOSP3:WORK", measure == SpinMeasure::Work ? best : 0.0F);
  r.set(u"YOSP3:WORKTIME", 0.0F);
  r.set(u"YOSP3:POWER", measure == SpinMeasure::Power ? best : 0.0F);
  return log.insert(tables::Prompting::Silent);
}

field_test::SpinLogResult CreateSpinLog(const field_test::SpinLogOf& of, int32_t fromDate, const SpinLogRule& rule,
                                        int* added) {
  // Zeroed first so every early return reports 0 days.
  if (added) *added = 0;
  if (field_test::refuseFilledSpinLog(of)) return field_test::SpinLogResult::LogNotEmpty;
  std::vector<SpinStoredTest> tests;
  if (!readSpinTests(of, fromDate, true, tests)) return field_test::SpinLogResult::Failed;
  std::vector<SpinLogDayBuild> days;
  for (const SpinStoredTest& test : tests) {
    // A new day starts whenever the date differs from the previous test's, taking that test's
    // time; tests of one date split by another date would form two days.
    if (days.empty() || days.back().date != test.date) days.push_back({.date = test.date, .time = test.time});
    std::vector<float> values;
    values.reserve(test.reps.size());
    for (const field_test::SpinRepetition& rep : test.reps) values.push_back(field_test::measureOf(rep, rule.measure));
    // A set with no value adds nothing, but its day stays in the list.
    if (const std::optional<float> value = ReduceSetReps(std::move(values), rule))
      days.back().setValues.push_back(*value);
  }
  int written = 0;
  const field_test::SpinLogResult result = field_test::inSpinLogTransaction([&](tables::TableAccess& log) {
    for (const SpinLogDayBuild& day : days) {
      if (!WriteDayLogRow(log, of, day, rule.measure)) return false;
      // Only days with a set value count, matching the records WriteDayLogRow adds.
      written += day.setValues.empty() ? 0 : 1;
    }
    return true;
  });
  // added is set only on Done, so a failed transaction leaves it at 0.
  if (result == field_test::SpinLogResult::Done && added) *added = written;
  return result;
}

}  // namespace kinovar::reports_field_rehab
