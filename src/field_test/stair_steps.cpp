#include "field_test/stair_steps.h"

#include <algorithm>
#include <cmath>

#include "core/decimal_rounding.h"
#include "link/frames.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {
namespace {

constexpr double kFrameSeconds = 0.01;

// An event's frame from its time (frames / 100 kept as a 4-byte real, far within half a frame).
int64_t framesOf(float seconds) { return std::llround(double(seconds) * 100.0); }

}  // namespace

void StairDetector::clear(const StairSettings& settings) {
  settings_ = settings;
  state_ = 0;
  frames_ = 0;
  mark_ = 0;
  alternate_ = true;
  gapFrames_.reset();
  events_.clear();
  steps_.clear();
}

void StairDetector::arm() {
  frames_ = 0;
  mark_ = 0;
  alternate_ = true;
  gapFrames_.reset();
  state_ = 1;
}

void StairDetector::followSetup(const StairSettings& settings) {
  const int16_t type = settings_.testType;
  settings_ = settings;
  settings_.testType = type;
  for (StairStepRow& step : steps_) step.power = float(stairStepPower(settings_.stepHeight, storedDecimal(step.time)));
}

bool StairDetector::stairsClear() const {
  return StairType(settings_.testType) == StairType::Crutches ? !left_ || !right_ : !left_ && !right_;
}

void StairDetector::addEvent(bool start, StairSide side) {
  const int16_t number = events_.empty() ? 1 : int16_t(events_.back().number + 1);
  events_.push_back({number, float(double(frames_) / 100.0), start, side});
}

// A swing shorter than the minimum time is a contact bounce: its start goes, and on the very
// first swing the test waits for its first start again.
bool StairDetector::bounced() {
  if (frames_ - mark_ >= settings_.minTime) return false;
  if (events_.size() <= 1) {
    events_.clear();
    state_ = 2;
  } else {
    events_.pop_back();
    state_ = 6;
  }
  return true;
}

bool StairDetector::countsStep() {
  const auto type = StairType(settings_.testType);
  if (type == StairType::Crutches) return true;
  if (events_.back().number <= 2) return false;  // the first swing lifts no body weight
  if (type == StairType::Normal) return true;
  const bool counts = alternate_;
  alternate_ = !alternate_;
  return counts;
}

bool StairDetector::reachedEnd() const {
  const int done = int(steps_.size());
  if (StairType(settings_.testType) == StairType::Normal) return done >= settings_.noOfSteps - 1;
  return done >= settings_.noOfSteps;
}

StairChange StairDetector::onStop(StairSide stopSide) {
  if (bounced()) return StairChange::None;
  addEvent(false, stopSide);
  if (countsStep()) {
    // The events' times are whole frames of 0.01 s: the step takes the frames between them, so
    // the time listed and stored is the real nearest its decimal and the power is worked out on
    // it: 100 mm in 0.2 s is 4.905 W/kg (shown 4.91), where 1.23f - 1.03f gives 0.20000005.
    const double stepTime = double(framesOf(events_.back().time) - framesOf(events_[events_.size() - 2].time)) / 100.0;
    const StairSide credited = stopSide == StairSide::Left    ? StairSide::Right
                               : stopSide == StairSide::Right ? StairSide::Left
                                                              : StairSide::Both;
    steps_.push_back({int16_t(steps_.size() + 1), credited, float(stepTime),
                      float(stairStepPower(settings_.stepHeight, stepTime))});
  }
  if (!reachedEnd()) {
    state_ = 6;
    return StairChange::None;
  }
  state_ = 0;  // state 7: finished, nothing more until the next reset
  return StairChange::Finished;
}

StairChange StairDetector::dropClimb() {
  clear(settings_);
  return StairChange::Dropped;
}

int64_t StairDetector::shortestContact() const { return std::max<int64_t>(settings_.minTime, 1); }

// Nobody was on the stairs when the frames went, but the first start may lie among them: the
// detector holds until the window arms it again on a second of clear stairs.
StairChange StairDetector::holdForClearStairs() {
  hold();
  gapFrames_.reset();
  return StairChange::StartInDoubt;
}

