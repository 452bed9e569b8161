// The advanced test's work on each frame, in a fixed order: the sample limit, the block position
// and the running time, the scaling of every channel, the EMG normalisation, the recording of the
// raw words, and the live graphs. Nothing here allocates: the block arrays and live values live
// as long as the test.
#include <cmath>
#include <utility>

#include "multichannel_test/advanced_test.h"

namespace kinovar::multichannel_test {

namespace {
// 2π as the flywheel's energy has always been worked out.
constexpr double kTurn = 6.283;
}  // namespace

void AdvancedTest::onFrame(const ChannelWords& words) {
  takeChoices();
  // Frames lost just before this one, filled in while the recording lasts (a fill may reach the
  // set duration and stop it). Frames lost and not filled leave no step to take a speed from.
  if (const uint64_t missing = gaps_.takePending(); missing > 0) {
    const ChannelWords before = lastWords_;
    for (uint64_t k = 1; k <= missing && recording_; ++k) takeFrame(filledWords(before, words, k, missing));
  }
  if (std::exchange(afterGap_, false)) previousEncoder_ = words[Channel::Encoder];
  takeFrame(words);
}

void AdvancedTest::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  if (recording_ && !gaps_.lost(gap, haveWords_)) return;  // filled in before the next frame
  afterGap_ = true;
  if (recording_) ToggleAdvancedTest();
}

void AdvancedTest::takeFrame(const ChannelWords& words) {
  // 1. The set duration: the frame after the last one stops the test, and the stop's save runs
  // before this frame goes on (it is not recorded).
  ++sampleCount_;
  if (measuring_ && sampleCount_ > settings.durationSeconds * settings.rate) {
    --sampleCount_;
    ToggleAdvancedTest();
  }
  // 2. Block position and running time. The time counts the test only: before the first start it
  // stays at 0, and after a stop it holds the test's length until the next start.
  ++position_;
  if (measuring_) ++frameCounter_;
  if (position_ > tables::kBlockSamples) {
    ++block_;
    position_ = 1;
    if (recording_) writeBlocks();
  }
  if (frameCounter_ > settings.rate - 1) {
    ++seconds_;
    frameCounter_ = 0;
  }
  // 3 to 8. The channels.
  scaleEncoder(words[Channel::Encoder]);
  scaleAnalogue(words);
  scaleAngle(1, words);
  scaleAngle(2, words);
  normalise(words);
  scaleEmg(words);
  // 9. The raw words of a recording.
  if (recording_) {
    for (size_t c = 0; c < size_t(kChannels); ++c) blocks_[c][size_t(position_ - 1)] = words.words[c];
    pending_ = true;
  }
  // 10, 11.
  if (!graphsPaused_) feedGraphs();
  previousEncoder_ = words[Channel::Encoder];
  lastWords_ = words;
  haveWords_ = true;
}

void AdvancedTest::scaleEncoder(uint16_t word) {
  live_.velocity = 0;
  if (!settings.encoderInUse || calibration.ticksPerMetre == 0) return;
  const double step = encoderStep(previousEncoder_, word);
  const double ticks = calibration.ticksPerMetre;
  if (settings.encoderType == 1) {
    live_.velocity = float(step * settings.rate / ticks);  // m/s over one frame's interval
    return;
  }
  double revolutions = std::fabs(step * settings.rate / ticks);  // rev/s
  if (settings.flywheelEnergy) {
    const double omega = revolutions * kTurn;
    revolutions = settings.wheelInertia * omega * omega / 2;  // J
  }
  live_.velocity = float(revolutions);
}

void AdvancedTest::scaleAnalogue(const ChannelWords& words) {
  const auto scaled = [&](int n) {
    return (float(words[adChannel(n)]) - calibration.adOffset[size_t(n - 1)]) * calibration.adGain[size_t(n - 1)];
  };
  live_.force1 = live_.acceleration = 0;
  if (settings.adInUse[0]) (settings.adType[0] == 5 ? live_.acceleration : live_.force1) = scaled(1);
  live_.force2 = settings.adInUse[1] && settings.adType[1] != 5 ? scaled(2) : 0;
  // Channels 3 and 4 are recorded only.
}

void AdvancedTest::scaleAngle(int n, const ChannelWords& words) {
  const size_t i = size_t(n - 1);
  if (!settings.angleInUse[i]) return;  // keeps its last value
  (n == 1 ? live_.angle1 : live_.angle2) =
      frameAngle(n, words, calibration.angle[i], settings.angleTarget[i], calibrationRequest_[i]);
}

void AdvancedTest::normalise(const ChannelWords& words) {
  if (!normaliseEmg(normalisation_, words, settings.emgInUse, settings.emgReference)) return;
  emgInstruction_ = QStringLiteral("Finished!");
  if (hooks.redisplay) hooks.redisplay();
  if (hooks.normalisationFinished) hooks.normalisationFinished();
}

void AdvancedTest::scaleEmg(const ChannelWords& words) {
  frameEmg(words, settings.emgInUse, settings.emgMode, settings.emgDivisor, settings.emgReference, live_.emg);
}

void AdvancedTest::feedGraphs() {
  const auto feed = [](const std::function<void(float)>& graph, float value) {
    if (graph) graph(value);
  };
  feed(hooks.velocity, live_.velocity);
  feed(hooks.loadTrace, live_.force1);
  feed(hooks.force1, live_.force1);
  feed(hooks.force2, live_.force2);
  feed(hooks.acceleration, live_.acceleration);
  feed(hooks.angle1, live_.angle1);
  feed(hooks.angle2, live_.angle2);
  if (hooks.emgs) hooks.emgs(std::span<const float, 8>(live_.emg));
}

float AdvancedTest::ZeroAdChannel(int n, float sensorOffset) {
  const float raw = lastWords_[adChannel(n)];
  const float zeroCorrection = raw - sensorOffset;
  calibration.adOffset[size_t(n - 1)] = zeroCorrection + sensorOffset;
  return zeroCorrection;
}

void AdvancedTest::NormalizeSelected() {
  takeChoices();
  normalisation_.start(3 * settings.rate);
  emgInstruction_ = QStringLiteral("Hold...");
}

}  // namespace kinovar::multichannel_test
