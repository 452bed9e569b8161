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

}  // namespace

void LoadTest::onFrame(uint16_t encoderWord) {
  if (resyncing(encoderWord)) return;
  EncoderTrack& t = track;
  const int16_t step = encoderStep(t.previousWord, encoderWord);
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

void LoadTest::streamGap() {
  EncoderTrack& t = track;
  t.resync = GapResync::NextWord;
  t.direction = kStill;
  resetPhase();
  t.previousPhase = 0;
  t.peakStep = 0;
  t.liftReady = false;
  t.loweringClosed = false;
  t.enduranceLiftClosed = true;  // a lowering after the gap closes no endurance lift
}

// True while a word after a gap is only followed; the still word that ends it goes on to the
// rules, which then find nothing open.
bool LoadTest::resyncing(uint16_t encoderWord) {
  EncoderTrack& t = track;
  if (t.resync == GapResync::None) return false;
  if (t.resync == GapResync::NextWord) {
    t.resync = GapResync::UntilStill;
    t.previousWord = encoderWord;
    return true;
  }
  const int16_t step = encoderStep(t.previousWord, encoderWord);
  if (step == 0) {
    t.resync = GapResync::None;
    return false;
  }
  t.position += step;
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
      CloseLowering();
      resetPhase();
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
  // The set's time starts with its first counted repetition.
  const auto holdTimeBeforeFirstRep = [&] {
    if (set.summary.repNo == 0) t.totalSamples = 0;
  };
  if (lifting) {
    t.direction = kLifting;
    if (!t.loweringClosed) {
      CloseLowering();
      resetPhase();
      t.loweringClosed = true;
      holdTimeBeforeFirstRep();
      t.liftStartSamples = t.totalSamples;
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
  // A lift whose fastest sample is its first one is a jolt, not a lift.
  if (track.peakSamples <= 1) return;
  closeLift(concentric);
}

void LoadTest::CloseEccConLift() { closeLift(eccCon); }

void LoadTest::closeLift(trials::TrialList<LiftRow>& list) {
  const EncoderTrack& t = track;
  if (!(centimetres(t.phase) > controls_.displFilter) || !choicesMade()) return;
  const double mass = kilograms(controls_.totalLoad);
  const Repetition r = repetitionOf({t.phase, t.phaseSamples, t.peakStep, t.peakSamples}, controls_.ticksPerMetre, mass);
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
                   .date = clock_.today(),
                   .time = clock_.now(),
                   .group = controls_.group});
  UpdateBestPower();
  if (hooks.chartChanged) hooks.chartChanged();
  changed();
}

}  // namespace kinovar::load_test
