// Reading a date as a person types it: day, month and year in the order of the entry's picture,
// with '/', '.', '-', ',' or blanks between them, or digits alone ("12031998", "120398"); a month
// may be written as its name in English or in the program's language ("12 Mar 1998", "12 Mär
// 1998"), and a weekday's name before it is passed over. A date that begins with a four-digit year
// is read year, month, day in any order ("1990-04-12"). Two-digit years are read as a person
// means them: below 50 in this century, from 50 in the last.
#pragma once
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kinovar {

// The components a date picture shows, in the order it shows them. A picture without a day
// (month and year only) reads the first of the month.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay, MonthYear, YearMonth };

// The day number of the typed date, or nothing when the text is no date of that order (letters
// other than a month name, a three-digit year, the 31st of February, a day before day 1).
std::optional<int32_t> readTypedDate(QStringView typed, DateOrder order);

// The order of the program's locale's short date format.
DateOrder localeDateOrder();

}  // namespace kinovar
