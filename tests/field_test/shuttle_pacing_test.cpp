// The shuttle run's pacing and warnings over a small level table of three levels (two, two and
// three shuttles of 10, 8 and 6 s) on a fake clock ticked every 5 hundredths, as the window's
// timer would.
#include <gtest/gtest.h>

#include "field_test/shuttle_pacing.h"
#include "platform/sound_cues.h"
#include "support/fake_timing.h"

namespace kinovar::field_test {
namespace {

const std::vector<PaceRow> kLevels = {{1, 1000, 20.0F}, {1, 2000, 21.0F}, {2, 2800, 24.0F}, {2, 3600, 25.0F},
                                      {3, 4200, 28.0F}, {3, 4800, 29.0F}, {3, 5400, 30.0F}};

class ShuttlePacing : public ::testing::Test {
 protected:
  ShuttlePacing() {
    test.setLevels(kLevels);
    for (int32_t person : {11, 12, 13}) test.addRunner(person, QStringLiteral("P%1").arg(person));
    SoundCues::forgetPlayed();
  }

  // Ticks every 5 hundredths until the clock reads `hundredths` from the start.
  void runTo(int64_t hundredths) {
    while (clock.now < start + hundredths) {
      clock.now += 5;
      test.pace();
    }
  }
  void startTest() {
    start = clock.now;
    test.start();
  }
  const Runner& runner(int32_t person) const {
    for (const Runner& r : test.runners())
      if (r.person == person) return r;
    throw std::runtime_error("no such runner");
  }
  int rowOf(int32_t person) const {
    for (size_t i = 0; i < test.runners().size(); ++i)
      if (test.runners()[i].person == person) return int(i);
    return -1;
  }

