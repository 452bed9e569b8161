/*
 * Checks the conversions between Qt dates and times and their stored forms: day numbers counted
 * from a fixed first day, hundredths of a second since midnight, and spreadsheet date and time
 * serials. It also covers the edge values, where day 0, an invalid date and times outside one day
 * map to invalid or zero results.
 */
#include "core/day_time.h"

#include <gtest/gtest.h>

namespace kinovar::daytime {
namespace {

TEST(DayTime, DayNumbersCountFromTheEpochAndKeepWeekdays) {
  // Day 0 is 28 December 1800, so 1 January 1801 is day 4; weekday() gives 0 for a Sunday.
  EXPECT_EQ(dayNumber(QDate(1800, 12, 28)), 0);
  EXPECT_EQ(dayNumber(QDate(1801, 1, 1)), 4);
  EXPECT_EQ(weekday(dayNumber(QDate(2026, 12, 13))), 0) << "13 December 2026 is a Sunday";
  EXPECT_EQ(weekday(dayNumber(QDate(2026, 12, 14))), 1);
  EXPECT_EQ(toDate(dayNumber(QDate(2024, 2, 29))), QDate(2024, 2, 29));
  EXPECT_FALSE(toDate(0).isValid());
  EXPECT_EQ(dayNumber(QDate()), 0);
}

TEST(DayTime, TimesAreHundredthsSinceMidnight) {
  EXPECT_EQ(hundredths(QTime(0, 0)), 0);
  EXPECT_EQ(hundredths(QTime(13, 45, 30, 250)), ((13 * 60 + 45) * 60 + 30) * 100 + 25);
  EXPECT_EQ(toTime(((23 * 60 + 59) * 60 + 59) * 100 + 99), QTime(23, 59, 59, 990));
  // kHundredthsPerDay is one past the last valid hundredth, so it gives an invalid time, as -1
  // does.
  EXPECT_FALSE(toTime(kHundredthsPerDay).isValid());
  EXPECT_FALSE(toTime(-1).isValid());
}

TEST(DayTime, SpreadsheetSerials) {
  struct Case {
    QDate date;
    int32_t serial;
  } cases[] = {
      {QDate(1900, 1, 1), 1},   {QDate(1900, 2, 28), 59}, {QDate(1900, 3, 1), 61},
      {QDate(2000, 1, 1), 36526}, {QDate(2026, 12, 14), 46370}, {QDate(1899, 12, 31), 0},
  };
  // 28 February 1900 is serial 59 and 1 March is 61, so no date is given serial 60; 31 December
  // 1899 maps to 0.
  for (const Case& c : cases)
    EXPECT_EQ(toSpreadsheetDate(dayNumber(c.date)), c.serial) << c.date.toString().toStdString();
  // A time serial is the fraction of a day, so noon gives 0.5.
  EXPECT_DOUBLE_EQ(toSpreadsheetTime(hundredths(QTime(12, 0))), 0.5);
  EXPECT_DOUBLE_EQ(toSpreadsheetTime(hundredths(QTime(6, 0))), 0.25);
}

}  // namespace
}  // namespace kinovar::daytime
