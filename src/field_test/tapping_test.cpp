#include "field_test/tapping_test.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/decimal_rounding.h"
#include "trials/family_reader.h"

namespace kinovar::field_test {
namespace {

using enum TappingRule;
constexpr TappingEnd kDuration = TappingEnd::Duration;
constexpr TappingEnd kCycles = TappingEnd::Cycles;

constexpr std::array<TappingType, 12> kTypes{{
    {1, "RC1", "RC1 - lower extremity Fitts reciprocal tapping test (2 plate)", 2, kDuration, true, Reciprocal},
    {2, "RC2", "RC2 - mind the gap! Bilateral simultaneous rapid alternating movement (4 plate)", 4, kDuration, false,
     Pairs14},
    {3, "RC3", "RC3 - Visually unconstrained coronal plane foot-tapping (2 plate)", 2, kDuration, false, Reciprocal},
    {10, "TC1", "TC1 - discrete aiming test sagittal plane (2 plate)", 2, kCycles, true, Discrete},
    {11, "TC2", "TC2 - discrete aiming test, vertical plane (2 plate)", 2, kCycles, true, Discrete},
    {12, "TC3", "TC3 - discrete movement, sagittal plane, visually unconstrained (2 plate)", 2, kCycles, false, Discrete},
    {13, "TC4", "TC4 - discrete movement, vertical plane, visually unconstrained (2 plate)", 2, kCycles, false, Discrete},
    {19, "WC1", "WC1 - coronal plane plate tapping (2 plate)", 2, kDuration, true, Reciprocal},
    {20, "WC2", "WC2 - coronal plane plate tapping, visually unconstrained (2 plate)", 2, kDuration, false, Reciprocal},
    {21, "WC3", "WC3 - Bilateral simultaneous movement, visually unconstrained (4 plate)", 4, kDuration, true, Pairs13},
    {22, "WC4", "WC4 - Forearm dissociation, unilateral (2 plate)", 2, kDuration, false, Reciprocal},
    // Offered as a two-target test, but no contact rule was ever defined for it: it records nothing.
    {23, "WC5", "WC5 - Forearm dissociation, bilateral (4 plate)", 2, kDuration, false, None},
}};

constexpr int kEvaluationFrames = 5;  // the contact frame and the four after it give the minimum
constexpr size_t kRowRoom = 4096;     // rows kept free, so no frame allocates
constexpr double kFrameSeconds = 0.01;

// A movement lasts whole frames, so its time is a count of hundredths: the 4-byte clock's drift
// of a few millionths (0.97999907 for 98 frames) is taken off here, so the row, its stored time
// and the mean read the hundredths the list shows, whenever the clock was last set going.
float framesBetween(float from, float to) { return float(roundedToPlaces(double(to) - double(from), 2)); }

}  // namespace

std::span<const TappingType> tappingTypes() { return kTypes; }

// The test's clock counts whole frames, and its time is their hundredths: adding a hundredth to a
// 4-byte real at every frame drifted (a touch at 109.57 s listed 109.58, a test of some lengths
// ended a frame late).
void TappingTest::setClock(uint64_t frames) {
  clockFrames_ = frames;
  t_ = float(double(frames) / 100.0);
}

const TappingType* tappingType(int32_t id) {
  for (const TappingType& type : kTypes)
    if (type.id == id) return &type;
  return nullptr;
}

float evaluatedPosition(float minimum) {
  if (minimum == 0.0F) return 0.0F;
  double y = std::round(double(minimum));  // halves away from zero
  if (y > 1.0) y -= 2.0;
  else if (y < 1.0) y += 2.0;
  return float(y);
}

TappingTest::TappingTest() { rows_.reserve(kRowRoom); }

void TappingTest::chooseType(int32_t id) {
  const bool held = droppedByChoice();
  type_ = tappingType(id) ? id : 0;
  ResetFittsTest();
  // A test the change ended stays dropped until the operator's reset, whatever its type now.
  if (held) {
    droppedByChoice_ = true;
    setStatus(TappingStatus::Dropped);
  }
}

void TappingTest::keepTypeFacts() {
  typeRow_ = tappingType(type_);
  const TappingType* saved = tappingType(savedType());
  const size_t watched = padsUsed_;
  padsUsed_ = saved ? size_t(saved->targets) : 2;
  // The quiet was counted on the pads used before: a finger may rest on one it did not watch.
  if (padsUsed_ > watched) quiet_.moved();
}

bool TappingTest::framePayload(std::span<const uint8_t> payload) {
  const std::optional<UnitFrameG> frame = decodeFrameG(payload);
  if (!frame) return false;
  return this->frame({frame->ang[0], frame->ang[1], frame->ang[2], frame->ang[3]});
}

bool TappingTest::frame(const std::array<uint16_t, 4>& readings) {
  if (!padsKnown()) {
    // Nothing tells a touch from a pad at rest: the line is not known to be quiet.
    quiet_.moved();
    lastTouched_ = {};
    return false;
  }
  std::array<bool, 4> touchedNow{};
  for (size_t k = 0; k < 4; ++k) touchedNow[k] = pads[k].touched(readings[k]);
  const std::array<bool, 4> before = std::exchange(lastTouched_, touchedNow);
  const TappingType* type = typeRow_;
  // The pads are still only while none the test uses is touched: a finger resting on a pad is a
  // contact waiting to start the next test. A two-pad test leaves inputs 3 and 4 unread (nothing
  // need be plugged in there), as does a window with no type chosen yet; a test that ended and
  // waits for its reset watches its own pads.
  bool free = true;
  for (size_t k = 0; k < padsUsed_; ++k) free = free && !touchedNow[k];
  quiet_.frameStill(free, kFrameSeconds);
  if (held_ || !type || type->rule == None || !personChosen_ || status_ == TappingStatus::Dropped) return false;
  if (gapFrames_ && !passGap(*type, before, touchedNow)) return false;
  if (type->rule == Reciprocal || type->rule == Discrete) return twoPadFrame(*type, readings);
  return pairedFrame(*type, readings);
}

bool TappingTest::twoPadFrame(const TappingType& type, const std::array<uint16_t, 4>& r) {
  const TappingPad& pad1 = pads[0];
  const TappingPad& pad2 = pads[1];
  // The last contact is evaluated over its own frame and the four after it, on the fifth.
  if (countdown_ > 1) {
    const float p = (side_ == 1 ? pad1 : pad2).position(r[side_ == 1 ? 0 : 1]);
    if (p < rows_.back().pos) rows_.back().pos = p;
    --countdown_;
  } else if (countdown_ == 1 && evaluateLastRow(type)) {
    return true;
  }

  if (type.rule == Reciprocal) {
    bool contact = false;
    if (side_ == 0 && (pad1.touched(r[0]) || pad2.touched(r[1]))) {
      side_ = pad1.touched(r[0]) ? 1 : 2;
      contactPos_ = (side_ == 1 ? pad1 : pad2).position(r[size_t(side_ - 1)]);
      setClock(0);
      contacts_ = 0;
      countdown_ = kEvaluationFrames;
      contact = true;
      setStatus(TappingStatus::Recording);
    }
    if (contacts_ > 0) {
      if (side_ == 1 && pad2.touched(r[1])) {
        contactPos_ = pad2.position(r[1]);
        side_ = 2;
        countdown_ = kEvaluationFrames;
        contact = true;
      } else if (side_ == 2 && pad1.touched(r[0])) {
        contactPos_ = pad1.position(r[0]);
        side_ = 1;
        countdown_ = kEvaluationFrames;
        contact = true;
      }
    }
    if (!contact) contactPos_ = 0.0F;
  } else {  // discrete: pad 1 is home, pad 2 the target
    if (side_ == 2) {
      if (pad1.touched(r[0])) {
        armed_ = true;
      } else if (armed_) {  // lift-off
        previousTime_ = t_;
        contactPos_ = 0.0F;
        side_ = 1;
        armed_ = false;
      }
    } else if (side_ == 1) {
      if (int32_t(r[1]) < pad2.contact) {
        contactPos_ = pad2.position(r[1]);
        countdown_ = kEvaluationFrames;
        side_ = 2;
      }
      if (int32_t(r[0]) < pad1.contact) {  // back home, with or without the target
        side_ = 2;
        armed_ = true;
      }
    }
    if (side_ == 1 || contacts_ > 0) setStatus(TappingStatus::Recording);
  }

  if (countdown_ == kEvaluationFrames) addRow(type.rule == Discrete);
  setClock(clockFrames_ + 1);
  touched_[0] = pad1.touched(r[0]);
  touched_[1] = pad2.touched(r[1]);
  if (countdown_ == 0 && endDue(type)) {
    FinishFittsTest();
    return true;
  }
  return false;
}

bool TappingTest::pairedFrame(const TappingType& type, const std::array<uint16_t, 4>& r) {
  // Pair 1 is pads (1, 4) or (1, 3), pair 2 the other two.
  const size_t partner = type.rule == Pairs14 ? 3 : 2;
  const size_t second = type.rule == Pairs14 ? 2 : 3;
  const auto down = [&](size_t k) { return pads[k].touched(r[k]); };
  const bool pair1 = down(0) && down(partner);
  const bool pair2 = down(1) && down(second);
  bool contact = false;
  if (side_ == 0 && (pair1 || pair2)) {
    side_ = pair1 ? 1 : 2;
    setClock(0);
    contacts_ = 0;
    contact = true;
    setStatus(TappingStatus::Recording);
  }
  if (contacts_ > 0) {
    if (side_ == 1 && pair2) {
      side_ = 2;
      contact = true;
    } else if (side_ == 2 && pair1) {
      side_ = 1;
      contact = true;
    }
  }
  if (contact) {
    if (limits.beep) cue(TappingCue::Hit);
    // No position is taken from a pair: the row keeps the contact position as it was left.
    rows_.push_back({.cycle = contacts_, .time = t_, .pad = side_, .pos = contactPos_, .dt = framesBetween(previousTime_, t_)});
    ++contacts_;
    cycles_ = contacts_ - 1;
    previousTime_ = t_;
    changed();
  }
  setClock(clockFrames_ + 1);
  for (size_t k = 0; k < 4; ++k) touched_[k] = down(k);
  if (endDue(type)) {
    FinishFittsTest();
    return true;
  }
  return false;
}

bool TappingTest::evaluateLastRow(const TappingType& type) {
  TappingRow& row = rows_.back();
  row.pos = evaluatedPosition(row.pos);
  const bool counted = cycles_ != 0 && type.scored;
  row.pass = isHit(limits.targetSize, row.pos) ? 1 : 0;
  if (counted && row.pass == 1) {
    ++hits_;
    if (limits.beep) cue(TappingCue::Hit);
  } else if (counted) {
    ++fails_;
  }
  countdown_ = 0;
  if (counted) percentOk_ = double(hits_) * 100.0 / double(cycles_);
  changed();
  if (!endDue(type)) return false;
  FinishFittsTest();
  return true;
}

void TappingTest::addRow(bool discrete) {
  rows_.push_back({.cycle = discrete ? contacts_ + 1 : contacts_,
                   .time = t_,
                   .pad = side_,
                   .pos = contactPos_,
                   .dt = framesBetween(previousTime_, t_)});
  ++contacts_;
  cycles_ = discrete ? contacts_ : contacts_ - 1;
  previousTime_ = t_;
  changed();
}

bool TappingTest::endDue(const TappingType& type) const {
  if (side_ == 0) return false;
  return type.end == TappingEnd::Duration ? double(limits.duration) <= double(t_) : cycles_ >= limits.cycles;
}

void TappingTest::FinishFittsTest() {
  lastFinished_ = type_;
  type_ = 0;
  keepTypeFacts();
  ended_ = true;
  setStatus(TappingStatus::Finished);
  cue(TappingCue::End);
  touched_[0] = touched_[1] = false;
  meanTime_ = listedMeanTime();
  changed();
  if (hooks.ended) hooks.ended();
}

void TappingTest::streamGap(const StreamGap& gap) {
  if (gap.lostAny()) quiet_.lost(gap.lostFrames, gap.countKnown() && gap.countExact);
  const TappingType* type = typeRow_;
  if (!gap.lostAny() || !padsKnown() || held_ || !type || type->rule == None || !personChosen_ || ended_) return;
  if (status_ == TappingStatus::Dropped) return;
  // The test takes a touch on the first frame a pad reads touched and times movements of a single
  // frame, so any frame lost while it runs may have held a touch, a lift-off or a frame of a
  // contact's evaluation: the test under way goes, whatever the gap's length.
  if (status_ == TappingStatus::Recording) return dropTest();
  // Before the first touch nothing is timed, but a discrete test's clock runs from the reset: there
  // only a count the bytes make exact passes as time.
  const bool exact = gap.countKnown() && gap.countExact;
  if (type->rule == Discrete && !exact) return dropTest();
  gapFrames_ = gapFrames_.value_or(0) + (gap.countKnown() ? int64_t(gap.lostFrames) : 0);
}

bool TappingTest::passGap(const TappingType& type, const std::array<bool, 4>& before,
                          const std::array<bool, 4>& touchedNow) {
  bool changed = false;
  for (size_t k = 0; k < size_t(type.targets); ++k) changed = changed || before[k] != touchedNow[k];
  if (changed) {  // the test began inside the gap, at a frame not known
    dropTest();
    return false;
  }
  setClock(clockFrames_ + uint64_t(*gapFrames_));
  gapFrames_.reset();
  return true;
}

void TappingTest::dropTest() {
  ResetFittsTest();
  touched_ = {};  // no frame is taken now: the pads are not shown touched either
  droppedByChoice_ = false;
  setStatus(TappingStatus::Dropped);
}

bool TappingTest::underWay() const {
  if (status_ == TappingStatus::Recording) return true;
  const TappingType* type = typeRow_;
  return status_ == TappingStatus::Ready && type && type->rule == Discrete && armed_;
}

void TappingTest::endUnderWay() {
  if (!underWay()) return;
  ResetFittsTest();
  touched_ = {};
  droppedByChoice_ = true;
  setStatus(TappingStatus::Dropped);
}

void TappingTest::ResetFittsTest() {
  rows_.clear();
  gapFrames_.reset();
  if (type_ == 0) type_ = lastFinished_;
  keepTypeFacts();
  const TappingType* type = typeRow_;
  side_ = type && type->rule == Discrete ? 2 : 0;  // a discrete test waits on the home pad
  armed_ = false;
  countdown_ = 0;
  contacts_ = cycles_ = hits_ = fails_ = 0;
  setClock(0);
  previousTime_ = 0;
  percentOk_ = meanTime_ = 0;
  ended_ = false;
  setStatus(type ? TappingStatus::Ready : TappingStatus::SelectTestType);
  changed();
}

void TappingTest::setStatus(TappingStatus status) {
  if (status == status_) return;
  status_ = status;
  if (hooks.status) hooks.status(status);
}

void TappingTest::cue(TappingCue which) {
  if (hooks.cue) hooks.cue(which);
}

void TappingTest::changed() {
  if (hooks.rowsChanged) hooks.rowsChanged();
}

ReadTick ReadFittsFrames(TappingTest& test, FrameReader& reader, const trials::ArmPoint& armPoint) {
  ReadTick tick = trials::familyReader(reader, FrameFamily::Tapping, false).pull();
  while (const std::optional<ReadItem> item = reader.next()) {
    // Before a gap too: a test whose quiet the frame before it completed is armed there and judges
    // the gap, so a touch begun inside it (at a frame not known) is not its first contact.
    if (armPoint) armPoint();
    if (item->isGap()) {
      test.streamGap(*item->gap);
      continue;
    }
    ++tick.frames;
    if (test.framePayload(item->payload)) break;  // the rest waits, and is dropped by the ended test
  }
  return tick;
}

}  // namespace kinovar::field_test
