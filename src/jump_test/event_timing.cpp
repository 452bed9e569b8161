/*
 * Turns the times measured on the mat into jump height and jump power.
 */
#include "jump_test/event_timing.h"

#include <cmath>

namespace kinovar::jump_test {

// Flight time t gives a rise of t/2, so h = g (t/2)² / 2 = g t² / 8 in m, times 100 for cm. For t
// = 0.5 s that is 30.66 cm.
double jumpHeight(double flightSeconds) { return flightSeconds * flightSeconds * kGravity / 8 * 100; }

double dropJumpPower(double dropHeightCm, double contactSeconds, double flightSeconds) {
  const double landing = std::sqrt(2 * kGravity * dropHeightCm / 100);
  const double takeOff = std::sqrt(2 * kGravity * jumpHeight(flightSeconds) / 100);
  const double braking = contactSeconds * landing / (landing + takeOff);
  const double power =
      (contactSeconds + flightSeconds) * kGravity * kGravity * flightSeconds / (braking * 8);
  // Zero speeds make braking 0/0 (NaN), and a zero contact time makes the power infinite; both
  // give 0.
  return std::isfinite(power) && braking > 0 ? power : 0.0;
}

double reboundPower(double contactSeconds, double flightSeconds) {
  // The negated test also turns away NaN and negative contact times.
  if (!(contactSeconds > 0)) return 0.0;
  return kGravity * kGravity * flightSeconds * (contactSeconds + flightSeconds) / (4 * contactSeconds);
}

}  // namespace kinovar::jump_test
