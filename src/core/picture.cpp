/*
 * Parses picture strings into a Picture and formats values through it. parse() fills the kind,
 * width, decimals and flags, format() dispatches by kind to formatNumber, formatDate or
 * formatTime, and read() turns typed text back into a number, day number or hundredths. shown()
 * and printed() first copy a number picture with the decimal sign and grouping of the window or
 * the report, then format through that copy. The free functions parse their picture on every call,
 * except commaNumber, which keeps one parsed picture per width, decimals and sign in each thread.
 */
#include "core/picture.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "core/day_time.h"
#include "core/decimal_rounding.h"
#include "core/shown_names.h"
#include "core/typed_date.h"
#include "core/typed_number.h"

namespace kinovar {

namespace {

// Maps a picture's separator letter to the separator a date or time writes; any other character
// gives a null QChar, which parse() reads as no override and leaves unread, so only a trailing 'b'
// may follow.
QChar separatorOf(QChar indicator) {
  switch (indicator.unicode()) {
    case '.': return QLatin1Char('.');
    case '-': return QLatin1Char('-');
    case '_': return QLatin1Char(' ');
    case '`': return QLatin1Char(',');
    default: return {};
  }
}

// Zero-pads to two digits: 7 gives "07"; a value of 100 or more keeps all its digits.
QString two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Puts the separator before each group of three digits counted from the right, never before the
// first: "1234567" gives "1,234,567".
QString groupThousands(const QString& digits, QChar separator) {
  QString result;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) result += separator;
    result += digits[i];
  }
  return result;
}

// A locale's date format with its month and weekday names ("MMM", "MMMM", "ddd", "dddd") replaced
// by the names of the program's language, quoted: the locale keeps the order and the separators, the
// language gives the words, so a date reads in the language of the rest of the window.
QString withShownNames(const QString& format, const QDate& date) {
  // A QLocale format reads unquoted letters as fields, so the name is quoted and its own quotes
  // doubled to come out literally.
  const auto quoted = [](QString name) {
    return QLatin1Char('\'') + name.replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\'');
  };
  QString result;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {  // a quoted part stays as it is, its doubled quotes included
      qsizetype end = i + 1;
      // Scans to the closing quote, stepping over a doubled quote as an escaped one; an unclosed
      // quote runs to the end of the format.
      while (end < format.size() && !(format[end] == u'\'' && (end + 1 >= format.size() || format[end + 1] != u'\'')))
        end += format[end] == u'\'' ? 2 : 1;
      result += format.mid(i, end + 1 - i);
      i = end + 1;
      continue;
    }
    // The run's length decides the meaning: three M's give the abbreviation, four or more the full
    // name, fewer stay as the locale's digits.
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (run >= 3 && c == u'M')
      result += quoted(run == 3 ? daytime::shownMonthAbbreviation(date.month()) : daytime::shownMonthName(date.month()));
    else if (run >= 3 && c == u'd')
      result += quoted(run == 3 ? daytime::shownWeekdayAbbreviation(date.dayOfWeek() % 7)
                                : daytime::shownWeekdayName(date.dayOfWeek() % 7));
    else if (c == u'd' && format.mid(i + run).startsWith(QLatin1String(" MMM")) && !daytime::shownDayMark().isEmpty())
      // The day before a month's name takes the language's mark ("17. Dezember"), which a locale of
      // another language leaves out.
      result += format.mid(i, run) + quoted(daytime::shownDayMark());
    else
      result += format.mid(i, run);
    i += run;
  }
  return result;
}

// The locale's long time format, which shows the seconds, without its time zone ("t"): a time of
// day in a table carries no zone.
QString timeFormatWithoutZone(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString result;
  bool quoted = false;
  for (const QChar c : format) {
    // Toggling on every quote keeps a 't' inside a quoted literal; trimmed() then drops the space
    // that stood before the zone.
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') continue;
    result += c;
  }
  return result.trimmed();
}

}  // namespace

