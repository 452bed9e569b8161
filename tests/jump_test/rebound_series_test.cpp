// The rebound test against a reference worked by hand, its summary with too few jumps, and the
// series of jumps with its time base and feedback.
#include "core/decimal_rounding.h"
#include "jump_fixture.h"
#include "platform/sound_cues.h"
#include "jump_test/jump_lists.h"
#include "jump_test/jump_save.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

constexpr uint32_t kContact = 2592;  // 0.18 s
constexpr uint32_t kFlight = 6480;   // 0.45 s

class ReboundTest : public JumpFixture {
 protected:
  ReboundTest() {
    choose(JumpType::ReboundJump);
    EXPECT_TRUE(jumps.setReboundDuration(5.0));
  }
  // A start contact, then take-offs 0.18 s after each landing and landings 0.45 s later, until the
  // test ends or `jumpsAtMost` jumps were made.
  void play(int jumpsAtMost) {
    uint32_t s = 50000;
    contact(s);
    for (int i = 0; i < jumpsAtMost && jumps.rebound.ready; ++i) {
      release(s += kContact);
      if (!jumps.rebound.ready) break;
      contact(s += kFlight);
    }
  }
};

TEST_F(ReboundTest, ReferenceWorkedByHand) {
  play(100);
  const auto& rows = jumps.lists.rj.rows();
  ASSERT_EQ(rows.size(), 9u);
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].jumpNo, k);
    EXPECT_NEAR(rows[k].time, -0.63 + 0.63 * double(k), 1e-9) << k;
    EXPECT_EQ(rows[k].tc, 180);
    EXPECT_EQ(rows[k].tf, 450);
    EXPECT_NEAR(rows[k].hcg, 24.8316, 1e-4);
  }
  EXPECT_EQ(rows[0].power, 0.0);
  const double bosco = 9.81 * 9.81 * 0.45 * (0.18 + 0.45) / (4 * 0.18);
  EXPECT_NEAR(rows[1].power, bosco, 1e-9);

  // Ended at the take-off after row 8: 0.18 + 4.41 + 0.63 = 5.22 s > 5 s.
  EXPECT_EQ(jumps.rebound.ready, 0);
  EXPECT_NEAR(jumps.rebound.totTime, 5.04, 1e-9);
  EXPECT_NEAR(jumps.rebound.jumpTime, 5.04, 1e-9);
  EXPECT_EQ(jumps.rebound.noOfJumps, 8);
  EXPECT_NEAR(jumps.rebound.avgPower, 37.89, 0.005);
  EXPECT_NEAR(jumps.rebound.avgPower, bosco, 1e-6);
  EXPECT_NEAR(jumps.rebound.avgHcg, 24.83, 0.005);
  EXPECT_NEAR(jumps.rebound.stiffness, 123.46, 0.005);
  EXPECT_EQ(jumps.beeps(), 9);

  // Ended: further events are not taken until the list is saved or reset.
  contact(900000);
  EXPECT_EQ(jumps.lists.rj.size(), 9u);
}

// The running time is the line's, from the arrival of the first listed landing to where the line
// was heard; the test's clock (the wall clock in the program) plays no part in it.
TEST_F(ReboundTest, TheRunningTimeIsTheLinesFromTheFirstListedLanding) {
  using namespace std::chrono_literals;
  const QuietTime::LineTime line{};
  jumps.lineHeard(line);
  contact(1000);
  jumps.lineHeard(line + 180ms);
  release(1000 + kContact);
  time += 5000;
  jumps.lineHeard(line + 630ms);  // the landing that lists jump 0 starts the clock
  contact(1000 + kContact + kFlight);
  EXPECT_TRUE(jumps.rebound.clockRunning);
  EXPECT_EQ(jumps.rebound.jumpTime, 0.0);
  jumps.lineHeard(line + 2130ms);
  EXPECT_NEAR(jumps.rebound.jumpTime, 1.5, 1e-9);
  jumps.lineHeard(line + 1130ms);  // an earlier time told late steps nothing back
  EXPECT_NEAR(jumps.rebound.jumpTime, 1.5, 1e-9);
}

