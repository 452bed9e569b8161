// What the sensor form reads from the unit: the frames of the chosen sensor type turned into the
// live values it shows, the latest raw readings the calibration buttons take, the encoder's step
// total and the force platform's blocks with the automatic calibration. Plain logic, fed with
// frame payloads by the form's timer.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "link/frame_reader.h"
#include "link/frames.h"
#include "numeric/sensor_calibration.h"

namespace kinovar::registers {

// The calibration values of a sensor record that turn its raw readings into values.
struct SensorValues {
  int32_t type = 0;
  double gain = 0;
  double offset = 0;
  CellValues offsetP{};  // platform cells A..D at no load; Fitts pad: [0] the reading at Max, [1] at Min
  CellValues gainP{};
  int32_t ticksPerRevolution = 0;
  uint32_t ticksPerMetre = 0;
};

struct LiveValues {
  double angle = 0;
  double forceKg = 0;
  double acceleration = 0;
  double revolutions = 0;
  double displacementCm = 0;
  double padPosition = 0;
  CellValues cellKg{};  // the last closed block
  double totalKg = 0;   // "A+B+C+D="
};

class SensorLive {
 public:
  // How the form reads frames of a sensor type from a unit model: USB frames F (G for the Fitts
  // pad on model 5) read while a whole frame waits; serial frames while more than 38 bytes wait
  // (36 for the force platform); G frames while 100 bytes wait.
  static FrameRule frameRule(int32_t type, int32_t model);

  // The channel of the reading: angle CH1/CH2, analogue input CH1/CH2, pad CH1..CH4.
  void setChannel(int channel) { channel_ = channel; }
  int channel() const { return channel_; }
  // A new stream: no reading yet, the encoder and the platform block start afresh.
  void restart();

  // One frame's payload in `format` (a serial frame is read as the unit's PLATFORM frame for the
  // force platform, else as its VUVE frame). `loadKg` is the calibration load the automatic
  // calibration uses.
  void feed(std::span<const uint8_t> payload, FrameFormat format, const SensorValues& values, double loadKg);

  const LiveValues& live() const { return live_; }
  bool hasReading() const { return frames_ > 0; }
  uint64_t frames() const { return frames_; }
  // The latest raw reading of the chosen channel (angle, analogue input or pad).
  uint16_t raw() const { return raw_; }
  // The four cells' raw readings of the latest frame.
  const CellValues& latestCells() const { return cells_; }
  // The block means of the last closed block.
  const CellValues& blockMeans() const { return blockMeans_; }

  int32_t encoderSteps() const { return steps_; }
  void zeroEncoder() { steps_ = 0; }

  PlatformAutoCalibration& autoCalibration() { return autoCalibration_; }
  // Called for every step the automatic calibration takes (marker, cue, gains).
  std::function<void(const PlatformAutoCalibration::Step&)> onAutoStep;

 private:
  void takeCells(const CellValues& cells, const SensorValues& values, double loadKg);
  void takeEncoder(uint16_t counter, const SensorValues& values);
  void takeRaw(uint16_t raw, const SensorValues& values);

  int channel_ = 1;
  uint64_t frames_ = 0;
  uint16_t raw_ = 0;
  CellValues cells_{};
  CellValues blockMeans_{};
  bool haveCounter_ = false;
  uint16_t counter_ = 0;
  int32_t steps_ = 0;
  LiveValues live_;
  PlatformBlockAverager averager_;
  PlatformAutoCalibration autoCalibration_;
};

}  // namespace kinovar::registers
