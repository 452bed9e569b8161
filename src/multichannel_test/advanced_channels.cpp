/*
 * Turns unit frames into words by channel and works out each frame's EMG and angle values from
 * them. A USB frame fills all fifteen words. A serial frame sets `serial` and fills only the
 * encoder, A/D 1 and 2, both angles and EMG 1 to 4. EmgNormalisation sums EMG words for a set
 * number of frames after start. On the frame after those, it returns their means, and normaliseEmg
 * copies the means into the references of the channels in use, which frameEmg then divides by.
 */
#include "multichannel_test/advanced_channels.h"

#include "numeric/angle_smoothing.h"

namespace kinovar::multichannel_test {

ChannelWords channelWords(const UnitFrameF& frame) {
  ChannelWords w;
  w.words[size_t(Channel::Encoder)] = frame.encoder;
  for (int n = 1; n <= 4; ++n) w.words[size_t(adChannel(n))] = frame.ad[size_t(n - 1)];
  w.words[size_t(Channel::Angle1)] = frame.ang1;
  w.words[size_t(Channel::Angle2)] = frame.ang2;
  for (int n = 1; n <= 8; ++n) w.words[size_t(emgChannel(n))] = frame.emg[size_t(n - 1)];
  return w;
}

ChannelWords channelWords(const ComFrame& frame) {
  ChannelWords w;
  // `serial` is set so that emgChannels() gives 4. Ad3, Ad4 and EMG 5 to 8 stay 0 from the
  // value-initialised array.
  w.serial = true;
  w.words[size_t(Channel::Encoder)] = frame.encoder();
  w.words[size_t(Channel::Ad1)] = frame.analogue1();
  w.words[size_t(Channel::Ad2)] = frame.analogue2();
  w.words[size_t(Channel::Angle1)] = frame.angle1();
  w.words[size_t(Channel::Angle2)] = frame.angle2();
  for (int n = 1; n <= 4; ++n) w.words[size_t(emgChannel(n))] = frame.emg(n);
  return w;
}

float emgValue(uint16_t raw, EmgMode mode, float divisor, int32_t reference) {
  // A zero reference or divisor gives 0 instead of a division. For example, raw 750 against
  // reference 1500 gives 50%, and raw 7500 over divisor 15000 gives 0.5 mV.
  if (mode == EmgMode::Percent) return reference == 0 ? 0.0f : float(raw) * 100.0f / float(reference);
  return divisor == 0 ? 0.0f : float(raw) / divisor;
}

void EmgNormalisation::start(int frames) {
  sums_.fill(0);
  count_ = 0;
  frames_ = frames;
  running_ = true;
}

std::optional<std::array<int32_t, 8>> EmgNormalisation::onFrame(const ChannelWords& words) {
  if (!running_) return std::nullopt;
  // With frames = 3, frames one to three are summed. The fourth is not summed; it returns the
  // means and stops the run.
  if (count_ < frames_) {
    for (int n = 1; n <= words.emgChannels(); ++n) sums_[size_t(n - 1)] += words[emgChannel(n)];
    ++count_;
    return std::nullopt;
  }
  running_ = false;
  std::array<int32_t, 8> references{};
  // Integer division drops the fraction. With frames = 0, the first call already returns all
  // zeros.
  for (size_t i = 0; i < references.size(); ++i) references[i] = frames_ > 0 ? int32_t(sums_[i] / frames_) : 0;
  return references;
}

float frameAngle(int n, const ChannelWords& words, AngleCalibration& calibration, float target,
                 bool& calibrationRequest) {
  const uint16_t word = words[n == 1 ? Channel::Angle1 : Channel::Angle2];
  // The angle is converted with the old calibration before the request is met, so the target shows
  // only from the next frame.
  const float reading = words.serial ? float(word) : float(n == 1 ? SmoothAngle1(word) : SmoothAngle2(word));
  const float degrees = calibration.degrees(reading);
  if (calibrationRequest) {
    calibration.calibrate(reading, target);
    calibrationRequest = false;
  }
  return degrees;
}

void frameEmg(const ChannelWords& words, const std::array<bool, 8>& inUse, EmgMode mode, float divisor,
              const std::array<int32_t, 8>& references, std::array<float, 8>& values) {
  // Stopping at emgChannels() leaves the serial unit's values 5 to 8 untouched.
  for (int n = 1; n <= words.emgChannels(); ++n) {
    const size_t i = size_t(n - 1);
    values[i] = inUse[i] ? emgValue(words[emgChannel(n)], mode, divisor, references[i]) : 0.0f;
  }
}

bool normaliseEmg(EmgNormalisation& normalisation, const ChannelWords& words, const std::array<bool, 8>& inUse,
                  std::array<int32_t, 8>& references) {
  const std::optional<std::array<int32_t, 8>> means = normalisation.onFrame(words);
  if (!means) return false;
  for (size_t i = 0; i < references.size(); ++i)
    if (inUse[i]) references[i] = (*means)[i];
  return true;
}

}  // namespace kinovar::multichannel_test