TEST_F(ReboundTest, ASummaryOfFewerThanTwoRowsIsZero) {
  jumps.rebound.duration = 0.1;
  contact(1000);
  release(1000 + kContact);  // 0.18 s on the mat: over before the first jump
  EXPECT_EQ(jumps.rebound.ready, 0);
  EXPECT_TRUE(jumps.lists.rj.empty());
  EXPECT_EQ(jumps.rebound.noOfJumps, 0);
  EXPECT_EQ(jumps.rebound.avgPower, 0.0);
  EXPECT_EQ(jumps.rebound.avgHcg, 0.0);
  EXPECT_EQ(jumps.rebound.stiffness, 0.0);

  jumps.lists.rj.add(ReboundRow{.tc = 180, .tf = 450});
  jumps.SummariseReboundTest();
  EXPECT_EQ(jumps.rebound.noOfJumps, 0);
  EXPECT_EQ(jumps.rebound.avgPower, 0.0);
}

// With fewer than five rebound jumps the stiffness sum is still divided by 3.
TEST_F(ReboundTest, StiffnessLeavesOutTheTwoWeakestOfTheFirstFive) {
  jumps.rebound.totTime = 3.0;
  jumps.lists.rj.add(ReboundRow{.jumpNo = 0, .tc = 100, .tf = 400, .power = 0});
  for (auto [tc, power] : {std::pair{200, 30.0}, {250, 20.0}, {100, 40.0}, {125, 25.0}})
    jumps.lists.rj.add(ReboundRow{.tc = uint16_t(tc), .tf = 400, .power = power});
  jumps.SummariseReboundTest();
  EXPECT_NEAR(jumps.rebound.stiffness, (4 / (0.2 * 0.2) + 4 / (0.1 * 0.1)) / 3.0, 1e-9);
  EXPECT_EQ(jumps.rebound.noOfJumps, 4);
}

TEST_F(ReboundTest, ABounceMergesIntoTheContact) {
  contact(1000);
  release(1000 + kContact);
  contact(1000 + kContact + 300);  // 21 ms in the air: ignored, both stamps stay
  EXPECT_TRUE(jumps.lists.rj.empty());
  release(1000 + 2 * kContact);
  contact(1000 + 2 * kContact + kFlight);
  ASSERT_EQ(jumps.lists.rj.size(), 1u);
  EXPECT_EQ(jumps.lists.rj[0].tc, 360);  // the bounce is part of the contact
  EXPECT_EQ(jumps.lists.rj[0].tf, 450);
}

class SeriesTest : public JumpFixture {
 protected:
  SeriesTest() { choose(JumpType::Series); }
  // Jumps of the given flight times, each after 0.2 s on the mat.
  void play(std::initializer_list<uint32_t> flights) {
    uint32_t s = 10000;
    contact(s);
    for (uint32_t f : flights) {
      release(s += 2880);
      contact(s += f);
    }
  }
};

TEST_F(SeriesTest, TimesFromTheTakeOffOrTheLanding) {
  for (int16_t start : {1, 2}) {
    ResetJumpList(jumps, JumpType::Series);
    jumps.series.start = start;
    play({7200, 7200, 7200});
    const auto& rows = jumps.lists.series.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].jumpNo, 1);
    EXPECT_EQ(rows[0].time, 0.0);
    EXPECT_NEAR(rows[1].time, start == 1 ? 0.5 : 0.7, 1e-9);
    EXPECT_NEAR(rows[2].time, start == 1 ? 1.2 : 1.4, 1e-9);
    EXPECT_EQ(rows[2].tc, 200);
  }
}

