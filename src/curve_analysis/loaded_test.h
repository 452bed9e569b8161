// A stored advanced test as the curve windows hold it once loaded: the header's figures, the used
// channels packed into slots, and SampleQueue, the test's curves column by column (one value per
// stored sample in each column).
//
// Slots: slot k of the A/D columns, of the angle columns and of the EMG columns holds the k-th
// used channel of that family in ascending channel number, so A/D channels 1 and 3 fill slots 0
// and 1. A column of a family's unused slot is empty.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "curve_analysis/column_extremes.h"

namespace kinovar::curve_analysis {

// The curves of one test. Time row k (0-based) is (k + 1) / rate: the first sample lies one
// interval after the start.
struct SampleQueue {
  std::vector<float> time;      // s
  std::vector<float> position;  // m, linear encoder only
  std::vector<float> velocity;  // m/s (linear encoder) or rev/s (flywheel encoder)
  std::array<std::vector<float>, 4> ad;     // N for a force channel, m/s² for an acceleration channel
  std::array<std::vector<float>, 4> power;  // W; slot 0 also holds the other power sources
  std::array<std::vector<float>, 2> angle;            // degrees
  std::array<std::vector<float>, 2> angularVelocity;  // degrees/s
  std::array<std::vector<float>, 8> emg;              // raw words
  // The block extremes of each column, in the order of columns(); LoadTestCurves builds them and
  // SmoothCurve rebuilds those of the columns it rewrites.
  std::array<ColumnExtremes, 23> extremes;

  size_t size() const { return time.size(); }
  std::array<const std::vector<float>*, 23> columns() const;
};

enum class Encoder : int16_t { None = 0, Linear = 1, Flywheel = 2 };

inline constexpr int16_t kForceChannel = 2;  // ADkTYPE of a force channel; any other: acceleration
inline constexpr int16_t kExternalLoadPower = 7;  // exercise type whose power comes from the external load

struct AdSlot {
  int channel = 0;  // 1..4
  int16_t type = kForceChannel;
  QString description{};  // ADkDESCR, trailing blanks removed
  float gain = 0;
  float offset = 0;
  bool force() const { return type == kForceChannel; }
};

struct AngleSlot {
  int channel = 0;  // 1..2
  QString description{};
  float gain = 0;               // ANGGk
  float sensorOffset = 0;       // ANGkO1
  float calibrationOffset = 0;  // ANGkO2
};

struct EmgSlot {
  int channel = 0;  // 1..8
  int32_t reference = 0;  // EMGMAX: the raw value that is 100 %
  QString description{};
};

struct LoadedTest {
  int32_t testNo = 0;
  int32_t sampleRate = 100;  // samples per second
  int32_t samples = 0;
  float externalLoadKg = 0;
  float totalLoadKg = 0;
  double externalLoad = 0;  // in the display unit
  double totalLoad = 0;
  Encoder encoder = Encoder::None;
  uint32_t ticksPerMetre = 0;  // counts per metre, or per revolution of the flywheel
  uint16_t firstEncoderPosition = 0;
  int16_t exerciseType = 0;     // of the exercise chosen in the window
  bool calculatedForce = false;  // force and power computed from the velocity
  std::vector<AdSlot> ad;
  std::vector<AngleSlot> angles;
  std::vector<EmgSlot> emg;
  SampleQueue curves;

  float sampleInterval() const { return 1.0f / float(sampleRate); }
  // The slot of A/D channel (1..4) or angle channel (1..2); -1 when the channel is not used.
  int adSlotOf(int channel) const;
  int angleSlotOf(int channel) const;
};

}  // namespace kinovar::curve_analysis
