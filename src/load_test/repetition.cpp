/*
 * Turns the encoder counts of one phase into the figures of a repetition: displacement in cm and
 * times in seconds first, then the averages from phaseAverages. The peak velocity comes from the
 * largest single step.
 */
#include "load_test/repetition.h"


namespace kinovar::load_test {

namespace {
constexpr double kSamplesPerSecond = 100;  // every frame is one sample of 0.01 s, on every model
}

double countsToCentimetres(int32_t counts, uint32_t ticksPerMetre) {
  if (ticksPerMetre == 0) return 0.0;
  // Dividing by ticks per centimetre: 2000 ticks per metre give 20 per cm, so 500 counts are 25
  // cm.
  return counts / (ticksPerMetre / 100.0);
}

Repetition repetitionOf(const PhaseCounts& phase, uint32_t ticksPerMetre, double massKg) {
  Repetition r;
  r.displacement = countsToCentimetres(phase.count, ticksPerMetre);
  r.time = phase.samples / kSamplesPerSecond;
  r.timeToPeak = phase.peakSamples / kSamplesPerSecond;
  const PhaseAverages a = phaseAverages(r.displacement, r.time, massKg);
  r.velocity = a.velocity;
  r.force = a.force;
  r.power = a.power;
  // One step in one sample, over ticks per metre, is metres per sample; times 100 samples a second
  // gives m/s.
  if (ticksPerMetre > 0) r.peakVelocity = phase.peakStep / double(ticksPerMetre) * kSamplesPerSecond;
  return r;
}

}  // namespace kinovar::load_test