TEST_F(SeriesTest, CuesByTheFeedbackBand) {
  jumps.series.useFeedback = 1;
  jumps.series.feedbackBase = 25;
  jumps.series.feedbackPercent = 100;
  jumps.updateFeedbackHeight();
  struct Case {
    uint32_t flight;
    int cues;  // cues asked for by this jump
    int16_t bar;
  } cases[] = {
      {5760, 1, 13},  // 0.4 s: 19.62 cm, below the target of 25 cm
      {6480, 1, 16},  // 0.45 s: 24.83 cm, just below it
      {7200, 0, 20},  // 0.5 s: 30.66 cm, inside the band up to 1.3 x 25 = 32.5 cm
      {8640, 1, 28},  // 0.6 s: 44.15 cm, above it
  };
  for (const Case& c : cases) {
    const int before = SoundCues::requested();
    play({c.flight});
    EXPECT_EQ(SoundCues::requested() - before, c.cues) << c.flight;
    EXPECT_EQ(jumps.series.barValue, c.bar) << c.flight;
    ResetJumpList(jumps, JumpType::Series);
  }
  // No target: nothing is played.
  jumps.series.feedbackBase = 0;
  jumps.updateFeedbackHeight();
  const int before = SoundCues::requested();
  play({5760, 8640});
  EXPECT_EQ(SoundCues::requested(), before);
}

// The target height is the percentage of the base's decimal, as the base box shows it and the
// report prints the level: 50 % of 30.3 cm is 15.15 cm (15.2), where the base's 4-byte real gives
// 15.1499996 (15.1). A jump of 0.8 s in the air, 78.48 cm, is on the target of 120 % of 65.4 cm
// and gets no cue, where the base's real (65.4000015) put the target above it.
TEST_F(SeriesTest, TheTargetIsThePercentageOfTheBasesDecimal) {
  jumps.series.useFeedback = 1;
  struct Case {
    float base;
    int32_t percent;
    double shown;  // at one place
  } cases[] = {{30.3F, 50, 15.2}, {65.4F, 120, 78.5}};
  for (const Case& c : cases) {
    jumps.series.feedbackBase = c.base;
    jumps.series.feedbackPercent = c.percent;
    jumps.updateFeedbackHeight();
    EXPECT_EQ(roundedToPlaces(jumps.series.feedbackHeight, 1), c.shown) << c.percent << " % of " << c.base;
  }
  const int before = SoundCues::requested();
  play({11520});
  ASSERT_EQ(jumps.lists.series.size(), 1u);
  EXPECT_DOUBLE_EQ(jumps.lists.series[0].hcg, 78.48);
  EXPECT_EQ(SoundCues::requested() - before, 0) << "a cue for a jump on the target";
}

TEST_F(SeriesTest, AStoppedSeriesTakesNoJumpsUntilItStartsAgain) {
  play({7200});
  jumps.stopSeries();
  play({7200});
  EXPECT_EQ(jumps.lists.series.size(), 1u);
  ResetJumpList(jumps, JumpType::Series);
  EXPECT_EQ(jumps.series.finished, 0);
  play({7200});
  ASSERT_EQ(jumps.lists.series.size(), 1u);
  EXPECT_EQ(jumps.lists.series[0].jumpNo, 1);
}

