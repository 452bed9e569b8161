/*
 * Converts between QDate or QTime and the stored integers, counting days from epoch() and time in
 * hundredths since midnight. Spreadsheet serials and completed years are worked out from the same
 * day numbers.
 */
#include "core/day_time.h"

#include <QDateTime>

namespace kinovar::daytime {

QDate epoch() { return QDate(1800, 12, 28); }

int32_t dayNumber(const QDate& date) {
  if (!date.isValid()) return 0;
  return int32_t(epoch().daysTo(date));
}

QDate toDate(int32_t day) {
  // Day 0 and negative days give an invalid QDate.
  if (day < 1) return {};
  return epoch().addDays(day);
}

int32_t hundredths(const QTime& time) {
  if (!time.isValid()) return 0;
  // Milliseconds are cut, not rounded, so 0.999 seconds gives 99 hundredths.
  return int32_t(time.msecsSinceStartOfDay() / 10);
}

QTime toTime(int32_t value) {
  if (value < 0 || value >= kHundredthsPerDay) return {};
  return QTime::fromMSecsSinceStartOfDay(value * 10);
}

QString monthName(int month) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

int32_t today() { return dayNumber(QDate::currentDate()); }

int32_t now() { return hundredths(QTime::currentTime()); }

int32_t toSpreadsheetDate(int32_t day) {
  static const int32_t first = dayNumber(QDate(1900, 1, 1));     // serial 1
  static const int32_t march1 = dayNumber(QDate(1900, 3, 1));    // serial 61
  // 28 February 1900 gives 59 and 1 March 1900 gives 61, so serial 60 is never returned.
  if (day < first) return 0;
  if (day < march1) return day - first + 1;
  return day - march1 + 61;
}

double toSpreadsheetTime(int32_t value) { return double(value) / kHundredthsPerDay; }

int completedYears(int32_t birthDay, int32_t onDay) {
  if (birthDay <= 0 || birthDay > onDay) return 0;
  const QDate birth = toDate(birthDay);
  const QDate now = toDate(onDay);
  if (!birth.isValid() || !now.isValid()) return 0;
  int years = now.year() - birth.year();
  // A birthday not yet reached this year takes a year off: born 10 May 2000, on 9 May 2010 gives
  // 9.
  if (now.month() < birth.month() || (now.month() == birth.month() && now.day() < birth.day())) --years;
  return years > 0 ? years : 0;
}

}  // namespace kinovar::daytime
