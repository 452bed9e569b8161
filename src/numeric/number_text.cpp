/*
 * Turns numbers into text with places sized by magnitude, and typed text into a real rounded to
 * thousandths in decimal.
 */
#include "numeric/number_text.h"

#include <cmath>
#include <cstdint>

#include "core/picture.h"

namespace kinovar {

QString FormatByMagnitude(double value) {
  const double magnitude = std::fabs(value);
  // For example, 5.2 gets three places, 52.1 two, 521.4 one and 5210 none.
  const int decimals = magnitude < 10 ? 3 : magnitude < 100 ? 2 : magnitude < 1000 ? 1 : 0;
  const auto picture = [decimals](int width) {
    return decimals > 0 ? QStringLiteral("@n-_%1.%2").arg(width).arg(decimals)
                        : QStringLiteral("@n-_%1").arg(width);
  };
  QString text = formatPicture(picture(6), value);
  // Where the text holds '#', a finite value is formatted again in a 24-wide picture; the result
  // is trimmed.
  if (text.contains(QLatin1Char('#')) && std::isfinite(value)) text = formatPicture(picture(24), value);
  return text.trimmed();
}

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

float TextToReal(const QString& text) {
  QString s = text.trimmed();
  const qsizetype comma = s.indexOf(QLatin1Char(','));
  // Only the first comma becomes a point, so "1,5" reads 1.5. A second comma is left over and
  // gives 0.
  if (comma >= 0) s[comma] = QLatin1Char('.');

  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) negative = s[i++] == QLatin1Char('-');
  QString whole, fraction;
  while (i < s.size() && isAsciiDigit(s[i])) whole += s[i++];
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    ++i;
    while (i < s.size() && isAsciiDigit(s[i])) fraction += s[i++];
  }
  // Leftover characters or no digits give 0: "12a", "-" and "." all read 0.
  if (i != s.size() || (whole.isEmpty() && fraction.isEmpty())) return 0;

  // Rounded in decimal, on the digits as typed, so 0.0005 becomes 0.001 as a person expects.
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  // More than 15 whole digits are read as a double, without the thousandths rounding.
  if (whole.size() > 15) return float((negative ? -1 : 1) * (whole + QLatin1Char('.') + fraction).toDouble());
  int64_t thousandths = whole.toLongLong() * 1000;
  const QString kept = (fraction + QStringLiteral("000")).left(3);
  thousandths += kept.toLongLong();
  // Only the fourth decimal decides: 1.2345 gives 1234 + 1 = 1235 thousandths, so 1.235, while
  // 1.23449 stays 1.234.
  if (fraction.size() > 3 && fraction[3] >= QLatin1Char('5')) ++thousandths;
  const double result = double(thousandths) / 1000.0;
  return float(negative ? -result : result);
}

}  // namespace kinovar
