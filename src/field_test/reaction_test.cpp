/*
 * Runs the reaction test as a state machine driven by timer ticks. tick() counts ticks up to a
 * drawn wait, then shows the stimulus and starts the stopwatch. respond() reads the stopwatch
 * first, then either records a trial or counts an answer that came before the stimulus as a
 * failure. The tick after the run's last answer ends the run: a test gets its mean, and a
 * calibration run is marked finished. start(), startCalibration() and reset() share clearTrials(),
 * and each change of state calls changed.
 */
#include "field_test/reaction_test.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "numeric/number_text.h"
#include "platform/sound_cues.h"

namespace kinovar::field_test {

namespace {

constexpr const char* kStimulusCue = "snd\\stag.wav";
constexpr int kCalibrationWait = 1;  // ticks after the first: a stimulus every second tick

class SteadyStopwatch final : public Stopwatch {
 public:
  bool start() override {
    using Clock = std::chrono::steady_clock;
    // A counter that ticks in microseconds or finer is what the test needs.
    if (!Clock::is_steady || Clock::period::num * 1'000'000 > Clock::period::den) return false;
    started_ = Clock::now();
    return true;
  }
  double elapsed() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }

 private:
  // Set at construction, because respond() can read elapsed() before any start.
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Stopwatch> steadyStopwatch() { return std::make_unique<SteadyStopwatch>(); }

WaitDraw randomWait() {
  // The lambda holds a shared engine, so copies of the WaitDraw draw from one sequence seeded
  // once.
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_int_distribution<int>(3, 8)(*engine); };
}

ReactionTest::ReactionTest(Stopwatch& stopwatch, WaitDraw wait) : stopwatch_(stopwatch), wait_(std::move(wait)) {}

void ReactionTest::notify() const {
  if (changed) changed();
}

// For example, 0 becomes 1 and 80 becomes 50.
void ReactionTest::setTrials(int trials) { trials_ = std::clamp(trials, 1, kMaxTrials); }

void ReactionTest::startCalibration() {
  calibrating_ = true;
  info_ = ReactionInfo::Calibrating;
  begin();
}

bool ReactionTest::start(bool personChosen) {
  // Without a person, neither the rows nor the idle state change.
  if (!personChosen) {
    info_ = ReactionInfo::SelectPerson;
    notify();
    return false;
  }
  info_ = ReactionInfo::None;
  begin();
  return true;
}

void ReactionTest::begin() {
  clearTrials();
  idle_ = false;
  notify();
}

// ticks_, calibrating_ and the calibration times are left alone; ticks_ is reset on the first
// tick, because waitTicks_ is 0 then.
void ReactionTest::clearTrials() {
  rows_.clear();
  if (light) light(false);
  trialCount_ = 0;
  waitTicks_ = 0;
  stimulusOn_ = false;
  answeredEarly_ = false;
  average_ = 0;
  failures_ = 0;
  averageText_.clear();
  finished_ = false;
}

int ReactionTest::runTrials() const { return calibrating_ ? kCalibrationTrials : trials_; }

void ReactionTest::tick() {
  if (idle_) return;
  // The run ends on the tick after the last answer, not in respond().
  if (trialCount_ >= runTrials()) {
    endRun();
    return;
  }
  ++ticks_;
  // respond() sets waitTicks_ to 0, so every answer, early or not, draws a new wait. With a draw
  // of 5, ticks_ is 0 on this tick and the stimulus comes five ticks later.
  if (waitTicks_ == 0) {
    if (calibrating_) {
      waitTicks_ = kCalibrationWait;
    } else {
      waitTicks_ = wait_();
      info_ = ReactionInfo::None;
    }
    ticks_ = 0;
  }
  // After the stimulus, ticks_ keeps rising past waitTicks_, so it is not shown a second time.
  if (ticks_ == waitTicks_ && !stimulusOn_) {
    if (visual && light) light(true);
    if (audible) {
      SoundCues::play(QString::fromLatin1(kStimulusCue));
      if (sound) sound();
    }
    // The window checked at opening that the system has the counter.
    stopwatch_.start();
    stimulusOn_ = true;
    answeredEarly_ = false;
    if (calibrating_ && postAnswer) postAnswer();
  }
  notify();
}

void ReactionTest::endRun() {
  idle_ = true;
  if (calibrating_) {
    info_ = ReactionInfo::CalibrationFinished;
    calibrating_ = false;
  } else {
    info_ = ReactionInfo::Finished;
    average_ = summariseReactionTimes(rows_).mean;  // as the report works it out
    averageText_ = FormatByMagnitude(average_);
    finished_ = true;
  }
  notify();
}

void ReactionTest::respond() {
  // First, so that nothing done for the answer counts in its time.
  const double elapsed = stopwatch_.elapsed();
  // An answer while idle only reads the stopwatch.
  if (idle_) return;
  if (!stimulusOn_) {
    info_ = ReactionInfo::Nervous;
    ++failures_;
    answeredEarly_ = true;
  } else {
    ++trialCount_;
    if (calibrating_) {
      // Entries 1 to 3 are filled and entry 0 is never used.
      if (trialCount_ <= kCalibrationTrials) calibration_[size_t(trialCount_)] = elapsed;
    } else {
      const float time = float(elapsed);
      rows_.push_back({trialCount_, time, FormatByMagnitude(time)});
    }
    if (light) light(false);
  }
  waitTicks_ = 0;
  stimulusOn_ = false;
  notify();
}

void ReactionTest::reset() {
  clearTrials();
  info_ = ReactionInfo::None;
  idle_ = true;
  calibrating_ = false;
  notify();
}

double ReactionTest::calibrationLatency() const {
  double sum = 0;
  // Averages entries 2 and 3 only: 0.010 and 0.014 give 0.024 / 2 = 0.012.
  for (int i = 2; i <= kCalibrationTrials; ++i) sum += calibration_[size_t(i)];
  return sum / (kCalibrationTrials - 1);
}

ReactionSummary summariseReactionTimes(const std::vector<ReactionRow>& rows) {
  std::vector<float> times;
  times.reserve(rows.size());
  for (const ReactionRow& row : rows) times.push_back(row.time);
  return kinovar::summariseReactionTimes(times);
}

}  // namespace kinovar::field_test
