// The day and time of day a test reads for its rows and running times. Tests replace it, so rows
// carry known stamps and a running time moves only when the test says so.
#pragma once
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>

#include "link/byte_source.h"

namespace kinovar::trials {

// The day and the time of day of one reading of the clock.
struct ClockStamp {
  int32_t day = 0;         // day number
  int32_t hundredths = 0;  // hundredths of a second since midnight
};

struct TestClock {
  std::function<int32_t()> today;  // day number
  std::function<int32_t()> now;    // hundredths of a second since midnight
  // The day and the time of day from one reading. A row that keeps both takes them from here: read
  // in turn, a row stamped at 23:59:59.99 could take the day before midnight and the time after it,
  // 24 hours off. A clock of two fixed functions (a test's) leaves it empty: they are read in turn.
  std::function<ClockStamp()> read{};
  ClockStamp stamp() const { return read ? read() : ClockStamp{today(), now()}; }

  // What the calendar and the wall clock read (QDateTime::currentDateTime when none is given).
  using WallClock = std::function<QDateTime()>;
  // The calendar and the wall clock.
  static TestClock system(WallClock wall = {});
  // The calendar and the wall clock as they stood when the bytes being read came off the line, as
  // `arrival` tells (the wall clock itself when it tells nothing): the clock of a test that stores
  // when each trial was made, so that a trial the window reads late, after a question held its
  // ticks, keeps the time it was made.
  static TestClock atArrival(std::function<std::optional<ArrivalClock::time_point>()> arrival, WallClock wall = {});
};

// Seconds from one time of day to a later one, across midnight.
double secondsSince(int32_t fromHundredths, int32_t toHundredths);

}  // namespace kinovar::trials
