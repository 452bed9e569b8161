// Dates and times as the tables store them: a date is a day number (days since Sunday,
// 28 December 1800, so day % 7 == 0 is a Sunday); a time is hundredths of a second since midnight.
#pragma once
#include <QDate>
#include <QTime>
#include <cstdint>

namespace kinovar::daytime {

inline constexpr int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// QDate of day 0.
QDate epoch();

// 0 for an invalid date.
int32_t dayNumber(const QDate& date);
// An invalid QDate for day numbers below 1.
QDate toDate(int32_t day);

int32_t hundredths(const QTime& time);
// An invalid QTime outside 0 .. kHundredthsPerDay - 1.
QTime toTime(int32_t hundredthsSinceMidnight);

int32_t today();
int32_t now();

// Completed years from a birth day number to `onDay`; 0 without a birth date, for a birth date
// after `onDay`, and for persons younger than a year.
int completedYears(int32_t birthDay, int32_t onDay);

// The English name of a month, 1 January .. 12 December; empty outside.
QString monthName(int month);

// 0 Sunday .. 6 Saturday.
inline int weekday(int32_t day) { return ((day % 7) + 7) % 7; }

// The spreadsheet date serial of the same calendar day (1900 date system, whose serial 60 is the
// non-existent 29 February 1900); 0 where the day has no serial (before 1 January 1900).
int32_t toSpreadsheetDate(int32_t day);
// The spreadsheet day fraction of the same time of day.
double toSpreadsheetTime(int32_t hundredthsSinceMidnight);

}  // namespace kinovar::daytime
