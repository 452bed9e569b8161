/*
 * Builds the clocks that a test reads its day and time from, and measures spans within the day in
 * hundredths. The atArrival clock moves its wall reading back by how long ago the given arrival
 * was.
 */
#include "trials/test_clock.h"

#include <QDateTime>

#include "core/day_time.h"

namespace kinovar::trials {

namespace {

ClockStamp stampOf(const QDateTime& when) { return {daytime::dayNumber(when.date()), daytime::hundredths(when.time())}; }

// A clock whose day and time come from one reading of `when`.
TestClock readingOnce(std::function<QDateTime()> when) {
  const auto read = [when = std::move(when)] { return stampOf(when()); };
  // The read function gives the day and the hundredths from one wall reading, while today and now
  // each take a reading of their own.
  return TestClock{.today = [read] { return read().day; }, .now = [read] { return read().hundredths; }, .read = read};
}

}  // namespace

TestClock TestClock::system(WallClock wall) {
  if (!wall) wall = [] { return QDateTime::currentDateTime(); };
  return readingOnce(std::move(wall));
}

TestClock TestClock::atArrival(std::function<std::optional<ArrivalClock::time_point>()> arrival, WallClock wall) {
  if (!wall) wall = [] { return QDateTime::currentDateTime(); };
  return readingOnce([arrival = std::move(arrival), wall = std::move(wall)] {
    QDateTime at = wall();
    if (const std::optional<ArrivalClock::time_point> came = arrival ? arrival() : std::nullopt) {
      const auto ago = std::chrono::duration_cast<std::chrono::milliseconds>(ArrivalClock::now() - *came);
      // An arrival 2500 ms ago turns 10:00:02.50 into 10:00:00.00; a zero or negative gap leaves
      // the wall time as it was.
      if (ago.count() > 0) at = at.addMSecs(-ago.count());
    }
    return at;
  });
}

double secondsSince(int32_t fromHundredths, int32_t toHundredths) {
  int32_t span = toHundredths - fromHundredths;
  // A span across midnight wraps: from 23:59:50 to 00:00:05 it is 1500 hundredths, which gives
  // 15.0 s.
  if (span < 0) span += daytime::kHundredthsPerDay;
  return span / 100.0;
}

}  // namespace kinovar::trials
