/*
 * Works out the mean velocity, force and power of a lift phase, and builds the stored lowering
 * figures from them on the stored decimals of its reals.
 */
#include "numeric/phase_averages.h"

#include <cmath>

#include "core/decimal_rounding.h"
#include "numeric/sensor_calibration.h"

namespace kinovar {

PhaseAverages phaseAverages(double displacementCm, double seconds, double massKg) {
  // A zero, negative or NaN time fails this test, so the result is all 0 and nothing is divided by
  // it.
  if (!(seconds > 0)) return {};
  PhaseAverages a;
  a.velocity = displacementCm / 100 / seconds;
  a.force = (a.velocity / seconds + kGravity) * massKg;
  a.power = a.force * a.velocity;
  return a;
}

StoredLowering storedLowering(float timeEcc, float displEcc, float load) {
  StoredLowering e{.time = std::fabs(timeEcc), .displacement = std::fabs(displEcc)};
  const PhaseAverages a = phaseAverages(storedDecimal(e.displacement), storedDecimal(e.time), storedDecimal(load));
  e.velocity = float(a.velocity);
  e.force = float(a.force);
  e.power = float(a.power);
  return e;
}

}  // namespace kinovar
