#include "numeric/person_maths.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/decimal_rounding.h"

namespace kinovar {

double ConvertLoad(int32_t kind, double value, int32_t loadUnit) {
  const bool pounds = loadUnit == kLoadUnitPounds;
  switch (kind) {
    case kLoadToKilograms: return pounds ? value * kKilogramsPerPound : value;
    case kLoadFromKilograms: return pounds ? value * kPoundsPerKilogram : value;
    case kLoadFromOtherUnit: return value * (pounds ? kPoundsPerKilogram : kKilogramsPerPound);
    default: return 0;
  }
}

double ConvertLoad(int32_t kind, float value, int32_t loadUnit) { return ConvertLoad(kind, storedDecimal(value), loadUnit); }

float keptKilograms(double load, int32_t loadUnit) {
  auto kept = float(ConvertLoad(kLoadToKilograms, load, loadUnit));
  if (loadUnit != kLoadUnitPounds || !std::isfinite(kept)) return kept;
  // A 4-byte real holds about seven significant digits, and a load typed in pounds to two places
  // is eight or nine digits in kilograms (12.75 lb is 5.7832725 kg): the nearest real's decimal,
  // 5.7832723, reads back 12.7499996 lb, which a list shows as 12.7. Rounding the figure read
  // back to fewer digits would round it twice (49.6 kg typed in kilograms is 109.3498534 lb,
  // shown 109.3, not 109.4), so the road back stays the plain product and the real kept is
  // chosen instead: the nearest one whose decimal reads back no nearer zero than the load. It is
  // at most a step or two of the real from the nearest (a few parts in ten million), so the load
  // reads back as typed at every place shown, and a half stays a half.
  // A worked-out load (a share of body weight in pounds) reads back through a different product
  // than it was worked out by, a few units in the double's last place apart: that is no shortfall,
  // and a step taken for it would carry 55.8499967 lb (25.333 kg) over the half to 55.85.
  const double size = std::fabs(load) * (1 - 1e-12);
  const float away = load < 0 ? -INFINITY : INFINITY;
  for (int step = 0; step < 4 && std::fabs(ConvertLoad(kLoadFromKilograms, kept, loadUnit)) < size; ++step)
    kept = std::nextafter(kept, away);
  return kept;
}

float keptKilograms(double load, int32_t loadUnit, int kilogramPlaces) {
  return float(roundedToPlaces(ConvertLoad(kLoadToKilograms, load, loadUnit), kilogramPlaces));
}

float estimatedLegLengthCm(float heightCm) { return float(storedDecimal(heightCm) * 0.54); }

float BodyMassIndex(float heightCm, float weightKg) {
  if (heightCm == 0 || weightKg == 0) return 0;
  // On the decimals the height and weight were stored for, as the form shows them: 67.2 kg at
  // 160 cm is 26.25 (26.3 at one place), where the weight's binary 67.1999969 gives 26.249998.
  const double metres = storedDecimal(heightCm) / 100.0;
  return float(storedDecimal(weightKg) / (metres * metres));
}

int32_t RoundUpMinOne(float x) {
  if (!(x >= 1)) return 1;  // also NaN
  if (x >= 2147483647.0f) return 2147483647;
  const double whole = std::floor(double(x));
  return int32_t(whole) + (double(x) > whole ? 1 : 0);
}

namespace {

// Age factors at the ages 0, 5, ..., 60, and 65 from where the factor stays 1.
using AgeTable = std::array<double, 14>;
constexpr std::array<AgeTable, 4> kAgeFactors{{
    {0.0, 0.813, 1.156, 1.609, 2.056, 2.242, 2.176, 1.85, 1.574, 1.321, 1.156, 1.042, 1.0, 1.0},
    {0.0, 0.756, 1.121, 1.625, 2.241, 2.6, 2.407, 2.031, 1.667, 1.354, 1.161, 1.032, 1.0, 1.0},
    {0.0, 0.874, 1.152, 1.462, 1.727, 1.854, 1.767, 1.617, 1.407, 1.267, 1.134, 1.041, 1.0, 1.0},
    {0.0, 0.847, 1.161, 1.532, 1.895, 2.057, 1.946, 1.756, 1.5, 1.309, 1.143, 1.043, 1.0, 1.0},
}};

struct Line {
  double slope, intercept;
};
constexpr std::array<Line, 4> kEstimates{{
    {3.574, -41.851}, {3.972, -45.723}, {3.972, -46.723}, {4.17, -48.659}}};

double ageFactor(const AgeTable& table, double age) {
  if (age >= 65) return 1.0;
  if (!(age > 0)) return table[0];  // a birth date in the future counts as age 0
  const double steps = age / 5;
  const auto k = size_t(steps);
  const double f = steps - double(k);
  return table[k] + f * (table[k + 1] - table[k]);
}

}  // namespace

float EstimateFTPercent(int32_t sex, int32_t flag, float age, float height1, float height2) {
  const size_t which = (sex == 1 ? 0 : 2) + (flag == 1 ? 0 : 1);
  const double meanHeight = (double(height1) + double(height2)) / 2;
  const double estimate = kEstimates[which].slope * meanHeight + kEstimates[which].intercept;
  const double factor = ageFactor(kAgeFactors[which], double(age));
  if (factor == 0) return -1.0f;
  return float(std::min(estimate / factor, 100.0));
}

}  // namespace kinovar
