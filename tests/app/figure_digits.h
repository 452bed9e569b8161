// The figure a report prints of a stored value, worked out on its decimal digits alone (not
// through the program's rounding), and the sweep of stored 4-byte reals on and beside every half
// of a figure's last place, for the check by value of every window's figures.
#pragma once
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/typed_number.h"

namespace kinovar::testing {


// The decimal a 4-byte real was stored for: the fewest digits that read back as the same real.
inline std::string storedDigits(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}
inline std::string doubleDigits(double value) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

// numerator / denominator as a decimal of 15 places, cut (never rounded): a figure of fewer places
// rounds from it as from the exact quotient, a half included.
inline std::string quotientDigits(int64_t numerator, int64_t denominator) {
  const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
  const uint64_t n = uint64_t(numerator < 0 ? -numerator : numerator), d = uint64_t(denominator < 0 ? -denominator : denominator);
  std::string digits = (negative ? "-" : "") + std::to_string(n / d) + ".";
  uint64_t rest = n % d;
  for (int place = 0; place < 15; ++place) {
    rest *= 10;
    digits += char('0' + rest / d);
    rest %= d;
  }
  return digits;
}

// `digits` ("-812.35") rounded half away from zero to `places`, written with a point ("-812.4").
inline std::string roundedDigits(const std::string& digits, int places) {
  const bool negative = !digits.empty() && digits[0] == '-';
  std::string body = negative ? digits.substr(1) : digits;
  const size_t point = body.find('.');
  std::string whole = point == std::string::npos ? body : body.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
  fraction.resize(size_t(places) + 1, '0');
  const bool up = fraction[size_t(places)] >= '5';
  std::string kept = whole + fraction.substr(0, size_t(places));
  if (up) {
    int i = int(kept.size()) - 1;
    for (; i >= 0 && kept[size_t(i)] == '9'; --i) kept[size_t(i)] = '0';
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[size_t(i)];
  }
  std::string result = kept.substr(0, kept.size() - size_t(places));
  result.erase(0, std::min(result.find_first_not_of('0'), result.size() - 1));
  if (places > 0) result += "." + kept.substr(kept.size() - size_t(places));
  const bool zero = result.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "-" : "") + result;
}

// A figure as a window writes it, read back to the form above: its decimal sign a point, no
// grouping, no padding, no sign on a zero.
inline std::string readBack(QString shown, DecimalSign sign) {
  shown = shown.trimmed();
  shown.remove(u' ');
  if (sign == DecimalSign::Comma) {
    shown.remove(u'.');
    shown.replace(u',', u'.');
  } else {
    shown.remove(u',');
  }
  shown.replace(QChar(0x2212), u'-');
  bool negative = false;
  if (shown.startsWith(u'-') || shown.endsWith(u'-')) {
    negative = true;
    shown.remove(u'-');
  }
  std::string body = shown.toStdString();
  const size_t point = body.find('.');
  std::string whole = point == std::string::npos ? body : body.substr(0, point);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  if (whole.empty()) whole = "0";
  std::string result = point == std::string::npos ? whole : whole + body.substr(point);
  const bool zero = result.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "-" : "") + result;
}

// The figure a list's cell shows, read back with a point; nothing for a text, a date or a time.
inline std::optional<std::string> shownDigits(const QString& text, DecimalSign sign) {
  static const QRegularExpression figure(QStringLiteral("^\\s*[-\u2212]?[0-9][0-9., ]*[-]?\\s*$"));
  if (!figure.match(text).hasMatch()) return std::nullopt;
  const std::string back = readBack(text, sign);
  static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
  if (!plain.match(QString::fromStdString(back)).hasMatch()) return std::nullopt;
  return back;
}

// The figures a label's text shows among its words ("SJ 0.0 cm   CMJ 29.4 cm", "Step 3"), whole
// numbers too, each read back with a point; a time of day or a date (digits beside ':' or '/') is
// none.
inline std::vector<std::string> figuresIn(const QString& text, DecimalSign sign) {
  static const QRegularExpression number(QStringLiteral("(?<![\\w.,:/])[-\u2212]?[0-9][0-9.,]*(?![\\w:/])"));
  std::vector<std::string> figures;
  for (auto m = number.globalMatch(text); m.hasNext();) {
    QString token = m.next().captured(0);
    while (token.endsWith(u'.') || token.endsWith(u',')) token.chop(1);  // a sentence's stop
    const std::optional<std::string> figure = shownDigits(token, sign);
    if (figure) figures.push_back(*figure);
  }
  return figures;
}

// Stored reals on a half of the last place and one step of the real either side, at 0 to 3
// places; among them those whose real lies just below the half (812.35, 8.155, 0.1125, 72.3455)
// and those exactly on it (0.8125).
struct Swept {
  float value;
  int places;  // the places whose half it stands on
};

inline const std::vector<Swept>& sweep() {
  static const std::vector<Swept> values = [] {
    std::vector<Swept> all{{0.0F, 0}};
    for (int places = 0; places <= 3; ++places)
      for (const long long whole : {2LL, 11LL, 43LL, 112LL, 815LL, 8123LL, 72345LL}) {
        const std::string half = std::to_string(whole) + "5";
        const std::string digits = half.size() > size_t(places + 1)
                                       ? half.substr(0, half.size() - size_t(places + 1)) + "." + half.substr(half.size() - size_t(places + 1))
                                       : "0." + std::string(size_t(places + 1) - half.size(), '0') + half;
        const float on = std::strtof(digits.c_str(), nullptr);
        for (const float v : {on, std::nextafter(on, 0.0F), std::nextafter(on, 1e30F)}) all.push_back({v, places});
      }
    return all;
  }();
  return values;
}

}  // namespace kinovar::testing
