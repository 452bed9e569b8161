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

}  // namespace

double storedDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  // Without a precision to_chars writes the shortest text that reads back as the same float.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  double decimal = value;
  if (error == std::errc()) std::from_chars(text, end, decimal);
  // Read back through the double, two tiny reals (about 7e-26) would round to their neighbour:
  // they stay as they are, so every stored real reads back as itself.
  return static_cast<float>(decimal) == value ? decimal : double(value);
}

double roundedScaled(double value, int places) {
  if (!std::isfinite(value)) return value;
  const double scaled = std::fabs(value) * powerOfTen(places);
  const double rounded = std::round(scaled + scaled * 4 * std::numeric_limits<double>::epsilon());
  return value < 0 ? -rounded : rounded;
}

double roundedToPlaces(double value, int places) {
  // A whole number divided by an exact power of ten is the double nearest to the decimal.
  return roundedScaled(value, places) / powerOfTen(places);
}

}  // namespace kinovar
