/*
 * Converts raw sample words and configured coefficients into physical values as free functions.
 * Each reads only its arguments and keeps no state. The divisions are guarded: a zero
 * counts-per-metre, EMG gain or body weight gives 0 before dividing.
 */
#include "livepage/conversions.h"

#include <cmath>

#include "core/decimal_rounding.h"
#include "numeric/person_maths.h"

namespace kinovar::livepage {

double encoderDisplacement(int16_t diff, const Encoder& encoder) {
  // Counts per metre times 0.01 is counts per centimetre. With a = 5000 that is 50, so a diff of
  // 25 gives 0.5 cm.
  const double countsPerCm = double(encoder.a) * 0.01;
  return countsPerCm == 0 ? 0.0 : diff / countsPerCm;
}

double sensorForce(int16_t raw, const LinearSensor& force) { return (raw - double(force.b)) * force.a; }

double accelerometerForce(int16_t raw, const LinearSensor& accelerometer, double totalLoadKg) {
  return ((raw - double(accelerometer.b)) * accelerometer.a + kGravity) * totalLoadKg;
}

// Uses the magnitude, so power is never negative, whichever way the movement goes.
double power(double force, double velocity) { return std::fabs(force * velocity); }

double emgValue(int16_t raw, const EmgChannel& channel) {
  if (!channel.on || channel.gain == 0) return 0.0;
  return raw * 100.0 / channel.gain;
}

double angleValue(int16_t raw, const AngleSensor& angle) {
  if (!angle.on) return 0.0;
  return raw * double(angle.a) + angle.b + angle.c;
}

LoadFigures loadFigures(double externalLoad, const GeneralSettings& general) {
  LoadFigures figures;
  // A loadUnit of 1 converts the external load as kg, and any other value as pounds. The
  // body-weight share, already in kg, is then added.
  figures.totalKg = ConvertLoad(kLoadToKilograms, externalLoad, general.loadUnit == 1 ? 1 : kLoadUnitPounds) + general.bodyWeightShare;
  // For example, a total of 60 kg with a body weight of 80 gives 75 %. The guard leaves the
  // percentage at 0 when no body weight is set.
  if (general.bodyWeight != 0) figures.percentOfBodyWeight = figures.totalKg * 100.0 / storedDecimal(general.bodyWeight);
  return figures;
}

}  // namespace kinovar::livepage