// Reads an optional '@', a type letter in either case and that type's fields; an out-of-range
// value or any character left over yields a default Picture, whose kind is Invalid. "@n-8.2" gives
// a leading sign, width 8 and 2 decimals.
Picture Picture::parse(QStringView text) {
  Picture p;
  QStringView s = text.trimmed();
  if (s.startsWith(QLatin1Char('@'))) s = s.mid(1);
  if (s.isEmpty()) return p;
  const QChar type = s[0].toLower();
  s = s.mid(1);
  qsizetype i = 0;
  // Reads the digits at i and moves past them; without a digit there it fails and leaves i where
  // it was.
  auto readInt = [&](int& out) {
    const qsizetype start = i;
    while (i < s.size() && s[i].isDigit()) ++i;
    if (i == start) return false;
    out = s.mid(start, i - start).toInt();
    return true;
  };

  if (type == QLatin1Char('s')) {
    // A text picture is the letter and a width alone: "s20" clips to 20 characters.
    if (!readInt(p.width_) || i != s.size()) return {};
    p.kind_ = Kind::Text;
    return p;
  }
  if (type == QLatin1Char('d') || type == QLatin1Char('t')) {
    if (i < s.size() && s[i] == QLatin1Char('0')) ++i;  // zero-fill marker: we always zero-fill
    if (!readInt(p.code_)) return {};
    // Dates run from @D1 to @D18 and times from @T1 to @T8, the codes formatDate and formatTime
    // switch on.
    const int highest = type == QLatin1Char('d') ? 18 : 8;
    if (p.code_ < 1 || p.code_ > highest) return {};
    if (i < s.size()) {
      p.separator_ = separatorOf(s[i]);
      if (!p.separator_.isNull()) ++i;
    }
    // A trailing 'b' is accepted and dropped here; only number pictures blank a zero.
    if (i < s.size() && s[i].toLower() == QLatin1Char('b')) ++i;
    if (i != s.size()) return {};
    p.kind_ = type == QLatin1Char('d') ? Kind::Date : Kind::Time;
    return p;
  }
  if (type != QLatin1Char('n')) return {};

  // The flags must come in this order: '-', '_', then a fill '0'.
  if (i < s.size() && s[i] == QLatin1Char('-')) {
    p.leadingSign_ = true;
    ++i;
  }
  if (i < s.size() && s[i] == QLatin1Char('_')) {
    p.grouping_ = false;
    ++i;
  }
  // A '0' counts as the fill marker only when a digit follows; a lone "0" is read as the width and
  // rejected below as less than 1.
  if (i < s.size() && s[i] == QLatin1Char('0') && i + 1 < s.size() && s[i + 1].isDigit()) {
    p.zeroFill_ = true;
    p.grouping_ = false;
    ++i;
  }
  if (!readInt(p.width_) || p.width_ < 1) return {};
  // A point or a backquote opens the decimals; the backquote also selects the decimal comma.
  if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char('`'))) {
    p.decimalComma_ = s[i] == QLatin1Char('`');
    ++i;
    if (!readInt(p.decimals_)) return {};
  }
  // A trailing minus counts only without a leading one; after a leading one it stays unread and
  // fails the end check.
  if (i < s.size() && s[i] == QLatin1Char('-') && !p.leadingSign_) {
    p.trailingSign_ = true;
    ++i;
  }
  if (i < s.size() && s[i].toLower() == QLatin1Char('b')) {
    p.blankZero_ = true;
    ++i;
  }
  // With decimals the width must exceed them: "@n2.2" is rejected, "@n3.2" accepted; without
  // decimals any width of 1 or more passes.
  if (i != s.size() || p.decimals_ >= p.width_ + (p.decimals_ == 0 ? 1 : 0)) return {};
  p.kind_ = Kind::Number;
  return p;
}

// Dates and times arrive as doubles and round to the nearest day number or hundredth; a text
// picture writes the number with up to 15 significant digits and clips it to the width.
QString Picture::format(double value) const {
  switch (kind_) {
    case Kind::Number: return formatNumber(value);
    case Kind::Date: return formatDate(int32_t(std::llround(value)));
    case Kind::Time: return formatTime(int32_t(std::llround(value)));
    case Kind::Text: return format(QString::number(value, 'g', 15));
    case Kind::Invalid: break;
  }
  return {};
}

QString Picture::format(const QString& text) const {
  if (kind_ == Kind::Text) return text.left(width_);
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return format(ok ? value : 0.0);
}

double Picture::largest() const {
  // The whole digits are the width less the decimals and their point: @n6.1 leaves 4, so 10^4 -
  // 10^-1 = 9999.9.
  const int digits = width_ - (decimals_ > 0 ? decimals_ + 1 : 0);
  return std::pow(10.0, digits) - std::pow(10.0, -decimals_);
}

QString Picture::fieldText(double value) const {
  // Only the picture's decimals carry over; width, grouping and sign flags play no part in a
  // field's text.
  if (kind_ == Kind::Number) return fieldNumberText(value, decimals_);
  return format(value).trimmed();
}

