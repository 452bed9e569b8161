#include "multichannel_test/rehab_test.h"

#include <algorithm>
#include <cmath>

#include "core/typed_number.h"
#include "translation/tp_str.h"
#include "link/frames.h"
#include "numeric/sensor_calibration.h"

namespace kinovar::multichannel_test {
namespace {

// The start values of the isometric trial's smallest and largest angle, and of the lowest point.
constexpr float kAngleStartMark = 1000;
constexpr float kAngleEndMark = -1000;
constexpr float kLowestMark = 10000;

}  // namespace

RehabTest::RehabTest(trials::TestClock clock) : clock_(std::move(clock)) {}

void RehabTest::onFrame(const RehabWords& words) {
  takeChoices();
  if (!underWay()) takeTrialChoices();
  quiet_.frame(words.encoder, kRehabInterval);
  last_ = words;
  force_ = forceOf(words);
  angle_ = angleOf(words);
  switch (trialChoices_.type) {
    case RehabType::Dynamic: dynamicStep(words); break;
    case RehabType::Isometric: isometricStep(angle_); break;
    case RehabType::None: break;
  }
  if (hooks.velocityUpdate) hooks.velocityUpdate(velocity_);
  if (hooks.loadTraceUpdate) hooks.loadTraceUpdate(force_);
  if (hooks.forceUpdate) hooks.forceUpdate(force_);
  if (hooks.angleUpdate) hooks.angleUpdate(angle_);
}

// The active channel's force; an accelerometer on channel 1 gives the load's mass times its
// acceleration with gravity.
float RehabTest::forceOf(const RehabWords& words) const {
  if (!trialChoices_.useAd) return 0;
  if (trialChoices_.adChannel == 2) {
    const RehabChannel& ch = calibration.channel2;
    return float(double(int32_t(words.ad2) - ch.zero()) * ch.gain);
  }
  const RehabChannel& ch = calibration.channel1;
  const double measured = double(int32_t(words.ad1) - ch.zero()) * ch.gain;
  if (trialChoices_.ad1Type == 2) return float(measured);
  return float((measured + kGravity) * trialChoices_.totalLoad);
}

// The joint angle; a pending calibration makes the target angle the one this frame measures,
// from the next frame on.
float RehabTest::angleOf(const RehabWords& words) {
  const RehabCalibration& cal = calibration;
  const float angle =
      trialChoices_.useAngle1 ? (float(words.angle) - cal.angleSensorOffset - cal.angleCalibration) * cal.angleGain : 0.0f;
  if (calibrationPending_ && cal.angleGain != 0) {
    calibration.angleCalibration = (float(words.angle) - cal.angleSensorOffset) - trialChoices_.targetAngle / cal.angleGain;
    calibrationPending_ = false;
    if (hooks.calibration)
      hooks.calibration(
          translated("Angle calibrated: this position reads %1 degrees").arg(fieldNumberText(trialChoices_.targetAngle, 1)));
  }
  return angle;
}

void RehabTest::calibrateAngle() {
  const bool sensor = calibration.angleGain != 0;
  calibrationPending_ = sensor;
  if (hooks.calibration)
    hooks.calibration(sensor ? translated("Calibrating: keep the joint still") : translated("Choose an angle sensor first"));
}

double RehabTest::displacement() const {
  return trialChoices_.ticksPerMetre ? double(c_) / double(trialChoices_.ticksPerMetre) : 0.0;
}

void RehabTest::dynamicStep(const RehabWords& words) {
  const int16_t diff = encoderStep(previousEncoder_, words.encoder);
  if (held_) {
    // The movement the hold passes over is the choice before's (the window arms the test again
    // once the encoder stood still): a gap's following ends with it, so nothing it would drop of
    // that movement is said for the next choice.
    previousEncoder_ = words.encoder;
    velocity_ = 0;
    gapSkip_ = GapSkip::None;
    return;
  }
  if (gapSkip_ != GapSkip::None) {
    // The step across the gap is passed over; sampling starts again at the next still frame. A
    // movement that would have made a trial went on through the gap: it is dropped, and said. An
    // encoder at rest flickers: only a count beyond that of where it stood is a movement, as the
    // quiet takes it, and it stands there from then on.
    previousEncoder_ = words.encoder;
    velocity_ = 0;
    const int16_t moved = encoderStep(gapStood_, words.encoder);
    const bool still = trials::QuietTime::standsStill(gapStood_, words.encoder);
    if (!still) gapStood_ = words.encoder;
    const bool intoTrial = !still && ((trialChoices_.variant == RehabVariant::Concentric && moved > 0) ||
                                      (trialChoices_.variant == RehabVariant::EccentricConcentric && moved < 0));
    if (intoTrial && !gapDropSaid_) {
      gapDropSaid_ = true;
      tellDrop(trials::GapDrop::Repetition);
    }
    if (gapSkip_ == GapSkip::StepAcross) gapSkip_ = GapSkip::UntilStill;
    else if (still) gapSkip_ = GapSkip::None;
    return;
  }
  c_ += diff;
  velocity_ = trialChoices_.ticksPerMetre ? float(double(diff) / double(trialChoices_.ticksPerMetre) / double(kRehabInterval)) : 0.0f;
  // Power from the active channel's force: the channel the window checked a sensor for.
  const float value = trialChoices_.useAd ? force_ * velocity_ : velocity_;
  if (trialChoices_.variant == RehabVariant::Concentric)
    concentricStep(value, angle_);
  else if (trialChoices_.variant == RehabVariant::EccentricConcentric)
    eccentricConcentricStep(value, angle_);
  previousEncoder_ = words.encoder;
  d_ = c_;
  if (n_ >= kRehabSamples) ResetRehabRecording();  // too long a trial is dropped
}

// A trial is one rise, ended by a still frame or by the lowering that follows it.
void RehabTest::concentricStep(float value, float angle) {
  const double threshold = trialChoices_.displacementThreshold / 100.0;
  if (c_ < d_) {
    phase_ = 2;
    if (concentricReached_) {
      trial_.angleEnd = angle;
      trial_.angleShift = 0;
      trial_.lowest = 0;
      trial_.length = n_;
      store();
    }
    concentricReached_ = false;
    c_ = 0;
    n_ = 0;
    trial_.angleStart = angle;
  } else if (c_ > d_) {
    phase_ = 1;
    if (++n_ == 1) trial_.angleStart = angle;
    const double x = displacement();
    trial_.values[size_t(n_ - 1)] = value;
    trial_.positions[size_t(n_ - 1)] = float(x);
    if (x >= threshold) concentricReached_ = true;
  } else {
    if (phase_ == 1 && concentricReached_) {
      trial_.lowest = 0;
      trial_.angleShift = 0;
      trial_.angleEnd = angle;
      trial_.length = n_;
      store();
    }
    phase_ = 0;
    concentricReached_ = false;
    c_ = 0;
    n_ = 0;
  }
}

// A trial is a lowering of at least the threshold followed by a rise of at least the threshold
// above the lowest point. The displacements run from 0 at the start of the lowering; the store
// shifts them so that the lowest point is 0. A displacement is read when the sample is written,
// so a lowering that follows a stored trial at once starts again from 0.
void RehabTest::eccentricConcentricStep(float value, float angle) {
  const double threshold = trialChoices_.displacementThreshold / 100.0;
  const auto sample = [&] {
    const double x = displacement();
    trial_.values[size_t(n_ - 1)] = value;
    trial_.positions[size_t(n_ - 1)] = float(x);
    trial_.lowest = std::min(trial_.lowest, float(x));
    return x;
  };
  if (c_ < d_) {
    if (eccentricReached_ && concentricReached_) {
      trial_.angleEnd = angle;
      trial_.length = n_;
      store();
      c_ = 0;
      n_ = 0;
      trial_.lowest = kLowestMark;
      stillCount_ = 0;
      eccentricReached_ = false;
    }
    phase_ = 2;
    if (++n_ == 1) trial_.angleStart = angle;
    if (std::fabs(sample()) >= threshold) eccentricReached_ = true;
    concentricReached_ = false;
    stillCount_ = 0;
  } else if (c_ > d_) {
    if (phase_ == 2) trial_.angleShift = angle;
    phase_ = 1;
    if (eccentricReached_) {
      ++n_;
      if (sample() - trial_.lowest >= threshold) concentricReached_ = true;
    } else {  // a rise without a lowering before it
      c_ = 0;
      n_ = 0;
      trial_.lowest = kLowestMark;
      stillCount_ = 0;
    }
  } else if (phase_ == 1) {
    if (eccentricReached_ && concentricReached_) {
      trial_.angleEnd = angle;
      trial_.length = n_;
      store();
      phase_ = 0;
      clearRepetition();
    }
  } else if (phase_ == 2) {
    if (++stillCount_ > 1) phase_ = 0;  // the samples stay: a rise may still follow
  } else {
    clearRepetition();
  }
}

void RehabTest::clearRepetition() {
  eccentricReached_ = false;
  concentricReached_ = false;
  c_ = 0;
  trial_.lowest = kLowestMark;
  n_ = 0;
  stillCount_ = 0;
}

// Between START and STOP, the force from the frame after the one that passed the threshold.
void RehabTest::isometricStep(float angle) {
  velocity_ = 0;
  if (!recording_ || waitingAfterGap()) return;
  if (!measuring_) {
    if (force_ >= trialChoices_.forceThreshold) {
      measuring_ = true;
      tell("Measuring...");
    }
    return;
  }
  ++n_;
  trial_.values[size_t(n_ - 1)] = force_;
  trial_.positions[size_t(n_ - 1)] = 0;
  if (trialChoices_.useAngle1) {
    trial_.angleEnd = std::max(trial_.angleEnd, angle);
    trial_.angleStart = std::min(trial_.angleStart, angle);
  } else {
    trial_.angleEnd = 0;
    trial_.angleStart = 0;
  }
  if (n_ >= kRehabSamples) {
    startStop_ = kRunning;
    ToggleRehabTest();
  }
}

// After a gap the isometric test measures again only from a frame below the force threshold: a
// force still above it is the rest of an effort whose start (or part) was lost.
bool RehabTest::waitingAfterGap() {
  if (gapWait_ == GapWait::None) return false;
  if (force_ < trialChoices_.forceThreshold) {
    gapWait_ = GapWait::None;
    return false;
  }
  return true;
}

void RehabTest::unitLost() {
  if (trialChoices_.type == RehabType::Isometric) {
    if (!recording_) return;
    startStop_ = kRunning;
    ToggleRehabTest();
    return;
  }
  phase_ = 0;
  d_ = 0;
  clearRepetition();
}

void RehabTest::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  quiet_.lost(gap.lostFrames, gap.countKnown() && gap.countExact);
  if (trialChoices_.type == RehabType::Isometric) {
    if (!recording_ || gapWait_ == GapWait::Dropped) return;
    // A trial measures from the first frame at the threshold to STOP, whatever the force does after
    // it, so while START waits for the threshold any frame lost may have begun it (and a whole
    // effort may lie in the gap): its start is not known either way.
    measuring_ = false;
    n_ = 0;
    trial_.angleStart = kAngleStartMark;
    trial_.angleEnd = kAngleEndMark;
    gapWait_ = GapWait::Dropped;
    tellDrop(trials::GapDrop::Trial);
    return;
  }
  // A trial under way is dropped, and said once it moved the encoder beyond a flicker at rest;
  // short of that, the encoder stood where the trial began, and the frames after the gap tell.
  if (gapSkip_ == GapSkip::None) gapStood_ = uint16_t(previousEncoder_ - (n_ > 0 ? c_ : 0));
  gapDropSaid_ = n_ > 0 && !trials::QuietTime::standsStill(gapStood_, previousEncoder_);
  if (gapDropSaid_) tellDrop(trials::GapDrop::Repetition);
  phase_ = 0;
  d_ = 0;
  clearRepetition();
  gapSkip_ = GapSkip::StepAcross;
}

