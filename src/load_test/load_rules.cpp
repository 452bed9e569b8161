// Following the encoder frame by frame: each sample is lifting, lowering or still by the step of
// the count, and the rules of the test type turn the samples into lifts and lowerings and close
// repetitions.
#include <cmath>

#include "link/frames.h"
#include "numeric/person_maths.h"
#include "platform/sound_cues.h"
#include "load_test/load_test.h"
#include "load_test/repetition.h"

namespace kinovar::load_test {
namespace {

constexpr uint8_t kStill = 0, kLifting = 1, kLowering = 2;
constexpr double kPositionGraphRange = 20;  // cm above the lower position the graph shows
constexpr double kCueDistance = 2;          // cm above the lower position the cue sounds
constexpr int32_t kShortestLowering = 2;    // samples; a shorter lowering in type 3 records nothing
constexpr int kSideTextLength = 10;
constexpr double kSampleSeconds = 0.01;

}  // namespace

void LoadTest::onFrame(uint16_t encoderWord) {
  const bool still = quiet_.frame(encoderWord, kSampleSeconds);
  if (!measuring) {
    track.movedUnmeasured = !still;
    track.previousWord = encoderWord;
    return;
  }
  // Most frames follow no gap or take-up: they go straight to the rules.
  if (track.resync != GapResync::None && resyncing(encoderWord, still)) return;
  EncoderTrack& t = track;
  const int16_t step = encoderStep(t.previousWord, encoderWord);
  t.lastStep = step;
  t.phase += step;
  t.position += step;
  ++t.phaseSamples;
  ++t.totalSamples;
  const bool lifting = t.phase > t.previousPhase, lowering = t.phase < t.previousPhase;
  switch (controls_.testType) {
    case LoadTestType::Concentric: concentricRules(step, lifting, lowering); break;
    case LoadTestType::EccentricConcentric: eccConRules(step, lifting, lowering); break;
    case LoadTestType::Endurance: enduranceRules(step, lifting, lowering); break;
    case LoadTestType::None: break;
  }
  t.previousPhase = t.phase;
  t.previousWord = encoderWord;
}

void LoadTest::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  quiet_.lost(gap.lostFrames, gap.countKnown() && gap.countExact);
  EncoderTrack& t = track;
  const bool watched = measuring && controls_.testType != LoadTestType::None;
  // Only a count the bytes make exact is time: after a frame cut short, a chunk lost or noise more
  // frames may have gone than the gap says.
  const bool exact = gap.countKnown() && gap.countExact;
  if (watched && controls_.testType == LoadTestType::Endurance && set.running()) {
    if (exact) {
      t.totalSamples += int32_t(gap.lostFrames);  // the set's clock runs on through the frames lost
    } else if (set.summary.repNo > 0) {
      // How long the gap lasted is not known, so neither is the set's time from here on.
      completeEnduranceSet();
      t.gapLoss = GapLoss::Unwatched;  // what the set lost is said here, once
      if (hooks.gapDrop) hooks.gapDrop(trials::GapDrop::TestEnded);
      return resumeFollowing();
    }
  }
  // A short gap while the encoder stood still holds no repetition; one whose length is not known may
  // hold a whole one that came back to where it stood. Standing still is what the quiet takes for it:
  // a last step within the flicker of a bar at rest.
  if (t.resync == GapResync::None && trials::QuietTime::standsStill(stoodBeforeLastStep(), t.previousWord) && exact &&
      gap.lostFrames <= trials::QuietTime::kStillGapFrames) {
    t.resync = GapResync::StillAcross;
    return;
  }
  dropUnderWay();
}

// The repetition under way goes, told once the encoder stands still. A gap while the following
// still takes up after an earlier one adds to that one's loss, which is told once.
void LoadTest::dropUnderWay() {
  EncoderTrack& t = track;
  const bool takingUp = t.resync != GapResync::None && t.resync != GapResync::StillAcross && t.gapLoss != GapLoss::Unwatched;
  if (measuring && controls_.testType != LoadTestType::None && !takingUp)
    t.gapLoss = repetitionUnderWay() ? GapLoss::Repetition : GapLoss::Watched;
  resumeFollowing();
}

void LoadTest::tellGapLoss() {
  if (track.gapLoss != GapLoss::Repetition) return;
  track.gapLoss = GapLoss::Told;
  if (hooks.gapDrop) hooks.gapDrop(trials::GapDrop::Repetition);
}