StairChange StairDetector::streamGap(const StreamGap& gap) {
  // The frames lost may have held a contact; a short gap of an exact count after which the stairs
  // are still clear held none that could be a step.
  if (gap.lostAny()) quiet_.lost(gap.lostFrames, gap.countKnown() && gap.countExact);
  if (!gap.lostAny() || state_ == 0) return StairChange::None;
  const int64_t lost = gapFrames_.value_or(0) + int64_t(gap.lostFrames);
  if (gap.countKnown() && gap.countExact && lost < shortestContact()) {
    gapFrames_ = lost;
    return StairChange::None;
  }
  if (climbUnderWay()) return dropClimb();
  return holdForClearStairs();
}

// What the state waits for, seen in the frame after a gap: it happened somewhere in the gap, at a
// frame not known. A start is taken at the first frame a contact is set, so a contact set after a
// gap while a start is awaited may have been set inside it; a stop at the first frame its contact
// is clear. The other foot's contact is no edge of the climb while one foot's stop is awaited.
bool StairDetector::edgeInGap(bool left, bool right) const {
  switch (state_) {
    case 2: return StairType(settings_.testType) == StairType::Crutches ? left && right : left || right;
    case 3: return left != left_;
    case 4: return right != right_;
    case 5: return left != left_ || right != right_;
    case 6: return left || right;
    default: return false;
  }
}

StairChange StairDetector::onFrame(bool left, bool right) {
  if (gapFrames_) {
    if (edgeInGap(left, right)) {
      left_ = left;
      right_ = right;
      if (climbUnderWay()) return dropClimb();
      return holdForClearStairs();
    }
    frames_ += *gapFrames_;
    gapFrames_.reset();
  }
  left_ = left;
  right_ = right;
  ++frames_;
  const auto type = StairType(settings_.testType);
  const bool crutches = type == StairType::Crutches;
  const bool clear = stairsClear();
  quiet_.frameStill(clear, kFrameSeconds);
  if (type != StairType::Normal && type != StairType::Half && !crutches) return StairChange::None;
  switch (state_) {
    case 1:
      if (clear) state_ = 2;
      return StairChange::None;
    case 2:
      frames_ = 0;
      mark_ = 0;
      if (crutches ? (left && right) : (left || right)) {
        const StairSide side = crutches ? StairSide::Both : left ? StairSide::Left : StairSide::Right;
        addEvent(true, side);
        state_ = crutches ? 5 : left ? 3 : 4;
        return StairChange::Started;
      }
      return StairChange::None;
    case 3:
      return left ? StairChange::None : onStop(StairSide::Left);
    case 4:
      return right ? StairChange::None : onStop(StairSide::Right);
    case 5:
      return left && right ? StairChange::None : onStop(StairSide::Both);
    case 6:
      mark_ = frames_;
      if (left || right) {
        const StairSide side = crutches ? StairSide::Both : left ? StairSide::Left : StairSide::Right;
        addEvent(true, side);
        state_ = crutches ? 5 : left ? 3 : 4;
      }
      return StairChange::None;
    default:
      return StairChange::None;
  }
}

StairTick ReadStairFrames(StairDetector& detector, FrameReader& reader, const trials::ArmPoint& armPoint,
                          StairSilence* silence) {
  StairTick tick;
  const auto note = [&](StairChange change) {
    if (change == StairChange::None) return;
    tick.change = change;
    if (change == StairChange::Finished) tick.finishedArrival = reader.frameArrival();
  };
  tick.read = trials::familyReader(reader, FrameFamily::Stair, true).tick(
      [&](std::span<const uint8_t> payload) {
        if (silence && silence->found) return;  // the unit stopped before this frame
        if (silence) {
          const std::optional<ArrivalClock::time_point> at = reader.frameArrival();
          if (at && silence->lastFrame && *at - *silence->lastFrame >= silence->limit) {
            silence->found = true;
            return;
          }
          if (at) silence->lastFrame = at;
        }
        const auto frame = decodeStairFrame(payload);
        if (!frame) return;
        if (armPoint) armPoint();
        note(detector.onFrame(frame->left, frame->right));
      },
      [&](const StreamGap& gap) {
        if (silence && silence->found) return;
        if (armPoint) armPoint();
        note(detector.streamGap(gap));
      });
  return tick;
}

double stairStepPower(int32_t stepHeightMm, double stepTime) {
  if (!(stepTime > 0)) return 0.0;
  // Height x 981 is whole hundred-thousandths of a metre's worth, exact; one division by
  // 100,000 then gives the decimal product 0.17 x 9.81 = 1.6677 as near as a double holds it.
  const double liftPerKg = double(int64_t(stepHeightMm) * 981) / 100000.0;
  return liftPerKg / stepTime;
}

}  // namespace kinovar::field_test
