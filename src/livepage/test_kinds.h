// The six test kinds of the page, run on the live displacement of the encoder. Kinds 1 to 3
// find repetitions from the direction of movement; kinds 4 to 6 record for a fixed longest time.
// Fed once per packet with the displacement after the packet (d) and before it (dp), in cm.
#pragma once
#include <cstdint>
#include <optional>

#include "livepage/config.h"

namespace kinovar::livepage {

enum TestKind : int32_t {
  kNoKind = 0,
  kConcentric = 1,
  kEccentricConcentric = 2,
  kEndurance = 3,
  kIso60 = 4,
  kIsoMax = 5,
  kFreeSixSeconds = 6,
};
// The Tests menu's commands are 700..705 for kinds 1..6.
inline constexpr int32_t kFirstKindCommand = 700;

inline constexpr int kLongestRepetition = 600;  // samples a repetition record holds
inline constexpr int kIso60Samples = 6000;
inline constexpr int kIso60Shortest = 1500;     // an Iso60 recording must be longer to be kept

// The status lamp of the control panel: off, or one of its three messages.
enum class Lamp { Off = 0, On = 1, Started = 2, Flash = 3 };

// Which records a write produces.
enum class RecordSet { Repetition, IsoMax, Iso60 };

// One finished repetition or recording for the record files: the last `samples` samples of the
// history, ending `endOffset` samples before the newest.
struct RecordWrite {
  int32_t kind = kNoKind;
  RecordSet records = RecordSet::Repetition;
  int32_t testNumber = 0;
  int32_t repetition = 1;
  bool newTest = true;  // the first repetition of its test: the test record follows it
  int samples = 0;
  int endOffset = 0;
  float setSampleCount = 0;
};

class TestKinds {
 public:
  // Numbers tests from config.lastTestNumber on, reads the lead-in and keeps the chosen kind there.
  explicit TestKinds(Config& config) : config_(config) {}

  // Tests menu: kinds 1..6; any other value changes nothing.
  bool choose(int32_t kind);
  // Start button: the chosen kind runs.
  void start();
  // Stop button: a recording (kinds 4 to 6) is written on the next packet; any other test ends
  // at once without writing.
  void stop();
  // Filter bar: the least movement T (cm) that counts.
  void setFilter(int filter) { filter_ = filter; }

  struct Step {
    std::optional<RecordWrite> write;
    bool stopped = false;  // the test ended by itself: the start/stop buttons go back to stop
  };
  Step step(double d, double dp);

  int32_t chosen() const { return config_.chosenKind; }
  int32_t running() const { return running_; }
  Lamp lamp() const { return lamp_; }
  int filter() const { return filter_; }

 private:
  enum Direction { Level, Rising, Falling };

  void concentric(double d, double dp, Step& out);
  void eccentricConcentric(double d, double dp, Step& out);
  void endurance(double d, double dp, Step& out);
  void endurancePacket(double d, double dp, Step& out);
  void restartSetUntilDown(double d);
  void timed(int limit, Step& out);
  void write(int samples, int endOffset, Step& out);
  void finish(int samples, int endOffset, Step& out);
  int leadInCount() const { return config_.axis.leadIn / 10 + 1; }

  Config& config_;
  int32_t running_ = kNoKind;
  int state_ = 0;
  Direction direction_ = Level;
  int count_ = 0;
  double start_ = 0;
  double bottom_ = 0;
  bool stopRequest_ = false;
  int32_t repetition_ = 0;  // repetitions written in the current endurance set
  bool downReached_ = false;
  bool upReached_ = false;
  bool firstRepetition_ = false;
  int setSampleCount_ = 0;
  int filter_ = 10;
  Lamp lamp_ = Lamp::Off;
};

}  // namespace kinovar::livepage
