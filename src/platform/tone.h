// A sine tone as 16-bit mono samples, with short ramps at both ends so it starts and stops
// without a click. Shared by the build's cue generator and the tones the program plays itself.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kinovar {

inline constexpr int kToneRate = 22050;  // samples per second

// Appends `seconds` of a `hz` tone at `volume` (0..1) to `samples`; 0 Hz is silence.
inline void appendTone(std::vector<int16_t>& samples, double hz, double seconds, double volume) {
  const int count = static_cast<int>(seconds * kToneRate);
  const int ramp = std::min(count / 4, kToneRate / 200);  // at most 5 ms
  for (int i = 0; i < count; ++i) {
    double envelope = 1.0;
    if (i < ramp) envelope = double(i) / ramp;
    if (count - i < ramp) envelope = double(count - i) / ramp;
    const double value = std::sin(2.0 * std::numbers::pi * hz * i / kToneRate);
    samples.push_back(static_cast<int16_t>(value * envelope * volume * 32767.0));
  }
}

}  // namespace kinovar
