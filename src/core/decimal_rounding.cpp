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
  // Most reals read on a tick or in a list lie between a thousandth and ten million: there the
  // decimal of fewest places that reads back as the real is the one of fewest significant digits.
  // The real times 10^p (p up to 9) is exact in a double (24 bits times 5^p stays under 53), so
  // its nearest whole number is the nearest decimal of p places, and the division gives the double
  // nearest it, as reading the text would. A tie between two decimals goes the general road, which
  // picks as the text conversion does; so does every real this does not place (checked against it
  // for every real of that range, both signs).
  const double exact = value;
  if (const double size = std::fabs(exact); size >= 1e-3 && size < 1e7) {
    double scale = 1;
    for (int places = 0; places <= 9; ++places, scale *= 10) {
      const double scaled = exact * scale;
      const double whole = std::nearbyint(scaled);
      if (std::fabs(scaled - whole) == 0.5) break;
      const double decimal = whole / scale;
      if (static_cast<float>(decimal) == value) return decimal;
    }
  }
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

namespace {

// The coarsest place at which the real's decimal rounds otherwise than `decimal`, or 99 where it
// rounds alike at every place it has.
int firstPlaceOff(float real, double decimal) {
  const double read = storedDecimal(real);
  for (int places = 0; places <= 9; ++places) {
    const double shown = roundedToPlaces(read, places);
    if (shown == read) return 99;
    if (shown != roundedToPlaces(decimal, places)) return places;
  }
  return 99;
}

}  // namespace

float keptReal(double decimal) {
  const auto nearest = static_cast<float>(decimal);
  if (!std::isfinite(nearest) || storedDecimal(nearest) == decimal) return nearest;
  // The nearest real's interval holds the decimal; a shorter figure in it (a half the decimal is
  // not on) is what storedDecimal reads. The next real toward the decimal lies wholly on the
  // decimal's side of that figure; it is kept where it reads the decimal to a finer place.
  const float next = std::nextafter(nearest, decimal < storedDecimal(nearest) ? -INFINITY : INFINITY);
  return firstPlaceOff(next, decimal) > firstPlaceOff(nearest, decimal) ? next : nearest;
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
