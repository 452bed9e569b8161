// A number as a person types it into a field, in the program's language: German, French,
// Italian, Norwegian and Swedish users write "62,5", English users "62.5", and either may group
// the thousands ("1 234,5", "1.234,5", "1,234.5"). One reader serves every number field (the
// forms' entries through Picture::read, the test windows' spin boxes), so a decimal comma is never
// dropped and "62,5" never becomes 625.
//
// The rules, with the language's decimal sign D and the other sign O ('.' or ','):
//   - blanks between digits group thousands, never a decimal sign;
//   - with both signs, the last one is the decimal sign and the other groups ("1.234,5");
//   - one sign written more than once groups ("1.234.567");
//   - a single D is the decimal sign ("62,5", ",5", "5,");
//   - a single O is the decimal sign too where it cannot group thousands ("62.5", "0.125"), but
//     where it could ("1.500": 1500 or 1,5) the text is ambiguous and reads as no number, so the
//     user is asked to write it plainly rather than given a value a thousand times off;
//   - a sign goes before the digits, a minus also after them ("-0,5", "3.25-"), written as a
//     hyphen or as the minus sign U+2212 ("−0,5", "3,25−");
//   - digits more than a double can hold (311 nines) are no number.
#pragma once
#include <QChar>
#include <QString>
#include <QStringView>

namespace kinovar {

enum class DecimalSign : char { Point, Comma };

// The decimal sign of the program's language: a comma once German, French, Italian, Norwegian or
// Swedish is loaded, a point in English (the translation layer sets it with the language).
void setFieldDecimalSign(DecimalSign sign);
DecimalSign fieldDecimalSign();
QChar decimalChar(DecimalSign sign);

struct NumberReading {
  enum class Kind { Empty, Number, NotANumber, Ambiguous };
  Kind kind = Kind::Empty;
  // Number: the value. Ambiguous: the value with the lone sign read as the decimal sign.
  double value = 0;
  // Ambiguous: the value with the lone sign read as a thousands separator.
  double grouped = 0;
  // The '.' or ',' read as the decimal sign (or, when ambiguous, the lone sign); null for none.
  QChar decimalRead;

  bool isNumber() const { return kind == Kind::Number; }
};

NumberReading readTypedNumber(QStringView typed, DecimalSign sign = fieldDecimalSign());

// What a number field lets be typed, as a regular expression: a leading sign, then digits, the
// decimal and grouping signs of every language and the blanks that group, then a trailing minus.
// Text of other characters can never make a number, so its keys are not taken.
QString typedNumberPattern();

// A value as a field shows it, so that it reads back as itself: rounded to `decimals` places as
// every figure is (core/decimal_rounding.h), the decimal sign of `sign`, a minus where the rounded
// value is negative, no thousands separator and no padding.
QString fieldNumberText(double value, int decimals, DecimalSign sign = fieldDecimalSign());

}  // namespace kinovar
