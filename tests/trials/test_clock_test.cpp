// A stamp's day and time of day come from one reading of the clock: a trial made at 23:59:59.99 is
// stored on its own day at its own time, never on the day before at a time just after midnight.
#include "trials/test_clock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <vector>

#include "core/day_time.h"

namespace kinovar::trials {
namespace {

// A wall clock that gives the readings in turn, the last one from then on.
struct SteppingWall {
  std::vector<QDateTime> readings;
  size_t read = 0;
  QDateTime operator()() { return readings[std::min(read++, readings.size() - 1)]; }
};

TEST(TestClockStamp, DayAndTimeComeFromOneReadingAcrossMidnight) {
  const QDateTime last(QDate(2026, 12, 17), QTime(23, 59, 59, 990));
  const QDateTime next(QDate(2026, 12, 18), QTime(0, 0, 0, 10));
  const int32_t lastDay = daytime::dayNumber(last.date());
  const int32_t lastTime = daytime::hundredths(last.time());
  struct Case {
    const char* name;
    TestClock (*make)(TestClock::WallClock);
  };
  const Case cases[] = {
      {"the wall clock", [](TestClock::WallClock wall) { return TestClock::system(std::move(wall)); }},
      {"the clock at the bytes' arrival", [](TestClock::WallClock wall) {
         return TestClock::atArrival([] { return std::optional<ArrivalClock::time_point>(ArrivalClock::now()); },
                                     std::move(wall));
       }},
      {"the clock at arrival, told nothing", [](TestClock::WallClock wall) {
         return TestClock::atArrival({}, std::move(wall));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wall = std::make_shared<SteppingWall>(SteppingWall{{last, next}});
    const TestClock clock = c.make([wall] { return (*wall)(); });
    const ClockStamp stamp = clock.stamp();
    EXPECT_EQ(wall->read, 1u) << "one stamp, one reading";
    EXPECT_EQ(stamp.day, lastDay);
    EXPECT_NEAR(stamp.hundredths, lastTime, 1);  // the arrival's few microseconds back
    const ClockStamp after = clock.stamp();
    EXPECT_EQ(after.day, lastDay + 1);
    EXPECT_NEAR(after.hundredths, 1, 1);
  }
}

// A test's clock of two fixed functions stamps with them.
TEST(TestClockStamp, AClockOfTwoFunctionsStampsWithThem) {
  const TestClock fixed{.today = [] { return int32_t(80000); }, .now = [] { return int32_t(4500000); }};
  const ClockStamp stamp = fixed.stamp();
  EXPECT_EQ(stamp.day, 80000);
  EXPECT_EQ(stamp.hundredths, 4500000);
}

}  // namespace
}  // namespace kinovar::trials
