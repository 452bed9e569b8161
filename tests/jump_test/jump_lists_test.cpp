// Best heights with the FT% estimate, and the list buttons that delete rows.
#include "jump_fixture.h"
#include "numeric/person_maths.h"
#include "jump_test/jump_lists.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

// The side text is empty unless given, so most tests tell both legs by side code 1 alone.
SingleJumpRow single(double hcg, int16_t side, const QString& sideText = {}) {
  return SingleJumpRow{.hcg = hcg, .side = sideText, .sideCode = side};
}

// Each test fills the squat and counter-movement lists, then recomputes the bests in one call.
class BestJumpsTest : public JumpFixture {
 protected:
  void fill(std::initializer_list<SingleJumpRow> squats, std::initializer_list<SingleJumpRow> counters) {
    for (const SingleJumpRow& r : squats) jumps.lists.sj.add(r);
    for (const SingleJumpRow& r : counters) jumps.lists.cmj.add(r);
    jumps.UpdateBestJumps();
  }
  // The fixture's person (sex 1, age 25) is passed with the CMJ height before the SJ height, as
  // the code under test should pass them.
  static int16_t expectedFt(double cmj, double sj) {
    return int16_t(EstimateFTPercent(1, 0, 25, float(cmj), float(sj)));
  }
};

TEST_F(BestJumpsTest, BestHeightsDifferenceAndEstimate) {
  fill({single(30.0, 1), single(35.2, 1), single(20.0, 2)}, {single(40.0, 1)});
  EXPECT_DOUBLE_EQ(jumps.best.squat, 35.2);
  EXPECT_DOUBLE_EQ(jumps.best.counterMovement, 40.0);
  // The difference is the CMJ's lead over the SJ as a percentage of the CMJ: (40 - 35.2) / 40 x
  // 100 = 12.
  EXPECT_NEAR(jumps.best.difference, 12.0, 1e-9);
  EXPECT_EQ(jumps.best.ftPercent, expectedFt(40.0, 35.2));
  EXPECT_NE(jumps.best.ftPercent, 0);
}

// The row keeps five characters of the translated "Both"; the side code still says both legs.
TEST_F(BestJumpsTest, ALongTranslationOfBothStillGivesTheEstimate) {
  // The 10-letter translation is cut to 5 characters in the row, yet the estimate still matches,
  // so it keys on the side code and not the text.
  program.translate = [](const QString& s) { return s == QLatin1String("Both") ? QStringLiteral("Beidbeinig") : s; };
  choose(JumpType::SquatJump);
  jump(1000, 6000);
  choose(JumpType::CounterMovementJump);
  jump(1000, 7000);
  // The hook is cleared once both rows exist, so nothing later in the test is translated.
  program.translate = {};
  ASSERT_EQ(jumps.lists.sj[0].side, QStringLiteral("Beidb"));
  EXPECT_EQ(jumps.best.ftPercent, expectedFt(jumps.lists.cmj[0].hcg, jumps.lists.sj[0].hcg));
}

TEST_F(BestJumpsTest, NoEstimateWithoutABothLegsBestOrWithoutPersonData) {
  // The one-leg 20 cm jump is the best SJ, so no both-legs best exists and no estimate is made.
  // The difference is (40 - 20) / 40 x 100 = 50.
  fill({single(20.0, 2), single(19.0, 1)}, {single(40.0, 1)});  // the both-legs SJ never led
  EXPECT_EQ(jumps.best.ftPercent, 0);
  EXPECT_DOUBLE_EQ(jumps.best.squat, 20.0);
  EXPECT_NEAR(jumps.best.difference, 50.0, 1e-9);

  // The 25 cm both-legs jump now leads, so only the incomplete person data keeps the estimate at
  // 0.
  jumps.lists.sj.add(single(25.0, 1));
  jumps.person.complete = false;  // keeps the value it had
  jumps.UpdateBestJumps();
  EXPECT_EQ(jumps.best.ftPercent, 0);
}

// Each best follows its own list: the one still listed is shown, the emptied one reads 0.
TEST_F(BestJumpsTest, AnEmptyListClearsItsBestTheEstimateAndTheDifference) {
  struct Case {
    const char* name;
    JumpType emptied;
    double squat, counterMovement;
  };
  for (const Case& c : {Case{"CMJ reset", JumpType::CounterMovementJump, 30.0, 0.0},
                        Case{"SJ reset", JumpType::SquatJump, 0.0, 40.0}}) {
    SCOPED_TRACE(c.name);
    // Both lists are emptied before each case, so the second case starts from the same state as
    // the first.
    ResetJumpList(jumps, JumpType::SquatJump);
    ResetJumpList(jumps, JumpType::CounterMovementJump);
    fill({single(30.0, 1)}, {single(40.0, 1)});
    ASSERT_NE(jumps.best.ftPercent, 0);
    // Nothing recomputes the bests here, so the reset itself brings the bests, the estimate and
    // the difference up to date.
    ResetJumpList(jumps, c.emptied);
    EXPECT_EQ(jumps.best.ftPercent, 0);
    EXPECT_EQ(jumps.best.difference, 0.0);
    EXPECT_DOUBLE_EQ(jumps.best.squat, c.squat);
    EXPECT_DOUBLE_EQ(jumps.best.counterMovement, c.counterMovement);
  }
}

