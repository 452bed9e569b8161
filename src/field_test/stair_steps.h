// The stair test's step detection: the left and right contacts of the serial unit's "STAIR"
// frames (one frame = 0.01 s) turn into Start and Stop events, pairs of them into steps with
// their time and lifting power per kilogram. Three test types: Normal (a foot at a time), Half
// (every second stop is a step) and Crutches (both contacts at once). Plain logic fed with one
// (left, right) pair per frame; the window shows the lists and the two contact indicators.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/frame_reader.h"
#include "trials/family_reader.h"
#include "trials/quiet_time.h"

namespace kinovar::field_test {

enum class StairType : int16_t { Normal = 1, Half = 2, Crutches = 3 };

// Side codes as stored.
enum class StairSide : int16_t { Both = 1, Left = 2, Right = 3 };

struct StairEventRow {
  int16_t number = 0;  // 1, 2, 3 ... in order
  float time = 0;      // frames since the start / 100, s
  bool start = false;  // Start or Stop
  StairSide side = StairSide::Both;

  bool operator==(const StairEventRow&) const = default;
};

struct StairStepRow {
  int16_t number = 0;
  StairSide side = StairSide::Both;  // opposite the contact whose Stop ended the step
  float time = 0;                    // s
  float power = 0;                   // step height / 1000 x 9.81 / time, W/kg

  bool operator==(const StairStepRow&) const = default;
};

struct StairSettings {
  int16_t testType = 1;     // StairType; any other value detects nothing
  int16_t noOfSteps = 5;
  int16_t stepHeight = 170;  // mm
  int32_t minTime = 20;      // hundredths; a shorter swing is a bounce (0 or less: no bounce rule)
};

// The power of a step, per kilogram of body mass: height / 1000 x 9.81 / time, the first two
// steps exact in decimal (the height is whole millimetres). Hand it the step time as the decimal
// it is listed and stored as (a stored real through storedDecimal). A time of 0 (or less) gives 0.
double stairStepPower(int32_t stepHeightMm, double stepTime);

// What a frame changed, for the window's status line and save button.
// StartInDoubt: frames went before the first start, which may lie among them; nothing was under
// way, so nothing is dropped, but the detector holds (state 0) until the window arms it again on
// clear stairs.
enum class StairChange { None, Started, Finished, Dropped, StartInDoubt };

class StairDetector {
 public:
  // 0 waits for a reset (before a person and after the finish), 1 waits for the contacts to
  // clear, 2 for the first start, 3/4/5 for the stop of a left/right/both start, 6 for the next
  // start; 7 is passed through to 0 on the finish.
  int state() const { return state_; }

  // A new test: the lists are emptied and the detector holds (state 0) until it is armed.
  void clear(const StairSettings& settings);
  // Armed (state 1): it waits for the contacts to clear, then for the first start. The window's
  // arming alone calls it, once the stairs were clear for a second (quiet()).
  void arm();
  // Back to state 0: frames only move the indicators.
  void hold() { state_ = 0; }
  // The set-up the operator typed, in any state, but for the type (a new type is a new test): the
  // test is stored with it. The power is not stored but worked from the height and each stored
  // step time, so every step listed is worked again on the height typed; the number of steps and
  // the shortest step count from the next stop on.
  void followSetup(const StairSettings& settings);
  // How long nobody has been climbing: the clear frames in a row (both feet off, or with crutches
  // not both contacts set), counted in every state; before the first frame nobody was seen, and a
  // gap that lost frames starts it again. A second of it (kClearFrames) is the quiet the test is
  // armed on, so a person still on the stairs starts no test.
  const trials::QuietTime& quiet() const { return quiet_; }
  static constexpr int64_t kClearFrames = 100;
  // Whether the last frame showed the stairs clear.
  bool stairsClear() const;

  StairChange onFrame(bool left, bool right);
  // Frames were lost before the next one. Times are counted in frames, so from the reset to the
  // finish a gap passes as time only where it cannot have hidden anything the test times: its count
  // is exact (StreamGap::countExact; else more frames may have gone than it says), it is shorter
  // than the shortest step the test times (MinTime frames, a shorter contact being a bounce; one
  // frame without the bounce rule), so it holds no whole contact, and the frame after it shows no
  // edge the detector waits for (a start, or the stop of the contact under way), so none lies in
  // it. A foot's flicker shorter than MinTime inside such a gap is not seen. Any other gap during a
  // climb drops the climb with its rows (Dropped), and nothing is detected until the next reset:
  // the person is somewhere up the stairs, and a climb begun there would be stored as a whole one.
  // Before the first start (waiting for clear stairs, or for the start) nothing is under way, so
  // such a gap drops nothing: the start may lie in it, so the detector holds (StartInDoubt) and the
  // window arms it again once the stairs were clear for a second (quiet()).
  StairChange streamGap(const StreamGap& gap);

  // Whether a climb is under way: begun, not finished.
  bool climbUnderWay() const { return state_ >= 3 && state_ <= 6; }
  // The person changed while climbUnderWay(): the climb is dropped with its rows, and nothing is
  // detected until the next reset, as after a gap (the person is somewhere up the stairs).
  void endClimb() { dropClimb(); }

  const std::vector<StairEventRow>& events() const { return events_; }
  const std::vector<StairStepRow>& steps() const { return steps_; }
  // The indicators are shown while their contact is clear.
  bool leftShown() const { return !left_; }
  bool rightShown() const { return !right_; }
  int64_t frames() const { return frames_; }

 private:
  void addEvent(bool start, StairSide side);
  StairChange onStop(StairSide stopSide);
  bool bounced();
  bool countsStep();
  bool reachedEnd() const;
  bool edgeInGap(bool left, bool right) const;
  StairChange dropClimb();
  StairChange holdForClearStairs();
  int64_t shortestContact() const;

  StairSettings settings_;
  int state_ = 0;
  trials::QuietTime quiet_;
  int64_t frames_ = 0;
  int64_t mark_ = 0;
  bool alternate_ = true;  // Half: the next counted stop is a step
  bool left_ = false, right_ = false;  // the contacts of the last frame
  // A gap that may pass as time waits for the frame after it, with the frames it counted.
  std::optional<int64_t> gapFrames_;
  std::vector<StairEventRow> events_;
  std::vector<StairStepRow> steps_;
};

// One tick: every whole frame waiting goes to the detector, and every gap before the frame after
// it. Damaged frames are skipped by the reader (and counted there).
struct StairTick {
  ReadTick read;
  StairChange change = StairChange::None;  // Finished wins over Started within a tick
  // When the frame that finished the test came off the line (read late, it was sent then).
  std::optional<ArrivalClock::time_point> finishedArrival;
};
// The unit's silence between frames, watched frame by frame in the line's time: a unit that sent
// nothing for `limit` has stopped (reset), and a reading that takes the frames on both sides of the
// silence in one go (a box held the ticks) must find it where it fell, not only after the last frame.
struct StairSilence {
  std::chrono::steady_clock::duration limit{};
  std::optional<ArrivalClock::time_point> lastFrame;  // the last frame's arrival
  bool found = false;  // frames came `limit` or more apart: what came after is not handed on
};
// Before each frame or gap the window may arm the detector (trials::ArmPoint): the stairs' second
// clear reached inside one reading arms it there, so a climb right after it is measured, and a gap
// right after it is judged by the detector armed.
StairTick ReadStairFrames(StairDetector& detector, FrameReader& reader, const trials::ArmPoint& armPoint = {},
                          StairSilence* silence = nullptr);

}  // namespace kinovar::field_test
