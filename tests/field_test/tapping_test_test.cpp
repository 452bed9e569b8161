// The tapping test on pad readings: the evaluation of a contact's position and the hit rule, the
// reciprocal, discrete and paired contact rules, the ends by duration and by cycles, contacts too
// close to be evaluated, mean movement times, the reader on a byte stream, and the index of
// difficulty rules.
#include <gtest/gtest.h>

#include <array>

#include <utility>
#include <vector>

#include "core/decimal_rounding.h"
#include "field_test/tapping_setup.h"
#include "field_test/tapping_test.h"
#include "link/frame_rules.h"
#include "link/frames.h"
#include "tapping_pads.h"

namespace kinovar::field_test {
namespace {

// A format G frame of the pads' readings (angle inputs 1 to 4) into `bytes`, led by `sync`.
void addPadFrame(QueuedBytes& bytes, const std::array<uint16_t, 4>& pads, uint8_t sync = kUnitSyncByte) {
  std::vector<uint8_t> f(1 + kPayloadG, 0);
  f[0] = sync;
  for (size_t k = 0; k < 4; ++k) {
    f[1 + 21 + 2 * k] = uint8_t(pads[k] & 0xFF);
    f[1 + 22 + 2 * k] = uint8_t(pads[k] >> 8);
  }
  bytes.add(f);
}

TEST(TappingEvaluation, TheSmallestPositionIsRoundedThenMovedTowardOne) {
  struct Case {
    float minimum, evaluated;
  } cases[] = {{4.4F, 2.0F}, {-3.6F, -2.0F}, {0.3F, 2.0F}, {0.0F, 0.0F}, {1.2F, 1.0F}, {2.5F, 1.0F}, {-0.5F, 1.0F}};
  for (const Case& c : cases) EXPECT_EQ(evaluatedPosition(c.minimum), c.evaluated) << c.minimum;
}

TEST(TappingEvaluation, AHitLiesWithinHalfTheTargetSize) {
  struct Case {
    float y;
    bool hit;
  } cases[] = {{-30, true}, {30, true}, {31, false}, {-31, false}, {0, true}};
  for (const Case& c : cases) EXPECT_EQ(isHit(60, c.y), c.hit) << c.y;
}

class TappingRules : public ::testing::Test {
 protected:
  TappingRules() {
    calibratePads(test);
    test.setPersonChosen(true);
    test.hooks.cue = [this](TappingCue c) { cues.push_back(c); };
    test.hooks.ended = [this] { ++ends; };
  }
  // `count` frames of the same readings; true when one ended the test.
  bool frames(int count, std::initializer_list<Touch> touches = {}) {
    for (int i = 0; i < count; ++i)
      if (test.frame(readings(touches))) return true;
    return false;
  }
  std::vector<float> dts() const {
    std::vector<float> d;
    for (const TappingRow& row : test.rows()) d.push_back(row.dt);
    return d;
  }

