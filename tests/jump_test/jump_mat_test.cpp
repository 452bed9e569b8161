// Mat timing of single jumps and drop jumps: the limits, the heights and times of accepted jumps,
// and the events that must not make a jump.
#include <array>
#include <chrono>
#include <functional>

#include "jump_fixture.h"
#include "jump_test/jump_lists.h"
#include "jump_test/jump_reader.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

TEST_F(JumpFixture, FlightsAreAcceptedStrictlyInsideTheLimits) {
  struct Case {
    const char* what;
    int model;
    uint32_t ticks;
    bool accepted;
  } cases[] = {
      {"USB 0.1 s exactly", 4, 1440, false},
      {"USB just above 0.1 s", 4, 1441, true},
      {"USB just below 1.2 s", 4, 17279, true},
      {"USB 1.2 s exactly", 4, 17280, false},
      {"serial 0.0999 s", 1, 15345, false},
      {"serial 0.5 s", 1, 76800, true},
      {"serial above 1.2 s", 1, 184320, false},
  };
  choose(JumpType::CounterMovementJump);
  for (const Case& c : cases) {
    unitLink().kvType = c.model;
    const size_t before = jumps.lists.cmj.size();
    jump(100000, c.ticks);
    EXPECT_EQ(jumps.lists.cmj.size() - before, c.accepted ? 1u : 0u) << c.what;
    EXPECT_EQ(jumps.timing.release, 0u) << c.what;
  }
  EXPECT_EQ(jumps.beeps(), 3);
}

TEST_F(JumpFixture, HalfASecondOfFlightIsThirtyCentimetres) {
  choose(JumpType::SquatJump);
  jumps.choices.side = 3;
  jump(5000, 7200);
  unitLink().kvType = 1;
  jump(5000, 76800);
  ASSERT_EQ(jumps.lists.sj.size(), 2u);
  for (const SingleJumpRow& row : jumps.lists.sj.rows()) {
    EXPECT_NEAR(row.hcg, 9.81 * 0.5 * 0.5 / 8 * 100, 1e-6);  // 30.656 cm
    EXPECT_EQ(row.tf, 500);
    EXPECT_EQ(row.sideCode, 3);
    EXPECT_EQ(row.side, QStringLiteral("Right"));
    EXPECT_EQ(row.date, kDay);
    EXPECT_EQ(row.clock, kNoon);
    EXPECT_EQ(row.sensorType, int32_t(JumpSensor::ContactMat));
  }
  EXPECT_EQ(jumps.lists.sj[0].trialNo, 1);
  EXPECT_EQ(jumps.lists.sj[1].trialNo, 2);
}

// 6480 USB ticks are 0.45 s exactly: a 4-byte tick would make that 449 ms.
TEST_F(JumpFixture, MillisecondsAreTruncatedFromTheExactSpan) {
  choose(JumpType::CounterMovementJump);
  jump(1000, 6480);
  jump(1000, 1441);  // 100.069 ms
  ASSERT_EQ(jumps.lists.cmj.size(), 2u);
  EXPECT_EQ(jumps.lists.cmj[0].tf, 450);
  EXPECT_EQ(jumps.lists.cmj[1].tf, 100);
}

TEST_F(JumpFixture, AJumpAcrossTheCounterWrapIsMeasured) {
  choose(JumpType::CounterMovementJump);
  jump(0xFFFFFFFFu - 3599, 7200);  // the landing's stamp has wrapped to 3600
  ASSERT_EQ(jumps.lists.cmj.size(), 1u);
  EXPECT_EQ(jumps.lists.cmj[0].tf, 500);
}

TEST_F(JumpFixture, EventsThatMakeNoJump) {
  choose(JumpType::CounterMovementJump);
  contact(20000);  // a contact without a take-off
  release(30000);
  jumps.onMatEvent(MatEvent::Other, 31000);  // another channel or code clears the take-off
  contact(37200);
  release(40000);
  contact(40300);  // a bounce: 21 ms off the mat
  release(50000);
  contact(40000);  // the stream restarted between take-off and landing: a huge span
  EXPECT_TRUE(jumps.lists.cmj.empty());
  EXPECT_EQ(jumps.beeps(), 0);
}

TEST_F(JumpFixture, NoJumpIsTakenWithoutAPerson) {
  choose(JumpType::CounterMovementJump);
  jumps.person.id = 0;
  jump(1000, 7200);
  EXPECT_TRUE(jumps.lists.cmj.empty());
}