Picture Picture::shownForm() const {
  Picture shown = *this;
  // A comma language takes the decimal comma and loses the grouping, whose point would read as a
  // decimal sign.
  shown.decimalComma_ = fieldDecimalSign() == DecimalSign::Comma;
  shown.grouping_ = grouping_ && !shown.decimalComma_;
  return shown;
}

Picture Picture::printedForm() const {
  Picture printed = *this;
  // A report always prints the decimal point and groups only where the language also writes the
  // point.
  printed.decimalComma_ = false;
  printed.grouping_ = grouping_ && fieldDecimalSign() == DecimalSign::Point;
  return printed;
}

QString Picture::shown(double value) const {
  // Only number pictures change form; dates, times and texts come out as format() writes them.
  return kind_ == Kind::Number ? shownForm().formatNumber(value) : format(value);
}

QString Picture::shown(const QString& text) const {
  return kind_ == Kind::Number ? shownForm().format(text) : format(text);
}

QString Picture::printed(double value) const {
  return kind_ == Kind::Number ? printedForm().formatNumber(value) : format(value);
}

QString Picture::printed(const QString& text) const {
  return kind_ == Kind::Number ? printedForm().format(text) : format(text);
}

QString Picture::formatNumber(double value) const {
  // A NaN or infinity fills the width with hashes.
  if (!std::isfinite(value)) return QString(width_, QLatin1Char('#'));
  // Rounded as the decimal reads, so a value typed as 1.005 rounds the way a person reads it.
  const double rounded = std::fabs(roundedToPlaces(value, decimals_));
  // Taken from the rounded magnitude, so a value that rounds to zero, such as -0.004 at two
  // decimals, shows no minus.
  const bool negative = value < 0 && rounded != 0.0;
  if (blankZero_ && rounded == 0.0) return QString(width_, QLatin1Char(' '));

  const bool showSign = negative && (leadingSign_ || trailingSign_);
  // room is the width left for digits once a shown minus takes its place.
  const int room = width_ - (showSign ? 1 : 0);
  if (!grouping_ && !zeroFill_) {
    // The common case of the text exports, written straight into one buffer: a long export
    // formats millions of numbers.
    char digits[400];
    // Writes the magnitude with exactly decimals_ places, a point and no grouping; a result that
    // does not fit the buffer returns an error and shows as hashes.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, decimals_);
    const int length = int(end - digits);
    if (error != std::errc() || length > width_) return QString(width_, QLatin1Char('#'));
    // The minus of digits that fill the whole width stands before it (see the header).
    const int shown = std::max(width_, length + (showSign ? 1 : 0));
    QString text(shown, QLatin1Char(' '));
    // The digits end one short of the last place when a trailing minus takes it. Tracing @n-5.1
    // with -123.4: shown is 6, the digits start at 1 and the minus goes at 0.
    QChar* out = text.data() + (shown - length - (showSign && trailingSign_ ? 1 : 0));
    if (showSign && leadingSign_) out[-1] = QLatin1Char('-');
    for (int i = 0; i < length; ++i) out[i] = QLatin1Char(digits[i] == '.' && decimalComma_ ? ',' : digits[i]);
    if (showSign && trailingSign_) text[text.size() - 1] = QLatin1Char('-');
    return text;
  }

  // QString::number with 'f' writes a point whatever the locale, so the comma is put in by hand.
  QString plain = QString::number(rounded, 'f', decimals_);
  const qsizetype point = plain.indexOf(QLatin1Char('.'));  // none without decimals
  if (decimalComma_ && point >= 0) plain[point] = QLatin1Char(',');
  QString body = plain;
  if (grouping_) {
    // Beside a decimal comma the thousands are grouped with a point.
    const QString whole = groupThousands(point < 0 ? plain : plain.left(point),
                                         decimalComma_ ? QLatin1Char('.') : QLatin1Char(','));
    body = point < 0 ? whole : whole + plain.mid(point);
    // The grouping only helps the reader: a number it would push past the width goes without it.
    if (body.size() > room) body = plain;
  }

  // Checked against the full width rather than room, so a minus that finds no room makes the text
  // one wider, as in the branch above.
  if (body.size() > width_) return QString(width_, QLatin1Char('#'));
  // Zero fill pads to room, so a leading minus stands before the zeros: -12 in "@n-04" gives
  // "-012".
  if (zeroFill_) body = body.rightJustified(room, QLatin1Char('0'));
  if (showSign) body = leadingSign_ ? QLatin1Char('-') + body : body + QLatin1Char('-');
  return body.rightJustified(width_, QLatin1Char(' '));
}

