// The force-platform test's work on each frame, in a fixed order: the set duration, the block
// position and the running time, the cell words, the forces, the standing check, the centre of
// pressure and its path, the EMG normalisation and values, the angles, the raw words of a
// recording and the live graphs. Nothing here allocates: the ring and the blocks live as long as
// the test.
#include <algorithm>
#include <cmath>

#include "multichannel_test/platform_test.h"

namespace kinovar::multichannel_test {

void PlatformTest::setPlatform(const std::array<float, 4>& offset, const std::array<float, 4>& gain, int16_t dimX,
                               int16_t dimZ) {
  calibration.cellOffset = offset;
  calibration.cellGain = gain;
  calibration.dimX = dimX;
  calibration.dimZ = dimZ;
  platformKnown_ = true;
}

namespace {

PlatformWords filledWords(const PlatformWords& a, const PlatformWords& b, uint64_t k, uint64_t n) {
  PlatformWords filled{.cells = {}, .channels = multichannel_test::filledWords(a.channels, b.channels, k, n)};
  for (size_t i = 0; i < filled.cells.size(); ++i) filled.cells[i] = filledWord(a.cells[i], b.cells[i], k, n);
  return filled;
}

}  // namespace

bool PlatformTest::onFrame(const PlatformWords& words) {
  takeChoices();
  // Frames lost just before this one, filled in while the recording lasts (a fill may reach the
  // set duration and stop it).
  if (const uint64_t missing = gaps_.takePending(); missing > 0) {
    const PlatformWords before = lastWords_;
    for (uint64_t k = 1; k <= missing && recording_; ++k) takeFrame(filledWords(before, words, k, missing));
  }
  lastWords_ = words;
  haveWords_ = true;
  return takeFrame(words);
}

void PlatformTest::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  // The person stood still over the last 100 frames only if none of them was lost.
  if (checkPending_) ringFilled_ = ringIndex_ = 0;
  if (recording_ && gaps_.lost(gap, haveWords_)) TogglePlatformTest();
}

bool PlatformTest::takeFrame(const PlatformWords& words) {
  // 1. The set duration: the frame after the last one stops the test, and the stop's save runs
  // before this frame goes on (it is not recorded).
  ++frameCounter_;
  if (recording_ && frameCounter_ > settings.terminateAfter * kPlatformRate) {
    --frameCounter_;
    TogglePlatformTest();
  }
  // 2 to 4. Block position and running time.
  ++position_;
  ++meanCounter_;
  ++secondFrames_;
  if (position_ > tables::kBlockSamples) {
    ++block_;
    position_ = 1;
    if (recording_) writeBlocks();
  }
  if (secondFrames_ > kPlatformRate - 1) {
    ++seconds_;
    secondFrames_ = 0;
  }
  // 5. The cell words, recording or not.
  std::copy(words.cells.begin(), words.cells.end(), cellBlock_.begin() + (position_ - 1) * 4);
  lastCells_ = words.cells;
  // 6. Forces.
  live_.total = 0;
  for (size_t i = 0; i < 4; ++i) {
    live_.force[i] = (float(words.cells[i]) - calibration.cellOffset[i] - calibration.cellZero[i]) *
                     calibration.cellGain[i];
    live_.total += live_.force[i];
  }
  // 7. A check that passes has started the recording: the frames after it are its first.
  if (checkPending_ && checkStanding()) return false;
  // 8. Nobody on the platform: no centre of pressure.
  if (live_.total > kStandingForce) centreOfPressure();
  // 9, 10.
  const ChannelWords& channels = words.channels;
  normalise(channels);
  frameEmg(channels, settings.emgInUse, settings.emgMode, settings.emgDivisor, settings.emgReference, live_.emg);
  // 11, 12. The serial unit has no second angle.
  scaleAngle(1, channels);
  if (!channels.serial) scaleAngle(2, channels);
  // 13. Every channel's raw word; the blocks written keep those in use.
  if (recording_) {
    for (int c = 0; c < kRecordedChannels; ++c)
      channelBlocks_[size_t(c)][size_t(position_ - 1)] = channels[Channel(int(kFirstRecorded) + c)];
    pending_ = true;
  }
  // 14.
  if (!graphsPaused_) feedGraphs(channels.serial);
  return true;
}

