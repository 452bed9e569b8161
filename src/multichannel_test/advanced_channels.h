// The fifteen channels of the advanced test and the scaling pieces that the multichannel tests
// share: the words of one frame by channel, the raw curve block code of each channel, the EMG
// value in millivolts or percent of a reference, the EMG normalisation over a few seconds, the
// joint angle with its calibration. Plain logic without Qt widgets.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "link/frames.h"

namespace kinovar::multichannel_test {

// The channels in the order their blocks are written.
enum class Channel : int {
  Encoder, Ad1, Ad2, Ad3, Ad4, Angle1, Angle2, Emg1, Emg2, Emg3, Emg4, Emg5, Emg6, Emg7, Emg8,
};
inline constexpr int kChannels = 15;

// DATACODE of each channel's raw curve blocks, by Channel.
inline constexpr std::array<int16_t, kChannels> kChannelCodes{14, 12, 13, 21, 22, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20};

inline constexpr Channel emgChannel(int n) { return Channel(int(Channel::Emg1) + n - 1); }  // n 1..8
inline constexpr Channel adChannel(int n) { return Channel(int(Channel::Ad1) + n - 1); }    // n 1..4

// One frame's words by channel. The serial unit (model 1) has no A/D channels 3 and 4 and no EMG
// 5 to 8: their words are 0 and `serial` says so.
struct ChannelWords {
  std::array<uint16_t, kChannels> words{};
  bool serial = false;

  uint16_t operator[](Channel c) const { return words[size_t(c)]; }
  // EMG channels the frame carries: 8 on the USB units, 4 on the serial unit.
  int emgChannels() const { return serial ? 4 : 8; }
};

ChannelWords channelWords(const UnitFrameF& frame);
ChannelWords channelWords(const ComFrame& frame);

// EMG display modes.
enum class EmgMode : int16_t { Millivolts = 1, Percent = 2 };

// The EMG value shown: the raw word over the divisor (mV), or in percent of the reference; a
// reference of 0 gives 0.
float emgValue(uint16_t raw, EmgMode mode, float divisor, int32_t reference);

// The EMG divisor of the unit: 1000 on the serial unit, 15000 on the USB units.
inline float emgDivisor(bool serial) { return serial ? 1000.0f : 15000.0f; }

// "Normalize selected": the mean word of each EMG channel over `frames` frames (three seconds at
// the rate the unit sends) becomes its reference on the frame after them.
class EmgNormalisation {
 public:
  void start(int frames);
  bool running() const { return running_; }
  // One frame; the references (whole part of the mean) when this frame ended the normalisation.
  std::optional<std::array<int32_t, 8>> onFrame(const ChannelWords& words);

 private:
  std::array<int64_t, 8> sums_{};
  int count_ = 0;
  int frames_ = 0;
  bool running_ = false;
};

// A joint angle: the sensor's offset and gain, and the calibration offset that "Calibrate" sets
// so that the present reading shows the target angle.
struct AngleCalibration {
  float gain = 0;          // ANGGn
  float sensorOffset = 0;  // ANGnO1
  float calibration = 0;   // ANGnO2

  float degrees(float reading) const { return (reading - sensorOffset - calibration) * gain; }
  // The calibration offset that makes `reading` show `target` degrees; a gain of 0 leaves it.
  void calibrate(float reading, float target) {
    if (gain != 0) calibration = (reading - sensorOffset) - target / gain;
  }
};

// Joint angle n (1..2) of a frame in degrees: the USB units' words smoothed (numeric/angle_smoothing.h),
// the serial unit's as they come. A pending "Calibrate" request is met on this reading and
// cleared, so the angle shows its target from the next frame.
float frameAngle(int n, const ChannelWords& words, AngleCalibration& calibration, float target, bool& calibrationRequest);

// The EMG values shown for a frame: each channel the frame carries in millivolts or percent of its
// reference, 0 when not in use; the serial unit's EMG 5 to 8 keep their values.
void frameEmg(const ChannelWords& words, const std::array<bool, 8>& inUse, EmgMode mode, float divisor,
              const std::array<int32_t, 8>& references, std::array<float, 8>& values);

// One frame of a running normalisation; true when it ended on this frame, which gave the channels
// in use their new references (the others keep theirs).
bool normaliseEmg(EmgNormalisation& normalisation, const ChannelWords& words, const std::array<bool, 8>& inUse,
                  std::array<int32_t, 8>& references);

}  // namespace kinovar::multichannel_test