  kinovar::testing::FakeClock clock;
  int64_t start = 0;
  ShuttleTest test{clock.reader()};
};

TEST_F(ShuttlePacing, AShuttleEndsOnTheTickAfterTheOneNearestItsEndTime) {
  startTest();
  // Ticks 3 hundredths off the 5-hundredth grid: 998 is the nearest to 1000, 1003 ends the shuttle.
  clock.now = start + 3;
  test.pace();
  while (clock.now < start + 998) {
    clock.now += 5;
    test.pace();
    ASSERT_EQ(test.shuttle(), 1) << clock.now - start;
  }
  clock.now += 5;
  test.pace();
  EXPECT_EQ(test.shuttle(), 2);
  EXPECT_FLOAT_EQ(test.vo2(), 21.0F);
  // A reading equal to the last one does nothing.
  test.pace();
  EXPECT_EQ(test.shuttle(), 2);
}

// The pace follows the clock however the ticks came. Ticks held from `from` to `to` (a box open):
// the first tick after the hold ends every shuttle the clock passed meanwhile, the table's last too,
// except one a tick came in and whose end lies nearer this tick than that one (the cue rule: on
// the next tick). A warning between ticks falls in the shuttle the clock is in. A new cue cuts the
// one playing, so that tick sounds one cue: the level cue when a level was passed, else that of the
// shuttle the clock is in; a clock past the table's end is in no shuttle and sounds none.
TEST_F(ShuttlePacing, TheClockNotTheTicksSetsThePaceAndWhereAWarningFalls) {
  struct Case {
    int64_t from, to;          // hundredths from the start
    int32_t level, shuttle;    // the pace after the tick at `to`
    int32_t warnedLevel, warnedShuttle;  // a warning then notes the second previous shuttle of the clock
    QStringList cues;          // sounded by the tick at `to`
  };
  const QString level = QString::fromLatin1(kLevelCue), shuttle = QString::fromLatin1(kShuttleCue);
  for (const Case& c : {Case{500, 3000, 2, 2, 1, 2, {level}}, Case{500, 4100, 3, 1, 2, 1, {level}},
                        Case{1500, 4500, 3, 2, 2, 2, {level}}, Case{2500, 3700, 3, 1, 2, 1, {level}},
                        Case{2500, 2803, 2, 1, 1, 2, {}}, Case{3700, 4900, 3, 3, 3, 1, {shuttle}},
                        Case{2500, 2797, 2, 1, 1, 1, {}}}) {
    SCOPED_TRACE(::testing::Message() << "held from " << c.from << " to " << c.to);
    test.resetResults();
    clock.now += 100000;
    startTest();
    runTo(c.from);
    clock.now = start + c.to;
    SoundCues::forgetPlayed();
    test.pace();
    EXPECT_EQ(SoundCues::played(), c.cues);
    EXPECT_EQ(test.level(), c.level);
    EXPECT_EQ(test.shuttle(), c.shuttle);
    test.warn(rowOf(11));
    EXPECT_EQ(runner(11).level, c.warnedLevel);
    EXPECT_EQ(runner(11).shuttle, c.warnedShuttle);
  }
  // Held past the table's end: the test is complete at the first tick, everyone with its last shuttle.
  test.resetResults();
  startTest();
  runTo(500);
  clock.now = start + 6000;
  SoundCues::forgetPlayed();
  test.pace();
  EXPECT_EQ(SoundCues::played(), QStringList());
  EXPECT_TRUE(test.completed());
  EXPECT_EQ(runner(12).level, 3);
  EXPECT_EQ(runner(12).shuttle, 3);
}

TEST_F(ShuttlePacing, LevelsShuttlesSpeedAndCuesFollowTheTable) {
  startTest();
  runTo(2005);
  EXPECT_EQ(test.level(), 2);
  EXPECT_EQ(test.shuttle(), 1);
  EXPECT_FLOAT_EQ(test.speed(), 9.0F);
  test.warn(0);
  test.warn(1);  // one warning cue a shuttle
  runTo(4205);
  EXPECT_EQ(test.level(), 3);
  EXPECT_FLOAT_EQ(test.speed(), 9.5F);
  EXPECT_EQ(SoundCues::played(),
            QStringList({"snd\\nlv1.wav", "snd\\stag.wav", "snd\\nlv2.wav", "snd\\warn.wav", "snd\\stag.wav",
                         "snd\\nlv2.wav", "snd\\stag.wav"}));
}

TEST_F(ShuttlePacing, WarningsTakeTheResultOfTheSecondPreviousShuttle) {
  struct Case {
    int64_t at;  // hundredths from the start
    int32_t level, shuttle;
    float vo2;
  };
  // Shuttles 1 to 3 note level 1 shuttle 1; shuttle 4 (level 2 shuttle 2) notes level 1 shuttle 2;
  // shuttle 5 (level 3 shuttle 1) notes level 2 shuttle 1.
  for (const Case c : {Case{500, 1, 1, 20.0F}, Case{1500, 1, 1, 20.0F}, Case{2500, 1, 1, 20.0F},
                       Case{3000, 1, 2, 21.0F}, Case{4000, 2, 1, 24.0F}}) {
    test.resetResults();
    clock.now += 100000;
    startTest();
    runTo(c.at);
    test.warn(rowOf(11));
    const Runner& r = runner(11);
    EXPECT_EQ(r.status, RunnerStatus::Warning) << c.at;
    EXPECT_EQ(r.warnings, 1);
    EXPECT_EQ(r.level, c.level) << c.at;
    EXPECT_EQ(r.shuttle, c.shuttle) << c.at;
    EXPECT_FLOAT_EQ(r.vo2, c.vo2) << c.at;
    EXPECT_EQ(r.noColours, (CellColours{shuttle_colour::kRed, shuttle_colour::kSilver}));
  }
}

TEST_F(ShuttlePacing, ThreeWarningsInOneShuttleFinishARunner) {
  startTest();
  runTo(1500);
  for (int i = 0; i < 4; ++i) test.warn(rowOf(12));  // the fourth changes nothing
  const Runner& r = runner(12);
  EXPECT_EQ(r.status, RunnerStatus::Finished);
  EXPECT_EQ(r.warnings, 3);
  EXPECT_EQ(r.noColours, (CellColours{shuttle_colour::kBlack, shuttle_colour::kYellow}));  // black on yellow: readable
  EXPECT_EQ(r.statusColours, r.noColours);
  // A finished runner stays out: later shuttles leave the result alone.
  runTo(3000);
  EXPECT_EQ(runner(12).status, RunnerStatus::Finished);
  EXPECT_EQ(runner(12).shuttle, 1);
}

TEST_F(ShuttlePacing, AWarningThenACleanShuttleIsActiveAgainWithZeros) {
  startTest();
  runTo(1500);
  test.warn(rowOf(13));
  runTo(2005);  // the warned shuttle ends: the mark goes, the warning stays
  EXPECT_EQ(runner(13).warnings, 1);
  EXPECT_EQ(runner(13).noColours, (CellColours{shuttle_colour::kBlack, shuttle_colour::kSilver}));
  runTo(2805);  // a whole shuttle without a warning
  const Runner& r = runner(13);
  EXPECT_EQ(r.status, RunnerStatus::Active);
  EXPECT_EQ(r.statusColours, (CellColours{shuttle_colour::kGreen, shuttle_colour::kSilver}));
  EXPECT_EQ(r.warnings, 0);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.shuttle, 0);
  EXPECT_FLOAT_EQ(r.vo2, 0.0F);
}

TEST_F(ShuttlePacing, TheTestEndsWhenNoRunnerIsLeftAndSortsByVO2) {
  bool ended = false;
  test.ended = [&] { ended = true; };
  startTest();
  runTo(500);
  for (int i = 0; i < 3; ++i) test.warn(rowOf(11));  // out in shuttle 1: level 1 shuttle 1
  runTo(3000);
  for (int i = 0; i < 3; ++i) test.warn(rowOf(12));  // out in shuttle 4: level 1 shuttle 2
  runTo(4500);
  for (int i = 0; i < 3; ++i) test.warn(rowOf(13));  // out in shuttle 6: level 2 shuttle 2
  EXPECT_TRUE(test.running());
  runTo(4805);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(test.running());
  EXPECT_TRUE(test.completed());
  ASSERT_EQ(test.runners().size(), 3u);
  EXPECT_EQ(test.runners()[0].person, 13);
  EXPECT_EQ(test.runners()[0].no, 3);  // each row keeps its No
  EXPECT_EQ(test.runners()[1].person, 12);
  EXPECT_EQ(test.runners()[2].person, 11);
}

TEST_F(ShuttlePacing, RunnersWhoRanTheWholeTableGetItsLastShuttle) {
  startTest();
  runTo(5100);
  test.warn(rowOf(12));  // warned in the last shuttle: keeps what the warning noted
  runTo(5405);
  EXPECT_TRUE(test.completed());
  for (int32_t person : {11, 13}) {
    EXPECT_EQ(runner(person).level, 3) << person;
    EXPECT_EQ(runner(person).shuttle, 3) << person;
    EXPECT_FLOAT_EQ(runner(person).vo2, 30.0F) << person;
  }
  EXPECT_EQ(runner(12).level, 3);
  EXPECT_EQ(runner(12).shuttle, 1);
  EXPECT_FLOAT_EQ(runner(12).vo2, 28.0F);
}

TEST_F(ShuttlePacing, AnEmptyTableCompletesAtOnce) {
  test.setLevels({});
  startTest();
  EXPECT_TRUE(test.completed());
  EXPECT_FALSE(test.running());
  for (const Runner& r : test.runners()) EXPECT_EQ(r.level, 0);
}

TEST_F(ShuttlePacing, TheListTakesFifteenDistinctRunners) {
  EXPECT_FALSE(test.addRunner(12, QStringLiteral("again")));
  for (int32_t person = 100; person < 112; ++person) EXPECT_TRUE(test.addRunner(person, QStringLiteral("x")));
  EXPECT_FALSE(test.addRunner(200, QStringLiteral("16th")));
  EXPECT_EQ(test.runners().size(), 15u);
  EXPECT_EQ(test.moveDown(0), 1);
  EXPECT_EQ(test.runners()[1].person, 11);
  EXPECT_EQ(test.runners()[1].no, 2);
  EXPECT_EQ(test.moveUp(0), 0);
  test.removeRunner(0);
  EXPECT_EQ(test.runners()[0].person, 11);
  EXPECT_EQ(test.runners()[0].no, 1);
  EXPECT_EQ(test.runners().back().no, 14);
}

}  // namespace
}  // namespace kinovar::field_test
