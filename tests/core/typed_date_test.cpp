/*
 * Checks readTypedDate, which turns text typed into a date field into the day number of
 * daytime::dayNumber, or into nothing when the text is no valid date for the given DateOrder. It
 * also checks Picture::read for @D pictures, which read bare digits in their own field order.
 */
#include "core/typed_date.h"

#include <gtest/gtest.h>

#include "core/day_time.h"
#include "core/picture.h"

namespace kinovar {
namespace {

TEST(TypedDate, AsPeopleTypeThem) {
  // Builds the expected value the way readTypedDate reports it: the day number of a calendar date,
  // wrapped in an optional.
  const auto on = [](int y, int m, int d) { return std::optional<int32_t>(daytime::dayNumber(QDate(y, m, d))); };
  const std::optional<int32_t> none;
  // Two-digit years fall in a window that ends at 49, so 49 reads as 2049 and 50 as 1950. Bare
  // runs of six or eight digits split by the order's fields, so 120398 under day-month-year is 12,
  // 03, 98.
  struct Case {
    const char* typed;
    DateOrder order;
    std::optional<int32_t> expected;
  } cases[] = {
      {"12/03/1998", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"12.03.1998", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"12-3-1998", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"12,3,98", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {" 12 / 3 / 98 ", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"12031998", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"120398", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"010120", DateOrder::DayMonthYear, on(2020, 1, 1)},
      {"7.3.49", DateOrder::DayMonthYear, on(2049, 3, 7)},
      {"7.3.50", DateOrder::DayMonthYear, on(1950, 3, 7)},
      {"12 Mar 1998", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"12march98", DateOrder::DayMonthYear, on(1998, 3, 12)},
      {"Mar 12, 1998", DateOrder::MonthDayYear, on(1998, 3, 12)},
      {"03/12/1998", DateOrder::MonthDayYear, on(1998, 3, 12)},
      {"03121998", DateOrder::MonthDayYear, on(1998, 3, 12)},
      {"1998-03-12", DateOrder::YearMonthDay, on(1998, 3, 12)},
      {"19980312", DateOrder::YearMonthDay, on(1998, 3, 12)},
      {"03/1998", DateOrder::MonthYear, on(1998, 3, 1)},
      {"031998", DateOrder::MonthYear, on(1998, 3, 1)},
      {"1998/03", DateOrder::YearMonth, on(1998, 3, 1)},
      // A four-digit year first is the ISO order, whatever the picture's.
      {"1990-04-12", DateOrder::DayMonthYear, on(1990, 4, 12)},
      {"1990-04-12", DateOrder::MonthDayYear, on(1990, 4, 12)},
      {"1990.4.2", DateOrder::DayMonthYear, on(1990, 4, 2)},
      {"1990-13-12", DateOrder::DayMonthYear, none},
      {"1990 Apr 12", DateOrder::DayMonthYear, none},
      // Text that is no date of the picture.
      {"31/02/1998", DateOrder::DayMonthYear, none},
      {"12/13/1998", DateOrder::DayMonthYear, none},
      {"12/03/998", DateOrder::DayMonthYear, none},
      {"12/03/19981", DateOrder::DayMonthYear, none},
      {"1203199", DateOrder::DayMonthYear, none},
      {"12/03", DateOrder::DayMonthYear, none},
      {"12/03/1998/4", DateOrder::DayMonthYear, none},
      {"12x03x1998", DateOrder::DayMonthYear, none},
      {"12 Ma 1998", DateOrder::DayMonthYear, none},
      {"12 Mar 3 1998", DateOrder::DayMonthYear, none},
      {"001/03/1998", DateOrder::DayMonthYear, none},
      {"01/01/1800", DateOrder::DayMonthYear, none},  // before the first day the tables can hold
      {"", DateOrder::DayMonthYear, none},
  };
  // The rejected texts include impossible dates (31 February, month 13), years of three or five
  // digits, seven bare digits, a missing or extra field, an x between fields, a two-letter month,
  // a three-digit day and a year-1800 date; each failure prints its own text.
  for (const Case& c : cases)
    EXPECT_EQ(readTypedDate(QString::fromLatin1(c.typed), c.order), c.expected) << c.typed;
}

TEST(TypedDate, EntriesReadInTheirPicturesOrder) {
  const double march12 = daytime::dayNumber(QDate(1998, 3, 12));
  // Under every one of these pictures the same eight digits 12031998 read as day 12, month 03,
  // year 1998.
  for (const char* picture : {"@D6", "@D5", "@D8", "@D6.", "@D6-"})
    EXPECT_EQ(Picture::parse(QString::fromLatin1(picture)).read(u"12031998"), march12) << picture;
  // These pictures put the month first, so 03121998 is month 03, day 12, year 1998.
  for (const char* picture : {"@D1", "@D2", "@D3"})
    EXPECT_EQ(Picture::parse(QString::fromLatin1(picture)).read(u"03121998"), march12) << picture;
  // These pictures put the year first, so 19980312 gives the same day.
  for (const char* picture : {"@D10", "@D12"})
    EXPECT_EQ(Picture::parse(QString::fromLatin1(picture)).read(u"19980312"), march12) << picture;
  EXPECT_EQ(Picture::parse(u"@D6").read(u""), 0.0);  // an empty entry is no date
}

}  // namespace
}  // namespace kinovar
