#include "core/shown_names.h"

#include <algorithm>
#include <atomic>

#include "core/day_time.h"

namespace kinovar::daytime {

namespace {

std::atomic<NameLookup>& lookup() {
  static std::atomic<NameLookup> instance{nullptr};
  return instance;
}

QString shown(const QString& english) {
  const NameLookup translate = lookup().load();
  return translate && !english.isEmpty() ? translate(english) : english;
}

// The letters without their accents: "Déc" and "Dec", "März" and "Marz" read alike, as people
// type them on a keyboard of another language.
QString withoutAccents(QStringView text) {
  QString plain;
  for (QChar c : text.toString().normalized(QString::NormalizationForm_D))
    if (!c.isMark()) plain += c;
  return plain;
}

// Three letters or more of the name (the whole of a shorter one): so a month's abbreviation, which
// is at least that long, is read too.
bool startsName(const QString& name, QStringView typed) {
  if (name.isEmpty()) return false;
  const QString plainName = withoutAccents(name), plainTyped = withoutAccents(typed);
  return plainTyped.size() >= std::min<qsizetype>(3, plainName.size()) &&
         plainName.startsWith(plainTyped, Qt::CaseInsensitive);
}

}  // namespace

void setNameLookup(NameLookup translate) { lookup().store(translate); }

QString shownDayMark() {
  // The catalogue's text gives the day's number as the language writes it before a month.
  const QString day = shown(QStringLiteral("day before a month|%1"));
  return day.startsWith(QLatin1String("%1")) ? day.mid(2) : QString();
}

QString weekdayName(int weekday) {
  static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return weekday >= 0 && weekday <= 6 ? QString::fromLatin1(names[weekday]) : QString();
}

QString shownMonthName(int month) { return shown(monthName(month)); }

QString shownMonthAbbreviation(int month) {
  const QString name = shownMonthName(month);
  if (name.isEmpty()) return {};
  QString others[12];
  for (int m = 1; m <= 12; ++m) others[m - 1] = m == month ? QString() : shownMonthName(m);
  qsizetype length = std::min<qsizetype>(3, name.size());
  const auto shared = [&](qsizetype n) {
    for (const QString& other : others)
      if (!other.isEmpty() && other.startsWith(name.left(n), Qt::CaseInsensitive)) return true;
    return false;
  };
  while (length < name.size() && shared(length)) ++length;
  return name.left(length);
}

QString shownWeekdayName(int weekday) { return shown(weekdayName(weekday)); }

QString shownWeekdayAbbreviation(int weekday) { return shownWeekdayName(weekday).left(3); }

int monthOfName(QStringView name) {
  for (int month = 1; month <= 12; ++month)
    if (startsName(monthName(month), name) || startsName(shownMonthName(month), name)) return month;
  return 0;
}

bool isWeekdayName(QStringView name) {
  for (int weekday = 0; weekday <= 6; ++weekday)
    if (startsName(weekdayName(weekday), name) || startsName(shownWeekdayName(weekday), name)) return true;
  return false;
}

}  // namespace kinovar::daytime
