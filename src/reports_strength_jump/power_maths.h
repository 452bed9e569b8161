// What the power and endurance computations share: the fitted parabolas, gravity, the velocity
// step of every scan, and a quotient that is 0 where it would divide by zero.
#pragma once
#include <array>

namespace kinovar::reports_strength_jump {

inline constexpr double kGravity = 9.81;
inline constexpr double kVelocityStep = 0.01;  // m/s

using Coefficients = std::array<double, 3>;  // c0, c1, c2 of c0 + c1 x + c2 x^2

inline double fitValue(const Coefficients& c, double x) { return c[0] + c[1] * x + c[2] * x * x; }

inline double ratioOrZero(double numerator, double denominator) {
  return denominator == 0 ? 0.0 : numerator / denominator;
}

}  // namespace kinovar::reports_strength_jump
