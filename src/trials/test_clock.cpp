#include "trials/test_clock.h"

#include <QDateTime>

#include "core/day_time.h"

namespace kinovar::trials {

TestClock TestClock::system() { return TestClock{.today = daytime::today, .now = daytime::now}; }

TestClock TestClock::atArrival(std::function<std::optional<ArrivalClock::time_point>()> arrival) {
  const auto when = [arrival = std::move(arrival)] {
    QDateTime wall = QDateTime::currentDateTime();
    if (const std::optional<ArrivalClock::time_point> at = arrival ? arrival() : std::nullopt) {
      const auto ago = std::chrono::duration_cast<std::chrono::milliseconds>(ArrivalClock::now() - *at);
      if (ago.count() > 0) wall = wall.addMSecs(-ago.count());
    }
    return wall;
  };
  return TestClock{.today = [when] { return daytime::dayNumber(when().date()); },
                   .now = [when] { return daytime::hundredths(when().time()); }};
}

double secondsSince(int32_t fromHundredths, int32_t toHundredths) {
  int32_t span = toHundredths - fromHundredths;
  if (span < 0) span += daytime::kHundredthsPerDay;
  return span / 100.0;
}

}  // namespace kinovar::trials
