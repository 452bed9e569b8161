// Raw unit words to physical values. One packet is one sample, 0.01 s apart. Every conversion is
// in floating point and a zero divisor gives 0, so nothing here yields an infinity or NaN from a
// zero the host configured.
#pragma once
#include <cstdint>

#include "livepage/config.h"

namespace kinovar::livepage {

inline constexpr double kSampleSeconds = 0.01;
inline constexpr double kGravity = 9.81;

// The displacement (cm) of an encoder step of diff counts: diff / (a x 0.01) with a in counts per
// metre. Per 0.01 s sample the same figure is the velocity in m/s. 0 when a is 0.
double encoderDisplacement(int16_t diff, const Encoder& encoder);

double sensorForce(int16_t raw, const LinearSensor& force);
// The accelerometer's acceleration plus g, times the total load in kg.
double accelerometerForce(int16_t raw, const LinearSensor& accelerometer, double totalLoadKg);
double power(double force, double velocity);
// raw x 100 / gain for a channel that is on, else 0; 0 when the gain is 0.
double emgValue(int16_t raw, const EmgChannel& channel);
// raw x a + b + c for a sensor that is on, else 0.
double angleValue(int16_t raw, const AngleSensor& angle);

// The load the person moves: the external load (in the configured unit) plus the body-weight
// share, in kg; and that load as a percentage of the body weight (0 without a body weight).
struct LoadFigures {
  double totalKg = 0;
  double percentOfBodyWeight = 0;
};
LoadFigures loadFigures(double externalLoad, const GeneralSettings& general);

}  // namespace kinovar::livepage
