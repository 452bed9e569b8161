// The figures of one repetition of the load test, from the encoder counts of its phase.
#pragma once
#include <cstdint>

#include "numeric/phase_averages.h"

namespace kinovar::load_test {

// m/s^2: the force of a repetition and the power of a set are worked out with it.
inline constexpr double kGravity = 9.81;

// What the encoder gave for one phase: its count, its length and its largest single step, all in
// samples of 0.01 s.
struct PhaseCounts {
  int32_t count = 0;
  int32_t samples = 0;
  int16_t peakStep = 0;
  int32_t peakSamples = 0;  // phase time at the first sample of the largest step
};

struct Repetition {
  double displacement = 0;  // D, cm
  double time = 0;          // t, s, including the sample that ended the phase
  double velocity = 0;      // AV = D / 100 / t, m/s
  double force = 0;         // AF = (AV / t + g) m, N
  double power = 0;         // AP = AF AV, W
  double peakVelocity = 0;  // pV, m/s
  double timeToPeak = 0;    // tpV, s
};

// Counts in cm: 0 without an encoder (a resolution of 0 ticks per metre).
double countsToCentimetres(int32_t counts, uint32_t ticksPerMetre);

// The repetition of a phase moving `massKg`; a total load of 0 gives forces and powers of 0.
Repetition repetitionOf(const PhaseCounts& phase, uint32_t ticksPerMetre, double massKg);

}  // namespace kinovar::load_test
