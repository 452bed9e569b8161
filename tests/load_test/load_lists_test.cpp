// The load test's list buttons: best power, best only, delete marked and reset.
#include "load_fixture.h"
#include "load_test/load_lists.h"

namespace kinovar::load_test::testing {

using namespace trials;
namespace {

LiftRow lift(float load, int16_t side, float power) {
  return LiftRow{.load = load, .avgPower = power, .sideCode = side};
}

// Only rows at the fixture's 60 kg and side code 1 count, so the 900 W row at 60.5 kg and the 800
// W row on side 2 are passed over, leaving 140 W.
TEST_F(LoadFixture, BestPowerIsAtTheLoadAndSideInUse) {
  for (const LiftRow& row : {lift(60, 1, 100), lift(60.5f, 1, 900), lift(60, 2, 800), lift(60, 1, 140)})
    load.concentric.add(row);
  load.UpdateBestPower();
  EXPECT_EQ(load.bestConcentric, 140.0f);
  // The eccentric-concentric list is empty, so its best stays 0.
  EXPECT_EQ(load.bestEccCon, 0.0f);
}

// Rows of 100 W, 120 W and 120 W at one load and side: both 120 W rows stay.
TEST_F(LoadFixture, BestOnlyKeepsEveryRowOfTheHighestPower) {
  for (const LiftRow& row : {lift(60, 1, 100), lift(60, 1, 120), lift(60, 1, 120), lift(60, 2, 90), lift(70, 1, 50)})
    load.eccCon.add(row);
  // Within each load and side group, rows below the highest power go (the 100 W row). Rows alone
  // in their group stay, and the order is kept.
  KeepBestLifts(load, LoadTestType::EccentricConcentric);
  ASSERT_EQ(load.eccCon.size(), 4u);
  EXPECT_EQ(load.eccCon[0].avgPower, 120.0f);
  EXPECT_EQ(load.eccCon[1].avgPower, 120.0f);
  EXPECT_EQ(load.eccCon[2].avgPower, 90.0f);
  EXPECT_EQ(load.eccCon[3].avgPower, 50.0f);
}

TEST_F(LoadFixture, DeleteMarkedAndReset) {
  for (float p : {100.0f, 200.0f, 300.0f}) load.concentric.add(lift(60, 1, p));
  load.concentric.setCounter(3);
  // With no row marked, nothing is deleted and an information prompt is shown.
  DeleteMarkedLifts(load, LoadTestType::Concentric);
  EXPECT_EQ(load.concentric.size(), 3u);
  ASSERT_EQ(prompts.texts(), QStringList{QStringLiteral("No tests marked")});
  EXPECT_EQ(prompts.shown()[0].icon, PromptIcon::Information);

  // Marking the 300 W row and deleting it drops the best power to 200 W.
  load.concentric.rowsForMarking()[2].mark = 1;
  DeleteMarkedLifts(load, LoadTestType::Concentric);
  EXPECT_EQ(load.concentric.size(), 2u);
  EXPECT_EQ(load.bestConcentric, 200.0f);

  // The first reset is answered No and keeps the rows; the second, answered Yes, empties the list
  // and zeroes its counter.
  prompts.then(ButtonNo).then(ButtonYes);
  ResetLiftList(load, LoadTestType::Concentric);
  EXPECT_EQ(load.concentric.size(), 2u);
  ResetLiftList(load, LoadTestType::Concentric);
  EXPECT_TRUE(load.concentric.empty());
  EXPECT_EQ(load.concentric.counter(), 0);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("All tests in list will be deleted, OK?"));
}

}  // namespace
}  // namespace kinovar::load_test::testing
