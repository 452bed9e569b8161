#include "core/decimal_rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kinovar {

namespace {

double powerOfTen(int places) {
  double p = 1;
  for (int i = 0; i < places; ++i) p *= 10;
  return p;
}

// From 2^53 up a double holds whole numbers only, with gaps wider than the unit rounded to.
constexpr double kNoFraction = 9007199254740992.0;  // 2^53
// Below 2^49 the nudge stays under half a unit, so it moves no whole number to the next one.
constexpr double kNudged = 562949953421312.0;  // 2^49

}  // namespace

double storedDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  // The fewest significant digits that read back as the same float (in the general format, so a
  // large real is not written out as the whole number it holds).
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
  double decimal = value;
  if (error == std::errc()) std::from_chars(text, end, decimal);
  // Read back through the double, two tiny reals (about 7e-26) would round to their neighbour:
  // they stay as they are, so every stored real reads back as itself.
  return static_cast<float>(decimal) == value ? decimal : double(value);
}

double roundedScaled(double value, int places) {
  if (!std::isfinite(value)) return value;
  const double scaled = std::fabs(value) * powerOfTen(places);
  // The double nearest to a decimal and its product with 10^places each lie within half a unit
  // in the last place, so a half can come out up to a unit (an epsilon of the product) low. Twice
  // that brings it back; it is still far less than the distance from a half to any other decimal
  // of up to 15 significant digits, so nothing else moves.
  const double nudge = scaled < kNudged ? scaled * 2 * std::numeric_limits<double>::epsilon() : 0.0;
  const double rounded = std::round(scaled + nudge);
  return value < 0 && rounded != 0 ? -rounded : rounded;
}

double roundedToPlaces(double value, int places) {
  if (!std::isfinite(value)) return value;
  const double scale = powerOfTen(places);
  // Where the scaled value has no fraction left the places are finer than the double itself, and
  // the nearest double to the rounded decimal is the value (its product may not even be finite).
  if (!(std::fabs(value) * scale < kNoFraction)) return value;
  // A whole number divided by an exact power of ten is the double nearest to the decimal.
  return roundedScaled(value, places) / scale;
}

}  // namespace kinovar
