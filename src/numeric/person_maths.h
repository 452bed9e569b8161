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

// The one road between the units: every load or weight kept in kilograms and shown in pounds, and
// every figure typed in pounds and kept in kilograms, is converted here. Both forms return the
// converted decimal, which the caller rounds once to the places it shows and never passes through
// a 4-byte real first: the double form takes decimals (a typed figure, a weight read through
// storedDecimal), the float form reads the real as its stored decimal (49.6 kg is 109.3498534 lb,
// shown 109.3). 0 for any other kind.
double ConvertLoad(int32_t kind, double value, int32_t loadUnit);
double ConvertLoad(int32_t kind, float value, int32_t loadUnit);

// A load in the display unit as the 4-byte real kept for it in kilograms, whose stored decimal
// converts back (ConvertLoad) to the load as typed: in kilograms the real nearest the load; in
// pounds the real nearest it whose stored decimal reads back as the typed figure or a hair
// further from zero, so 12.75 lb reads 12.7500011 (12.8 at one place), never 12.7499996 (12.7).
float keptKilograms(double load, int32_t loadUnit);
// The same for an entry that keeps its kilograms at `kilogramPlaces` (the person's weight keeps
// 3): the kilograms rounded once to those places, kept as the real nearest that decimal, so the
// entry shows what is stored. A thousandth of a kilogram is 0.0022 lb at most, far inside the
// tenth a pound figure is typed to, so the pounds read back as typed.
float keptKilograms(double load, int32_t loadUnit, int kilogramPlaces);

// A leg length in cm estimated from a height in cm (0.54 of it), on the height's stored decimal and
// kept as the real nearest the figure: 100.2 cm estimates 54.108 cm (the binary value gave
// 54.107998).
float estimatedLegLengthCm(float heightCm);
// How a test stores a leg length estimated so (LEGLENGTHRECORDED).
inline constexpr int16_t kLegLengthEstimated = 2;

// kg / m^2; 0 when height or weight is 0.
float BodyMassIndex(float heightCm, float weightKg);

// x rounded up to a whole number, at least 1.
int32_t RoundUpMinOne(float x);

// Fast-twitch fibre share in percent estimated from the mean of two jump heights (cm), by sex
// (1 or other), main sport kind (flag 1 or 0) and age in years; at most 100. Returns -1 where
// the age factor is 0 (age 0 or below, or an unknown age).
float EstimateFTPercent(int32_t sex, int32_t flag, float age, float height1, float height2);

}  // namespace kinovar
