// The muscle endurance set: when it ends, which repetitions it counts, its feedback and totals.
#include "core/decimal_rounding.h"
#include "load_fixture.h"
#include "platform/sound_cues.h"
#include "load_test/load_lists.h"

namespace kinovar::load_test::testing {

using namespace trials;
namespace {

class EnduranceTest : public LoadFixture {
 protected:
  EnduranceTest() {
    controls.testType = LoadTestType::Endurance;
    apply();
  }
  void set(EnduranceControls c) { load.setEnduranceControls(c); }
  // One repetition a second: 20 frames up and 20 down at `step` counts a frame, then a pause.
  void rep(int step, int liftFrames = 20) {
    repeat(liftFrames, step);
    repeat(liftFrames, -step);
    repeat(100 - 2 * liftFrames, 0);
  }
  // 20 frames up at 50 counts and the first frame down (19 cm in 0.21 s) make about 766 W with
  // 60 kg; at 150 counts, 3703 W.
  static constexpr int kWeak = 50, kStrong = 150;
};

TEST_F(EnduranceTest, RepetitionsOfASet) {
  repeat(30, 0);
  rep(kWeak);
  rep(kStrong);
  ASSERT_EQ(load.endurance.size(), 2u);
  const EnduranceRow& first = load.endurance[0];
  EXPECT_EQ(first.repNo, 1);
  EXPECT_EQ(first.time, 0.0f);  // the set's time starts with its first lift
  EXPECT_FLOAT_EQ(first.displacement, 19.0f);  // from its first rising sample, as in the concentric test
  EXPECT_FLOAT_EQ(first.timeCon, 0.21f);
  EXPECT_NEAR(first.avgPower, 766.4, 0.05);
  EXPECT_EQ(first.displEcc, 0.0f);  // no lowering of the set before the first lift
  const EnduranceRow& second = load.endurance[1];
  EXPECT_FLOAT_EQ(second.time, 1.0f);
  EXPECT_NEAR(second.avgPower, 3702.6, 0.05);
  EXPECT_FLOAT_EQ(second.displEcc, -19.0f);  // the lowering before it
  EXPECT_FLOAT_EQ(second.timeEcc, 0.2f);
  // From the start of the first lift's first sample (frame 31) to the end of the sample that
  // closed the second (frame 151): 121 samples.
  EXPECT_FLOAT_EQ(load.set.summary.totTime, 1.21f);
  EXPECT_EQ(load.set.summary.loadUsed, 60.0f);
  EXPECT_EQ(load.set.summary.usedTrainDate, 81234);
  EXPECT_TRUE(load.set.running());
}

// A lift begun within the duration counts; the first one begun after it ends the set.
TEST_F(EnduranceTest, TheDurationIsCheckedAgainstTheLiftStart) {
  set({.durationOn = 1, .duration = 5});
  const int cues = SoundCues::requested();
  for (int i = 0; i < 8; ++i) rep(kWeak);
  EXPECT_EQ(load.endurance.size(), 6u);  // lifts begun at 0 to 5 s
  EXPECT_EQ(load.endurance.rows().back().time, 5.0f);
  EXPECT_FALSE(load.set.running());
  EXPECT_EQ(load.set.status, QStringLiteral("Finished!"));
  EXPECT_TRUE(load.set.statusShown);
  EXPECT_EQ(SoundCues::requested() - cues, 1);
  EXPECT_FLOAT_EQ(load.set.summary.totTime, 5.21f);  // to the end of the sixth lift's closing sample
  // Work against gravity over the set's time.
  float displacements = 0;
  for (const EnduranceRow& row : load.endurance.rows()) displacements += row.displacement;
  EXPECT_NEAR(load.set.summary.totAvgPower, displacements / 100 * 60 * 9.81 / 5.21, 1e-3);
}

// With no low repetitions allowed the first closed lift ends the set, uncounted and without
// "Finished!".
TEST_F(EnduranceTest, TerminateOnWithZeroLowRepsEndsAtTheFirstLift) {
  set({.feedbackOn = 1, .feedbackBase = 1000, .terminateOn = 1, .terminateReps = 0});
  rep(kStrong);
  EXPECT_TRUE(load.endurance.empty());
  EXPECT_FALSE(load.set.running());
  EXPECT_FALSE(load.set.statusShown);
  EXPECT_EQ(load.set.summary.totAvgPower, 0.0f);
}

// Low repetitions count only in a row; two in a row end the set at the next lift.
TEST_F(EnduranceTest, LowRepetitionsInARow) {
  set({.feedbackOn = 1, .feedbackBase = 1000, .terminateOn = 1, .terminateReps = 2});
  const int before = SoundCues::requested();
  for (int step : {kWeak, kStrong, kWeak, kWeak, kStrong}) rep(step);
  EXPECT_EQ(load.endurance.size(), 4u);
  EXPECT_EQ(load.set.lowReps, 2);
  EXPECT_EQ(load.set.status, QStringLiteral("Finished!"));
  EXPECT_EQ(SoundCues::requested() - before, 5);  // a cue for each repetition, and the end
}

// Held at the top, the lift is closed by its first still sample (the short lowering of a pause
// made it ready); the lowering that follows closes nothing more.
TEST_F(EnduranceTest, ALiftHeldAtTheTopIsClosedThere) {
  repeat(30, 0);
  repeat(20, kWeak);
  repeat(10, 0);
  ASSERT_EQ(load.endurance.size(), 1u);
  EXPECT_FLOAT_EQ(load.endurance[0].displacement, 20.0f);  // the whole lift, its first sample too
  EXPECT_FLOAT_EQ(load.endurance[0].timeCon, 0.21f);       // 20 lifting samples and the still one
  repeat(20, -kWeak);
  repeat(30, 0);
  EXPECT_EQ(load.endurance.size(), 1u);
}

// The set's time runs from the start of its first lift's first sample: 20 lifting samples and the
// lowering one that closes the lift are 0.21 s.
TEST_F(EnduranceTest, AShortLiftStillMovesTheSetTime) {
  rep(kWeak);
  EXPECT_FLOAT_EQ(load.set.summary.totTime, 0.21f);
  rep(25, 3);  // 1 cm: not a repetition
  EXPECT_EQ(load.endurance.size(), 1u);
  EXPECT_FLOAT_EQ(load.set.summary.totTime, 1.04f);
}

// The display value is 24 at 150 % of the target: one digit below 10, two from 10 on.
// Frames the bytes count exactly pass as the set's time, so a lift after the gap starts when it
// did; a set whose time is no longer known (a count only a lower bound: a frame cut short may have
// taken more with it) ends at its last repetition and says so.
TEST_F(EnduranceTest, TheSetsTimeRunsOnThroughFramesCountedExactlyAndEndsWhereItIsNotKnown) {
  std::vector<GapDrop> said;
  load.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
  repeat(30, 0);
  rep(kWeak);  // at 0 s of the set
  load.streamGap(StreamGap{.doubtfulFrames = 1, .droppedBytes = 19, .lostFrames = 2, .countExact = true});
  repeat(10, 0);
  rep(kWeak);
  ASSERT_EQ(load.endurance.size(), 2u);
  EXPECT_FLOAT_EQ(load.endurance[1].time, 1.12f);  // 1 s of the first, 0.02 s lost, 0.1 s still
  EXPECT_TRUE(said.empty());  // the encoder stood still: no lift was lost

  load.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  rep(kWeak);
  EXPECT_EQ(load.endurance.size(), 2u);
  EXPECT_FALSE(load.set.running());
  EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::TestEnded});
}