TEST_F(JumpFixture, ALoadJumpKeepsTheLoadAndItsKind) {
  choose(JumpType::LoadJump);
  jumps.choices.loadJumpLoad = 40;
  jumps.choices.loadJumpKind = 2;
  jump(1000, 5760);
  ASSERT_EQ(jumps.lists.lj.size(), 1u);
  EXPECT_EQ(jumps.lists.lj[0].jumpNo, 1);
  EXPECT_EQ(jumps.lists.lj[0].load, 40);
  EXPECT_EQ(jumps.lists.lj[0].jumpType, QStringLiteral("2"));
  EXPECT_EQ(jumps.lists.lj[0].tf, 400);
}

// Box landing, take-off 0.25 s later, landing 0.45 s after that, from 40 cm.
TEST_F(JumpFixture, DropJumpFromTheBox) {
  choose(JumpType::DropJump);
  ASSERT_TRUE(jumps.setDropHeight(40));
  contact(100000);
  release(100000 + usb(0.25));
  contact(100000 + usb(0.25) + usb(0.45));
  ASSERT_EQ(jumps.lists.dj.size(), 1u);
  const DropJumpRow& row = jumps.lists.dj[0];
  EXPECT_EQ(row.tc, 250);
  EXPECT_EQ(row.tf, 450);
  EXPECT_EQ(row.dropHeight, 40);
  EXPECT_NEAR(row.hcg, 24.8316, 1e-4);
  EXPECT_NEAR(row.power, 27.10, 0.005);
  EXPECT_EQ(jumps.timing.contact, 0u);
  EXPECT_EQ(jumps.timing.release, 0u);
}

TEST_F(JumpFixture, ATakeOffTooSoonAfterTheBoxLandingStartsOver) {
  choose(JumpType::DropJump);
  contact(100000);
  release(100000 + usb(0.05));  // 0.05 s or less: not a take-off
  EXPECT_EQ(jumps.timing.release, 0u);
  contact(100000 + usb(0.5));  // taken as a new landing from the box
  EXPECT_EQ(jumps.timing.contact, 100000 + usb(0.5));
  release(100000 + usb(0.8));
  contact(100000 + usb(1.3));
  ASSERT_EQ(jumps.lists.dj.size(), 1u);
  EXPECT_EQ(jumps.lists.dj[0].tc, 300);
}

