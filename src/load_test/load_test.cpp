#include "load_test/load_test.h"

#include <algorithm>

#include "numeric/feedback_target.h"
#include "numeric/person_maths.h"
#include "platform/sound_cues.h"
#include "load_test/repetition.h"

namespace kinovar::load_test {
namespace {

// The ranges of the window's spin boxes; a value typed outside them is taken at the nearest end.
template <class T>
T within(T value, T low, T high) {
  return std::clamp(value, low, high);
}

float within(float value, float low, float high) {
  return value == value ? std::clamp(value, low, high) : low;  // NaN: the low end
}

}  // namespace

EnduranceVisibility enduranceVisibility(bool durationOn, bool feedbackOn, bool terminateOn) {
  EnduranceVisibility v;
  v.duration = durationOn;
  v.hideTrainStatus = !durationOn;
  v.feedback = feedbackOn;
  // With a set duration the duration ends the set, so "Terminate on" is not offered.
  v.terminate = feedbackOn && !durationOn;
  v.terminateReps = v.terminate && terminateOn;
  return v;
}

LoadTest::LoadTest(trials::TestClock clock, trials::ProgramSettings settings)
    : clock_(std::move(clock)), settings_(std::move(settings)) {}

float LoadTest::kilograms(float load) const { return keptKilograms(storedDecimal(load), loadUnit()); }

void LoadTest::setControls(const LoadControls& c) {
  controls_ = c;
  const auto type = int16_t(c.testType);
  controls_.testType = LoadTestType(within<int16_t>(type, 0, 3));
  controls_.side = within<int16_t>(c.side, 1, 3);
  controls_.displFilter = within<uint16_t>(c.displFilter, 1, 100);
  controls_.lowerPos = within(c.lowerPos, -200.0f, 0.0f);
  controls_.externalLoad = within(c.externalLoad, 0.0f, 1000.0f);
}

void LoadTest::setEnduranceControls(const EnduranceControls& c) {
  const bool feedbackSwitchedOn = c.feedbackOn && !endurance_.feedbackOn;
  endurance_ = c;
  endurance_.duration = within<uint16_t>(c.duration, 5, 900);
  endurance_.feedbackPercent = within<uint16_t>(c.feedbackPercent, 5, 200);
  endurance_.terminateReps = within<uint16_t>(c.terminateReps, 0, 10);
  if (feedbackSwitchedOn) {
    SoundCues::play(QStringLiteral("snd\\msg0.wav"));
    proposeFeedbackBase();
  }
  updateFeedbackPower();
}

double LoadTest::centimetres(int32_t counts) const { return countsToCentimetres(counts, controls_.ticksPerMetre); }

void LoadTest::UpdateBestPower() {
  const auto bestOf = [this](const trials::TrialList<LiftRow>& list) {
    float best = 0;
    for (const LiftRow& row : list.rows())
      if (row.load == controls_.totalLoad && row.sideCode == controls_.side && row.avgPower > best)
        best = row.avgPower;
    return best;
  };
  bestConcentric = bestOf(concentric);
  bestEccCon = bestOf(eccCon);
}

void LoadTest::proposeFeedbackBase() {
  if (bestEccCon > 0) endurance_.feedbackBase = bestEccCon;
  else if (bestConcentric > 0) endurance_.feedbackBase = bestConcentric;
}

// On the base's decimal, as its box shows it: 175 % of 301.8 W is 528.15 W, shown 528.2 (the
// real's binary product gave 528.14996, shown 528.1). The cues compare with this decimal too.
void LoadTest::updateFeedbackPower() {
  feedbackPower = feedbackTarget(endurance_.feedbackBase, endurance_.feedbackPercent);
}

void LoadTest::recompute() {
  UpdateBestPower();
  proposeFeedbackBase();
  updateFeedbackPower();
  changed();
}

void LoadTest::changed() {
  if (hooks.redisplay) hooks.redisplay();
}

}  // namespace kinovar::load_test
