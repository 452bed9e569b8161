/*
 * Checks how LinkHold shares the unit link. While a Test hold exists, each Register hold's ask is
 * refused, with tell set only on its first refusal for that test. Once the test ends, the next
 * granted ask reports resumed a single time. testHolder names the live Test hold, or is empty.
 */
#include "link/link_hold.h"

#include <gtest/gtest.h>

#include <memory>

namespace kinovar {
namespace {

using Kind = LinkHold::Kind;

TEST(LinkHold, ATestTakesTheLinkOverAndTheRegisterWindowIsToldOnce) {
  LinkHold sensorForm(Kind::Register, "UpdateSensor");
  LinkHold::Access a = sensorForm.ask();
  EXPECT_TRUE(a.granted);
  EXPECT_FALSE(a.resumed);
  EXPECT_EQ(LinkHold::testHolder(), "");

  auto test = std::make_unique<LinkHold>(Kind::Test, "TestJump");
  EXPECT_EQ(LinkHold::testHolder(), "TestJump");
  EXPECT_TRUE(test->ask().granted);
  a = sensorForm.ask();
  EXPECT_FALSE(a.granted);
  EXPECT_TRUE(a.tell);
  for (int i = 0; i < 3; ++i) {
    a = sensorForm.ask();
    EXPECT_FALSE(a.granted);
    EXPECT_FALSE(a.tell);  // said once, not at every tick
  }

  test.reset();
  EXPECT_EQ(LinkHold::testHolder(), "");
  a = sensorForm.ask();
  EXPECT_TRUE(a.granted);
  EXPECT_TRUE(a.resumed);  // the test reset the unit: the form sets it up again
  EXPECT_FALSE(sensorForm.ask().resumed);
}

// A test created and destroyed between two asks is never seen refusing, yet the next ask still
// reports resumed, with no tell.
TEST(LinkHold, ATestThatCameAndWentUnseenStillMeansTheUnitWasTaken) {
  LinkHold exerciseForm(Kind::Register, "UpdateMachine");
  { LinkHold test(Kind::Test, "TestMaxPow"); }
  const LinkHold::Access a = exerciseForm.ask();
  EXPECT_TRUE(a.granted);
  EXPECT_TRUE(a.resumed);
  EXPECT_FALSE(a.tell);
}

TEST(LinkHold, TwoRegisterWindowsShareTheLinkAndEachTestsRefusalIsToldOnce) {
  LinkHold first(Kind::Register, "UpdateSensor");
  LinkHold second(Kind::Register, "UpdateMachine");
  EXPECT_TRUE(first.ask().granted);
  EXPECT_TRUE(second.ask().granted);
  {
    LinkHold test(Kind::Test, "TestAdvanced");
    EXPECT_TRUE(first.ask().tell);
    EXPECT_TRUE(second.ask().tell);
  }
  EXPECT_TRUE(first.ask().granted);
  LinkHold test(Kind::Test, "TestRehab");
  // tell is kept per test: the new test makes both windows tell again, each only once.
  EXPECT_TRUE(first.ask().tell);  // another test: told again
  EXPECT_TRUE(second.ask().tell);
  EXPECT_FALSE(second.ask().tell);
}

}  // namespace
}  // namespace kinovar