void RehabTest::ResetRehabRecording() {
  recording_ = false;
  gapWait_ = GapWait::None;
  concentricReached_ = false;
  eccentricReached_ = false;
  measuring_ = false;
  n_ = 0;
  trial_.angleStart = kAngleStartMark;
  trial_.angleEnd = kAngleEndMark;
}

void RehabTest::ToggleRehabTest() {
  startStop_ = startStop_ == kRunning ? kStopped : kRunning;
  if (hooks.startStop) hooks.startStop(startStop_);
  if (startStop_ == kRunning && !recording_) {
    // The trial takes the choices as they are at its START.
    takeChoices();
    takeTrialChoices();
    ResetRehabRecording();
    recording_ = true;
  } else if (startStop_ == kStopped && recording_) {
    trial_.length = n_;
    n_ = 0;
    recording_ = false;
    tell("Ready");
    if (trial_.length > 10) store();
  }
}

void RehabTest::endUnderWay(const char* why) {
  if (!underWay()) return;
  if (isometricStartRunning()) {
    startStop_ = kStopped;
    if (hooks.startStop) hooks.startStop(startStop_);
    ResetRehabRecording();
  } else {
    // The rest of the movement is no trial: the window holds the test until the encoder stood still.
    phase_ = 0;
    d_ = 0;
    clearRepetition();
  }
  tell(why);
}