// A single or drop jump whose take-off or landing was lost on the line, told by the reader or seen
// in the mat's sequence, is dropped and said once; the jumps around it stand, and a few noise
// bytes that lost no frame change nothing.
TEST_F(JumpFixture, AJumpWithAnEventLostOnTheLineIsDroppedAndSaid) {
  const StreamGap lost{.damagedFrames = 1, .lostFrames = 1}, noise{.droppedBytes = 3};
  struct Case {
    const char* what;
    JumpType type;
    std::function<void(JumpTest&, uint32_t&)> loss;  // between the first jump and the last
    size_t rows;
  } cases[] = {
      {"a landing lost in a gap", JumpType::CounterMovementJump,
       [&](JumpTest& j, uint32_t& s) {
         j.onMatEvent(MatEvent::Release, s += usb(1));
         j.streamGap(lost);
       },
       2},
      {"a landing lost without a trace", JumpType::SquatJump,
       [](JumpTest& j, uint32_t& s) { j.onMatEvent(MatEvent::Release, s += usb(1)); }, 2},
      {"a take-off lost without a trace", JumpType::LoadJump,
       [](JumpTest& j, uint32_t& s) { j.onMatEvent(MatEvent::Contact, s += usb(1.5)); }, 2},
      {"noise between two events", JumpType::ArmSwingJump,
       [&](JumpTest& j, uint32_t& s) {
         j.onMatEvent(MatEvent::Release, s += usb(1));
         j.streamGap(noise);
         j.onMatEvent(MatEvent::Contact, s += usb(0.5));
       },
       3},
      {"a drop jump's landing lost in a gap", JumpType::DropJump,
       [&](JumpTest& j, uint32_t& s) {
         j.onMatEvent(MatEvent::Release, s += usb(1));
         j.onMatEvent(MatEvent::Contact, s += usb(2));  // from the box
         j.onMatEvent(MatEvent::Release, s += usb(0.25));
         j.streamGap(lost);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JumpTest j;
    j.person.id = jumps.person.id;
    j.chooseJumpType(c.type);
    int said = 0;
    j.hooks.gapDrop = [&](GapDrop what) {
      EXPECT_EQ(what, GapDrop::Jump);
      ++said;
    };
    // A jump as the type makes it: from the box first for a drop jump.
    const auto jumpOnce = [&](uint32_t& s) {
      if (c.type == JumpType::DropJump) {  // off the mat, up on the box, down on the mat
        j.onMatEvent(MatEvent::Release, s += usb(1));
        j.onMatEvent(MatEvent::Contact, s += usb(2));
      }
      j.onMatEvent(MatEvent::Release, s += usb(0.25));
      j.onMatEvent(MatEvent::Contact, s += usb(0.5));
    };
    uint32_t s = 100000;
    j.onMatEvent(MatEvent::Contact, s);
    jumpOnce(s);
    c.loss(j, s);
    jumpOnce(s);
    EXPECT_EQ(j.lists.rowsOf(c.type), c.rows);
    EXPECT_EQ(said, c.rows == 3 ? 0 : 1);
  }
}

// A frame taken while the mat's line rested, with strays after it, may have been two halves: the
// gap after it puts it in doubt, and the row its landing made goes (a rebound test or series it
// added to is dropped whole), said once. A frame in doubt that made no row leaves the rows.
TEST_F(JumpFixture, AGapThatPutsTheLandingBeforeItInDoubtTakesItsRow) {
  const StreamGap inDoubt{.droppedBytes = 5, .previousInDoubt = true, .lostFrames = 1};
  struct Case {
    const char* what;
    JumpType type;
    bool afterALanding;
    size_t rows;
  } cases[] = {
      {"a counter-movement jump", JumpType::CounterMovementJump, true, 1},
      {"a drop jump", JumpType::DropJump, true, 1},
      {"a rebound test", JumpType::ReboundJump, true, 0},
      {"a series", JumpType::Series, true, 0},
      {"a take-off in doubt", JumpType::CounterMovementJump, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JumpTest j;
    j.person.id = jumps.person.id;
    j.chooseJumpType(c.type);
    int said = 0;
    j.hooks.gapDrop = [&](GapDrop) { ++said; };
    uint32_t s = 100000;
    j.onMatEvent(MatEvent::Contact, s);
    for (int i = 0; i < 2; ++i) {
      if (c.type == JumpType::DropJump) {  // off the mat, up on the box, down on the mat
        j.onMatEvent(MatEvent::Release, s += usb(1));
        j.onMatEvent(MatEvent::Contact, s += usb(2));
      }
      j.onMatEvent(MatEvent::Release, s += usb(0.25));
      j.onMatEvent(MatEvent::Contact, s += usb(0.5));
    }
    if (!c.afterALanding) j.onMatEvent(MatEvent::Release, s += usb(0.25));
    const size_t before = j.lists.rowsOf(c.type);
    ASSERT_GT(before, 0u);
    j.streamGap(inDoubt);
    EXPECT_EQ(j.lists.rowsOf(c.type), c.rows);
    EXPECT_EQ(said, 1);
  }
}

TEST_F(JumpFixture, EntriesRefuseValuesOfZeroOrLess) {
  for (double bad : {0.0, -5.0}) {
    EXPECT_FALSE(jumps.setDropHeight(bad));
    EXPECT_FALSE(jumps.setReboundDuration(bad));
  }
  EXPECT_EQ(jumps.choices.dropHeight, 10.0);
  EXPECT_EQ(jumps.rebound.duration, 15.0);
  EXPECT_EQ(prompts.shown().size(), 4u);
  EXPECT_EQ(prompts.texts()[0], QStringLiteral("The drop height must be more than 0 cm."));
}

TEST(MatEventOf, DecodesBothUnitsAndRefusesTheRest) {
  const auto usbFrame = [](uint8_t channel, uint8_t event) {
    std::array<uint8_t, 30> p{};
    p[0] = channel;
    p[1] = event;
    p[2] = 0x10;
    p[3] = 0x27;  // stamp 10000
    return p;
  };
  const auto comFrame = [](uint8_t event) {
    std::array<uint8_t, 18> p{};
    p[0] = event;
    p[1] = 0x10;
    p[2] = 0x27;
    return p;
  };
  struct Case {
    const char* what;
    MatEventFrame frame;
    MatEvent expected;
  } cases[] = {
      {"USB contact", matEventOf(usbFrame(0, 0), EventClock::Usb), MatEvent::Contact},
      {"USB release", matEventOf(usbFrame(0, 1), EventClock::Usb), MatEvent::Release},
      {"USB photocell", matEventOf(usbFrame(1, 1), EventClock::Usb), MatEvent::Other},
      {"USB other code", matEventOf(usbFrame(0, 7), EventClock::Usb), MatEvent::Other},
      {"serial contact", matEventOf(comFrame(1), EventClock::Serial), MatEvent::Contact},
      {"serial release", matEventOf(comFrame(2), EventClock::Serial), MatEvent::Release},
      {"serial photocell", matEventOf(comFrame(3), EventClock::Serial), MatEvent::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.frame.event, c.expected) << c.what;
    EXPECT_EQ(c.frame.stamp, 10000u) << c.what;
  }
  const std::array<uint8_t, 10> tooShort{};
  EXPECT_EQ(matEventOf(tooShort, EventClock::Usb).event, MatEvent::Other);
}

// A change of choice while a jump or a test is under way on the mat ends it; the window then holds
// the mat, which takes no event as a jump, so the rest of the movement makes nothing of the next
// choice. A rebound test keeps the rows it measured.
TEST_F(JumpFixture, AJumpUnderWayEndsWithItsChoiceAndAHeldMatTakesNothing) {
  choose(JumpType::CounterMovementJump);
  release(usb(1.0));
  ASSERT_TRUE(jumps.matJumpUnderWay());
  EXPECT_TRUE(jumps.endMatJumpUnderWay());
  EXPECT_FALSE(jumps.matJumpUnderWay());
  jumps.holdMat(true);
  contact(usb(1.5));         // the landing of the jump that was in the air
  jump(usb(2.5), usb(0.5));  // a jump 1 s after it
  EXPECT_TRUE(jumps.lists.cmj.empty());
  jumps.holdMat(false);
  jump(usb(5.5), usb(0.5));
  EXPECT_EQ(jumps.lists.cmj.size(), 1u);
  EXPECT_FALSE(jumps.endMatJumpUnderWay());  // nothing under way: nothing ended

  choose(JumpType::ReboundJump);
  jumps.setReboundDuration(15.0);
  contact(usb(10.0));
  jump(usb(10.2), usb(0.45));
  jump(usb(10.85), usb(0.45));
  ASSERT_EQ(jumps.reboundStage(), ReboundStage::Running);
  const size_t rows = jumps.lists.rj.size();
  ASSERT_GT(rows, 0u);
  EXPECT_TRUE(jumps.endMatJumpUnderWay());
  EXPECT_EQ(jumps.reboundStage(), ReboundStage::Ended);
  EXPECT_EQ(jumps.lists.rj.size(), rows);
  jump(usb(11.5), usb(0.45));  // the jumping goes on: no test of the next choice begins
  EXPECT_EQ(jumps.lists.rj.size(), rows);
}

// A held mat measures nothing, so events lost meanwhile (in a gap, or a repeated event) cost no
// jump and say none; armed again, the same loss drops the jump under way and says so once.
TEST_F(JumpFixture, AHeldMatSaysNoJumpWasLostForAGap) {
  choose(JumpType::CounterMovementJump);
  int said = 0;
  jumps.hooks.gapDrop = [&](GapDrop) { ++said; };
  jumps.holdMat(true);
  release(usb(1.0));
  jumps.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  release(usb(1.5));  // its landing lost without a trace
  EXPECT_EQ(said, 0);
  jumps.holdMat(false);
  contact(usb(2.0));
  release(usb(4.0));
  jumps.streamGap(StreamGap{.damagedFrames = 1, .lostFrames = 1});
  EXPECT_EQ(said, 1);
}

// The mat's quiet, which the window arms it again on: 2 s of the line heard without an event (a
// person standing on the mat, or gone from it), held or not; an event or lost events start it again.
TEST_F(JumpFixture, TheMatIsStillAfterTwoQuietSecondsWithoutAnEventOrALoss) {
  const trials::QuietTime::LineTime lineStart{};
  double heard = 0;  // the line's time goes on from case to case
  const auto quietFor = [&](int hundredths) {
    heard += hundredths / 100.0;
    jumps.lineHeard(lineStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(heard)));
  };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    bool still;
  } cases[] = {
      {"a hundredth short of 2 s", [&] { quietFor(199); }, false},
      {"2 s heard quiet", [&] { quietFor(200); }, true},
      {"2 s heard quiet in one reading, as after a question", [&] { quietFor(6000); }, true},
      {"an event in the middle",
       [&] {
         quietFor(150);
         release(usb(3.0));  // heard at 3.0 s
         quietFor(150);
       },
       false},
      {"events lost in the middle",
       [&] {
         quietFor(150);
         jumps.streamGap(StreamGap{.lostFrames = 1});
         quietFor(150);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    choose(JumpType::CounterMovementJump);
    jumps.holdMat(true);
    quietFor(0);
    contact(usb(1.5));  // the person lands and stands on the mat, heard when the event came
    c.meanwhile();
    EXPECT_EQ(jumps.matStill(), c.still);
  }
}

}  // namespace
}  // namespace kinovar::jump_test::testing
