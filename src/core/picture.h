// Display pictures: how a value is shown in a list, a form, a report or a text file.
//   @nW.D  number right-aligned in W characters with D decimals, thousands grouped with ','
//   @n-W.D the same with a leading minus position (without it a negative prints without sign)
//   @n_W   no thousands grouping; "@n-_6" combines both; a trailing B blanks a zero
//   @nW`D  a decimal comma in place of the point, thousands grouped with "." ("@n-_8`2": with
//          sign, no grouping)
//   @sW    text of at most W characters
//   @D1..@D18 dates (day numbers), @D6 dd/mm/yyyy, @D8 dd mmm yyyy, @D17/@D18 locale short/long
//   @T1..@T8 times (hundredths since midnight), @T4 hh:mm:ss, @T7/@T8 locale short/long (without
//            a time zone)
// The leading '@' is optional, so "n5.1" and "@n5.1" are the same picture.
// A number too wide for W: the grouping goes first ("@n-8.2" shows -1587.33 as "-1587.33"); then
// a minus that finds no room stands before the W digits ("@n-5.1" shows -123.4 as "-123.4", one
// wider), so a value shows whole wherever its sign-less picture showed its digits. Digits wider
// than W show W hashes.
#pragma once
#include <QString>
#include <QStringView>
#include <concepts>
#include <optional>

#include "core/decimal_rounding.h"

namespace kinovar {

enum class DateOrder;

class Picture {
 public:
  enum class Kind { Invalid, Number, Text, Date, Time };

  static Picture parse(QStringView picture);

  Kind kind() const { return kind_; }
  bool valid() const { return kind_ != Kind::Invalid; }
  int width() const { return width_; }
  int decimals() const { return decimals_; }
  // Whether a number shows its minus; without one a negative prints as its magnitude.
  bool showsSign() const { return leadingSign_ || trailingSign_; }
  // The largest magnitude a number picture shows whole (9999.9 for @n6.1).
  double largest() const;

  // Numbers, dates (a day number) and times (hundredths since midnight).
  QString format(double value) const;
  // A 4-byte real as the decimal it was stored for (core/decimal_rounding.h).
  template <std::same_as<float> Real>
  QString format(Real value) const {
    return format(storedDecimal(value));
  }
  // Text pictures clip the text; other pictures read the text as a number first.
  QString format(const QString& text) const;
  // A value as a field that takes typing shows it, so that it reads back as itself: a number with
  // the picture's decimals in the program's language (core/typed_number.h: its decimal sign, a
  // minus where it is negative, no thousands separator, no padding); a date or time as format().
  QString fieldText(double value) const;
  // A number as a person reads it in the program, rounded as format() rounds it:
  //   shown()    in a window, a list or a form: the picture's places and width in the program's
  //              language, so a window's lists and figures write a number as its number boxes
  //              do: the language's decimal sign, the thousands grouped only beside a decimal
  //              point (beside the decimal comma a grouping point reads as a decimal sign: a
  //              German reads "1.268" W as one point two);
  //   printed()  on a report, its preview and its PDF: the decimal point, the thousands grouped
  //              with ',' only where the program's decimal sign is the point.
  // Other pictures show and print as format() writes them.
  QString shown(double value) const;
  QString shown(const QString& text) const;
  QString printed(double value) const;
  QString printed(const QString& text) const;
  template <std::same_as<float> Real>
  QString shown(Real value) const {
    return shown(storedDecimal(value));
  }

  // The reverse, for values typed into a form: a number, a day number or hundredths.
  // Empty input reads as 0; text that does not fit the picture gives nothing. A number is read as
  // the program's language types it (core/typed_number.h: an ambiguous "1.500" gives nothing); a
  // date in the order of the picture's components, however it is separated (core/typed_date.h).
  std::optional<double> read(QStringView typed) const;

 private:
  QString formatNumber(double value) const;
  // This number picture with the decimal sign and grouping a reader of the program's language
  // takes for it (shown() and printed()).
  Picture shownForm() const;
  Picture printedForm() const;
  QString formatDate(int32_t day) const;
  QString formatTime(int32_t hundredths) const;
  DateOrder dateOrder() const;

  Kind kind_ = Kind::Invalid;
  int code_ = 0;  // date or time picture number
  int width_ = 0;
  int decimals_ = 0;
  bool leadingSign_ = false;
  bool trailingSign_ = false;
  bool grouping_ = true;
  bool zeroFill_ = false;
  bool blankZero_ = false;
  bool decimalComma_ = false;
  QChar separator_;  // date or time separator override
};

// W/D as the text exports write numbers: right-aligned in `width` characters with `decimals`
// decimals and a decimal comma, never grouped (so the comma stays the only separator); a negative
// value shows its minus only with Sign::Shown ("with sign"). Callers clip the trailing blanks.
enum class Sign { Hidden, Shown };
QString commaNumber(double value, int width, int decimals, Sign sign = Sign::Hidden);

QString formatPicture(QStringView picture, double value);
QString formatPicture(QStringView picture, const QString& text);

// A 4-byte real is shown as the decimal it was stored for, so 8.155 stored prints as 8.16 as it
// did when it was measured, not as the 8.15499973 the float holds.
template <std::same_as<float> Real>
QString commaNumber(Real value, int width, int decimals, Sign sign = Sign::Hidden) {
  return commaNumber(storedDecimal(value), width, decimals, sign);
}
template <std::same_as<float> Real>
QString formatPicture(QStringView picture, Real value) {
  return formatPicture(picture, storedDecimal(value));
}

// A value through a picture as a window shows it (Picture::shown): lists, forms and figures.
QString shownPicture(QStringView picture, double value);
QString shownPicture(QStringView picture, const QString& text);
template <std::same_as<float> Real>
QString shownPicture(QStringView picture, Real value) {
  return shownPicture(picture, storedDecimal(value));
}

// A value through a picture as a report prints it (Picture::printed): texts a printout builds.
QString printedPicture(QStringView picture, double value);

// A figure without a picture of its own as a window shows it: `places` decimals, rounded once
// half away from zero, in the program's language as a number box writes it (its decimal sign, a
// minus where it is negative, no grouping, no padding). A 4-byte real counts as the decimal it
// was stored for, so a load stored as 4.35 shows 4,4 as the box showed it, not 4,3.
QString shownFigure(double value, int places);
template <std::same_as<float> Real>
QString shownFigure(Real value, int places) {
  return shownFigure(storedDecimal(value), places);
}

// A value with no places to round to, shown whole in the program's language: every digit of the
// decimal it holds, a 4-byte real as the decimal it was stored for (a list column given no
// picture, a damaged test's sample rate in a message).
QString shownWhole(double value);
template <std::same_as<float> Real>
QString shownWhole(Real value) {
  return shownWhole(storedDecimal(value));
}

// A figure already rounded and written with a decimal point and no grouping (a result by
// magnitude that a window shares with its printout and its files) as the window shows it: the
// decimal sign of the program's language.
QString shownNotation(const QString& written);

// The date picture in the locale's order of day, month and year with a four-digit year (@D6,
// @D2 or @D10): where a form would show the locale's short date, whose two-digit year would move
// a date typed back into another century.
QString localeDatePicture();

}  // namespace kinovar