// A day number that makes no valid date gives empty text; the two-digit year keeps a leading zero,
// so 2005 shows "05".
QString Picture::formatDate(int32_t day) const {
  const QDate date = daytime::toDate(day);
  if (!date.isValid()) return {};
  const int d = date.day(), m = date.month(), y = date.year();
  const QString yy = two(y % 100), yyyy = QString::number(y);
  // Joins the parts with the picture's separator override or else the case's own fallback: @D6
  // with a '.' override writes dd.mm.yyyy.
  auto join = [&](std::initializer_list<QString> parts, QChar fallback) {
    const QChar sep = separator_.isNull() ? fallback : separator_;
    QString result;
    for (const QString& part : parts) result += (result.isEmpty() ? QString() : QString(sep)) + part;
    return result;
  };
  // Looked up only by the pictures that name the month: an abbreviation weighs every month's name.
  const auto month = [m] { return daytime::shownMonthName(m); };
  const auto mmm = [m] { return daytime::shownMonthAbbreviation(m); };
  const QChar slash = QLatin1Char('/');
  switch (code_) {
    case 1: return join({two(m), two(d), yy}, slash);
    case 2: return join({two(m), two(d), yyyy}, slash);
    // The month-name cases 3 and 4 ignore any override and use the fixed layout "name dd, yyyy".
    case 3: return QStringLiteral("%1 %2, %3").arg(mmm(), two(d), yyyy);
    case 4: return QStringLiteral("%1 %2, %3").arg(month(), two(d), yyyy);
    case 5: return join({two(d), two(m), yy}, slash);
    case 6: return join({two(d), two(m), yyyy}, slash);
    case 7: return join({two(d), mmm(), yy}, QLatin1Char(' '));
    case 8: return join({two(d), mmm(), yyyy}, QLatin1Char(' '));
    case 9: return join({yy, two(m), two(d)}, slash);
    case 10: return join({yyyy, two(m), two(d)}, slash);
    case 11: return yy + two(m) + two(d);
    case 12: return yyyy + two(m) + two(d);
    case 13: return join({two(m), yy}, slash);
    case 14: return join({two(m), yyyy}, slash);
    case 15: return join({yy, two(m)}, slash);
    case 16: return join({yyyy, two(m)}, slash);
    // The locale's own short and long formats, with month and weekday names replaced by the
    // program's language.
    case 17: return QLocale().toString(date, withShownNames(QLocale().dateFormat(QLocale::ShortFormat), date));
    case 18: return QLocale().toString(date, withShownNames(QLocale().dateFormat(QLocale::LongFormat), date));
    default: return {};
  }
}

// Groups the codes by the order their components are written in, which typed text must follow; 17
// and 18 follow the locale.
DateOrder Picture::dateOrder() const {
  if (code_ <= 4) return DateOrder::MonthDayYear;
  if (code_ <= 8) return DateOrder::DayMonthYear;
  if (code_ <= 12) return DateOrder::YearMonthDay;
  if (code_ <= 14) return DateOrder::MonthYear;
  if (code_ <= 16) return DateOrder::YearMonth;
  return localeDateOrder();
}

QString Picture::formatTime(int32_t value) const {
  const QTime time = daytime::toTime(value);
  if (!time.isValid()) return {};
  // The separator defaults to ':'; codes 2 and 5 write none.
  const QChar sep = separator_.isNull() ? QLatin1Char(':') : separator_;
  const int h = time.hour(), m = time.minute(), s = time.second();
  // Hours 0 and 12 both show as 12 on the twelve-hour clock: 0:30 gives 12:30AM, 13:05 gives
  // 01:05PM.
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  const QString xm = h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
  switch (code_) {
    case 1: return two(h) + sep + two(m);
    case 2: return two(h) + two(m);
    case 3: return two(h12) + sep + two(m) + xm;
    case 4: return two(h) + sep + two(m) + sep + two(s);
    case 5: return two(h) + two(m) + two(s);
    case 6: return two(h12) + sep + two(m) + sep + two(s) + xm;
    case 7: return QLocale().toString(time, QLocale::ShortFormat);
    // Code 8 takes the long format without its zone; code 7 keeps the locale's short one as it
    // stands.
    case 8: return QLocale().toString(time, timeFormatWithoutZone(QLocale()));
    default: return {};
  }
}

