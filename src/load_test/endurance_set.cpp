// The muscle endurance set: every closed lift may end the set (by its duration or by low-power
// repetitions in a row) before it is counted; a counted lift becomes a row, with a cue against the
// target power and, on the serial unit, a value for the unit's display.
#include <algorithm>
#include <cmath>
#include <string>

#include "link/unit_commands.h"
#include "numeric/person_maths.h"
#include "platform/sound_cues.h"
#include "load_test/load_test.h"
#include "load_test/repetition.h"
#include "trials/serial_unit.h"
#include "translation/tp_str.h"

namespace kinovar::load_test {
namespace {

constexpr double kFeedbackTop = 1.3;  // above 1.3 x FEEDBACKPOWER a repetition is well above target
constexpr int kFullBar = 24;          // the display's bar at 150 % of the target
constexpr double kFullBarPercent = 150;

}  // namespace

void LoadTest::CloseEnduranceLift() {
  if (!set.running() || !choicesMade()) return;
  const double liftStart = track.liftStartSamples / 100.0;
  if (enduranceSetEnds(liftStart)) {
    FinishEnduranceSet();
    trials::sendSerialText(comtext::Idle);
    return changed();
  }
  set.statusShown = false;
  set.summary.totTime = float(totalTime());
  const Repetition r = repetitionOf({track.phase, track.phaseSamples, track.peakStep, track.peakSamples},
                                    controls_.ticksPerMetre, kilograms(controls_.totalLoad));
  if (!(r.displacement > controls_.displFilter)) return changed();

  countEnduranceRepetition(r);
  listEnduranceRepetition(r, liftStart);
  if (set.summary.usedEnduranceFeedback && feedbackPower > 0) showFeedbackBar(r.power);
  if (hooks.chartChanged) hooks.chartChanged();
  changed();
}

// The set ends at a lift begun after the set's duration, or after the low repetitions in a row
// that terminate it; "Finished!" and its cue tell so, for a terminated set only once it has a
// repetition.
bool LoadTest::enduranceSetEnds(double liftStart) {
  if (endurance_.durationOn) {
    // Against the time the lift began: a lift begun within the duration still counts.
    if (!(liftStart > endurance_.duration)) return false;
    SoundCues::play(QStringLiteral("snd\\msg3.wav"));
    set.state = SetState::Finished;
    return true;
  }
  if (!endurance_.terminateOn || set.lowReps < endurance_.terminateReps) return false;
  set.state = SetState::Ended;
  if (set.summary.repNo > 0) {
    SoundCues::play(QStringLiteral("snd\\msg3.wav"));
    set.state = SetState::Finished;
  }
  return true;
}

// The repetition counts towards the set; with feedback on, a cue says whether it fell short of
// the target power (counted as a low repetition) or went well above it.
void LoadTest::countEnduranceRepetition(const Repetition& r) {
  SetSummary& s = set.summary;
  ++s.repNo;
  s.displAcc += float(r.displacement);
  if (!endurance_.feedbackOn) return;
  if (r.power < feedbackPower) {
    SoundCues::play(QStringLiteral("snd\\msg4.wav"));
    ++set.lowReps;
  } else {
    if (r.power > kFeedbackTop * feedbackPower) SoundCues::play(QStringLiteral("snd\\msg2.wav"));
    set.lowReps = 0;
  }
}

void LoadTest::listEnduranceRepetition(const Repetition& r, double liftStart) {
  if (set.summary.repNo == 1) {
    // The first repetition has no lowering of the set before it.
    track.eccDispl = 0;
    track.eccTime = 0;
    takeSnapshot();
  }
  endurance.add(EnduranceRow{.time = float(liftStart),
                             .repNo = set.summary.repNo,
                             .avgPower = float(r.power),
                             .avgForce = float(r.force),
                             .avgVelocity = r.velocity,
                             .displacement = float(r.displacement),
                             .peakVelocity = float(r.peakVelocity),
                             .timeToPeak = float(r.timeToPeak),
                             .timeCon = float(r.time),
                             .displEcc = float(track.eccDispl),
                             .timeEcc = float(track.eccTime)});
}

// The unit's display bar: the repetition's power against the target, full at 150 %.
void LoadTest::showFeedbackBar(double power) {
  const double bar = std::fabs(power * 100 / feedbackPower * kFullBar / kFullBarPercent);
  set.displayValue = int16_t(std::lround(std::min(bar, double(INT16_MAX))));
  set.displayState = set.displayValue >= 10 ? 3 : 2;
  set.sendPending = true;
}

void LoadTest::takeSnapshot() {
  SetSummary& s = set.summary;
  s.loadUsed = controls_.totalLoad;
  s.externalLoadUsed = controls_.externalLoad;
  set.usedPercentBw = controls_.bwPercentInclude;
  s.sideUsed = controls_.side;
  s.usedFeedbackPower = float(feedbackPower);
  s.usedFeedbackBase = endurance_.feedbackBase;
  s.usedEnduranceDuration = endurance_.duration;
  s.usedTerminateReps = endurance_.terminateReps;
  s.usedFeedbackPercent = endurance_.feedbackPercent;
  s.usedEnduranceTime = endurance_.durationOn;
  s.usedEnduranceFeedback = endurance_.feedbackOn;
  s.usedEnduranceTerminate = endurance_.terminateOn;
  const trials::ClockStamp at = clock_.stamp();
  s.usedTrainTime = at.hundredths;
  s.usedTrainDate = at.day;
  s.usedGroup = controls_.group;
}

// The work against gravity over the set's time, with the load in kilograms.
void LoadTest::FinishEnduranceSet() {
  SetSummary& s = set.summary;
  if (set.running()) set.state = SetState::Ended;
  showSetState();
  const double mass = kilograms(s.loadUsed);
  s.totAvgPower = s.totTime != 0 ? float(s.displAcc / 100.0 * mass * kGravity / s.totTime) : 0.0f;
  trials::sendSerialText(trials::kSetEndText);
}

void LoadTest::completeEnduranceSet() {
  if (!set.running()) return;
  trials::sendSerialText(comtext::Idle);
  set.state = SetState::Terminated;
  FinishEnduranceSet();
  changed();
}

void LoadTest::resetEnduranceList() {
  endurance.clear();
  if (hooks.chartChanged) hooks.chartChanged();
  ResetEnduranceSet();
}

void LoadTest::ResetEnduranceSet() {
  // The lift under way began for the set before: the new set takes its repetitions from the
  // next lift on.
  if (controls_.testType == LoadTestType::Endurance && dropForChoiceChange() && hooks.liftDropped)
    hooks.liftDropped(kLiftBeforeNewSet);
  SetSummary& s = set.summary;
  s.repNo = 0;
  track.totalSamples = 0;
  set.state = SetState::Running;
  s.totTime = 0;
  set.lowReps = 0;
  s.sideUsed = 0;
  s.loadUsed = 0;
  s.totAvgPower = 0;
  s.displAcc = 0;
  set.status.clear();
  set.statusShown = false;
  trials::sendSerialText(comtext::Idle);
  changed();
}

// One character per tick: the tens digit (three to send), the units digit, then CR. A new
// repetition starts the sequence again with its own value.
void LoadTest::SendDisplayDigit() {
  if (!set.sendPending) return;
  const int value = set.displayValue;
  char next = '\r';
  if (set.displayState == 3) next = std::to_string(value / 10).front();
  else if (set.displayState == 2) next = char('0' + std::abs(value % 10));
  trials::sendSerialBytes(std::string_view(&next, 1));
  if (--set.displayState <= 0) {
    set.displayState = 0;
    set.sendPending = false;
  }
}

// ?TRAINSTATUS says how the set ended: "Finished!" or "Terminated!"; an end without a word
// leaves it as it was.
void LoadTest::showSetState() {
  const char* text = set.state == SetState::Finished     ? "Finished!"
                     : set.state == SetState::Terminated ? "Terminated!"
                                                         : nullptr;
  if (!text) return;
  set.status = translated(text);
  set.statusShown = true;
}

}  // namespace kinovar::load_test
