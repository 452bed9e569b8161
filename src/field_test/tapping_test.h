// The tapping test between contact pads: its twelve test types and their contact rules, a pad's
// touch and the position of a contact on it, the trial list with hits and fails, the end of a
// test with its mean movement time. Pads 1 to 4 are the unit's angle inputs 1 to 4 of format G
// frames, 100 a second; time is counted by frames (0.01 s each), never by the clock. No frame
// allocates or touches a file: the list grows by at most one row per contact, into room kept.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "link/frame_reader.h"
#include "numeric/movement_time.h"
#include "trials/family_reader.h"
#include "trials/quiet_time.h"

namespace kinovar::field_test {

enum class TappingRule {
  None,        // frames are read and dropped
  Reciprocal,  // pads 1 and 2 in turn
  Discrete,    // from the home pad 1 to the target pad 2 and back
  Pairs14,     // pairs (1, 4) and (2, 3) in turn
  Pairs13,     // pairs (1, 3) and (2, 4) in turn
};

enum class TappingEnd { Duration = 1, Cycles = 2 };

struct TappingType {
  int32_t id;
  const char* code;
  const char* text;  // the list text, shown translated
  int16_t targets;   // 2 or 4
  TappingEnd end;
  bool scored;  // hits and fails are counted
  TappingRule rule;
};

// The twelve types in the order the test list offers them.
std::span<const TappingType> tappingTypes();
// The type of that id; null for 0 or an id that is none of the twelve.
const TappingType* tappingType(int32_t id);

// A pad's calibration from its sensor: touched while its reading is at or below the contact level.
struct TappingPad {
  int32_t contact = 0;    // B, the reading at the near end (SEN:OFFSETP[1])
  int32_t reference = 0;  // A, the reading at the far end (SEN:OFFSETP[2])
  bool found = false;

  bool touched(uint16_t reading) const { return int32_t(reading) <= contact; }
  // -60 at the reference level, +60 at the contact level (mm); only for a found pad, whose two
  // levels differ.
  float position(uint16_t reading) const {
    return float((double(reading) - reference) / (double(contact) - reference) * 120.0 - 60.0);
  }
};

// What the test reads of the window's settings.
struct TappingLimits {
  int32_t targetSize = 60;  // mm
  int32_t duration = 10;    // s
  int32_t cycles = 10;
  bool beep = false;
};

using kinovar::kMovementTimePlaces;  // a movement time's places in the list

struct TappingRow {
  int32_t cycle = 0;
  float time = 0;  // s since the start
  int32_t pad = 0;  // the active side after the contact, 1 or 2
  float pos = 0;    // the contact's position, then its evaluated value
  float dt = 0;     // movement time, s: whole frames, listed at kMovementTimePlaces
  int32_t amplitude = 0;  // never measured: shows 0
  int32_t pass = 0;       // 1 for a hit
};

// The whole-number position of a row, as the test stores it (FITS2:POSITION, truncated toward
// zero) and so as its list shows it: an evaluated position is whole already; one not yet evaluated
// (a test saved before the last contact's evaluation ended) or left from a paired rule, -20.6, is
// -20 in both.
inline int32_t wholePosition(float pos) { return int32_t(std::trunc(double(pos))); }

// Dropped: frames lost on the line took the test (trials::GapDrop::Test); until the next reset.
enum class TappingStatus { SelectTestType, Ready, Recording, Finished, Dropped };
enum class TappingCue { Hit, End };

// Rounds the smallest position of a contact as the hit rule wants it: 0.0 stays; any other value
// goes to the nearest whole number (halves away from zero), then moves by 2 toward 1.
float evaluatedPosition(float minimum);
// Whether an evaluated position lies on a target of that size.
inline bool isHit(int32_t targetSize, float evaluated) { return double(targetSize) >= std::abs(2.0 * evaluated); }

class TappingTest {
 public:
  struct Hooks {
    std::function<void()> rowsChanged;  // a row was added or evaluated, or the list emptied
    std::function<void(TappingStatus)> status;
    std::function<void(TappingCue)> cue;
    std::function<void()> ended;
  };

  TappingTest();

  Hooks hooks;
  TappingLimits limits;
  std::array<TappingPad, 4> pads{};
  // How many pads the type chosen (or the one just ended) uses, pads 1 to 2 or 1 to 4; 2 while
  // none is chosen.
  size_t padsUsed() const { return padsUsed_; }
  // Whether every pad the type uses has its levels: without them no touch can be told, so a frame
  // read meanwhile is dropped and the line's quiet is counted only from the first frame they read.
  bool padsKnown() const {
    return pads[0].found && pads[1].found && (padsUsed_ < 4 || (pads[2].found && pads[3].found));
  }

  // Another type (0: none); starts a new test of it.
  void chooseType(int32_t id);
  // Contacts are taken only while a person is chosen; frames meanwhile are dropped.
  void setPersonChosen(bool chosen) { personChosen_ = chosen; }
  bool personChosen() const { return personChosen_; }
  // Held, the test takes no frame (the window waits for the pads to be free): a test begun in the
  // middle of someone's tapping would time it from a touch it never saw begin, and one begun on a
  // finger resting on a pad would start at that finger.
  void hold(bool held) { held_ = held; }
  bool held() const { return held_; }
  // How long no pad the test uses (padsUsed()) was touched, counted in frames, armed or not; a type
  // of more pads than the one before begins it again, as pads it did not watch may be held.
  const trials::QuietTime& quiet() const { return quiet_; }