void RehabTest::passOverUnready() {
  if (!underWay() || trialChoices_.ready || isometricStartRunning()) return;
  phase_ = 0;
  d_ = 0;
  clearRepetition();
}

void RehabTest::zeroChannel1() {
  calibration.channel1.zeroShift = int32_t(last_.ad1) - calibration.channel1.sensorOffset;
}

void RehabTest::zeroChannel2() {
  calibration.channel2.zeroShift = int32_t(last_.ad2) - calibration.channel2.sensorOffset;
}

void RehabTest::takeTrialChoices() {
  trialChoices_ = choices;
  trialHeader_ = header;
}

// Under the choices the trial began with; whether the selection is ready is asked now.
void RehabTest::store() {
  if (!list) return;
  RehabChoices measured = trialChoices_;
  measured.ready = choices.ready;
  const RehabStored stored = StoreRehabTrial(trial_, measured, trialHeader_, clock_, *list);
  // A trial that begins in this frame (a lowering at once after the rise) takes the choices of now.
  takeTrialChoices();
  switch (stored) {
    case RehabStored::ListFull: tell("Maximum number of tests reached"); break;
    case RehabStored::NotReady:
      if (hooks.notStored) hooks.notStored();
      break;
    case RehabStored::Stored:
      // The notice of a repetition dropped before belongs to that one, not to this.
      if (dropShown_) tell("Ready");
      break;
    case RehabStored::TooShort:
    case RehabStored::Failed: break;  // a failed insert was told by the table layer
  }
}

void RehabTest::tell(const char* text) {
  dropShown_ = false;
  if (hooks.info) hooks.info(translated(text));
}

void RehabTest::tellDrop(trials::GapDrop what) {
  tell(trials::gapDropText(what));
  dropShown_ = true;
}

}  // namespace kinovar::multichannel_test
