// The reaction test's trials on a fake stopwatch and scripted waits: the calibration run, the
// waits, early answers, the average and its summary, and the stopwatch read before anything else.
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "field_test/reaction_test.h"
#include "platform/sound_cues.h"
#include "support/fake_timing.h"

namespace kinovar::field_test {
namespace {

using kinovar::testing::EventLog;

class ReactionTrials : public ::testing::Test {
 protected:
  ReactionTrials() {
    test.light = [this](bool on) {
      lit = on;
      log.push_back(on ? "light on" : "light off");
    };
    test.postAnswer = [this] { ++posted; };
    test.changed = [this] { log.push_back("changed"); };
    SoundCues::forgetPlayed();
  }

  // Ticks until the stimulus shows; the ticks it took.
  int ticksToStimulus() {
    for (int ticks = 1; ticks <= 20; ++ticks) {
      test.tick();
      if (test.stimulusOn()) return ticks;
    }
    return -1;
  }

  EventLog log;
  kinovar::testing::FakeStopwatch stopwatch{log};
  kinovar::testing::ScriptedWaits waits;
  ReactionTest test{stopwatch, waits.draw()};
  bool lit = false;
  int posted = 0;
};

TEST_F(ReactionTrials, TheCalibrationRunGivesThreeStimuliTwoTicksApartAndNoRows) {
  stopwatch.times = {0.01, 0.002, 0.004};
  test.startCalibration();
  EXPECT_EQ(test.info(), ReactionInfo::Calibrating);
  for (int stimulus = 0; stimulus < 3; ++stimulus) {
    EXPECT_EQ(ticksToStimulus(), 2) << stimulus;
    EXPECT_TRUE(lit);
    EXPECT_EQ(posted, stimulus + 1);
    test.respond();  // the answer the window posted to itself
    EXPECT_FALSE(lit);
  }
  test.tick();
  EXPECT_TRUE(test.idle());
  EXPECT_FALSE(test.calibrating());
  EXPECT_FALSE(test.finished());
  EXPECT_EQ(test.info(), ReactionInfo::CalibrationFinished);
  EXPECT_TRUE(test.rows().empty());
  EXPECT_DOUBLE_EQ(test.calibrationLatency(), 0.003);
  EXPECT_EQ(waits.drawn, 0);
  EXPECT_EQ(SoundCues::played().size(), 3);
}

TEST_F(ReactionTrials, ThreeAnswersGiveTheirAverageAtTheNextTick) {
  waits.script = {3, 8, 5};
  stopwatch.times = {0.2, 0.25, 0.3};
  EXPECT_FALSE(test.start(false));
  EXPECT_EQ(test.info(), ReactionInfo::SelectPerson);
  EXPECT_TRUE(test.idle());
  ASSERT_TRUE(test.start(true));
  for (int expected : {3, 8, 5}) {
    EXPECT_EQ(ticksToStimulus(), expected + 1);  // the first tick draws the wait
    test.respond();
  }
  ASSERT_EQ(test.rows().size(), 3u);
  EXPECT_EQ(test.rows()[2].trial, 3);
  EXPECT_EQ(test.rows()[1].text, QStringLiteral("0.250"));
  EXPECT_FALSE(test.finished());
  test.tick();
  EXPECT_TRUE(test.finished());
  EXPECT_EQ(test.info(), ReactionInfo::Finished);
  EXPECT_EQ(test.averageText(), QStringLiteral("0.250"));
  const ReactionSummary summary = summariseReactionTimes(test.rows());
  EXPECT_FLOAT_EQ(summary.mean, 0.25F);
  EXPECT_NEAR(summary.sd, 0.05, 1e-7);
}

TEST_F(ReactionTrials, AnEarlyAnswerIsAFailureAndStartsANewWait) {
  waits.script = {6, 3};
  ASSERT_TRUE(test.start(true));
  test.tick();  // the wait of 6 is drawn
  test.tick();
  test.respond();
  EXPECT_EQ(test.info(), ReactionInfo::Nervous);
  EXPECT_EQ(test.failures(), 1);
  EXPECT_TRUE(test.rows().empty());
  EXPECT_EQ(ticksToStimulus(), 4);  // a new wait of 3
  EXPECT_EQ(waits.drawn, 2);
}

TEST_F(ReactionTrials, TheAnswerReadsTheStopwatchFirst) {
  ASSERT_TRUE(test.start(true));
  ASSERT_GT(ticksToStimulus(), 0);
  log.clear();
  test.respond();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "read");
}

TEST_F(ReactionTrials, WithBothStimuliOffTheStopwatchStillStarts) {
  test.audible = false;
  test.visual = false;
  ASSERT_TRUE(test.start(true));
  log.clear();
  ASSERT_GT(ticksToStimulus(), 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "start"), log.end());
  EXPECT_FALSE(lit);
  EXPECT_TRUE(SoundCues::played().isEmpty());
}

TEST_F(ReactionTrials, TheNumberOfTrialsStaysWithinTheChartsBars) {
  for (auto [typed, held] : {std::pair{0, 1}, {-4, 1}, {51, 50}, {50, 50}, {7, 7}}) {
    test.setTrials(typed);
    EXPECT_EQ(test.trials(), held) << typed;
  }
  test.setTrials(50);
  ASSERT_TRUE(test.start(true));
  for (int i = 0; i < 50; ++i) {
    ASSERT_GT(ticksToStimulus(), 0);
    test.respond();
  }
  test.tick();
  EXPECT_EQ(test.rows().size(), 50u);
  EXPECT_TRUE(test.finished());
}

TEST(ReactionSummary, TheDeviationNeedsTwoTrials) {
  EXPECT_FLOAT_EQ(summariseReactionTimes({}).mean, 0.0F);
  const ReactionSummary one = summariseReactionTimes({{1, 0.3F, {}}});
  EXPECT_FLOAT_EQ(one.mean, 0.3F);
  EXPECT_FLOAT_EQ(one.sd, 0.0F);
}

// The mean is worked out on the times as their decimals read: 0.100 s and 0.109 s (kept as
// 0.100000001 and 0.108999997) average 0.1045, shown 0.105, where the reals' binary values gave
// 0.104499996, shown 0.104.
TEST(ReactionSummary, TheMeanOfTimesOnAHalfRoundsAsItsDecimalReads) {
  struct Case {
    float first, second;
    double shown;
  } cases[] = {{0.100F, 0.109F, 0.105}, {0.102F, 0.105F, 0.104}, {0.100F, 0.137F, 0.119},
               {0.100F, 0.108F, 0.104}, {0.101F, 0.108F, 0.105}};  // the last two beside a half
  for (const Case& c : cases) {
    const ReactionSummary summary = summariseReactionTimes({{1, c.first, {}}, {2, c.second, {}}});
    EXPECT_EQ(roundedToPlaces(storedDecimal(summary.mean), 3), c.shown) << c.first << " " << c.second;
  }
}

}  // namespace
}  // namespace kinovar::field_test
