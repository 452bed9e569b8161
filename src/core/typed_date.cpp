#include "core/typed_date.h"

#include <QLocale>
#include <QString>
#include <vector>

#include "core/day_time.h"
#include "core/shown_names.h"

namespace kinovar {

namespace {

enum class Component { Day, Month, Year };

std::vector<Component> componentsOf(DateOrder order) {
  using C = Component;
  switch (order) {
    case DateOrder::DayMonthYear: return {C::Day, C::Month, C::Year};
    case DateOrder::MonthDayYear: return {C::Month, C::Day, C::Year};
    case DateOrder::YearMonthDay: return {C::Year, C::Month, C::Day};
    case DateOrder::MonthYear: return {C::Month, C::Year};
    case DateOrder::YearMonth: return {C::Year, C::Month};
  }
  return {};
}

bool isSeparator(QChar c) {
  return c == u'/' || c == u'.' || c == u'-' || c == u',' || c.isSpace();
}

// Splits digits alone into the components: two digits each, four for the year when the length
// leaves room for them.
std::optional<std::vector<QStringView>> splitDigits(QStringView digits, const std::vector<Component>& components) {
  const qsizetype shortLength = 2 * qsizetype(components.size());
  if (digits.size() != shortLength && digits.size() != shortLength + 2) return std::nullopt;
  std::vector<QStringView> parts;
  qsizetype at = 0;
  for (Component c : components) {
    const qsizetype width = c == Component::Year && digits.size() > shortLength ? 4 : 2;
    parts.push_back(digits.mid(at, width));
    at += width;
  }
  return parts;
}

std::optional<int> yearOf(QStringView digits) {
  if (digits.size() == 4) return digits.toInt();
  if (digits.size() > 2) return std::nullopt;  // a three-digit year is a slip of the finger
  const int year = digits.toInt();
  return year + (year < 50 ? 2000 : 1900);
}

}  // namespace

std::optional<int32_t> readTypedDate(QStringView typed, DateOrder order) {
  std::vector<QStringView> tokens;
  for (qsizetype i = 0; i < typed.size();) {
    if (isSeparator(typed[i])) {
      ++i;
      continue;
    }
    const bool digits = typed[i].isDigit();
    const qsizetype start = i;
    while (i < typed.size() && !isSeparator(typed[i]) && typed[i].isDigit() == digits) ++i;
    tokens.push_back(typed.mid(start, i - start));
  }
  std::vector<Component> components = componentsOf(order);
  int month = 0;
  // A month written as a name takes the month's place; the numbers keep the picture's order.
  // A weekday's name (a long date's) says nothing the day number does not; a word that is also a
  // month's ("Mar", French "mardi" and "mars") is the month.
  std::erase_if(tokens, [](QStringView token) {
    return !token.front().isDigit() && daytime::isWeekdayName(token) && daytime::monthOfName(token) == 0;
  });
  for (auto it = tokens.begin(); it != tokens.end(); ++it) {
    if (it->front().isDigit()) continue;
    if (month != 0 || (month = daytime::monthOfName(*it)) == 0) return std::nullopt;
    tokens.erase(it);
    std::erase(components, Component::Month);
    break;
  }
  if (tokens.size() == 1 && components.size() > 1) {
    const auto split = splitDigits(tokens.front(), components);
    if (!split) return std::nullopt;
    tokens = *split;
  }
  if (tokens.size() != components.size()) return std::nullopt;
  // A four-digit number first, with a month and a day after it, is a year written the ISO way
  // ("1990-04-12", as Swedes and Norwegians write dates), whatever order the picture shows: no
  // day or month has four digits, so the reading is never in doubt.
  if (components.size() == 3 && tokens.front().size() == 4 && tokens.front().front().isDigit() && month == 0)
    components = componentsOf(DateOrder::YearMonthDay);

  int day = 1, year = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].front().isDigit()) return std::nullopt;
    switch (components[i]) {
      case Component::Day:
        if (tokens[i].size() > 2) return std::nullopt;
        day = tokens[i].toInt();
        break;
      case Component::Month:
        if (tokens[i].size() > 2) return std::nullopt;
        month = tokens[i].toInt();
        break;
      case Component::Year: {
        const std::optional<int> y = yearOf(tokens[i]);
        if (!y) return std::nullopt;
        year = *y;
        break;
      }
    }
  }
  const int32_t number = daytime::dayNumber(QDate(year, month, day));
  if (number < 1) return std::nullopt;
  return number;
}

DateOrder localeDateOrder() {
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  const qsizetype d = format.indexOf(u'd'), m = format.indexOf(u'M'), y = format.indexOf(u'y');
  if (y >= 0 && y < m) return DateOrder::YearMonthDay;
  if (m >= 0 && m < d) return DateOrder::MonthDayYear;
  return DateOrder::DayMonthYear;
}

}  // namespace kinovar