void LoadTest::resumeFollowing() {
  EncoderTrack& t = track;
  t.resync = GapResync::NextWord;
  t.direction = kStill;
  resetPhase();
  t.previousPhase = 0;
  t.peakStep = 0;
  t.liftReady = false;
  t.loweringClosed = false;
  t.enduranceLiftClosed = true;  // a lowering after the gap closes no endurance lift
  // No lowering is known before the next lift; the following takes up again with the next one.
  t.descent = 0;
  t.eccDispl = 0;
  t.eccTime = 0;
}

// Where the encoder stood before the last word taken moved it.
uint16_t LoadTest::stoodBeforeLastStep() const { return uint16_t(track.previousWord - track.lastStep); }

bool LoadTest::liftUnderWay() const {
  if (!measuring || controls_.testType == LoadTestType::None) return false;
  // A repetition frames lost on the line cost is under way until its loss is told, where the encoder
  // stands still: the movement it was part of goes on meanwhile.
  if (track.gapLoss == GapLoss::Repetition) return true;
  return track.resync == GapResync::None && repetitionUnderWay();
}

void LoadTest::setMeasuring(bool on) {
  if (on && !measuring && track.movedUnmeasured) takeUpFromRest();
  measuring = on;
}

// The word before is this stream's own and nothing was lost: only the standing still is waited
// for, and every type takes up from rest there (unlike after a gap, no lowering was hidden). Nothing
// of a gap before is told from here on: a repetition it cost was said by what ended the movement (a
// change of choice, a new set), and the movement after it is no longer watched.
void LoadTest::takeUpFromRest() {
  resumeFollowing();
  track.resync = GapResync::UntilStillFromRest;
  track.gapLoss = GapLoss::Unwatched;
}

bool LoadTest::dropForChoiceChange() {
  if (!liftUnderWay()) return false;
  takeUpFromRest();
  return true;
}

// A lift under way, or in type 2 a lowering that its lift has not followed yet.
bool LoadTest::repetitionUnderWay() const {
  const EncoderTrack& t = track;
  if (t.direction == kLifting) return true;
  if (controls_.testType != LoadTestType::EccentricConcentric) return false;
  return t.direction == kLowering || t.liftReady;
}

// A movement across or after a gap may have been a repetition: any lifting, and in type 2, whose
// repetition begins with its lowering, any movement at all.
void LoadTest::noteGapMovement(int16_t step) {
  if (track.gapLoss != GapLoss::Watched) return;
  const bool lost = controls_.testType == LoadTestType::EccentricConcentric ? step != 0 : step > 0;
  if (lost) track.gapLoss = GapLoss::Repetition;
}

// True while a word after a gap is only followed, until the next lowering: a lift carries the
// lowering before it (types 1 and 2 store it, type 3 begins its repetition with it), and one cut
// or hidden by the gap was not measured, so a lift before the next lowering is lost with it. The
// first lowering word goes on to the rules, which then find nothing open; in type 3 it is followed
// too: the rules leave it out of every lowering, as the word that closes the lift before. The loss
// is told at the first still word, so that a repetition lost at the end of a test is told too. The
// frames followed are time of an endurance set. A word is still where the quiet takes it for rest
// (`still`, QuietTime::frame): a bar at rest that flickers by a count on every frame is taken up.
bool LoadTest::resyncing(uint16_t encoderWord, bool still) {
  EncoderTrack& t = track;
  if (t.resync == GapResync::StillAcross) {
    // Still where it stood, within a bar's flicker at rest: the word goes to the rules as it would
    // have with no frame lost.
    if (trials::QuietTime::standsStill(stoodBeforeLastStep(), encoderWord)) {
      t.resync = GapResync::None;
      return false;
    }
    dropUnderWay();  // it moved during the gap
  }
  const GapResync was = t.resync;
  if (was == GapResync::None) return false;
  const int16_t step = encoderStep(t.previousWord, encoderWord);
  noteGapMovement(step);
  const LoadTestType type = controls_.testType;
  bool ends = false, toRules = false;
  if (was != GapResync::NextWord && still) tellGapLoss();
  switch (was) {
    case GapResync::NextWord: t.resync = GapResync::UntilStill; break;
    case GapResync::UntilStill:
      if (!still) break;
      // After the lower-position dialog, which lost nothing, type 1 takes up here: its next lift
      // carries no lowering, as the first of all.
      if (type == LoadTestType::None || (type == LoadTestType::Concentric && t.gapLoss == GapLoss::Unwatched)) {
        ends = toRules = true;
      } else {
        t.resync = GapResync::UntilLowering;
      }
      break;
    case GapResync::UntilLowering:
      ends = step < 0 && !still;  // a bar's flicker at rest lowers nothing
      toRules = ends && type != LoadTestType::Endurance;
      break;
    case GapResync::UntilStillFromRest: ends = toRules = still; break;
    case GapResync::None:
    case GapResync::StillAcross: break;
  }
  if (ends) {
    t.resync = GapResync::None;
    tellGapLoss();
    t.gapLoss = GapLoss::Unwatched;
  }
  if (toRules) return false;
  if (was != GapResync::NextWord) t.position += step;  // the step across the gap is no movement
  ++t.totalSamples;
  t.previousWord = encoderWord;
  return true;
}

