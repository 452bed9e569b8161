// The figures the person form derives from what the operator types: the list name, weight in
// pounds, height in feet and inches, and the age in completed years.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::registers {

// "Last, First" with trailing blanks dropped, cut to the 30 characters of ATH:ATHNAME.
QString personName(const QString& lastName, const QString& firstName);

double poundsOfKilograms(double kilograms);
double kilogramsOfPounds(double pounds);

struct FeetInches {
  int feet = 0;
  double inches = 0;
};
FeetInches feetInchesOfCentimetres(double centimetres);
double centimetresOfFeetInches(int feet, double inches);

// Completed years from a birth day number to `today`; 0 without a birth date, for a birth date
// after `today`, and for persons younger than a year.
int completedYears(int32_t birthDay, int32_t today);

}  // namespace kinovar::registers
