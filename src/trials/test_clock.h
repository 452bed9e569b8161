// The day and time of day a test reads for its rows and running times. Tests replace it, so rows
// carry known stamps and a running time moves only when the test says so.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "link/byte_source.h"

namespace kinovar::trials {

struct TestClock {
  std::function<int32_t()> today;  // day number
  std::function<int32_t()> now;    // hundredths of a second since midnight

  // The calendar and the wall clock.
  static TestClock system();
  // The calendar and the wall clock as they stood when the bytes being read came off the line, as
  // `arrival` tells (the wall clock itself when it tells nothing): the clock of a test that stores
  // when each trial was made, so that a trial the window reads late, after a question held its
  // ticks, keeps the time it was made.
  static TestClock atArrival(std::function<std::optional<ArrivalClock::time_point>()> arrival);
};

// Seconds from one time of day to a later one, across midnight.
double secondsSince(int32_t fromHundredths, int32_t toHundredths);

}  // namespace kinovar::trials
