// Loads in the display unit and the figures computed from a person's data.
#pragma once
#include <cstdint>

namespace kinovar {

// Setting "LoadUnit": 2 shows loads in pounds, every other value in kilograms.
inline constexpr int32_t kLoadUnitPounds = 2;
inline constexpr double kKilogramsPerPound = 0.45359;
inline constexpr double kPoundsPerKilogram = 2.204634141;

enum LoadConversion : int32_t {
  kLoadToKilograms = 1,    // a value in the display unit, to kg
  kLoadFromKilograms = 2,  // a value in kg, to the display unit
  kLoadFromOtherUnit = 3,  // a value in the unit not shown, to the display unit
};

// 0 for any other kind. The double form converts a decimal (a weight read through storedDecimal)
// without passing it through a 4-byte real.
float ConvertLoad(int32_t kind, float value, int32_t loadUnit);
double ConvertLoad(int32_t kind, double value, int32_t loadUnit);

// kg / m^2; 0 when height or weight is 0.
float BodyMassIndex(float heightCm, float weightKg);

// x rounded up to a whole number, at least 1.
int32_t RoundUpMinOne(float x);

// Fast-twitch fibre share in percent estimated from the mean of two jump heights (cm), by sex
// (1 or other), main sport kind (flag 1 or 0) and age in years; at most 100. Returns -1 where
// the age factor is 0 (age 0 or below, or an unknown age).
float EstimateFTPercent(int32_t sex, int32_t flag, float age, float height1, float height2);

}  // namespace kinovar