  // One frame's pad readings; true when it ended the test. Read from the first tick on, pads known
  // or not, so that a tapping under way while the pads were chosen keeps the test waiting.
  bool frame(const std::array<uint16_t, 4>& readings);
  // One format G payload (the pads are its angle inputs 1 to 4); true when it ended the test.
  bool framePayload(std::span<const uint8_t> payload);
  // Frames were lost before the next one (a gap that lost none changes nothing). The test takes a
  // touch on the first frame a pad reads touched and times movements of one frame, so a gap while
  // it records may hide a touch, a lift-off or a frame of a contact's evaluation, whatever its
  // length: it drops the test under way with its rows (Dropped). Before the first touch nothing is
  // timed: the frame after the gap decides, and a pad touched or left across it means the test
  // began inside it, at a frame not known, which drops it too; a discrete test's clock runs from the
  // reset, so there a count the bytes do not make exact drops it as well. No frame is taken after a
  // drop until the next reset: one begun at the next touch would start in the middle of the tapping.
  void streamGap(const StreamGap& gap);

  void ResetFittsTest();
  void FinishFittsTest();
  // Whether a test is under way: recording, or a discrete test's start waiting on its home pad.
  bool underWay() const;
  // The person or the test type changed while underWay(): the test is dropped with its rows and no
  // frame is taken until the next reset, as after a gap (Dropped): one begun at the next touch
  // would start in the middle of the tapping of the person before.
  void endUnderWay();
  // Whether the drop of the test (Dropped) came from a change of choice rather than a gap.
  bool droppedByChoice() const { return status_ == TappingStatus::Dropped && droppedByChoice_; }

  int32_t testType() const { return type_; }  // 0 once a test has ended
  int32_t lastFinishedType() const { return lastFinished_; }
  // The type a save stores: the running one, or the one that has just ended.
  int32_t savedType() const { return type_ != 0 ? type_ : lastFinished_; }
  bool ended() const { return ended_; }  // until the next reset; the choices stay locked meanwhile
  const std::vector<TappingRow>& rows() const { return rows_; }
  int32_t cycles() const { return cycles_; }
  int32_t hits() const { return hits_; }
  int32_t fails() const { return fails_; }
  double percentOk() const { return percentOk_; }
  // The mean movement time shown: worked out at the test's end, 0 until then.
  double meanTime() const { return meanTime_; }
  // The mean movement time of the rows listed now, ended or not: what a save stores, so a test
  // saved before its end stores the mean of the movements it lists, never 0.
  double listedMeanTime() const { return meanMovementTime(rows_); }
  float elapsed() const { return t_; }
  TappingStatus status() const { return status_; }
  // The pads shown touched (pad indicators); a type without rule leaves them as they were.
  const std::array<bool, 4>& touched() const { return touched_; }

 private:
  bool twoPadFrame(const TappingType& type, const std::array<uint16_t, 4>& r);
  bool pairedFrame(const TappingType& type, const std::array<uint16_t, 4>& r);
  bool evaluateLastRow(const TappingType& type);
  void addRow(bool discrete);
  bool endDue(const TappingType& type) const;
  // Judges a gap before the first touch at the frame after it; false when it dropped the test.
  bool passGap(const TappingType& type, const std::array<bool, 4>& before, const std::array<bool, 4>& touchedNow);
  void dropTest();
  void setStatus(TappingStatus status);
  void cue(TappingCue which);
  void changed();
  void keepTypeFacts();  // after every change of type_

  std::vector<TappingRow> rows_;
  int32_t type_ = 0;
  const TappingType* typeRow_ = nullptr;  // tappingType(type_), kept with it: every frame reads it
  int32_t lastFinished_ = 0;
  size_t padsUsed_ = 2;  // kept with the type: every frame asks padsKnown()
  int32_t side_ = 0;
  int32_t countdown_ = 0;
  void setClock(uint64_t frames);
  float t_ = 0;  // the test's time: clockFrames_ hundredths (setClock())
  uint64_t clockFrames_ = 0;
  int32_t contacts_ = 0;
  int32_t cycles_ = 0;
  int32_t hits_ = 0;
  int32_t fails_ = 0;
  double percentOk_ = 0;
  double meanTime_ = 0;
  bool armed_ = false;
  float previousTime_ = 0;
  float contactPos_ = 0;
  bool ended_ = false;
  bool personChosen_ = false;
  bool held_ = false;
  trials::QuietTime quiet_;
  bool droppedByChoice_ = false;
  TappingStatus status_ = TappingStatus::SelectTestType;
  std::array<bool, 4> touched_{};
  std::array<bool, 4> lastTouched_{};  // the pads the last frame touched, all four
  // A gap before the first touch waits for the frame after it, with the frames it counted.
  std::optional<int64_t> gapFrames_;
};

// The window's reader (frameRuleOf(FrameFamily::Tapping)): the frames queued while at least 100
// bytes wait (the last frame stays for the next tick), until one ends the test; the rest waits for
// the next tick. Before each frame or gap the window may arm the test (trials::ArmPoint): the pads'
// quiet reached inside one reading arms it there, so a touch right after it is taken, and a gap
// right after it is judged by the test armed.
ReadTick ReadFittsFrames(TappingTest& test, FrameReader& reader, const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::field_test
