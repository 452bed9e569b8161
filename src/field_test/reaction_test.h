// The reaction time test without its window: after a random wait of 3 to 8 ticks (seconds) the
// stimulus comes (the light, the sound or both), the stopwatch starts, and the person answers
// (space bar or right mouse button). An answer before the stimulus is a failure and starts the
// wait again. A number of trials (1 to 50) makes one test. The window opens on a calibration run
// of three stimuli two ticks apart, which it answers itself; its latency is worked out but not
// used. Used on the window's thread.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "numeric/reaction_times.h"

namespace kinovar::field_test {

// The high-resolution stopwatch.
class Stopwatch {
 public:
  virtual ~Stopwatch() = default;
  // Starts it; false when the system has no high-resolution counter.
  virtual bool start() = 0;
  // Seconds since the last start.
  virtual double elapsed() = 0;
};

// std::chrono::steady_clock.
std::unique_ptr<Stopwatch> steadyStopwatch();

// Draws the ticks to wait before a stimulus, 3 to 8 inclusive.
using WaitDraw = std::function<int()>;
WaitDraw randomWait();

struct ReactionRow {
  int32_t trial = 0;   // from 1, in answer order
  float time = 0;      // s
  QString text;        // FormatByMagnitude
};

enum class ReactionInfo { None, Calibrating, SelectPerson, Nervous, Finished, CalibrationFinished };

class ReactionTest {
 public:
  static constexpr int kMaxTrials = 50;  // the chart's bars
  static constexpr int kCalibrationTrials = 3;

  ReactionTest(Stopwatch& stopwatch, WaitDraw wait);

  // The stimulus kinds (the "Stimulus" menu) and the number of trials, held within 1 to 50.
  bool audible = true;
  bool visual = true;
  void setTrials(int trials);
  int trials() const { return trials_; }

  // Starts the calibration run (the window's opening).
  void startCalibration();
  // "Start new test": false (and "Select Person") without a person.
  bool start(bool personChosen);
  // The tick of the window's timer.
  void tick();
  // The answer; reads the stopwatch before anything else.
  void respond();
  // Drops the test: idle, the list empty.
  void reset();

  bool idle() const { return idle_; }
  bool calibrating() const { return calibrating_; }
  bool stimulusOn() const { return stimulusOn_; }
  bool finished() const { return finished_; }  // a test (not the calibration) ran to its end
  int32_t failures() const { return failures_; }
  const std::vector<ReactionRow>& rows() const { return rows_; }
  float average() const { return average_; }
  const QString& averageText() const { return averageText_; }
  ReactionInfo info() const { return info_; }
  // An answer came before the stimulus of the trial under way (until its stimulus shows).
  bool answeredEarly() const { return answeredEarly_; }
  // The mean of the calibration run's stopwatch times 2 to 3, which nothing uses.
  double calibrationLatency() const;

  // What the window shows and does: the light, the sound, the answer the calibration run posts to
  // itself (to come through the window's event queue), and a redisplay.
  std::function<void(bool on)> light;
  std::function<void()> sound;
  std::function<void()> postAnswer;
  std::function<void()> changed;

 private:
  void begin();
  void clearTrials();
  int runTrials() const;
  void endRun();
  void notify() const;

  Stopwatch& stopwatch_;
  WaitDraw wait_;
  int trials_ = 3;
  bool idle_ = true;
  bool calibrating_ = false;
  bool finished_ = false;
  bool stimulusOn_ = false;
  bool answeredEarly_ = false;
  int32_t trialCount_ = 0;
  int32_t ticks_ = 0;
  int32_t waitTicks_ = 0;  // 0: draw a new wait
  int32_t failures_ = 0;
  std::vector<ReactionRow> rows_;
  std::array<double, kCalibrationTrials + 1> calibration_{};
  float average_ = 0;
  QString averageText_;
  ReactionInfo info_ = ReactionInfo::None;
};

// The mean and deviation of the trials' times (numeric's summariseReactionTimes).
ReactionSummary summariseReactionTimes(const std::vector<ReactionRow>& rows);

}  // namespace kinovar::field_test
