#include "trials/test_clock.h"

#include "core/day_time.h"

namespace kinovar::trials {

TestClock TestClock::system() { return TestClock{.today = daytime::today, .now = daytime::now}; }

double secondsSince(int32_t fromHundredths, int32_t toHundredths) {
  int32_t span = toHundredths - fromHundredths;
  if (span < 0) span += daytime::kHundredthsPerDay;
  return span / 100.0;
}

}  // namespace kinovar::trials