std::optional<double> Picture::read(QStringView typed) const {
  const QString text = typed.trimmed().toString();
  // Empty input reads as 0 for every kind, Invalid included.
  if (text.isEmpty()) return 0.0;
  switch (kind_) {
    case Kind::Number:
    case Kind::Text: {
      const NumberReading reading = readTypedNumber(text);
      if (!reading.isNumber()) return std::nullopt;
      return reading.value;
    }
    case Kind::Date: {
      // Locale pictures try the locale's own format first and fall back to the typed-date reader
      // in the locale's order.
      if (code_ >= 17) {
        const QDate date = QLocale().toDate(text, code_ == 17 ? QLocale::ShortFormat : QLocale::LongFormat);
        if (date.isValid()) return double(daytime::dayNumber(date));
      }
      const std::optional<int32_t> day = readTypedDate(text, dateOrder());
      if (!day) return std::nullopt;
      return double(*day);
    }
    case Kind::Time: {
      static const QRegularExpression clock(
          QStringLiteral("^(\\d{1,2})[:.\\- ]?(\\d{2})(?:[:.\\- ]?(\\d{2}))?\\s*([AaPp][Mm])?$"));
      const QRegularExpressionMatch match = clock.match(text);
      if (!match.hasMatch()) return std::nullopt;
      int h = match.captured(1).toInt();
      const int m = match.captured(2).toInt();
      const int s = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
      const QString xm = match.captured(4).toUpper();
      // PM adds 12 below noon and 12 AM becomes 0, so 12:15AM reads as 00:15.
      if (xm == QLatin1String("PM") && h < 12) h += 12;
      if (xm == QLatin1String("AM") && h == 12) h = 0;
      if (h > 23 || m > 59 || s > 59) return std::nullopt;
      // Hundredths since midnight: 01:00:00 gives 360000.
      return double(((h * 60 + m) * 60 + s) * 100);
    }
    case Kind::Invalid: break;
  }
  return std::nullopt;
}

QString commaNumber(double value, int width, int decimals, Sign sign) {
  // A text export writes hundreds of thousands of numbers in a few pictures: each is parsed once
  // per thread.
  thread_local std::map<std::tuple<int, int, bool>, Picture> parsed;
  // The key holds only what the picture text depends on.
  const auto key = std::tuple(width, decimals, sign == Sign::Shown);
  auto found = parsed.find(key);
  if (found == parsed.end()) {
    // Width 8, 2 decimals and a shown sign build "@n-_8`2": no grouping, decimal comma. A width
    // not above the decimals parses as Invalid, formats as empty text and is cached like any
    // other.
    const QString picture = QStringLiteral("@n%1_%2`%3")
                                .arg(sign == Sign::Shown ? QStringLiteral("-") : QString())
                                .arg(width)
                                .arg(decimals);
    found = parsed.emplace(key, Picture::parse(picture)).first;
  }
  return found->second.format(value);
}

// An invalid picture formats as empty text through every one of these.
QString formatPicture(QStringView picture, double value) { return Picture::parse(picture).format(value); }

QString formatPicture(QStringView picture, const QString& text) {
  return Picture::parse(picture).format(text);
}

QString shownPicture(QStringView picture, double value) { return Picture::parse(picture).shown(value); }

QString shownPicture(QStringView picture, const QString& text) { return Picture::parse(picture).shown(text); }

QString printedPicture(QStringView picture, double value) { return Picture::parse(picture).printed(value); }

QString shownFigure(double value, int places) { return fieldNumberText(value, places); }

// Up to 15 significant digits, then the language's decimal sign in place of the point.
QString shownWhole(double value) { return shownNotation(QString::number(value, 'g', 15)); }

QString shownNotation(const QString& written) {
  // A point language keeps the text as written; otherwise every point becomes the comma.
  if (fieldDecimalSign() == DecimalSign::Point) return written;
  return QString(written).replace(u'.', decimalChar(DecimalSign::Comma));
}

// Any order other than month-day-year or year-month-day, day-month-year included, gets @D6.
QString localeDatePicture() {
  switch (localeDateOrder()) {
    case DateOrder::MonthDayYear: return QStringLiteral("@D2");
    case DateOrder::YearMonthDay: return QStringLiteral("@D10");
    default: return QStringLiteral("@D6");
  }
}

}  // namespace kinovar
