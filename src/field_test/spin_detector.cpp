#include "field_test/spin_detector.h"

#include <cmath>
#include <utility>

#include "link/frames.h"

namespace kinovar::field_test {
namespace {

// A list holds at most this many rows at once before the vector grows (a set is far shorter).
constexpr size_t kRowsReserved = 512;
constexpr double kRadiansPerRevolution = 6.283;  // as the stored works were computed

}  // namespace

SpinDetector::SpinDetector() { rows_.reserve(kRowsReserved); }

void SpinDetector::arm() {
  if (held_) return;
  peak_ = 0;
  armed_ = true;
  startFrame_ = frameCounter_;
  maybeDropped_ = false;
}

// A reversal, or a frame at rest, starts the next repetition. The step across a gap tells only
// which way the wheel turns now: a reversal or a rest in the frames lost is no arming point, and a
// reversal it shows while no repetition was armed may have begun a pull in those frames.
void SpinDetector::followDirection(bool spansGap) {
  const bool turned = position_ < previousPosition_ ? rising_ : position_ > previousPosition_ && !rising_;
  if (spansGap && turned && !armed_) maybeDropped_ = true;
  if (position_ < previousPosition_) {
    if (rising_ && !spansGap) arm();
    rising_ = false;
  } else if (position_ > previousPosition_) {
    if (!rising_ && !spansGap) arm();
    rising_ = true;
  } else if (!spansGap) {
    arm();
  }
}

SpinFrameEvents SpinDetector::onFrame(uint16_t word) {
  SpinFrameEvents events;
  const int16_t step = encoderStep(previousWord_, word);
  const bool spansGap = std::exchange(afterGap_, false);
  // The stream's first word is where the wheel happens to stand: its step from 0 is no movement,
  // so it gives no speed and no direction, and arms as a frame at rest does. Otherwise the count at
  // which the wheel stood would decide where the first pull is timed from, or make a pull of it.
  const bool firstWord = !std::exchange(seenWord_, true);
  quiet_.frame(word, 1.0 / kFramesPerSecond);
  position_ += step;
  if (firstWord) arm();
  else followDirection(spansGap);
  speed_ = firstWord || setup.ticksPerRevolution == 0 || spansGap
               ? 0.0F
               : float(std::fabs(double(step) * kFramesPerSecond / double(setup.ticksPerRevolution)));
  if (speed_ > kSpeedLimit) speed_ = 0;
  if (speed_ > peak_) {
    peak_ = speed_;
    timeToPeak_ = float(double(frameCounter_ - startFrame_) / kFramesPerSecond);
  }
  if (maybeDropped_ && !held_ && speed_ > setup.spinFilter) {
    // A pull with no arming point seen since the gap: it began in the frames lost.
    maybeDropped_ = false;
    events.repetitionDropped = true;
  }
  if (peak_ * 0.8F > speed_ && peak_ > setup.spinFilter && armed_) endRepetition(events);
  if (setFrames_ > kFramesPerSecond * setup.setPause * 0.75 && framesSinceRepetition_ >= kQuietFrames) {
    setFrames_ = 0;
    framesSinceRepetition_ = 0;
    events.setEnded = true;
  }
  countFrames(1);
  previousPosition_ = position_;
  previousWord_ = word;
  return events;
}

// The frame counter, the count-down and the set's counters step once a frame, seen or lost.
void SpinDetector::countFrames(uint64_t frames) {
  for (uint64_t i = 0; i < frames; ++i) {
    ++frameCounter_;
    if (++clockFrames_ >= kFramesPerSecond) {
      timeClock_ = timeClock_ > kFramesPerSecond ? timeClock_ - kFramesPerSecond : 0;
      clockFrames_ = 0;
    }
    ++setFrames_;
    ++framesSinceRepetition_;
  }
}

void SpinDetector::endRepetition(SpinFrameEvents& events) {
  events.repetition = true;
  if (++repNo_ == 1) {
    events.firstOfList = true;
    setFrames_ = 0;
    timeClock_ = setup.setPause * 100;
    clockFrames_ = kFramesPerSecond;
  }
  const double omega = kRadiansPerRevolution * double(peak_);
  const double work = double(setup.inertia) * omega * omega / 2.0;
  const double power = timeToPeak_ > 0 ? work / double(timeToPeak_) : 0.0;
  rows_.push_back({.repNo = repNo_, .work = float(work), .time = timeToPeak_, .power = float(power)});
  framesSinceRepetition_ = 0;
  peak_ = 0;
  armed_ = false;
}

SpinFrameEvents SpinDetector::streamGap(const StreamGap& gap) {
  SpinFrameEvents events;
  if (!gap.lostAny()) return events;
  quiet_.lost(gap.lostFrames, gap.countKnown() && gap.countExact);
  events.repetitionDropped = armed_ && peak_ > setup.spinFilter;  // a pull under way
  maybeDropped_ = !events.repetitionDropped && (armed_ || !gap.countKnown());
  peak_ = 0;
  armed_ = false;
  afterGap_ = true;
  if (gap.countKnown()) countFrames(gap.lostFrames);
  return events;
}

void SpinDetector::resetSet() {
  rows_.clear();
  repNo_ = 0;
  peak_ = 0;
  armed_ = false;
  setFrames_ = 0;
  framesSinceRepetition_ = 0;
}

}  // namespace kinovar::field_test
