/*
 * Derives the person form's figures from the stored ones: the list name from the last and first
 * names, the weight in pounds, and the height between centimetres and feet with inches.
 */
#include "registers/person_figures.h"

#include <cmath>

#include "numeric/person_maths.h"

namespace kinovar::registers {

namespace {

// These factors are rounded, so centimetres turned into feet and inches and back may differ in the
// last decimals.
constexpr double kFeetPerCentimetre = 0.032808;
constexpr double kCentimetresPerFoot = 30.48;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kInchesPerCentimetre = 0.393701;
constexpr int kNameLength = 30;

QString withoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

}  // namespace

QString personName(const QString& lastName, const QString& firstName) {
  // Blanks are dropped before the join, then the whole is cut to 30: "Smith  " and "John" give
  // "Smith, John".
  return (withoutTrailingBlanks(lastName) + QStringLiteral(", ") + withoutTrailingBlanks(firstName)).left(kNameLength);
}

double poundsOfKilograms(float kilograms) { return ConvertLoad(kLoadFromKilograms, kilograms, kLoadUnitPounds); }

FeetInches feetInchesOfCentimetres(double centimetres) {
  const double feet = centimetres * kFeetPerCentimetre;
  FeetInches result;
  result.feet = int(std::trunc(feet));
  // The part of a foot left over, turned into inches: 180 cm gives 5.90544 ft, so 5 ft and about
  // 10.87 in.
  result.inches = (feet - result.feet) * kCentimetresPerFoot * kInchesPerCentimetre;
  return result;
}

// For example, 5 ft 10 in gives 152.40 + 25.4 = 177.8 cm.
double centimetresOfFeetInches(int feet, double inches) {
  // The feet in whole hundredths first, so 5 feet are exactly 152.40 cm.
  return double(int64_t(feet) * 3048) / 100.0 + inches * kCentimetresPerInch;
}

}  // namespace kinovar::registers
