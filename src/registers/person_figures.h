// The figures the person form derives from what the operator types: the list name, weight in
// pounds, height in feet and inches. The age in completed years is daytime::completedYears.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::registers {

// "Last, First" with trailing blanks dropped, cut to the 30 characters of ATH:ATHNAME.
QString personName(const QString& lastName, const QString& firstName);

// The weight in pounds, whatever unit loads are shown in, through the program's one conversion
// (ConvertLoad), on the stored weight's decimal. A weight typed in pounds is kept through
// keptKilograms, as every figure typed in pounds is.
double poundsOfKilograms(float kilograms);

struct FeetInches {
  int feet = 0;
  double inches = 0;
};
FeetInches feetInchesOfCentimetres(double centimetres);
double centimetresOfFeetInches(int feet, double inches);

}  // namespace kinovar::registers