// The person stands still when the last 100 totals lie within 1 % of their mean. Every check
// starts with an empty ring: totals of an earlier check would let a new one pass at once, with
// the body weight of then.
bool PlatformTest::checkStanding() {
  ring_[size_t(ringIndex_)] = live_.total;
  ringIndex_ = (ringIndex_ + 1) % kStandingFrames;
  if (ringFilled_ < kStandingFrames) ++ringFilled_;
  if (ringFilled_ < kStandingFrames) return false;
  float sum = 0;
  for (const float total : ring_) sum += total;
  weight_ = sum / float(kStandingFrames);
  const auto [lowest, highest] = std::minmax_element(ring_.begin(), ring_.end());
  if (!(weight_ * 1.01f > *highest && weight_ * 0.99f < *lowest)) return false;
  checkPending_ = false;
  TogglePlatformTest();
  return true;
}

// X from the cells 1 and 2 side (-DIMX / 2) to the 3 and 4 side (+DIMX / 2); Z from the 1 and 4
// side to the 2 and 3 side. The path grows by one step per mean of at least ten frames; frames at
// or below 100 N count in the mean's divisor but add nothing, which cancels out of the position.
void PlatformTest::centreOfPressure() {
  const float halfX = float(calibration.dimX) / 2;
  const float halfZ = float(calibration.dimZ) / 2;
  const auto position = [&](const std::array<float, 4>& f, float total) {
    live_.x = (f[2] + f[3] - f[0] - f[1]) * halfX / total;
    live_.z = (f[1] + f[2] - f[0] - f[3]) * halfZ / total;
  };
  position(live_.force, live_.total);
  for (size_t i = 0; i < 4; ++i) cellSums_[i] += live_.force[i];
  // At least ten: the counter also runs while nobody stands on the platform.
  if (meanCounter_ >= kSwayMeanFrames) {
    float meanTotal = 0;
    for (size_t i = 0; i < 4; ++i) {
      live_.force[i] = cellSums_[i] / float(meanCounter_);
      meanTotal += live_.force[i];
    }
    position(live_.force, meanTotal);
    displayX_ = live_.x + offsetX_;
    displayZ_ = live_.z + offsetZ_;
    swayPath_ += std::sqrt((live_.x - previousX_) * (live_.x - previousX_) +
                           (live_.z - previousZ_) * (live_.z - previousZ_));
    previousX_ = live_.x;
    previousZ_ = live_.z;
    cellSums_.fill(0);
    meanCounter_ = 0;
  }
  if (hooks.sway && !graphsPaused_) hooks.sway(displayX_, displayZ_);
}

void PlatformTest::scaleAngle(int n, const ChannelWords& words) {
  const size_t i = size_t(n - 1);
  if (!settings.angleInUse[i]) return;  // keeps its last value
  (n == 1 ? live_.angle1 : live_.angle2) =
      frameAngle(n, words, calibration.angle[i], settings.angleTarget[i], calibrationRequest_[i]);
}

void PlatformTest::normalise(const ChannelWords& words) {
  if (!normaliseEmg(normalisation_, words, settings.emgInUse, settings.emgReference)) return;
  emgInstruction_ = QStringLiteral("Finished!");
  redisplay();
  if (hooks.normalisationFinished) hooks.normalisationFinished();
}

void PlatformTest::feedGraphs(bool serial) {
  if (hooks.forceScrolling) hooks.forceScrolling(live_.total);
  if (hooks.forceBar) hooks.forceBar(live_.total);
  if (hooks.angle1) hooks.angle1(live_.angle1);
  if (hooks.angle2 && !serial) hooks.angle2(live_.angle2);
  if (hooks.emgs) hooks.emgs(std::span<const float, 8>(live_.emg));
}

bool PlatformTest::ZeroPlatform() {
  if (!platformKnown_) return false;
  for (size_t i = 0; i < 4; ++i) calibration.cellZero[i] = float(lastCells_[i]) - calibration.cellOffset[i];
  return true;
}

void PlatformTest::NormalizeSelected() {
  takeChoices();
  normalisation_.start(3 * kPlatformRate);
  emgInstruction_ = QStringLiteral("Hold...");
}

void PlatformTest::CentreSwayGraph() {
  offsetX_ = -live_.x;
  offsetZ_ = -live_.z;
}

void PlatformTest::redisplay() const {
  if (hooks.redisplay) hooks.redisplay();
}

}  // namespace kinovar::multichannel_test
