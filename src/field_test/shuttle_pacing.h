// The multistage shuttle run without its window: up to 15 runners, paced by sound cues at the end of
// every shuttle of the level table (tables/shuttle_levels.h), and marked by the operator when late.
// Three warnings in a row end a runner's test; the result is the level, shuttle and VO2 of the last
// shuttle completed before the first of them, and a whole shuttle without a warning puts a warned
// runner back in the test with that result dropped. Runners who are still in when the table ends
// have run it all and get its last shuttle.
//
// Pacing reads a monotonic clock in hundredths of a second (a test across midnight paces right),
// and the pace follows that clock, not the ticks: every shuttle whose end time has passed ends at
// the next tick or warning, however long the ticks were held (a box open), and a warning is noted
// against the shuttle the clock is in. While the ticks come, a shuttle ends on the first tick whose
// distance to its end time is not smaller than the smallest so far, that is on the tick after the
// one nearest to the end time (the cue rule). Used on the window's thread.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace kinovar::field_test {

// One shuttle of the level table: its level, its end in hundredths of a second from the start of
// the test, and the VO2 it reaches (ml/kg/min).
struct PaceRow {
  int32_t level = 0;
  int32_t endTime = 0;
  float vo2 = 0;
};

// Every ShuttleData record in record order; nothing when the table cannot be read (the table
// layer has told why).
std::optional<std::vector<PaceRow>> LoadShuttleLevels();

// Colours as the list cells carry them: red in the low byte.
namespace shuttle_colour {
inline constexpr uint32_t kSilver = 0xC0C0C0;
inline constexpr uint32_t kBlack = 0;
inline constexpr uint32_t kGreen = 0x8000;
inline constexpr uint32_t kRed = 0xFF;
inline constexpr uint32_t kYellow = 0xFFFF;
}  // namespace shuttle_colour

// Text and background of a cell, the same when the row is selected.
struct CellColours {
  uint32_t text = shuttle_colour::kBlack;
  uint32_t background = shuttle_colour::kSilver;
  bool operator==(const CellColours&) const = default;
};

enum class RunnerStatus { None, Active, Warning, Finished };

struct Runner {
  int32_t no = 0;  // place in the list, from 1
  int32_t person = 0;
  QString name;
  int32_t level = 0;
  int32_t shuttle = 0;
  float vo2 = 0;
  RunnerStatus status = RunnerStatus::None;
  int32_t warnings = 0;  // in a row, 0 to 3
  bool warnedThisShuttle = false;
  CellColours noColours;
  CellColours statusColours;
};

// The sound cues of the test, as the system names the files.
inline constexpr const char* kStartCue = "snd\\nlv1.wav";
inline constexpr const char* kShuttleCue = "snd\\stag.wav";
inline constexpr const char* kLevelCue = "snd\\nlv2.wav";
inline constexpr const char* kWarningCue = "snd\\warn.wav";

class ShuttleTest {
 public:
  static constexpr int kMaxRunners = 15;
  static constexpr float kStartSpeed = 8.5F;  // km/h at level 1
  static constexpr float kSpeedStep = 0.5F;   // km/h more each level

  // `clock` reads a monotonic time in hundredths of a second.
  explicit ShuttleTest(std::function<int64_t()> clock);

  void setLevels(std::vector<PaceRow> levels) { levels_ = std::move(levels); }
  const std::vector<PaceRow>& levels() const { return levels_; }

  // The runner list.
  const std::vector<Runner>& runners() const { return runners_; }
  // Adds a runner at the end; false (and nothing said) for a 16th runner or a person already listed.
  bool addRunner(int32_t person, const QString& name);
  // Moves the runner at `row` (0-based) one place up or down, the Nos with it; the new row.
  int moveUp(int row);
  int moveDown(int row);
  // Removes the runner at `row` and numbers the rest 1, 2, 3 ... in list order.
  void removeRunner(int row);
  void clearRunners() { runners_.clear(); }

  // Start: every runner "Active", the clock started, the start cue.
  void start();
  // A timer tick: ends the shuttles whose time has come (see above). Nothing unless running.
  void pace();
  // The operator marks the runner at `row` late in the shuttle the clock is in.
  void warn(int row);
  // Drops every result: the list as before the start.
  void resetResults();

  bool running() const { return running_; }
  bool completed() const { return completed_; }
  int32_t level() const { return current_.level; }
  int32_t shuttle() const { return current_.shuttle; }
  float vo2() const { return current_.vo2; }
  float speed() const { return speed_; }

  // Whether the warning cue sounds (the menu's check item).
  bool warningCue = true;

  // The list's rows or figures changed; the test completed (the list is sorted by VO2 then).
  std::function<void()> changed;
  std::function<void()> ended;

 private:
  struct Stage {
    int32_t level = 1;
    int32_t shuttle = 1;
    float vo2 = 0;
  };
  // A tick reads the clock under the cue rule; a warning between ticks does not.
  enum class Reading { Tick, Between };
  void followClock(int64_t now, Reading reading);
  // What a shuttle's end began, ranked as a catch-up sounds it: a level outranks a shuttle.
  enum class Began { Nothing, Shuttle, Level };
  Began nextShuttle();
  void complete();
  void notify() const;

  std::function<int64_t()> clock_;
  std::vector<PaceRow> levels_;
  std::vector<Runner> runners_;
  bool running_ = false;
  bool completed_ = false;
  size_t index_ = 0;  // the pace row of the shuttle under way
  Stage current_, previous_, secondPrevious_;
  bool shuttlePassed_ = false;  // the warning cue sounds at most once a shuttle
  float speed_ = kStartSpeed;
  int64_t start_ = 0;
  int64_t target_ = 0;
  int64_t smallest_ = std::numeric_limits<int64_t>::max();
  std::optional<int64_t> lastReading_;
};

// A monotonic clock in hundredths of a second (std::chrono::steady_clock).
int64_t steadyHundredths();

}  // namespace kinovar::field_test
