// The stair test's step detection on (left, right) contact frames: the three test types, the end
// counts, the bounce rule, the side credited to a step, and the frames read from the unit.
#include "field_test/stair_steps.h"
#include "core/decimal_rounding.h"
#include "link/frame_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace kinovar::field_test {
namespace {

struct Contacts {
  bool left, right;
  int frames;
};
constexpr Contacts clear(int n) { return {false, false, n}; }
constexpr Contacts leftOn(int n) { return {true, false, n}; }
constexpr Contacts rightOn(int n) { return {false, true, n}; }
constexpr Contacts bothOn(int n) { return {true, true, n}; }

struct Played {
  std::vector<int> finishedAtStop;  // the stop rows counted when the test finished
  int started = 0;
};

Played play(StairDetector& detector, const std::vector<Contacts>& plan) {
  Played played;
  for (const Contacts& c : plan)
    for (int i = 0; i < c.frames; ++i) {
      const StairChange change = detector.onFrame(c.left, c.right);
      if (change == StairChange::Started) ++played.started;
      if (change == StairChange::Finished) {
        int stops = 0;
        for (const StairEventRow& e : detector.events()) stops += e.start ? 0 : 1;
        played.finishedAtStop.push_back(stops);
      }
    }
  return played;
}

// Feet placed in turn, left first: each on for `on` frames, then `gap` frames with no contact.
std::vector<Contacts> climb(int swings, int on, int gap, bool startLeft = true) {
  std::vector<Contacts> plan{clear(5)};
  for (int i = 0; i < swings; ++i) {
    plan.push_back((i % 2 == 0) == startLeft ? leftOn(on) : rightOn(on));
    plan.push_back(clear(gap));
  }
  return plan;
}

StairSettings settings(StairType type, int steps, int32_t minTime = 20) {
  return StairSettings{int16_t(type), int16_t(steps), 170, minTime};
}

int stopRows(const StairDetector& d) {
  int n = 0;
  for (const StairEventRow& e : d.events()) n += e.start ? 0 : 1;
  return n;
}

TEST(StairStepPower, HeightOverTime) {
  struct Case {
    int height;
    double time;
    double power;
  };
  const Case cases[] = {{170, 0.5, 3.3354}, {170, 0.4, 4.16925}, {170, 0, 0}, {0, 0.5, 0}, {170, -0.1, 0}};
  for (const Case& c : cases) EXPECT_NEAR(stairStepPower(c.height, c.time), c.power, 1e-12) << c.height << " " << c.time;
  EXPECT_EQ(stairStepPower(170, 0.5), 3.3354);  // as exact as the decimal product allows
}

TEST(StairDetector, EndCountsOfTheThreeTypes) {
  struct Case {
    const char* what;
    StairSettings setup;
    std::vector<Contacts> plan;
    int stops, steps;
  };
  std::vector<Contacts> crutches{clear(3)};
  for (int i = 0; i < 4; ++i) {
    crutches.push_back(bothOn(30));
    crutches.push_back(clear(10));
  }
  const Case cases[] = {
      {"Normal 5: five stops, four steps", settings(StairType::Normal, 5), climb(7, 30, 10), 5, 4},
      {"Half 2: steps at the 2nd and 4th stop", settings(StairType::Half, 2), climb(7, 30, 10), 4, 2},
      {"Crutches 3: the first stop is a step", settings(StairType::Crutches, 3), crutches, 3, 3},
  };
  for (const Case& c : cases) {
    StairDetector d;
    d.clear(c.setup);
    d.arm();
    const Played played = play(d, c.plan);
    EXPECT_EQ(played.finishedAtStop, std::vector<int>{c.stops}) << c.what;
    EXPECT_EQ(stopRows(d), c.stops) << c.what;
    EXPECT_EQ(int(d.steps().size()), c.steps) << c.what;
    EXPECT_EQ(d.state(), 0) << c.what;
    EXPECT_EQ(played.started, 1) << c.what;
  }
}

TEST(StairDetector, StepTimesPowerAndSidesByHand) {
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  // Left 30 frames, a gap of 10, right 40 frames, ... so the swings alternate 0.30 s and 0.40 s.
  play(d, {clear(5), leftOn(30), clear(10), rightOn(40), clear(10), leftOn(30), clear(10),
           rightOn(40), clear(10), leftOn(30), clear(5)});
  ASSERT_EQ(d.events().size(), 10u);
  EXPECT_EQ(d.events()[0].time, 0.0f);
  EXPECT_EQ(d.events()[1].time, 0.30f);
  EXPECT_EQ(d.events()[2].time, 0.40f);
  EXPECT_EQ(d.events()[9].time, 2.10f);
  EXPECT_EQ(d.events()[9].number, 10);
  EXPECT_EQ(d.events()[9].side, StairSide::Left);
  ASSERT_EQ(d.steps().size(), 4u);
  const StairSide sides[] = {StairSide::Left, StairSide::Right, StairSide::Left, StairSide::Right};
  const float times[] = {0.4f, 0.3f, 0.4f, 0.3f};
  for (int i = 0; i < 4; ++i) {
    const StairStepRow& s = d.steps()[i];
    EXPECT_EQ(s.number, i + 1);
    EXPECT_EQ(s.side, sides[i]) << "a right stop is a left step";
    EXPECT_NEAR(s.time, times[i], 1e-6);
    EXPECT_NEAR(s.power, 0.170 * 9.81 / times[i], 1e-4);  // 4.169 and 5.559 W/kg
  }
}

// Steps whose power is a half at two places: the step time is the difference of the events'
// times as decimals, stored as the real nearest it, and the power is worked out on it, wherever on
// the clock the step lies (the events' reals lie off their hundredths by differing amounts).
TEST(StairDetector, StepTimeAndPowerAreWorkedOutOnTheEventsDecimals) {
  struct Case {
    int16_t heightMm;
    int frames;    // each swing's contact
    double power;  // height / 1000 x 9.81 / time, rounded once
  } cases[] = {
      {100, 20, 4.91},   // 4.905
      {100, 36, 2.73},   // 2.725
      {170, 34, 4.91},   // 4.905
      {150, 18, 8.18},   // 8.175
      {250, 18, 13.63},  // 13.625
      {170, 102, 1.64},  // 1.635
  };
  for (const Case& c : cases)
    for (const int lead : {5, 37, 101, 523}) {
      SCOPED_TRACE(::testing::Message() << c.heightMm << " mm, " << c.frames << " frames after " << lead);
      StairDetector d;
      d.clear(StairSettings{int16_t(StairType::Normal), 4, c.heightMm, 10});
      d.arm();
      play(d, {clear(lead), leftOn(c.frames), clear(13), rightOn(c.frames), clear(29), leftOn(c.frames), clear(7),
               rightOn(c.frames), clear(5)});
      ASSERT_EQ(d.steps().size(), 3u);
      for (const StairStepRow& step : d.steps()) {
        EXPECT_EQ(step.time, float(c.frames / 100.0));
        EXPECT_EQ(roundedToPlaces(storedDecimal(step.power), 2), c.power);
      }
    }
}

TEST(StairDetector, BounceRule) {
  {  // On the first swing: the list empties and the test waits for its first start again.
    StairDetector d;
    d.clear(settings(StairType::Normal, 5));
    d.arm();
    play(d, {clear(2), leftOn(5), clear(3)});
    EXPECT_TRUE(d.events().empty());
    EXPECT_EQ(d.state(), 2);
    play(d, {rightOn(25)});
    ASSERT_EQ(d.events().size(), 1u);
    EXPECT_EQ(d.events()[0].time, 0.0f);
    EXPECT_EQ(d.events()[0].side, StairSide::Right);
  }
  {  // Later: only the start goes, and the next start takes its number.
    StairDetector d;
    d.clear(settings(StairType::Normal, 5));
    d.arm();
    play(d, {clear(2), leftOn(30), clear(10), rightOn(4), clear(6), rightOn(30)});
    ASSERT_EQ(d.events().size(), 3u);
    EXPECT_EQ(d.events()[2].number, 3);
    EXPECT_TRUE(d.events()[2].start);
    EXPECT_EQ(d.events()[2].time, 0.50f);
  }
  {  // MinTime 1: a stop in the frame after its start is a step of 0.01 s.
    StairDetector d;
    d.clear(settings(StairType::Normal, 2, 1));
    d.arm();
    play(d, {clear(2), leftOn(30), clear(10), rightOn(1), clear(5)});
    ASSERT_EQ(d.steps().size(), 1u);
    EXPECT_NEAR(d.steps()[0].time, 0.01f, 1e-6);
  }
}

// A gap whose size is not known in the middle of a climb drops it with its rows; nothing is
// detected until the next reset (the person is up the stairs), which starts a climb afresh.
TEST(StairDetector, AClimbDroppedByAnOverrunWaitsForTheReset) {
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  play(d, climb(3, 30, 10));
  ASSERT_FALSE(d.steps().empty());
  StreamGap overrun;
  overrun.overrun = true;
  EXPECT_EQ(d.streamGap(overrun), StairChange::Dropped);
  EXPECT_TRUE(d.events().empty());
  EXPECT_TRUE(d.steps().empty());
  EXPECT_EQ(play(d, climb(7, 30, 10)).started, 0);
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  EXPECT_EQ(play(d, climb(7, 30, 10)).finishedAtStop, std::vector<int>{5});
}

TEST(StairDetector, BothContactsStartLeftAndOtherTypesDetectNothing) {
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  play(d, {clear(1), bothOn(3)});
  ASSERT_EQ(d.events().size(), 1u);
  EXPECT_EQ(d.events()[0].side, StairSide::Left);
  EXPECT_EQ(d.state(), 3);

  StairDetector none;
  none.clear(StairSettings{4, 5, 170, 20});
  none.arm();
  play(none, climb(6, 30, 10));
  EXPECT_TRUE(none.events().empty());
}

TEST(StairDetector, NothingBeforeAResetButTheIndicators) {
  StairDetector d;
  play(d, {leftOn(3)});
  EXPECT_TRUE(d.events().empty());
  EXPECT_FALSE(d.leftShown());
  EXPECT_TRUE(d.rightShown());
}

std::vector<uint8_t> stairFrame(bool left, bool right) {
  std::vector<uint8_t> frame(19, 0);
  frame[0] = 0xE9;
  frame[1] = left ? 1 : 0;
  frame[2] = right ? 7 : 0;  // any byte but 0 is a set contact
  return frame;
}

TEST(ReadStairFrames, EveryWholeFrameOfATickGoesToTheDetector) {
  QueuedBytes bytes;
  FrameReader reader(frameRuleOf(FrameFamily::Stair, true), bytes);
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  for (int i = 0; i < 4; ++i) bytes.add(stairFrame(false, false));
  for (int i = 0; i < 6; ++i) bytes.add(stairFrame(true, false));
  const StairTick tick = ReadStairFrames(d, reader);
  EXPECT_EQ(tick.read.frames + int(reader.pendingBytes() / 19), 10);
  EXPECT_EQ(tick.change, StairChange::Started);
  EXPECT_EQ(d.events().size(), 1u);
}

// A Normal climb of nine swings, each swing and pause of its own length, with `lost` frames from
// `from` on lost and told by a gap of that count (exact or only a lower bound); the steps and the
// drops said.
struct ClimbPlay {
  std::vector<float> steps;
  int drops = 0;
};
ClimbPlay playClimbLosing(size_t from, size_t lost, bool exact, int32_t minTime = 20) {
  std::vector<Contacts> frames;
  const int on[] = {30, 38, 33, 41, 35, 29, 40, 34, 37};
  const int pause[] = {8, 11, 9, 12, 10, 8, 13, 9, 10};
  frames.push_back(clear(30));
  for (int swing = 0; swing < 9; ++swing) {
    frames.push_back(swing % 2 == 0 ? leftOn(on[swing]) : rightOn(on[swing]));
    frames.push_back(clear(pause[swing]));
  }
  frames.push_back(clear(40));
  StairDetector d;
  d.clear(settings(StairType::Normal, 9, minTime));
  d.arm();
  ClimbPlay played;
  size_t at = 0;
  for (const Contacts& c : frames)
    for (int i = 0; i < c.frames; ++i, ++at) {
      if (at == from) {
        StreamGap gap;
        gap.droppedBytes = lost * 19;
        gap.lostFrames = lost;
        gap.countExact = exact;
        played.drops += d.streamGap(gap) == StairChange::Dropped ? 1 : 0;
      }
      if (at >= from && at < from + lost) continue;
      played.drops += d.onFrame(c.left, c.right) == StairChange::Dropped ? 1 : 0;
    }
  for (const StairStepRow& step : d.steps()) played.steps.push_back(step.time);
  return played;
}

// Times are counted in frames, so a gap passes as time only where it cannot have hidden anything
// the test times: its count is exact, it is shorter than the shortest step timed (MinTime, 20
// frames: no whole contact fits in it), and the frame after it shows no edge awaited (the stop of
// the foot on, a foot set while a start is awaited). Any other gap drops the climb and says so,
// so no step is stored a frame long (noise counted as a frame lost), short (a loss longer than the
// bytes tell) or missing (a gap that holds a whole contact). The fifth swing (the left foot on in
// frames 212 to 246, off from 247) and the sixth (the right foot on in frames 257 to 285, 29
// frames) are where the line loses its frames.
TEST(StairDetector, AGapPassesAsTimeOnlyWhereItsCountIsExactItHoldsNoWholeContactAndNoEdge) {
  const ClimbPlay clean = playClimbLosing(0, 0, true);
  ASSERT_EQ(clean.steps.size(), 8u);
  EXPECT_EQ(clean.drops, 0);
  struct Case {
    const char* what;
    size_t from, lost;
    bool exact;
    bool dropped;
  } cases[] = {
      {"8 frames within the contact", 220, 8, true, false},
      {"19 frames within the contact", 214, 19, true, false},
      {"2 frames in a pause", 250, 2, true, false},
      {"20 frames within the contact: a whole contact would fit", 214, 20, true, true},
      {"30 frames within the contact", 214, 30, true, true},
      {"a whole contact of 29 frames and the pauses around it", 250, 40, true, true},
      {"1 frame within the contact, a count only a lower bound", 220, 1, false, true},
      {"2 frames within the contact, noise or a loss", 230, 2, false, true},
      {"1 frame, the foot's stop itself", 247, 1, true, true},
      {"8 frames from the foot's stop", 247, 8, true, true},
      {"2 frames up to the next foot's start", 255, 2, true, true},
      {"19 frames, the foot's stop 10 frames in", 237, 19, true, true},
  };
  for (const Case& c : cases) {
    const ClimbPlay played = playClimbLosing(c.from, c.lost, c.exact);
    SCOPED_TRACE(c.what);
    if (c.dropped) {
      EXPECT_EQ(played.drops, 1);
      EXPECT_TRUE(played.steps.empty()) << "steps of the climb dropped stood";
    } else {
      EXPECT_EQ(played.drops, 0);
      EXPECT_EQ(played.steps, clean.steps);
    }
  }
  // Without the bounce rule a contact of one frame is timed: no frame may be lost in a climb.
  EXPECT_EQ(playClimbLosing(220, 1, true, 0).drops, 1);
  EXPECT_EQ(playClimbLosing(0, 0, true, 0).steps, clean.steps);
}

// The start of a swing is taken at the first frame a foot is set once the other is off, so with the
// feet overlapping a gap right after a stop hides where the next step began, although no contact
// changed across it.
TEST(StairDetector, AGapAfterAStopWithTheOtherFootAlreadyOnDropsTheClimb) {
  const auto playOverlap = [](bool lose) {
    StairDetector d;
    d.clear(settings(StairType::Normal, 5));
    d.arm();
    play(d, {clear(5), leftOn(20), bothOn(10), rightOn(1)});  // the left foot's stop
    if (lose) {
      StreamGap gap;
      gap.lostFrames = 2;
      gap.countExact = true;
      EXPECT_EQ(d.streamGap(gap), StairChange::None);
    }
    StairChange last = StairChange::None;
    for (int i = 0; i < 30; ++i) last = std::max(last, d.onFrame(false, true));
    play(d, {clear(5), leftOn(25), clear(5)});
    return std::pair{last, d.steps().size()};
  };
  EXPECT_EQ(playOverlap(false).second, 2u);
  EXPECT_EQ(playOverlap(true).first, StairChange::Dropped);
  EXPECT_EQ(playOverlap(true).second, 0u);
}

// Before the first start nobody is timed: a gap there drops nothing and names no climb, whatever it
// lost, and leaves the detector armed. Where the first start may lie in it (a count only a guess,
// or long enough to hold a swing, or a foot set in the frame after it) a climb begun in it would be
// taken from halfway up, so the stairs must be clear for a second again before a start counts; a
// short gap counted exactly with the stairs clear after it passes.
TEST(StairDetector, AGapBeforeTheFirstStartDropsNothingAndAtMostWaitsForClearStairsAgain) {
  struct Case {
    const char* what;
    Contacts before;  // armed (stairs clear), or waiting for the stairs to be clear
    uint64_t lost;
    bool exact;
    bool overrun;
    Contacts after;  // the frame after the gap
    bool waits;
  } cases[] = {
      {"armed, 3 frames counted exactly", clear(10), 3, true, false, clear(1), false},
      {"armed, 3 frames counted exactly, a foot set after them", clear(10), 3, true, false, leftOn(1), true},
      {"armed, 20 frames counted exactly: a swing would fit", clear(10), 20, true, false, clear(1), true},
      {"armed, two noise bytes: a count only a guess", clear(10), 2, false, false, clear(1), true},
      {"armed, an overrun", clear(10), 0, false, true, clear(1), true},
      {"waiting for clear stairs, two noise bytes", leftOn(3), 2, false, false, clear(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StairDetector d;
    d.clear(settings(StairType::Normal, 5));
    d.arm();
    play(d, {c.before});
    StreamGap gap;
    gap.lostFrames = c.lost;
    gap.countExact = c.exact;
    gap.overrun = c.overrun;
    const StairChange atGap = d.streamGap(gap);
    const StairChange atFrame = atGap == StairChange::None ? d.onFrame(c.after.left, c.after.right) : StairChange::None;
    EXPECT_EQ(atGap == StairChange::StartInDoubt || atFrame == StairChange::StartInDoubt, c.waits);
    EXPECT_NE(atGap, StairChange::Dropped);
    EXPECT_NE(atFrame, StairChange::Dropped);
    EXPECT_TRUE(d.events().empty());
    // A climb right after it counts only where nobody can have started in the gap; where one may
    // have, the detector holds, and the stairs clear for a second are what the window arms it on.
    const Played straightAfter = play(d, climb(5, 30, 10));
    EXPECT_EQ(straightAfter.finishedAtStop, c.waits ? std::vector<int>{} : std::vector<int>{5});
    if (!c.waits) continue;
    play(d, {clear(StairDetector::kClearFrames)});
    EXPECT_TRUE(d.quiet().atLeast(1.0));
    d.clear(settings(StairType::Normal, 5));
    d.arm();
    EXPECT_EQ(play(d, climb(5, 30, 10)).finishedAtStop, std::vector<int>{5});
  }
}

// Emptying a test and arming it are two steps: clear() holds the detector, so a climb after it is
// taken only once the window armed it; arm() takes the next climb.
TEST(StairDetector, ClearHoldsAndOnlyTheArmingTakesAClimb) {
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  EXPECT_TRUE(play(d, climb(5, 30, 10)).finishedAtStop.empty());
  EXPECT_TRUE(d.events().empty());
  EXPECT_EQ(d.state(), 0);
  d.arm();
  EXPECT_EQ(play(d, climb(5, 30, 10)).finishedAtStop, std::vector<int>{5});
}

TEST(ReadStairFrames, AGapFromTheReaderGoesToTheDetectorBeforeTheFrameAfterIt) {
  QueuedBytes bytes;
  FrameReader reader(frameRuleOf(FrameFamily::Stair, true), bytes);
  StairDetector d;
  d.clear(settings(StairType::Normal, 5));
  d.arm();
  for (int i = 0; i < 4; ++i) bytes.add(stairFrame(false, false));
  for (int i = 0; i < 25; ++i) bytes.add(stairFrame(true, false));
  const std::vector<uint8_t> whole = stairFrame(true, false);
  bytes.add(std::span<const uint8_t>(whole).first(7));  // a frame cut short: how much went is not known
  for (int i = 0; i < 5; ++i) bytes.add(stairFrame(true, false));
  EXPECT_EQ(ReadStairFrames(d, reader).change, StairChange::Dropped);
  EXPECT_EQ(reader.damagedFrames(), 1u);
  EXPECT_TRUE(d.events().empty());
}

// How long nobody has been on the stairs is counted on every frame, whatever the state: the window
// arms the test once it reaches a second. A contact, or with crutches both contacts, starts the count
// again, and so do frames lost on the line that may have held one; a line that has shown nothing yet
// is not clear (someone may be on the stairs as it starts).
TEST(StairDetector, TheClearFramesAreCountedInEveryStateAndStartAgainOnAContactOrAGap) {
  struct Case {
    const char* what;
    StairType type;
    bool running;  // armed (state 1) rather than held (state 0)
    std::function<void(StairDetector&)> frames;
    int64_t clear;
  } cases[] = {
      {"nothing seen yet", StairType::Normal, false, [](StairDetector&) {}, 0},
      {"clear from the first frame", StairType::Normal, false, [](StairDetector& d) { play(d, {clear(30)}); }, 30},
      {"stopped, a foot on the stairs", StairType::Normal, false, [](StairDetector& d) { play(d, {leftOn(3)}); }, 0},
      {"stopped, a second clear after it", StairType::Normal, false,
       [](StairDetector& d) { play(d, {leftOn(3), clear(StairDetector::kClearFrames)}); }, StairDetector::kClearFrames},
      {"climbing, cleared for a moment", StairType::Normal, true,
       [](StairDetector& d) { play(d, {clear(2), leftOn(30), clear(10)}); }, 10},
      {"crutches, one contact of both set is clear", StairType::Crutches, true,
       [](StairDetector& d) { play(d, {bothOn(2), leftOn(7)}); }, 7},
      // A short gap of an exact count with the stairs clear after it held no step: the count goes
      // on, the frames lost adding nothing. One whose length the bytes cannot tell, a longer one, or
      // one with a foot on the stairs after it starts it again.
      {"a short exact gap, clear after it", StairType::Normal, false,
       [](StairDetector& d) {
         play(d, {leftOn(1), clear(50)});
         d.streamGap(StreamGap{.lostFrames = 1, .countExact = true});
         play(d, {clear(5)});
       },
       55},
      {"a gap of a count not known", StairType::Normal, false,
       [](StairDetector& d) {
         play(d, {clear(50)});
         d.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
         play(d, {clear(5)});
       },
       5},
      {"a long exact gap", StairType::Normal, false,
       [](StairDetector& d) {
         play(d, {clear(50)});
         d.streamGap(StreamGap{.lostFrames = 20, .countExact = true});
         play(d, {clear(5)});
       },
       5},
      {"a short exact gap, a foot on after it", StairType::Normal, false,
       [](StairDetector& d) {
         play(d, {clear(50)});
         d.streamGap(StreamGap{.lostFrames = 1, .countExact = true});
         play(d, {leftOn(2)});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StairDetector d;
    d.clear(settings(c.type, 5));
    if (c.running) d.arm();
    c.frames(d);
    EXPECT_TRUE(d.quiet().atLeast(double(c.clear) / 100.0));
    if (c.clear < StairDetector::kClearFrames) {
      EXPECT_FALSE(d.quiet().atLeast(double(c.clear + 1) / 100.0));
    }
  }
}

}  // namespace
}  // namespace kinovar::field_test