// Events lost on the line in a rebound test or a series, told by the reader or seen in the mat's
// sequence (a take-off after a take-off): no contact time is taken from the unit clock's zero, the
// rebound test neither ends at the next take-off as if its time were up nor starts again in the
// middle of the set. The test ends at its last jump measured, keeps its rows and says so once; a
// few noise bytes that lost no frame change nothing.
TEST_F(JumpFixture, AnEventLostInAReboundTestOrASeriesEndsItAtTheLastJumpMeasured) {
  enum class Loss { Landing, TakeOff, Noise };
  struct Case {
    const char* what;
    JumpType type;
    Loss loss;
    bool told;  // the reader handed over a gap; else only the sequence shows it
  } cases[] = {
      {"rebound, a landing lost in a gap", JumpType::ReboundJump, Loss::Landing, true},
      {"rebound, a landing lost without a trace", JumpType::ReboundJump, Loss::Landing, false},
      {"rebound, a take-off lost in a gap", JumpType::ReboundJump, Loss::TakeOff, true},
      {"rebound, a take-off lost without a trace", JumpType::ReboundJump, Loss::TakeOff, false},
      {"rebound, noise between two events", JumpType::ReboundJump, Loss::Noise, true},
      {"series, a landing lost in a gap", JumpType::Series, Loss::Landing, true},
      {"series, a take-off lost without a trace", JumpType::Series, Loss::TakeOff, false},
      {"series, noise between two events", JumpType::Series, Loss::Noise, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetJumpList(jumps, JumpType::ReboundJump);
    ResetJumpList(jumps, JumpType::Series);
    choose(c.type);
    std::vector<GapDrop> said;
    jumps.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
    const auto gap = [&](uint64_t lostFrames) {
      if (c.told) jumps.streamGap(StreamGap{.droppedBytes = 3, .lostFrames = lostFrames});
    };
    uint32_t s = 100000;  // about 7 s on the unit's clock
    contact(s);
    for (int i = 0; i < 2; ++i) jump(s += usb(0.2), usb(0.5)), s += usb(0.5);
    if (c.loss == Loss::Landing) {
      release(s += usb(0.2));
      s += usb(0.5);  // lost
      gap(1);
    } else if (c.loss == Loss::TakeOff) {
      s += usb(0.2);  // lost
      gap(1);
      contact(s += usb(0.5));
    } else {
      gap(0);
    }
    for (int i = 0; i < 3; ++i) jump(s += usb(0.2), usb(0.5)), s += usb(0.5);

    const bool rebound = c.type == JumpType::ReboundJump;
    const size_t rows = rebound ? jumps.lists.rj.size() : jumps.lists.series.size();
    for (size_t k = 0; k < jumps.lists.rj.size(); ++k) EXPECT_EQ(jumps.lists.rj[k].tc, 200) << k;
    for (size_t k = 0; k < jumps.lists.series.size(); ++k) EXPECT_EQ(jumps.lists.series[k].tc, 200) << k;
    if (c.loss == Loss::Noise) {
      EXPECT_EQ(rows, 5u);
      EXPECT_TRUE(said.empty());
      continue;
    }
    EXPECT_EQ(rows, 2u);  // the jumps before the loss, neither emptied nor joined by later ones
    EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::TestEnded});
    if (rebound) {
      EXPECT_EQ(jumps.rebound.ready, 0);
      EXPECT_NEAR(jumps.rebound.totTime, 0.7, 1e-9);  // to the landing of the last jump measured
    } else {
      EXPECT_EQ(jumps.series.finished, 1);
    }
  }
}

// A save declined leaves the test's rows listed, the test armed for its next first landing: they
// are no test under way. Another person or jump type chosen ends nothing (nothing is said dropped,
// and a series is not stopped into one to save), and events lost while the test waits drop only the
// test that waits, as with an empty list. Once the next test has begun at its landing, it is under
// way, and ended before a jump of its own it had measured nothing.
TEST_F(JumpFixture, ATestWhoseSaveWasDeclinedIsNoTestUnderWay) {
  enum class Then { Change, Gap };
  for (const JumpType type : {JumpType::ReboundJump, JumpType::Series}) {
    for (const bool landed : {false, true}) {
      for (const Then then : {Then::Change, Then::Gap}) {
        const bool rebound = type == JumpType::ReboundJump;
        SCOPED_TRACE(std::string(rebound ? "rebound" : "series") + (landed ? ", the next landing made" : "") +
                     (then == Then::Change ? ", a change of choice" : ", events lost"));
        choose(type);
        EXPECT_TRUE(jumps.setReboundDuration(1.0));
        uint32_t s = 100000;
        contact(s);
        for (int i = 0; i < 4; ++i) jump(s += usb(0.2), usb(0.5)), s += usb(0.5);
        if (rebound) {
          ASSERT_EQ(jumps.reboundStage(), ReboundStage::Ended);
        } else {
          jumps.stopSeries();
        }
        prompts.then(ButtonNo);
        ASSERT_EQ(rebound ? SaveReboundTest(jumps) : SaveSeries(jumps), SetSaved::NotStored);
        ASSERT_FALSE(rebound ? jumps.lists.rj.empty() : jumps.lists.series.empty());
        if (landed) jump(s += usb(2.5), usb(0.5));  // stepped off and on again
        EXPECT_EQ(jumps.matJumpUnderWay(), landed);
        // The next test's first landing takes the declined rows away: stopped before its first
        // jump, it has none of them to store.
        EXPECT_EQ(rebound ? jumps.lists.rj.empty() : jumps.lists.series.empty(), landed);

        std::vector<GapDrop> said;
        jumps.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
        if (then == Then::Change) {
          EXPECT_EQ(jumps.endMatJumpUnderWay(), landed);
        } else {
          jumps.streamGap(StreamGap{.droppedBytes = 10, .lostFrames = 1});
          EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::Test});
        }
        const bool ended = landed || then == Then::Gap;
        if (rebound) {
          EXPECT_EQ(jumps.reboundStage(), ended ? ReboundStage::Dropped : ReboundStage::WaitsForLanding);
        } else {
          EXPECT_EQ(jumps.series.finished, ended ? 1 : 0);
        }
        jumps.hooks.gapDrop = {};
        ResetJumpList(jumps, type);
      }
    }
  }
}