  TappingTest test;
  std::vector<TappingCue> cues;
  int ends = 0;
};

TEST_F(TappingRules, AReciprocalTestStartsAtItsFirstTouchAndScoresEachLaterOne) {
  test.chooseType(1);  // RC1
  test.limits.duration = 60;
  EXPECT_FALSE(frames(3));
  EXPECT_TRUE(test.rows().empty());
  frames(1, {{1, 10}});  // the start: not a cycle
  frames(39, {{1, 10}});
  frames(1, {{2, 33}});  // 0.40 s later, a fail (33 rounds to 31)
  frames(5, {{2, 33}});
  frames(44);
  frames(6, {{1, -32}});  // 0.50 s later, a hit (-32 becomes -30)
  ASSERT_EQ(test.rows().size(), 3u);
  const TappingRow& start = test.rows()[0];
  EXPECT_EQ(start.cycle, 0);
  EXPECT_EQ(start.time, 0.0F);
  EXPECT_EQ(start.dt, 0.0F);
  EXPECT_EQ(start.pad, 1);
  EXPECT_EQ(start.pos, 8.0F);  // 10 rounds to 10, moved by 2
  EXPECT_EQ(start.pass, 1);    // evaluated, but not counted
  EXPECT_EQ(test.rows()[1].cycle, 1);
  EXPECT_NEAR(test.rows()[1].time, 0.40, 1e-5);
  EXPECT_NEAR(test.rows()[1].dt, 0.40, 1e-5);
  EXPECT_EQ(test.rows()[1].pos, 31.0F);
  EXPECT_EQ(test.rows()[1].pass, 0);
  EXPECT_EQ(test.rows()[2].pos, -30.0F);
  EXPECT_EQ(test.rows()[2].pass, 1);
  EXPECT_NEAR(test.rows()[2].dt, 0.50, 1e-5);
  EXPECT_EQ(test.cycles(), 2);
  EXPECT_EQ(test.hits(), 1);
  EXPECT_EQ(test.fails(), 1);
  EXPECT_DOUBLE_EQ(test.percentOk(), 50.0);
  EXPECT_EQ(test.status(), TappingStatus::Recording);
}

// A gap before the first touch: nothing is timed yet, so one across which no pad was touched or
// left passes, whatever it lost; the test then starts at its first touch and times as on a clean
// line. A gap whose size is not known drops the test once it records, and no frame is taken until
// the next reset: a test begun at the next touch would start mid-tapping.
TEST_F(TappingRules, AGapBeforeTheFirstTouchPassesAndAnOverrunWhileRecordingDropsTheTestUntilTheReset) {
  test.chooseType(1);
  test.limits.duration = 60;
  StreamGap cut;
  cut.damagedFrames = cut.lostFrames = 1;  // a frame cut short: a lower bound
  frames(3);
  test.streamGap(cut);
  frames(2);
  EXPECT_EQ(test.status(), TappingStatus::Ready);
  frames(1, {{1, 10}});  // the start
  frames(39);
  frames(1, {{2, 33}});
  ASSERT_EQ(test.rows().size(), 2u);
  EXPECT_NEAR(test.rows()[1].dt, 0.40, 1e-5);
  StreamGap overrun;
  overrun.overrun = true;
  test.streamGap(overrun);
  EXPECT_EQ(test.status(), TappingStatus::Dropped);
  EXPECT_TRUE(test.rows().empty());
  frames(20, {{1, -32}});
  frames(20, {{2, 5}});
  EXPECT_TRUE(test.rows().empty());
  EXPECT_EQ(test.status(), TappingStatus::Dropped);
  test.ResetFittsTest();
  frames(1, {{1, -32}});
  EXPECT_EQ(test.rows().size(), 1u);
  EXPECT_EQ(test.status(), TappingStatus::Recording);
}

// An RC1 test whose frames from `from` on are lost (`lost` of them, told by a gap of that count,
// exact or not): pad 1 touched from frame 0 to 19 (the start), pad 2 from 40 to 59, pad 1 again
// from 90 to 109, pad 2 from 140 to 159, and pad 1 from 190; every touch as long as the project's
// own script's (0.2 s). The movement times and evaluated positions of the rows, and the drops said.
struct TapPlay {
  std::vector<std::pair<float, float>> rows;  // (dt, position)
  int drops = 0;
};
TapPlay playTappingLosing(TappingTest& test, int from, int lost, bool exact = true) {
  TapPlay played;
  test.frame(readings({}));  // the pads free before the test
  test.hooks.status = [&](TappingStatus status) { played.drops += status == TappingStatus::Dropped ? 1 : 0; };
  test.chooseType(1);
  test.limits.duration = 60;
  StreamGap gap;
  gap.droppedBytes = uint64_t(lost) * (kPayloadG + 1);
  gap.lostFrames = uint64_t(lost);
  gap.countExact = exact;
  for (int f = 0; f < 250; ++f) {
    if (f == from) test.streamGap(gap);
    if (f >= from && f < from + lost) continue;
    const bool pad1 = f < 20 || (f >= 90 && f < 110) || f >= 190;
    const bool pad2 = (f >= 40 && f < 60) || (f >= 140 && f < 160);
    test.frame(pad1 ? readings({{1, -10}}) : pad2 ? readings({{2, 25.0 - f % 7}}) : readings({}));
  }
  for (const TappingRow& row : test.rows()) played.rows.emplace_back(row.dt, row.pos);
  test.hooks.status = {};
  return played;
}

// The test takes a touch on the first frame a pad reads touched and times movements of a single
// frame, so a frame lost while it records may have held a touch (a whole touch of 0.2 s fits in a
// gap of 20 frames, and the movement across it would be timed as one), a lift-off, or a frame of a
// contact's evaluation: whatever its length, and however exactly the bytes count it, the test is
// dropped and said, and no row stands for a movement it did not see.
TEST_F(TappingRules, AnyFrameLostWhileTheTestRecordsDropsIt) {
  const TapPlay clean = playTappingLosing(test, 1000, 0);
  ASSERT_EQ(clean.rows.size(), 5u);
  EXPECT_EQ(clean.drops, 0);
  struct Case {
    const char* what;
    int from, lost;
    bool exact;
  } cases[] = {
      {"1 frame, the touch itself", 40, 1, true},
      {"8 frames from the touch", 40, 8, true},
      {"30 frames, the touch 10 frames in", 30, 30, true},
      {"8 frames from the lift-off", 60, 8, true},
      {"a whole touch of 20 frames", 88, 24, true},
      {"2 frames within the touch, in its evaluation", 42, 2, true},
      {"8 frames within the touch", 45, 8, true},
      {"2 frames with the pads free, a count only a lower bound", 70, 2, false},
      {"1 frame with the pads free", 70, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TapPlay played = playTappingLosing(test, c.from, c.lost, c.exact);
    EXPECT_EQ(played.drops, 1);
    EXPECT_TRUE(played.rows.empty());
    EXPECT_EQ(test.status(), TappingStatus::Dropped);
  }
  // Before the first touch the frame after the gap decides: a pad touched across it means the test
  // began inside the gap, so it is dropped too.
  EXPECT_EQ(playTappingLosing(test, 0, 3).drops, 1);
}

// A discrete test's clock runs from the reset, and its rows keep the time since then: before the
// first lift-off a gap passes as time only where the bytes count it exactly.
TEST_F(TappingRules, BeforeADiscreteTestsFirstLiftOffOnlyAnExactCountPassesAsTime) {
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact ? "exact" : "a lower bound");
    test.chooseType(10);  // TC1
    frames(10, {{1, 0}});  // at home
    StreamGap gap;
    gap.lostFrames = 5;
    gap.countExact = exact;
    test.streamGap(gap);
    frames(5, {{1, 0}});
    frames(30);            // lift-off at frame 20, counting the five lost
    frames(1, {{2, 0}});
    if (exact) {
      ASSERT_EQ(test.rows().size(), 1u);
      EXPECT_NEAR(test.rows()[0].time, 0.50, 1e-4);
      EXPECT_NEAR(test.rows()[0].dt, 0.30, 1e-4);
    } else {
      EXPECT_TRUE(test.rows().empty());
      EXPECT_EQ(test.status(), TappingStatus::Dropped);
    }
  }
}

TEST_F(TappingRules, TheSmallestPositionOverTheContactAndTheFourFramesAfterCounts) {
  test.chooseType(1);
  test.limits.duration = 60;
  frames(1, {{1, 0}});
  frames(10);
  frames(1, {{2, 40}});
  frames(1, {{2, 35}});
  frames(1, {{2, 50}});
  frames(1, {{2, 20}});
  frames(1, {{2, 15}});  // the fourth frame after: still counts
  frames(1, {{2, 5}});   // the fifth: the evaluation, which reads no pad
  EXPECT_EQ(test.rows()[1].pos, 13.0F);
  EXPECT_EQ(test.rows()[1].pass, 1);
}

TEST_F(TappingRules, AContactOneToFourFramesAfterTheLastLeavesItUnevaluated) {
  for (int apart = 1; apart <= 5; ++apart) {
    test.chooseType(1);
    test.limits.duration = 60;
    frames(1, {{1, 0}});
    frames(20);
    frames(1, {{2, 50}});  // a fail once evaluated
    frames(apart - 1);
    frames(1, {{1, 0}});
    ASSERT_EQ(test.rows().size(), 3u) << apart;
    const bool evaluated = apart == 5;
    EXPECT_EQ(test.fails(), evaluated ? 1 : 0) << apart;
    EXPECT_EQ(test.rows()[1].pos, evaluated ? 48.0F : 50.0F) << apart;
  }
}

TEST_F(TappingRules, ADurationTestEndsAtTheFirstFrameOfItsTimeWithNoEvaluationPending) {
  test.chooseType(19);  // WC1
  test.limits.duration = 10;
  frames(1, {{1, 0}});
  int frame = 1;
  do ++frame;
  while (!frames(1));
  EXPECT_EQ(frame, 1000);  // t, counted in 4-byte steps of 0.01, reaches 10.00 there
  EXPECT_EQ(test.testType(), 0);
  EXPECT_EQ(test.lastFinishedType(), 19);
  EXPECT_EQ(test.savedType(), 19);
  EXPECT_EQ(test.status(), TappingStatus::Finished);
  EXPECT_TRUE(test.ended());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(cues.back(), TappingCue::End);
  EXPECT_FALSE(frames(50, {{2, 0}}));  // frames after the end are dropped
  EXPECT_EQ(test.rows().size(), 1u);
  test.ResetFittsTest();
  EXPECT_EQ(test.testType(), 19);  // a new test of the same type
  EXPECT_EQ(test.status(), TappingStatus::Ready);
}

TEST_F(TappingRules, ADurationTestWhoseTimeRanOutEndsAtTheEvaluation) {
  test.chooseType(1);
  test.limits.duration = 1;
  frames(1, {{1, 0}});
  frames(97);
  frames(1, {{2, 0}});  // pending until after t = 1.00
  EXPECT_TRUE(frames(5));
  EXPECT_EQ(test.rows().size(), 2u);
  EXPECT_EQ(test.rows()[1].pass, 1);
  EXPECT_EQ(test.hits(), 1);
}

TEST_F(TappingRules, ADiscreteTestCountsFromLiftOffAndEndsAfterItsCycles) {
  test.chooseType(10);  // TC1
  test.limits.cycles = 2;
  EXPECT_EQ(test.status(), TappingStatus::Ready);
  frames(10, {{1, 0}});  // at home: armed
  frames(60);            // lifted off at once
  frames(1, {{2, 0}});   // the target 0.60 s after lift-off
  frames(20, {{2, 0}});
  frames(10, {{1, 0}});  // home again
  frames(30);            // lift-off
  frames(30, {{1, 0}});  // back home without the target: re-armed, no row
  frames(80);            // lift-off
  EXPECT_EQ(test.rows().size(), 1u);
  frames(1, {{2, 58}});  // 0.80 s after lift-off, a fail
  EXPECT_FALSE(frames(4));
  EXPECT_TRUE(frames(1));  // its evaluation ends the test
  ASSERT_EQ(test.rows().size(), 2u);
  EXPECT_EQ(test.rows()[0].cycle, 1);
  EXPECT_EQ(test.rows()[1].cycle, 2);
  EXPECT_NEAR(test.rows()[0].dt, 0.60, 1e-4);
  EXPECT_NEAR(test.rows()[1].dt, 0.80, 1e-4);
  EXPECT_EQ(test.hits(), 1);
  EXPECT_EQ(test.fails(), 1);
  EXPECT_DOUBLE_EQ(test.percentOk(), 50.0);
  EXPECT_NEAR(test.meanTime(), 0.70, 1e-4);
}

TEST_F(TappingRules, TheMeanMovementTimeLeavesOutTheStartOfAReciprocalTest) {
  test.chooseType(3);  // RC3, not scored
  test.limits.duration = 60;
  frames(1, {{1, 0}});
  frames(39);
  frames(1, {{2, 0}});
  frames(49);
  frames(1, {{1, 0}});
  EXPECT_EQ(test.hits() + test.fails(), 0);
  test.FinishFittsTest();
  EXPECT_NEAR(test.meanTime(), 0.45, 1e-5);
  EXPECT_EQ(test.percentOk(), 0.0);
}

// Movement times whose mean is a half of its third place: worked out on the times as listed and
// rounded once, wherever the clock's reals leave them, and however many movements are summed.
TEST_F(TappingRules, TheMeanMovementTimeIsWorkedOutOnTheTimesAsListed) {
  const auto times = [](int count, int apart, int last) {
    std::vector<int> frames(size_t(count), apart);
    frames.push_back(last);
    return frames;
  };
  struct Row {
    std::vector<int> frames;  // between the touches
    double mean;              // rounded once to three places
  } rows[] = {
      {{67, 98, 50, 50}, 0.663},  // 0.6625
      {{66, 97, 49, 49}, 0.653},  // 0.6525
      {{20, 30, 40, 55}, 0.363},  // 0.3625
      {{97, 98, 99, 91}, 0.963},  // 0.9625
      {times(19, 26, 27), 0.261},  // 5.21 s over 20: 0.2605 (a sum of doubles gave 0.26049999999999984)
      {times(27, 26, 33), 0.263},  // 7.35 s over 28: 0.2625
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.frames));
    test.ResetFittsTest();
    test.chooseType(3);  // RC3
    test.limits.duration = 60;
    frames(1, {{1, 0}});
    int pad = 2;
    for (const int apart : row.frames) {
      frames(apart - 1);
      frames(1, {{pad, 0}});
      pad = 3 - pad;
    }
    test.FinishFittsTest();
    EXPECT_EQ(roundedToPlaces(test.meanTime(), 3), row.mean);
    EXPECT_EQ(test.listedMeanTime(), test.meanTime());  // the save stores what the window shows
  }
}