void LoadTest::concentricRules(int16_t step, bool lifting, bool lowering) {
  EncoderTrack& t = track;
  if (lowering) {
    if (t.direction != kLowering) {
      t.top = centimetres(t.position);
      t.cueArmed = true;
    }
    t.direction = kLowering;
    if (!t.liftReady) {
      // The first lowering sample ends the lift; the lowering before it was its descent.
      t.eccDispl = t.descent;
      t.eccTime = 0;
      CloseConcentricLift();
      t.liftReady = true;
    }
    followLowering(true);
    resetPhase();
    t.peakStep = 0;
  } else if (lifting) {
    t.direction = kLifting;
    t.liftReady = false;
    notePeak(step);
  } else {
    if (t.direction == kLifting) {
      t.eccDispl = t.descent;
      t.eccTime = 0;
      CloseConcentricLift();
    }
    t.direction = kStill;
    resetPhase();
    t.liftReady = false;
  }
}

void LoadTest::eccConRules(int16_t step, bool lifting, bool lowering) {
  EncoderTrack& t = track;
  if (lifting) {
    t.direction = kLifting;
    if (!t.loweringClosed) {
      turnUpwards(step);
      t.loweringClosed = true;
    }
    notePeak(step);
  } else if (lowering) {
    if (t.direction != kLowering) t.top = centimetres(t.position);
    t.direction = kLowering;
    if (t.liftReady) {
      CloseEccConLift();
      t.liftReady = false;
      resetPhase();
    }
    if (t.loweringClosed && !t.liftReady) resetPhase();
    followLowering(false);
    t.loweringClosed = false;
    t.peakStep = 0;
  } else {
    if (t.direction == kLifting) {
      if (t.liftReady) {
        CloseEccConLift();
        t.loweringClosed = false;
        t.liftReady = false;
      }
    } else if (t.direction == kLowering && !t.loweringClosed) {
      CloseLowering();
      t.loweringClosed = true;
    }
    resetPhase();
  }
}

void LoadTest::enduranceRules(int16_t step, bool lifting, bool lowering) {
  EncoderTrack& t = track;
  // The set's time starts with its first counted repetition: until then it holds at 0, and a
  // lift's first sample, which belongs to the lift (turnUpwards), is the set's first 0.01 s.
  const auto holdTimeBeforeFirstRep = [&](int32_t samplesOfTheLift = 0) {
    if (set.summary.repNo == 0) t.totalSamples = samplesOfTheLift;
  };
  if (lifting) {
    t.direction = kLifting;
    if (!t.loweringClosed) {
      turnUpwards(step);
      t.loweringClosed = true;
      holdTimeBeforeFirstRep(1);
      t.liftStartSamples = t.totalSamples - 1;  // the lift began as its first sample did
    }
    notePeak(step);
    t.enduranceLiftClosed = false;
  } else if (lowering) {
    t.direction = kLowering;
    if (!t.enduranceLiftClosed) {
      CloseEnduranceLift();
      t.liftReady = false;
      resetPhase();
      t.enduranceLiftClosed = true;
    }
    if (t.loweringClosed && !t.liftReady) resetPhase();
    t.loweringClosed = false;
    t.peakStep = 0;
  } else {
    if (t.direction == kLifting) {
      if (t.liftReady) {
        CloseEnduranceLift();
        t.loweringClosed = false;
        t.liftReady = false;
      }
    } else if (t.direction == kLowering && !t.loweringClosed) {
      // Lowering closed stays clear, so every further still sample closes the lowering again.
      CloseLowering();
      holdTimeBeforeFirstRep();
      t.liftStartSamples = t.totalSamples;
      t.enduranceLiftClosed = false;
    }
    holdTimeBeforeFirstRep();
    resetPhase();
  }
}