// An overrun of the receive buffer: how long it lasted is not known at all.
TEST_F(EnduranceTest, AnOverrunEndsTheSetAtItsLastRepetition) {
  std::vector<GapDrop> said;
  load.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
  repeat(30, 0);
  rep(kWeak);
  load.streamGap(StreamGap{.overrun = true});
  rep(kWeak);
  EXPECT_EQ(load.endurance.size(), 1u);
  EXPECT_FALSE(load.set.running());
  EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::TestEnded});
}

TEST_F(EnduranceTest, DisplayValueAgainstTheTarget) {
  set({.feedbackOn = 1, .feedbackBase = 3702.6f * 3.2f});  // the strong lift shows 5
  rep(kStrong);
  EXPECT_EQ(load.set.displayValue, 5);
  EXPECT_EQ(load.set.displayState, 2);
  set({.feedbackOn = 1, .feedbackBase = 3702.6f / 1.5f});
  rep(kStrong);
  EXPECT_EQ(load.set.displayValue, 24);
  EXPECT_EQ(load.set.displayState, 3);
  for (int state : {2, 1, 0}) {
    load.SendDisplayDigit();
    EXPECT_EQ(load.set.displayState, state);
  }
  EXPECT_FALSE(load.set.sendPending);
}

TEST_F(EnduranceTest, CompletedAndReset) {
  rep(kWeak);
  load.completeEnduranceSet();
  EXPECT_FALSE(load.set.running());
  EXPECT_EQ(load.set.status, QStringLiteral("Terminated!"));
  EXPECT_GT(load.set.summary.totAvgPower, 0.0f);
  rep(kWeak);  // an ended set takes no repetitions
  EXPECT_EQ(load.endurance.size(), 1u);

  prompts.then(ButtonNo).then(ButtonYes);
  ResetEnduranceList(load);
  EXPECT_EQ(load.endurance.size(), 1u);
  ResetEnduranceList(load);
  EXPECT_TRUE(load.endurance.empty());
  EXPECT_TRUE(load.set.running());
  EXPECT_EQ(load.set.summary.repNo, 0);
  EXPECT_EQ(prompts.texts().front(), QStringLiteral("The test will be deleted, OK?"));
}