TEST_F(TappingRules, FewerThanTwoRowsGiveNoMeanTime) {
  test.chooseType(1);
  frames(1, {{1, 0}});
  test.FinishFittsTest();
  EXPECT_EQ(test.meanTime(), 0.0);
}

TEST_F(TappingRules, PairedRulesTakeBothPadsOfAPairAndNeverScore) {
  struct Case {
    int32_t type;
    int first[2], second[2];
  } cases[] = {{2, {1, 4}, {2, 3}}, {21, {1, 3}, {2, 4}}};
  for (const Case& c : cases) {
    test.chooseType(c.type);
    test.limits.duration = 60;
    test.limits.beep = true;
    cues.clear();
    frames(5, {{c.first[0], 0}});  // one pad of the pair is no contact
    EXPECT_TRUE(test.rows().empty()) << c.type;
    frames(3, {{c.first[0], 0}, {c.first[1], 0}});
    EXPECT_EQ(test.touched(), (std::array<bool, 4>{c.first[0] == 1, false, c.first[1] == 3, c.first[1] == 4})) << c.type;
    frames(20);
    frames(3, {{c.second[0], 0}, {c.second[1], 0}});
    frames(20);
    frames(3, {{c.first[0], 0}, {c.first[1], 0}});
    ASSERT_EQ(test.rows().size(), 3u) << c.type;
    EXPECT_EQ(test.rows()[1].pad, 2);
    EXPECT_EQ(test.rows()[2].pad, 1);
    EXPECT_NEAR(test.rows()[1].dt, 0.23, 1e-5);
    EXPECT_EQ(test.cycles(), 2);
    EXPECT_EQ(test.hits() + test.fails(), 0);
    for (const TappingRow& row : test.rows()) EXPECT_EQ(row.pass, 0);
    EXPECT_EQ(cues.size(), 3u);  // a cue per contact
  }
}