// A take-off before the landing that begins a rebound test or a series (the jumper stood on the
// mat when it was armed) times nothing: the test begins at the landing, and no contact time is
// taken from the unit clock's zero or from the test before.
TEST_F(JumpFixture, ATakeOffBeforeTheFirstLandingTimesNothing) {
  for (JumpType type : {JumpType::ReboundJump, JumpType::Series}) {
    SCOPED_TRACE(int(type));
    choose(type);
    uint32_t s = 100000;
    release(s);
    contact(s += usb(0.5));  // the first landing
    jump(s += usb(0.2), usb(0.5));
    const uint16_t tc = type == JumpType::ReboundJump ? jumps.lists.rj[0].tc : jumps.lists.series[0].tc;
    EXPECT_EQ(tc, 200);
    if (type == JumpType::ReboundJump) {
      EXPECT_EQ(jumps.rebound.ready, 1);
    }
  }
}

// A rebound test or series armed and waiting for its first landing: events lost that may hold a
// landing (a gap, a take-off after a take-off) may have begun it, so it is dropped and said, and
// the next landing begins nothing until Reset; a landing after a landing lost only a take-off, and
// the landing begins the test.
TEST_F(JumpFixture, ATestWaitingForItsFirstLandingIsDroppedByEventsLostThatMayHoldIt) {
  enum class Loss { Gap, TakeOffAfterTakeOff, LandingAfterLanding };
  struct Case {
    const char* what;
    Loss loss;
    bool dropped;
  } cases[] = {
      {"a gap that lost a frame", Loss::Gap, true},
      {"a take-off after a take-off", Loss::TakeOffAfterTakeOff, true},
      {"a landing after a landing", Loss::LandingAfterLanding, false},
  };
  for (const JumpType type : {JumpType::ReboundJump, JumpType::Series}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type == JumpType::ReboundJump ? "rebound, " : "series, ") + c.what);
      choose(type);
      uint32_t s = 100000;
      // The mat's last event before the test was armed: a landing (a test reset on the mat) or a
      // take-off (the jumper stepped off).
      if (c.loss == Loss::LandingAfterLanding) contact(s);
      else release(s);
      ResetJumpList(jumps, type);
      std::vector<GapDrop> said;
      jumps.hooks.gapDrop = [&](GapDrop what) { said.push_back(what); };
      if (c.loss == Loss::Gap) jumps.streamGap(StreamGap{.droppedBytes = 10, .lostFrames = 1});
      if (c.loss == Loss::TakeOffAfterTakeOff) release(s += usb(1.0));
      contact(s += usb(0.5));
      for (int i = 0; i < 3; ++i) jump(s += usb(0.2), usb(0.5)), s += usb(0.5);
      const size_t rows = type == JumpType::ReboundJump ? jumps.lists.rj.size() : jumps.lists.series.size();
      if (c.dropped) {
        EXPECT_EQ(said, std::vector<GapDrop>{GapDrop::Test});
        EXPECT_EQ(rows, 0u);
        EXPECT_EQ(type == JumpType::ReboundJump ? jumps.reboundStage() == ReboundStage::Dropped : jumps.series.finished == 1,
                  true);
      } else {
        EXPECT_TRUE(said.empty());
        EXPECT_EQ(rows, 3u);
      }
    }
  }
}

}  // namespace
}  // namespace kinovar::jump_test::testing