TEST(EnduranceVisibility, FromTheThreeCheckBoxes) {
  struct Case {
    bool duration, feedback, terminate;
    EnduranceVisibility shown;
  } cases[] = {
      {false, false, false, {.hideTrainStatus = true}},
      {true, false, true, {.duration = true}},
      {false, true, false, {.hideTrainStatus = true, .feedback = true, .terminate = true}},
      {false, true, true, {.hideTrainStatus = true, .feedback = true, .terminate = true, .terminateReps = true}},
      {true, true, true, {.duration = true, .feedback = true}},
  };
  for (const Case& c : cases) {
    const EnduranceVisibility v = enduranceVisibility(c.duration, c.feedback, c.terminate);
    EXPECT_EQ(v.duration, c.shown.duration);
    EXPECT_EQ(v.hideTrainStatus, c.shown.hideTrainStatus);
    EXPECT_EQ(v.feedback, c.shown.feedback);
    EXPECT_EQ(v.terminate, c.shown.terminate);
    EXPECT_EQ(v.terminateReps, c.shown.terminateReps);
  }
}

// The base comes from the best eccentric-concentric lift at the load and side in use, else the
// best concentric one, else stays.
TEST_F(LoadFixture, FeedbackPowerAndProposedBase) {
  load.setEnduranceControls({.feedbackPercent = 90, .feedbackBase = 50});
  EXPECT_DOUBLE_EQ(load.feedbackPower, 45.0);
  load.concentric.add(LiftRow{.load = 60, .avgPower = 100, .sideCode = 1});
  load.concentric.add(LiftRow{.load = 60, .avgPower = 300, .sideCode = 2});
  load.recompute();
  EXPECT_FLOAT_EQ(load.enduranceControls().feedbackBase, 100.0f);
  load.eccCon.add(LiftRow{.load = 60, .avgPower = 120, .sideCode = 1});
  load.eccCon.add(LiftRow{.load = 70, .avgPower = 500, .sideCode = 1});
  load.recompute();
  EXPECT_FLOAT_EQ(load.enduranceControls().feedbackBase, 120.0f);
  EXPECT_DOUBLE_EQ(load.feedbackPower, 108.0);
  controls.totalLoad = 80;
  apply();
  load.recompute();
  EXPECT_FLOAT_EQ(load.enduranceControls().feedbackBase, 120.0f);
  EXPECT_EQ(load.bestConcentric, 0.0f);
}

// The target is worked out on the base's decimal, as the base box shows it.
TEST_F(LoadFixture, TheTargetPowerIsWorkedOutOnTheBasesDecimal) {
  struct Case {
    float base;
    uint16_t percent;
    double shown;  // at one place
  } cases[] = {{301.8F, 175, 528.2}, {19.8F, 175, 34.7}, {32.6F, 125, 40.8}, {812.2F, 75, 609.2}};
  for (const Case& c : cases) {
    load.setEnduranceControls({.feedbackPercent = c.percent, .feedbackBase = c.base});
    EXPECT_EQ(roundedToPlaces(load.feedbackPower, 1), c.shown) << c.base << " W at " << c.percent << " %";
  }
}

// The cues compare a repetition with the target the window shows, worked out on the base's
// decimal: a repetition of the target's power is no low repetition, and one of 130 % of it is not
// yet well above it, where the target's and the factor's 4-byte reals (2007.9 W held as 2007.90002,
// 1.3 as 1.29999995) lie just above and below and would cue both.
TEST_F(EnduranceTest, ARepetitionOnTheTargetsEdgeIsCuedAsItsFiguresRead) {
  struct Case {
    const char* what;
    int step;  // counts a frame, 11 frames up: 18 or 23.4 cm in 0.12 s with 60 kg
    float base;
    double power;  // the repetition's, W
  } cases[] = {
      {"2007.9 W on a target of 2007.9 W", 90, 2007.9F, 2007.9},
      {"3049.02 W at 130 % of a target of 2345.4 W", 117, 2345.4F, 3049.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load.resetEnduranceList();
    set({.feedbackOn = 1, .feedbackPercent = 100, .feedbackBase = c.base});
    repeat(30, 0);
    const int before = SoundCues::requested();
    rep(c.step, 11);
    ASSERT_EQ(load.endurance.size(), 1u);
    EXPECT_EQ(storedDecimal(load.endurance[0].avgPower), c.power);
    EXPECT_EQ(SoundCues::requested() - before, 0) << "a cue for a repetition inside the band";
    EXPECT_EQ(load.set.lowReps, 0);
  }
}

}  // namespace
}  // namespace kinovar::load_test::testing
