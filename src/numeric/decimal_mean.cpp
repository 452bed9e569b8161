#include "numeric/decimal_mean.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/decimal_rounding.h"

namespace kinovar {

namespace {

// Whole numbers up to this size are held exactly by a double and leave room for a sum.
constexpr double kWholeLimit = 1e15;
// The finest place looked for: a 4-byte real's decimal of nine digits at 1e-8 s has 17 places.
constexpr int kFinestPlace = 18;
// Places of the mean beyond the finest listed place: a quotient of n whole numbers lies either on
// a half of a listed place or at least 1/(2n) of a unit away, so with 10^6 more places no list of
// fewer than a million values is rounded onto or off a half.
constexpr int kMorePlaces = 6;

double powerOfTen(int places) {
  double scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return scale;
}

// The fewest places the decimal of `value` has, or none where it has more than can be held whole.
std::optional<int> placesOf(double value) {
  for (int places = 0; places <= kFinestPlace; ++places) {
    const double units = roundedScaled(value, places);
    if (std::fabs(units) >= kWholeLimit) return std::nullopt;
    if (units / powerOfTen(places) == value) return places;
  }
  return std::nullopt;
}

// a x 10^places, or none where it leaves the whole numbers held exactly.
std::optional<int64_t> scaled(int64_t a, int places) {
  for (int i = 0; i < places; ++i) {
    if (__builtin_mul_overflow(a, int64_t(10), &a)) return std::nullopt;
  }
  return a;
}

// numerator / denominator rounded half away from zero (denominator > 0).
int64_t roundedQuotient(int64_t numerator, int64_t denominator) {
  const int64_t whole = numerator / denominator, rest = numerator % denominator;
  const bool up = 2 * (rest < 0 ? -rest : rest) >= denominator;
  return up ? whole + (numerator < 0 ? -1 : 1) : whole;
}

std::optional<double> exactMean(std::span<const double> values, int64_t n) {
  std::vector<int> places(values.size());
  int finest = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<int> p = placesOf(values[i]);
    if (!p) return std::nullopt;
    places[i] = *p;
    finest = std::max(finest, *p);
  }
  int64_t sum = 0;  // in units of the finest place
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<int64_t> units = scaled(int64_t(roundedScaled(values[i], places[i])), finest - places[i]);
    if (!units || __builtin_add_overflow(sum, *units, &sum)) return std::nullopt;
  }
  // As many more places as the quotient can be held whole with, but at least kMorePlaces.
  int more = kMorePlaces;
  std::optional<int64_t> numerator = scaled(sum, more);
  if (!numerator) return std::nullopt;
  while (more + finest < 22) {
    const std::optional<int64_t> finer = scaled(*numerator, 1);
    if (!finer || std::fabs(double(*finer) / double(n)) >= kWholeLimit) break;
    numerator = finer;
    ++more;
  }
  const int64_t mean = roundedQuotient(*numerator, n);
  if (std::fabs(double(mean)) >= kWholeLimit || more + finest > 22) return std::nullopt;
  // A whole number below 2^53 over an exact power of ten: the double nearest the decimal.
  return double(mean) / powerOfTen(more + finest);
}

}  // namespace

double meanOfDecimals(std::span<const double> values) { return meanOfDecimals(values, int64_t(values.size())); }

double meanOfDecimals(std::span<const double> values, int64_t count) {
  if (count <= 0) return 0;
  if (const std::optional<double> exact = exactMean(values, count)) return *exact;
  double sum = 0;
  for (double value : values) sum += value;
  return sum / double(count);
}

}  // namespace kinovar