// The distance still to go down to the lower position feeds the position graph near it, and the
// cue sounds once per lowering just before it is reached.
void LoadTest::followLowering(bool withCue) {
  EncoderTrack& t = track;
  const double position = centimetres(t.position);
  const double h = -controls_.lowerPos - (t.top - position);
  t.descent = t.top - position;
  if (h >= kPositionGraphRange) return;
  if (withCue && h < kCueDistance && t.cueArmed && controls_.lowerPos != 0) {
    SoundCues::play(QStringLiteral("snd\\msg1.wav"));
    t.cueArmed = false;
  }
  if (hooks.position) hooks.position(h);
}

void LoadTest::notePeak(int16_t step) {
  if (step > track.peakStep) {
    track.peakStep = step;
    track.peakSamples = track.phaseSamples;
  }
}

void LoadTest::resetPhase() {
  track.phase = 0;
  track.phaseSamples = 0;
}

// The lifting sample that ends a lowering is the lift's first, as it is when a lift starts from
// standing still: the lowering is closed without it, and the lift's phase begins with its step and
// its time, so the same lift measures the same in every test type.
void LoadTest::turnUpwards(int16_t step) {
  EncoderTrack& t = track;
  t.phase -= step;
  --t.phaseSamples;
  CloseLowering();
  t.phase = step;
  t.phaseSamples = 1;
}

void LoadTest::CloseLowering() {
  EncoderTrack& t = track;
  const double d = centimetres(t.phase);
  if (controls_.testType == LoadTestType::Endurance && t.phaseSamples <= kShortestLowering) {
    t.liftReady = true;
    return;
  }
  if (std::abs(d) <= controls_.displFilter) {
    t.liftReady = false;
  } else {
    t.liftReady = true;
    t.eccTime = phaseTime();
    t.eccDispl = d;
  }
}

void LoadTest::CloseConcentricLift() {
  // A lift whose fastest sample is its first one is a jolt, not a lift: said, where it rose far
  // enough to be taken for one.
  if (track.peakSamples <= 1) {
    if (centimetres(track.phase) > controls_.displFilter && choicesMade() && hooks.liftDropped)
      hooks.liftDropped(kJoltNotLift);
    return;
  }
  closeLift(concentric);
}

void LoadTest::CloseEccConLift() { closeLift(eccCon); }

void LoadTest::closeLift(trials::TrialList<LiftRow>& list) {
  const EncoderTrack& t = track;
  if (!(centimetres(t.phase) > controls_.displFilter) || !choicesMade()) return;
  const double mass = kilograms(controls_.totalLoad);
  const Repetition r = repetitionOf({t.phase, t.phaseSamples, t.peakStep, t.peakSamples}, controls_.ticksPerMetre, mass);
  const trials::ClockStamp at = clock_.stamp();
  list.add(LiftRow{.trialNo = list.nextTrial(),
                   .load = controls_.totalLoad,
                   .side = sideName(controls_.side).left(kSideTextLength),
                   .avgPower = float(r.power),
                   .avgForce = float(r.force),
                   .avgVelocity = float(r.velocity),
                   .displacement = float(r.displacement),
                   .peakVelocity = float(r.peakVelocity),
                   .timeToPeak = float(r.timeToPeak),
                   .timeCon = float(r.time),
                   .displEcc = float(t.eccDispl),
                   .timeEcc = float(t.eccTime),
                   .sideCode = controls_.side,
                   .externalLoad = controls_.externalLoad,
                   .percentBw = controls_.bwPercentInclude,
                   .refPos = controls_.lowerPos,
                   .date = at.day,
                   .time = at.hundredths,
                   .group = controls_.group});
  UpdateBestPower();
  if (hooks.chartChanged) hooks.chartChanged();
  changed();
}

}  // namespace kinovar::load_test
