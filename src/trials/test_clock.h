// The day and time of day a test reads for its rows and running times. Tests replace it, so rows
// carry known stamps and a running time moves only when the test says so.
#pragma once
#include <cstdint>
#include <functional>

namespace kinovar::trials {

struct TestClock {
  std::function<int32_t()> today;  // day number
  std::function<int32_t()> now;    // hundredths of a second since midnight

  // The calendar and the wall clock.
  static TestClock system();
};

// Seconds from one time of day to a later one, across midnight.
double secondsSince(int32_t fromHundredths, int32_t toHundredths);

}  // namespace kinovar::trials
