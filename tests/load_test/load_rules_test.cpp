// The load test's rules from sequences of encoder words: which lifts count, the figures of a lift,
// the position graph and cue while lowering.
#include <functional>

#include "link/frame_rules.h"
#include "link/frames.h"
#include "load_fixture.h"
#include "platform/sound_cues.h"
#include "load_test/load_reader.h"

namespace kinovar::load_test::testing {

using namespace trials;
namespace {

// 5000 ticks per metre, 60 kg: 2000 counts (40 cm) in 31 samples, the fastest step of 100 counts.
TEST_F(LoadFixture, TheReferenceLift) {
  steps({0, 0});
  referenceLift();
  ASSERT_EQ(load.concentric.size(), 1u);
  const LiftRow& row = load.concentric[0];
  EXPECT_EQ(row.trialNo, 1);
  EXPECT_FLOAT_EQ(row.displacement, 40.0f);
  EXPECT_FLOAT_EQ(row.timeCon, 0.31f);
  EXPECT_NEAR(row.avgVelocity, 1.290, 0.0005);
  EXPECT_NEAR(row.avgForce, 838.3, 0.05);
  EXPECT_NEAR(row.avgPower, 1081.7, 0.05);
  EXPECT_FLOAT_EQ(row.peakVelocity, 2.0f);
  EXPECT_FLOAT_EQ(row.timeToPeak, 0.11f);
  EXPECT_EQ(row.load, 60.0f);
  EXPECT_EQ(row.side, QStringLiteral("Both"));
  EXPECT_EQ(row.date, 81234);
  EXPECT_EQ(row.timeEcc, 0.0f);
  EXPECT_EQ(load.bestConcentric, row.avgPower);
}

TEST_F(LoadFixture, LiftsThatDoNotCount) {
  struct Case {
    const char* what;
    std::vector<int> lift;  // steps, ended by a still sample
    bool counts;
  } cases[] = {
      {"D equal to the filter", {10, 100, 100, 100, 100, 90}, false},  // exactly 500 counts: 10 cm
      {"D above the filter", {10, 100, 100, 100, 100, 95}, true},
      {"fastest step first", {200, 100, 100, 100}, false},  // time to peak 0.01 s
  };
  for (const Case& c : cases) {
    load.concentric.reset();
    frame(0);
    for (int d : c.lift) frame(d);
    frame(0);
    EXPECT_EQ(load.concentric.size(), c.counts ? 1u : 0u) << c.what;
  }
}

// Type 1: one still sample ends the lift; the rest of the movement is a lift of its own.
TEST_F(LoadFixture, AStillSampleSplitsALift) {
  frame(0);
  steps({10, 50, 100, 100, 100, 100, 100, 50});
  frame(0);
  steps({10, 50, 100, 100, 100, 100, 100, 50});
  frame(0);
  ASSERT_EQ(load.concentric.size(), 2u);
  EXPECT_FLOAT_EQ(load.concentric[0].displacement, 12.2f);
  EXPECT_FLOAT_EQ(load.concentric[0].timeCon, 0.09f);
  EXPECT_FLOAT_EQ(load.concentric[1].displacement, 12.2f);
}

// The first frame after the window opened is compared with a word of 0; the counter wraps at 2^16
// without harm.
TEST_F(LoadFixture, FirstFrameAndCounterWrap) {
  steps({200, 300, 400, 0});  // the first word, 200, is a step of 200 from 0
  ASSERT_EQ(load.concentric.size(), 1u);
  EXPECT_FLOAT_EQ(load.concentric[0].displacement, 18.0f);

  word = 65000;
  load.onFrame(word);  // a lowering step from 900
  frame(0);
  steps({100, 200, 300, 300, 300, 200, 100});  // across 65535
  frame(0);
  ASSERT_EQ(load.concentric.size(), 2u);
  EXPECT_FLOAT_EQ(load.concentric[1].displacement, 30.0f);
}

// Frames lost in a gap of the stream: the lift under way is dropped, whatever the counter did
// meanwhile, and said once the encoder stands still; the encoder is taken up again from the first
// word after the gap, and the next lift after a lowering is whole. A gap that lost no frame changes
// nothing.
TEST_F(LoadFixture, AGapDropsTheLiftUnderWayAndTheNextLiftIsWhole) {
  int said = 0;
  load.hooks.gapDrop = [&](GapDrop what) {
    EXPECT_EQ(what, GapDrop::Repetition);
    ++said;
  };
  struct Case {
    const char* what;
    int lost;  // counts moved by the frames lost in the gap
  } cases[] = {{"lifting on", 1500}, {"a lost jump of the counter", 30000}, {"nothing moved", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load.concentric.reset();
    said = 0;
    frame(0);
    repeat(10, 50);
    load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
    frame(c.lost);  // where the encoder is now: no step
    repeat(10, 100);
    EXPECT_EQ(said, 0);
    frame(0);  // still: the lift under way is not a lift
    EXPECT_TRUE(load.concentric.empty());
    EXPECT_EQ(said, 1);
    repeat(10, -100);
    frame(0);
    referenceLift();
    ASSERT_EQ(load.concentric.size(), 1u);
    EXPECT_FLOAT_EQ(load.concentric[0].displacement, 40.0f);
    EXPECT_FLOAT_EQ(load.concentric[0].timeCon, 0.31f);
    EXPECT_EQ(said, 1);
  }
  load.concentric.reset();
  said = 0;
  frame(0);
  repeat(10, 50);
  load.streamGap(StreamGap{.droppedBytes = 3});  // noise between two frames, no frame lost
  repeat(10, 100);
  repeat(10, 50);
  frame(0);
  ASSERT_EQ(load.concentric.size(), 1u);
  EXPECT_FLOAT_EQ(load.concentric[0].displacement, 40.0f);
  EXPECT_EQ(said, 0);
}

// A gap while the encoder stands still between two lifts lost no repetition: nothing is said. A
// lowering cut by a gap was not measured, so the lift after it is dropped (stored, it would carry
// a lowering the lifter never made) and said once the encoder stands still; the lift after the
// next lowering carries that one.
TEST_F(LoadFixture, AGapWhileStillLosesNoLiftAndALiftAfterALoweringCutByAGapIsDropped) {
  int said = 0;
  load.hooks.gapDrop = [&](GapDrop what) {
    EXPECT_EQ(what, GapDrop::Repetition);
    ++said;
  };
  referenceLift();
  repeat(5, 0);
  load.streamGap(StreamGap{.droppedBytes = 31, .lostFrames = 1, .countExact = true});
  repeat(5, 0);
  repeat(10, -100);  // a lowering of 20 cm, cut by a gap
  load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  repeat(10, -100);
  frame(0);
  EXPECT_EQ(said, 0);
  referenceLift();
  EXPECT_EQ(load.concentric.size(), 1u);
  EXPECT_EQ(said, 1);
  repeat(10, -100);  // the top is where the first lowering sample left it: 18 cm
  frame(0);
  referenceLift();
  ASSERT_EQ(load.concentric.size(), 2u);
  EXPECT_FLOAT_EQ(load.concentric[1].displEcc, 18.0f);
  EXPECT_EQ(said, 1);
}

// A bar at rest flickers by a count or two, also across a few frames lost, and on the frame just
// before them: that is rest, as for the quiet, so nothing is said and the next lift is measured
// whole. Three counts from where it stood is a movement: a lift may have begun in the gap, and its
// drop is said.
TEST_F(LoadFixture, AFlickerAcrossAShortGapIsRestAndThreeCountsAreAMovement) {
  int said = 0;
  load.hooks.gapDrop = [&](GapDrop what) {
    EXPECT_EQ(what, GapDrop::Repetition);
    ++said;
  };
  struct Case {
    int before;  // the step of the frame before the gap
    int across;  // the step across it
    bool said;
  } cases[] = {{0, 1, false}, {0, -1, false}, {0, 2, false}, {0, -2, false}, {1, -1, false},
               {-2, 2, false}, {2, 0, false}, {0, 3, true},  {1, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " then " << c.across << " across the gap");
    load.track = {};
    load.concentric.reset();
    word = 0;
    said = 0;
    repeat(5, 0);
    frame(c.before);
    load.streamGap(StreamGap{.damagedFrames = 3, .lostFrames = 3, .countExact = true});
    frame(c.across);
    repeat(5, 0);
    EXPECT_EQ(said, c.said ? 1 : 0);
    if (c.said) continue;
    referenceLift();
    ASSERT_EQ(load.concentric.size(), 1u);
    EXPECT_FLOAT_EQ(load.concentric[0].displacement, 40.0f);
    EXPECT_FLOAT_EQ(load.concentric[0].timeCon, 0.31f);
    EXPECT_EQ(said, 0);
  }
}

// A gap while the encoder stands still whose length the bytes do not tell (a frame cut short may
// have taken more with it) may hold a whole repetition that came back to the same word: the
// following takes up again as after any gap, so the lift after it, whose lowering may have been in
// the gap, is dropped and said; the lift after the next lowering is measured.
TEST_F(LoadFixture, AGapWhileStillWhoseLengthIsNotKnownDropsTheLiftAfterIt) {
  std::vector<GapDrop> said;
  load.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
  referenceLift();
  repeat(10, -100);
  repeat(5, 0);
  load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  repeat(5, 0);
  referenceLift();
  EXPECT_EQ(load.concentric.size(), 1u);
  EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::Repetition});
  repeat(10, -100);
  frame(0);
  referenceLift();
  EXPECT_EQ(load.concentric.size(), 2u);
}

// The last repetition of a test, cut by gaps in its lowering and in its lift, is said once, when
// the encoder stands still after it, though no lowering follows to take the test up again.
TEST_F(LoadFixture, ARepetitionLostAtTheEndIsSaidOnceTheEncoderStandsStill) {
  int said = 0;
  load.hooks.gapDrop = [&](GapDrop what) {
    EXPECT_EQ(what, GapDrop::Repetition);
    ++said;
  };
  for (const LoadTestType type : {LoadTestType::Concentric, LoadTestType::EccentricConcentric, LoadTestType::Endurance}) {
    SCOPED_TRACE(int(type));
    load.track = {};
    word = 0;
    controls.testType = type;
    apply();
    said = 0;
    repeat(5, 0);
    repeat(5, -200);
    load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
    repeat(5, -200);
    repeat(5, 0);
    steps({50, 100, 150, 200});
    load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
    steps({150, 100, 50});
    frame(0);
    EXPECT_EQ(said, 1);
    repeat(20, 0);  // the bar is put down at the top
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(load.concentric.empty());
    EXPECT_TRUE(load.eccCon.empty());
    EXPECT_TRUE(load.endurance.empty());
  }
}

// Type 2: a lift counts only after a lowering deeper than the filter, which it then carries.
// Another person, group or exercise chosen while a repetition is under way: it belonged to the
// choice before, so it is dropped, and the rest of that movement makes no repetition of the new
// choice (nothing is said as a gap's drop: the window says why). So is a lift that frames lost on
// the line cost while the encoder has not stood still since: its loss is the choice before's, said
// by the change, never told after it. The next movement from rest is measured whole. Nothing under
// way: nothing to drop.
TEST_F(LoadFixture, AChangeOfChoiceDropsTheRepetitionUnderWay) {
  int gapSaid = 0;
  load.hooks.gapDrop = [&](GapDrop) { ++gapSaid; };
  struct Case {
    const char* what;
    LoadTestType type;
    std::function<void()> before;  // the movement the change comes in
    std::function<void()> after;   // the rest of it
    bool underWay;
  };
  const Case cases[] = {
      {"a lift", LoadTestType::Concentric, [&] { repeat(10, 50); },
       [&] {
         repeat(20, 100);
         frame(0);
       },
       true},
      {"a lowering its lift has not followed", LoadTestType::EccentricConcentric, [&] { repeat(5, -101); },
       [&] {
         frame(0);
         steps({50, 100, 150, 200, 150, 100, 50});
         frame(-10);
       },
       true},
      {"a lift frames lost on the line cost", LoadTestType::Concentric,
       [&] {
         repeat(10, 50);
         load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
         repeat(5, 50);
       },
       [&] {
         repeat(20, 100);
         frame(0);
       },
       true},
      {"standing still", LoadTestType::Concentric, [&] { repeat(5, 0); }, [&] { repeat(5, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    controls.testType = c.type;
    apply();
    load.track = {};
    load.concentric.reset();
    load.eccCon.reset();
    word = 0;
    frame(0);
    c.before();
    EXPECT_EQ(load.liftUnderWay(), c.underWay);
    EXPECT_EQ(load.dropForChoiceChange(), c.underWay);
    EXPECT_FALSE(load.liftUnderWay());
    c.after();
    EXPECT_TRUE(load.concentric.empty());
    EXPECT_TRUE(load.eccCon.empty());
  }
  controls.testType = LoadTestType::Concentric;
  apply();
  referenceLift();
  ASSERT_EQ(load.concentric.size(), 1u);
  EXPECT_FLOAT_EQ(load.concentric[0].displacement, 40.0f);
  EXPECT_EQ(gapSaid, 0);
}

// Measuring begins (the test type chosen, the choices complete) in the middle of a lift: the rest
// of it is no repetition; the next lift from rest is measured whole.
TEST_F(LoadFixture, AMovementMeasuringBeginsInIsNoRepetition) {
  controls.testType = LoadTestType::Concentric;
  apply();
  load.setMeasuring(false);
  frame(0);
  repeat(10, 50);
  load.setMeasuring(true);
  repeat(20, 100);
  frame(0);
  EXPECT_TRUE(load.concentric.empty());
  referenceLift();
  ASSERT_EQ(load.concentric.size(), 1u);
  EXPECT_FLOAT_EQ(load.concentric[0].displacement, 40.0f);
}

// Measuring begins in every type while the encoder comes down after a lift: the next lift from
// rest counts, the endurance set's as its first repetition (nothing was lost: no lowering waited
// for).
TEST_F(LoadFixture, MeasuringBegunDuringALoweringTakesTheNextLiftFromRest) {
  for (const LoadTestType type : {LoadTestType::Concentric, LoadTestType::Endurance}) {
    SCOPED_TRACE(int(type));
    load.track = {};
    load.concentric.reset();
    load.endurance.clear();
    load.ResetEnduranceSet();
    word = 0;
    controls.testType = type;
    apply();
    load.setMeasuring(false);
    frame(0);
    repeat(45, 100);
    repeat(10, -100);  // on its way down when measuring begins
    load.setMeasuring(true);
    repeat(35, -100);
    repeat(5, 0);
    EXPECT_FALSE(load.liftUnderWay());
    referenceLift();
    repeat(10, -10);
    const auto displacement = [&] {
      if (type == LoadTestType::Concentric) return load.concentric.empty() ? 0.0f : load.concentric[0].displacement;
      return load.endurance.empty() ? 0.0f : load.endurance[0].displacement;
    };
    EXPECT_EQ(load.concentric.size() + load.endurance.size(), 1u);
    EXPECT_FLOAT_EQ(displacement(), 40.0f);
  }
}

// A new set (after a save or a reset) that begins during a lift does not take it: the lift began
// for the set before. It is dropped and said, and the next lift is the new set's first, at 0 s.
TEST_F(LoadFixture, ANewSetBegunDuringALiftTakesNoPartOfIt) {
  std::vector<const char*> said;
  load.hooks.liftDropped = [&](const char* why) { said.push_back(why); };
  controls.testType = LoadTestType::Endurance;
  apply();
  load.ResetEnduranceSet();
  referenceLift();
  repeat(40, -100);
  repeat(50, 0);
  ASSERT_EQ(load.endurance.size(), 1u);
  load.completeEnduranceSet();
  repeat(200, 0);
  repeat(15, 100);  // the lift under way when the set is saved
  load.endurance.clear();
  load.ResetEnduranceSet();
  EXPECT_EQ(said, (std::vector<const char*>{kLiftBeforeNewSet}));
  repeat(15, 100);
  repeat(5, 0);
  repeat(30, -100);
  repeat(5, 0);
  EXPECT_TRUE(load.endurance.empty());
  referenceLift();
  repeat(10, -10);
  ASSERT_EQ(load.endurance.size(), 1u);
  EXPECT_EQ(load.endurance[0].time, 0.0f);
  EXPECT_FLOAT_EQ(load.endurance[0].displacement, 40.0f);
  load.ResetEnduranceSet();  // nothing under way: nothing said
  EXPECT_EQ(said.size(), 1u);
  // A lift that frames lost on the line cost, its loss not told yet (the encoder still moves) when
  // the set begins again: the new set says it, and nothing of the gap is told in the new set.
  int gapSaid = 0;
  load.hooks.gapDrop = [&](GapDrop) { ++gapSaid; };
  const size_t listed = load.endurance.size();
  repeat(10, 50);
  load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  repeat(5, 50);
  load.ResetEnduranceSet();
  EXPECT_EQ(said, (std::vector<const char*>{kLiftBeforeNewSet, kLiftBeforeNewSet}));
  repeat(15, 100);
  repeat(5, 0);
  EXPECT_EQ(gapSaid, 0);
  EXPECT_EQ(load.endurance.size(), listed);
}

TEST_F(LoadFixture, EccentricConcentricNeedsALoweringBeyondTheFilter) {
  controls.testType = LoadTestType::EccentricConcentric;
  apply();
  struct Case {
    int lowering;  // counts a frame for 5 frames
    bool counts;
  } cases[] = {{-100, false}, {-101, true}};  // 10 cm is not beyond a filter of 10 cm
  for (const Case& c : cases) {
    load.track = {};
    word = 0;
    frame(0);
    repeat(5, c.lowering);
    frame(0);
    steps({50, 100, 150, 200, 150, 100, 50});
    frame(-10);
    EXPECT_EQ(load.eccCon.size(), c.counts ? 1u : 0u) << c.lowering;
  }
  const LiftRow& row = load.eccCon[0];
  EXPECT_FLOAT_EQ(row.displEcc, -10.1f);
  EXPECT_FLOAT_EQ(row.timeEcc, 0.06f);  // the five lowering samples and the still one
  EXPECT_FLOAT_EQ(row.displacement, 15.8f);  // closed by the first lowering sample after it
  EXPECT_FLOAT_EQ(row.timeCon, 0.08f);
}

TEST_F(LoadFixture, PositionGraphAndCueWhileLowering) {
  controls.lowerPos = -30;
  apply();
  referenceLift();  // 40 cm up
  const int before = SoundCues::requested();
  repeat(30, -50);  // 30 cm down in 1 cm steps
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(positions.front(), 19.0, 1e-9);  // the graph starts below 20 cm
  EXPECT_NEAR(positions.back(), 1.0, 1e-9);
  EXPECT_EQ(SoundCues::requested() - before, 1);  // once, just before the lower position

  controls.lowerPos = 0;  // no lower position: no cue, and h is minus the descent
  apply();
  positions.clear();
  referenceLift();
  const int again = SoundCues::requested();
  repeat(3, -50);
  EXPECT_EQ(positions, (std::vector<double>{0.0, -1.0, -2.0}));
  EXPECT_EQ(SoundCues::requested(), again);
}

TEST_F(LoadFixture, NoEncoderOrNoLoadCountsNothingAndDividesByNothing) {
  controls.ticksPerMetre = 0;
  apply();
  referenceLift();
  EXPECT_TRUE(load.concentric.empty());

  controls.ticksPerMetre = 5000;
  controls.totalLoad = 0;
  apply();
  referenceLift();
  ASSERT_EQ(load.concentric.size(), 1u);
  EXPECT_EQ(load.concentric[0].avgForce, 0.0f);
  EXPECT_EQ(load.concentric[0].avgPower, 0.0f);
  EXPECT_GT(load.concentric[0].avgVelocity, 0.0f);
}

TEST_F(LoadFixture, RowsNeedAPersonAndAnExercise) {
  load.exerciseId = 0;
  referenceLift();
  EXPECT_TRUE(load.concentric.empty());
  EXPECT_EQ(load.track.position, 2000);  // the encoder is still followed
}

TEST_F(LoadFixture, ControlsAreKeptWithinTheirSpinRanges) {
  controls.displFilter = 0;
  controls.lowerPos = -500;
  controls.externalLoad = 5000;
  controls.side = 9;
  apply();
  EXPECT_EQ(load.controls().displFilter, 1);
  EXPECT_EQ(load.controls().lowerPos, -200.0f);
  EXPECT_EQ(load.controls().externalLoad, 1000.0f);
  EXPECT_EQ(load.controls().side, 3);
  load.setEnduranceControls(EnduranceControls{.duration = 2, .feedbackPercent = 900, .terminateReps = 50});
  EXPECT_EQ(load.enduranceControls().duration, 5);
  EXPECT_EQ(load.enduranceControls().feedbackPercent, 200);
  EXPECT_EQ(load.enduranceControls().terminateReps, 10);
}

// Frames are taken while the rule's count of bytes waits (serial 38, USB more than 31); what is
// left, at most a frame, waits for the next tick. Noise before a frame is dropped byte by byte.
TEST_F(LoadFixture, TheReaderTakesFramesByTheRule) {
  for (const bool serial : {false, true}) {
    unitLink().kvType = serial ? 1 : 4;
    QueuedBytes queue;
    FrameReader reader(frameRuleOf(FrameFamily::Encoder, serial), queue);
    const size_t frameSize = 1 + (serial ? kPayloadCom : kPayloadF);
    std::vector<uint8_t> bytes{0x11, 0x22};
    for (uint16_t encoder : {100, 200, 300}) {
      bytes.push_back(kUnitSyncByte);
      bytes.push_back(uint8_t(encoder));
      bytes.push_back(uint8_t(encoder >> 8));
      bytes.resize(bytes.size() + frameSize - 3, 0x5A);
    }
    queue.add(bytes);
    ReadLoadFrames(load, reader);
    EXPECT_EQ(reader.droppedBytes(), 2u) << serial;
    EXPECT_EQ(reader.framesRead(), 2u) << serial;
    EXPECT_EQ(reader.pendingBytes(), frameSize) << serial;
    EXPECT_EQ(load.track.previousWord, 200) << serial;
    std::vector<uint8_t> next(frameSize, 0x5A);  // the next frame: enough for one more
    next[0] = kUnitSyncByte;
    queue.add(next);
    ReadLoadFrames(load, reader);
    EXPECT_EQ(reader.framesRead(), 3u) << serial;
    EXPECT_EQ(load.track.previousWord, 300) << serial;
  }
}

}  // namespace
}  // namespace kinovar::load_test::testing
