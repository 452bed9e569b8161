// The flywheel test's repetition detection: each frame's encoder count turns into the wheel's
// speed; a repetition is armed on a reversal or a frame at rest, reaches its peak speed and ends
// once the speed falls below 80 % of that peak; its work is the wheel's kinetic energy at the
// peak, I x (6.283 x rev/s)^2 / 2, and its power that work over the time from arming to the peak.
// A set ends when no repetition came for 5 s and three quarters of the time between set starts
// have gone by. The frames are assumed to come 100 a second on every unit. Plain logic, fed one
// encoder word at a time; nothing is allocated per frame.
#pragma once
#include <cstdint>
#include <vector>

#include "link/frame_reader.h"
#include "trials/quiet_time.h"

namespace kinovar::field_test {

struct SpinRepetition {
  int32_t repNo = 0;  // from 1 within the list
  float work = 0;     // J
  float time = 0;     // s, from arming to the peak speed
  float power = 0;    // W; 0 when the peak came on the arming frame
};

struct SpinDetectorSetup {
  int32_t ticksPerRevolution = 0;  // SEN:ENCODERTICKSREV; 0 gives no speed
  float inertia = 0;               // MAC:INERTIAOFWHEEL, kg m^2
  float spinFilter = 3.0F;         // a peak must exceed this (rev/s) to end a repetition
  int32_t setPause = 60;           // s between set starts
};

// What one frame brought, beside the new state.
struct SpinFrameEvents {
  bool repetition = false;  // a row was appended
  bool firstOfList = false;  // ... and it is the list's first: the choices lock, the set clock starts
  bool setEnded = false;     // the set rule fired (the window saves with AutoSave)
  bool repetitionDropped = false;  // frames lost on the line took a repetition under way
};

class SpinDetector {
 public:
  static constexpr int kFramesPerSecond = 100;
  static constexpr float kSpeedLimit = 20.0F;  // rev/s; a faster frame counts as 0
  static constexpr int kQuietFrames = 500;     // frames without a repetition before a set may end

  SpinDetector();

  SpinDetectorSetup setup;

  SpinFrameEvents onFrame(uint16_t word);
  // Frames were lost before the next one (a gap that lost none changes nothing). The step across
  // the gap moves the wheel without giving a speed, and no repetition is armed on it: the next one
  // is armed at a reversal or a rest seen after the gap, so none is timed from an arming point
  // that lay in the lost frames. A repetition under way is dropped (its peak may lie in them);
  // one that may have begun in the gap is dropped once the wheel passes the spin filter before a
  // clean arming point. Either drop is told once (repetitionDropped; now, or by a later frame).
  // Counted frames lost pass as time on the set clock and the count-down.
  SpinFrameEvents streamGap(const StreamGap& gap);
  // What ResetSpinSet clears: the list, the repetition counter, the peak, arming and the set
  // counters. The position, direction, previous words, frame counter and clock stay.
  void resetSet();
  // Whether a pull is under way: armed, and the wheel has moved since.
  bool pullUnderWay() const { return armed_ && peak_ > 0; }
  // The choice changed during a pull: it makes no repetition. The rows stay; the window holds the
  // detector until the wheel has stood still, so what is left of the set is no one's.
  void dropPull() {
    peak_ = 0;
    armed_ = false;
  }
  // Held, no repetition is armed (the window waits for the wheel to stand still); released, the
  // next reversal or rest arms one, as ever.
  void hold(bool held) {
    held_ = held;
    if (held) dropPull();
  }
  bool held() const { return held_; }
  // How long the wheel has stood still (frames whose count did not move), held or not.
  const trials::QuietTime& quiet() const { return quiet_; }

  const std::vector<SpinRepetition>& rows() const { return rows_; }
  int32_t repNo() const { return repNo_; }
  // The count-down of the time between set starts, hundredths of a second.
  int32_t timeClock() const { return timeClock_; }
  float speed() const { return speed_; }
  float peak() const { return peak_; }
  bool armed() const { return armed_; }
  int32_t position() const { return position_; }
  uint32_t frames() const { return frameCounter_; }

 private:
  void arm();
  void followDirection(bool spansGap);
  void endRepetition(SpinFrameEvents& events);
  void countFrames(uint64_t frames);

  std::vector<SpinRepetition> rows_;
  uint16_t previousWord_ = 0;
  bool seenWord_ = false;      // the stream's first word came
  bool afterGap_ = false;      // the next step spans lost frames
  bool maybeDropped_ = false;  // a repetition may have begun in frames lost: until the next arming
  int32_t position_ = 0;
  int32_t previousPosition_ = 0;
  bool rising_ = false;
  float speed_ = 0;
  float peak_ = 0;
  bool armed_ = false;
  bool held_ = false;
  trials::QuietTime quiet_;
  uint32_t startFrame_ = 0;
  float timeToPeak_ = 0;
  uint32_t frameCounter_ = 0;
  int32_t setFrames_ = 0;
  int32_t framesSinceRepetition_ = 0;
  int32_t repNo_ = 0;
  int32_t timeClock_ = 0;
  int32_t clockFrames_ = 0;
};

}  // namespace kinovar::field_test
