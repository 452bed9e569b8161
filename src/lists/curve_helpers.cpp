#include "lists/curve_helpers.h"

#include <array>

namespace kinovar {

namespace {

struct Rgb {
  int red, green, blue;
};

// The sixteen colours of the classic 16-colour palette, by curve number.
constexpr std::array<Rgb, 16> kCurveColours{{
    {0, 0, 0},        // black
    {0, 0, 128},      // navy
    {0, 128, 0},      // green
    {0, 128, 128},    // teal
    {128, 0, 0},      // maroon
    {128, 0, 128},    // purple
    {128, 128, 0},    // olive
    {192, 192, 192},  // silver
    {128, 128, 128},  // gray
    {0, 0, 255},      // blue
    {0, 255, 0},      // lime
    {0, 255, 255},    // aqua
    {255, 0, 0},      // red
    {255, 0, 255},    // fuchsia
    {255, 255, 0},    // yellow
    {255, 255, 255},  // white
}};

Rgb rgbOf(int32_t index) {
  if (index < 0 || index >= int32_t(kCurveColours.size())) return {0, 0, 0};
  return kCurveColours[size_t(index)];
}

}  // namespace

int32_t ColorOfIndex(int32_t index) {
  const Rgb c = rgbOf(index);
  return c.red | (c.green << 8) | (c.blue << 16);
}

QColor CurveColor(int32_t index) {
  const Rgb c = rgbOf(index);
  return QColor(c.red, c.green, c.blue);
}

QString TextBeforeBracket(const QString& text) {
  constexpr int kLength = 20;
  const qsizetype bracket = text.indexOf(u'[');
  QString name = bracket >= 0 ? text.left(bracket) : text;
  if (bracket < 0) {
    while (name.endsWith(u' ')) name.chop(1);
  }
  return name.left(kLength).leftJustified(kLength, u' ');
}

}  // namespace kinovar