TEST_F(TappingRules, TypeWithoutRuleAndNoPersonRecordNothing) {
  test.chooseType(23);
  test.limits.duration = 1;
  EXPECT_FALSE(frames(300, {{1, 0}, {2, 0}}));
  EXPECT_TRUE(test.rows().empty());
  EXPECT_EQ(test.touched(), (std::array<bool, 4>{}));
  test.chooseType(1);
  test.setPersonChosen(false);
  EXPECT_FALSE(frames(300, {{1, 0}}));
  EXPECT_TRUE(test.rows().empty());
  EXPECT_EQ(test.status(), TappingStatus::Ready);
}

// The window arms the test once no pad it uses was touched for a second (quiet()). A finger resting
// on pad 3 or 4 is no quiet for a four-pad type, whatever came before it: a type of two pads or
// none (which leave pads 3 and 4 unwatched: the quiet begins again at the choice), or a four-pad
// test that ended and is reset (it goes on watching its pads). For a two-pad type pad 3 is nothing.
TEST_F(TappingRules, APadTheTypeUsesTouchedIsNoQuietWhateverTheTypeBeforeIt) {
  struct Case {
    const char* road;
    int32_t before;  // the type chosen first (0: none)
    bool ended;      // a test of it ended before the rest
    int32_t after;   // the type chosen then; 0: the one that ended, brought back by the reset
    int restingPad;  // touched from then on for 1.5 s (0: none)
    bool quiet;      // at once
  } cases[] = {
      {"RC1, then WC3 chosen", 1, false, 21, 3, false},
      {"WC1, then RC2 chosen", 19, false, 2, 4, false},
      {"no type, then WC3 chosen", 0, false, 21, 3, false},
      {"RC1, then WC3 chosen, no pad touched", 1, false, 21, 0, false},
      {"a WC3 test ended, reset", 21, true, 0, 3, false},
      {"an RC2 test ended, reset", 2, true, 0, 4, false},
      {"a WC3 test ended, reset, no pad touched", 21, true, 0, 0, true},
      {"an RC1 test ended, reset", 1, true, 0, 3, true},
      {"RC1, then RC3 chosen", 1, false, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    test = TappingTest();
    calibratePads(test);
    test.setPersonChosen(true);
    test.limits.duration = 1;
    test.chooseType(c.before);
    if (c.ended) {
      frames(1, {{1, 0}, {3, 0}, {4, 0}});  // pads 1 and 3 or 1 and 4: a contact of every rule
      ASSERT_TRUE(frames(200));
    }
    frames(150, {{c.restingPad, 0}});
    if (c.after != 0) test.chooseType(c.after);
    else test.ResetFittsTest();
    EXPECT_EQ(test.quiet().atLeast(1.0), c.quiet);
    frames(100);
    EXPECT_TRUE(test.quiet().atLeast(1.0)) << "a second with no pad touched";
  }
}

// The unit's frames as a byte stream: stray bytes are skipped, fewer than 100 queued bytes wait.
TEST(TappingReader, ReadsWhileAFrameAndMoreAreQueuedAndStopsAtTheEnd) {
  TappingTest test;
  calibratePads(test);
  test.setPersonChosen(true);
  test.chooseType(1);
  test.limits.duration = 1;
  QueuedBytes bytes;
  FrameReader reader(frameRuleOf(FrameFamily::Tapping, false), bytes);
  const auto frame = [&](const std::array<uint16_t, 4>& pads) { addPadFrame(bytes, pads); };
  const uint8_t stray[] = {0x01, 0x02};
  bytes.add(stray);
  frame(readings({{1, 0}}));
  for (int i = 0; i < 149; ++i) frame(readings({}));
  ReadTick tick = ReadFittsFrames(test, reader);
  EXPECT_EQ(tick.frames, 100);  // the start and the frames until the clock's whole frames reach 1.00 s
  EXPECT_EQ(test.testType(), 0);
  EXPECT_EQ(reader.droppedBytes(), 2u);
  tick = ReadFittsFrames(test, reader);
  EXPECT_EQ(tick.frames, 49);  // the last frame waits for more
  EXPECT_EQ(reader.pendingBytes() + bytes.size(), 1 + kPayloadG);
}

// An arming the window waits for (test held) is taken where the pads' second of quiet is reached
// (the arm point), also when a gap follows that frame: the test armed judges the gap, so a touch
// begun inside it, at a frame not known, drops the test, as when the tick that read the quiet ended
// there and armed it.
TEST(TappingReader, AnArmingDueBeforeAGapJudgesTheGap) {
  for (const bool tickEndsAtTheQuiet : {false, true}) {
    SCOPED_TRACE(tickEndsAtTheQuiet ? "the tick ends at the quiet" : "one reading");
    TappingTest test;
    calibratePads(test);
    test.setPersonChosen(true);
    test.chooseType(1);
    test.hold(true);
    bool awaited = true;  // as the window's arming waits for the pads' quiet
    const trials::ArmPoint armPoint = [&] {
      if (!awaited || !test.quiet().atLeast(1.0)) return;
      awaited = false;
      test.hold(false);
    };
    QueuedBytes bytes;
    FrameReader reader(frameRuleOf(FrameFamily::Tapping, false), bytes);
    const auto frame = [&](const std::array<uint16_t, 4>& pads, uint8_t sync = kUnitSyncByte) {
      addPadFrame(bytes, pads, sync);
    };
    for (int i = 0; i < 10; ++i) frame(readings({{1, 0}}));
    for (int i = 0; i < 101; ++i) frame(readings({}));  // the quiet reached at the 100th
    if (tickEndsAtTheQuiet) {
      ReadFittsFrames(test, reader, armPoint);  // the 101st waits for the next tick
      armPoint();                               // the tick's end
    }
    frame(readings({}), 0x00);  // garbled in place: it and the frame before it are lost, counted exactly
    for (int i = 0; i < 20; ++i) frame(readings({{2, 0}}));
    ReadFittsFrames(test, reader, armPoint);
    EXPECT_FALSE(awaited);
    EXPECT_EQ(test.status(), TappingStatus::Dropped);
    EXPECT_TRUE(test.rows().empty());
  }
}

TEST(TappingDifficulty, TheRulesHoldOneValueAndWorkOutAnother) {
  struct Case {
    int32_t fix, size, distance;
    double ld;
    void (*change)(TappingSetup&);
    int32_t wantSize, wantDistance;
    double wantLD;
  } cases[] = {
      {2, 60, 500, 4.00, onLDChanged, 62, 500, 4.00},                    // size from distance: 1000 / 16
      {1, 60, 500, 4.00, onLDChanged, 60, 480, 4.00},                    // distance from size: 60 x 16 / 2
      {2, 40, 500, 3.00, onTargetSizeChanged, 40, 500, 4.64},            // log2(25)
      {3, 40, 500, 3.00, onTargetSizeChanged, 40, 160, 3.00},            // the distance follows
      {3, 60, 400, 3.00, onTargetDistanceChanged, 100, 400, 3.00},       // the size follows
      {1, 60, 500, 0.00, onTargetDistanceChanged, 60, 500, 4.06},        // LD from both
      {2, 60, 20, 10.0, onLDChanged, 10, 20, 2.00},                      // a size that would be 0 stays 10
      {1, 150, 500, 10.0, onLDChanged, 150, 1000, 3.74},                 // a distance stays within 1000
  };
  for (const Case& c : cases) {
    TappingSetup s;
    s.fixLD = c.fix;
    s.targetSize = c.size;
    s.targetDistance = c.distance;
    s.ld = c.ld;
    c.change(s);
    EXPECT_EQ(s.targetSize, c.wantSize) << c.fix << " " << c.size;
    EXPECT_EQ(s.targetDistance, c.wantDistance) << c.fix << " " << c.size;
    EXPECT_NEAR(s.ld, c.wantLD, 0.005) << c.fix << " " << c.size;
  }
  EXPECT_DOUBLE_EQ(Log2(8.0), 3.0);
}

}  // namespace
}  // namespace kinovar::field_test