TEST_F(BestJumpsTest, ACounterMovementJumpWithoutASquatJumpShowsItsHeight) {
  fill({}, {single(30.7, 1)});
  EXPECT_DOUBLE_EQ(jumps.best.squat, 0.0);
  EXPECT_DOUBLE_EQ(jumps.best.counterMovement, 30.7);
  EXPECT_EQ(jumps.best.ftPercent, 0);
}

TEST_F(JumpFixture, BestOnlyKeepsTheHighestJumpPerSide) {
  for (const SingleJumpRow& r : {single(30.0, 1), single(35.2, 1), single(20.0, 2)}) jumps.lists.sj.add(r);
  // Side 1 keeps its 35.2 and loses the 30; side 2 keeps its only jump. The surviving rows stay in
  // their order.
  KeepBestJumps(jumps, JumpType::SquatJump);
  ASSERT_EQ(jumps.lists.sj.size(), 2u);
  EXPECT_EQ(jumps.lists.sj[0].hcg, 35.2);
  EXPECT_EQ(jumps.lists.sj[1].hcg, 20.0);
}

// Drop jumps compare heights within one drop height and side, load jumps within one load.
TEST_F(JumpFixture, BestOnlyGroupsDropJumpsAndLoadJumpsByTheirSetting) {
  // At 20 cm the 28 beats the 25; at 40 cm the two equal 22s both stay, so 1 + 2 = 3 rows.
  for (auto [dh, hcg] : {std::pair{20.0, 25.0}, {20.0, 28.0}, {40.0, 22.0}, {40.0, 22.0}})
    jumps.lists.dj.add(DropJumpRow{.dropHeight = dh, .hcg = hcg, .power = 100 - hcg});
  KeepBestJumps(jumps, JumpType::DropJump);
  ASSERT_EQ(jumps.lists.dj.size(), 3u);
  EXPECT_EQ(jumps.lists.dj[0].hcg, 28.0);

  // At load 20 the 25 beats the 24, and load 30 keeps its one row, which stays second.
  for (auto [load, hcg] : {std::pair{20.0, 25.0}, {30.0, 20.0}, {20.0, 24.0}})
    jumps.lists.lj.add(LoadJumpRow{.load = load, .hcg = hcg});
  KeepBestJumps(jumps, JumpType::LoadJump);
  ASSERT_EQ(jumps.lists.lj.size(), 2u);
  EXPECT_EQ(jumps.lists.lj[1].load, 30.0);
}

TEST_F(JumpFixture, DeleteMarkedRemovesOnlyMarkedRowsAndSaysWhenNoneIs) {
  for (double h : {30.0, 31.0, 32.0}) jumps.lists.cmj.add(single(h, 1));
  // With nothing marked, nothing is deleted and one information prompt is shown.
  DeleteMarkedJumps(jumps, JumpType::CounterMovementJump);
  EXPECT_EQ(jumps.lists.cmj.size(), 3u);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("No tests marked"));
  EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Information"));

  jumps.lists.cmj.rowsForMarking()[0].mark = 1;
  jumps.lists.cmj.rowsForMarking()[2].mark = 1;
  DeleteMarkedJumps(jumps, JumpType::CounterMovementJump);
  ASSERT_EQ(jumps.lists.cmj.size(), 1u);
  EXPECT_EQ(jumps.lists.cmj[0].hcg, 31.0);
  // A deletion that found marked rows adds no prompt.
  EXPECT_EQ(prompts.shown().size(), 1u);
}

// After a reset the next jump is numbered 1 again, not 3.
TEST_F(JumpFixture, ResetStartsTheNumberingAgain) {
  choose(JumpType::SquatJump);
  jump(1000, 6000);
  jump(1000, 6000);
  ResetJumpList(jumps, JumpType::SquatJump);
  jump(1000, 6000);
  ASSERT_EQ(jumps.lists.sj.size(), 1u);
  EXPECT_EQ(jumps.lists.sj[0].trialNo, 1);
}

}  // namespace
}  // namespace kinovar::jump_test::testing
