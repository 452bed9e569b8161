// The power and endurance list without its window: the test kind, type and side filters, the
// order, and the menu states that the test kind and the marks give.
#include <gtest/gtest.h>

#include "reports_strength_jump/power_list.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "reports_strength_jump/report_test_values.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;


// Fixture over the register: each test starts with one person and two exercises already stored,
// and the destructor puts the global load unit back to 0 so no later test sees the unit a test
// chose.
class PowerListTest : public RegisterFixture {
 protected:
  PowerListTest() {
    // Every fixed text is set to its default value before the rows are built.
    fixedTexts().fill({});
    glo().loadUnit = 1;
    anna = person(t("Anna"));
    squat = exercise(t("Squat"), 1);
    press = exercise(t("Press"), 1);
  }
  ~PowerListTest() override { glo().loadUnit = 0; }
  // Runs FillPowerList with an empty first argument and returns only the test numbers, in list
  // order, so the cases check both which tests are kept and their order.
  std::vector<int32_t> listed(const PowerListOptions& options) {
    std::vector<int32_t> tests;
    for (const PowerListRow& row : FillPowerList({}, options)) tests.push_back(row.testNo);
    return tests;
  }
  // Ids the constructor gets back for Anna, the squat and the press; zero until then.
  int anna = 0, squat = 0, press = 0;
};

// Six tests are stored: three squat lifts (test types 1 and 2, one of them on side 2), a press
// lift, a squat endurance set and a press set. The press tests must never appear, since each case
// that chooses an exercise chooses the squat.
TEST_F(PowerListTest, TheOwnFiltersKeepTheTestsTheyShould) {
  const int con = storeLift({.person = anna, .exercise = squat, .date = 100, .testType = 1, .load = 40});
  const int eccCon = storeLift({.person = anna, .exercise = squat, .date = 101, .testType = 2, .load = 40});
  const int left = storeLift({.person = anna, .exercise = squat, .date = 102, .side = 2, .testType = 1, .load = 40});
  storeLift({.person = anna, .exercise = press, .date = 100, .testType = 1, .load = 40});
  const int set = storeEnduranceSet({.person = anna, .exercise = squat, .date = 100, .load = 40});
  storeEnduranceSet({.person = anna, .exercise = press, .date = 100, .load = 40});
  // Options left at their defaults list the lifts rather than the sets, with both type boxes on,
  // as the "both types" case shows.
  const auto maxPower = PowerTestKind::MaxPower;
  struct Case {
    const char* name;
    PowerListOptions options;
    std::vector<int32_t> expected;
  } cases[] = {
      {"no exercise chosen", {}, {}},
      {"both types", {.exerciseId = squat}, {con, eccCon, left}},
      {"only Con", {.exerciseId = squat, .kind = maxPower, .eccCon = false}, {con, left}},
      {"only Ecc Con", {.exerciseId = squat, .kind = maxPower, .con = false}, {eccCon}},
      {"neither box", {.exerciseId = squat, .kind = maxPower, .eccCon = false, .con = false}, {}},
      {"left only", {.exerciseId = squat, .limitToSide = true, .both = false, .right = false}, {left}},
      {"sides unlimited ignore the boxes", {.exerciseId = squat, .both = false, .left = false, .right = false},
       {con, eccCon, left}},
      {"endurance, whatever the type boxes",
       {.exerciseId = squat, .kind = PowerTestKind::Endurance, .eccCon = false, .con = false}, {set}},
  };
  // A failing case is reported with its name.
  for (const Case& c : cases) EXPECT_EQ(listed(c.options), c.expected) << c.name;
}

// The lift is stored with side 3 and type 2, the set with side 2, and the rows must show the
// matching texts.
TEST_F(PowerListTest, RowsShowTheirTextsAndTheLoadInTheDisplayUnit) {
  storeLift({.person = anna, .exercise = squat, .date = 100, .side = 3, .testType = 2, .load = 50, .velocity = 0.8f});
  storeEnduranceSet({.person = anna, .exercise = squat, .date = 100, .side = 2, .load = 40});
  // The unit is changed after storing, so the conversion happens when the list is filled: 50 is
  // shown as 50 × 2.204634141 ≈ 110.23.
  glo().loadUnit = 2;
  // The default kind lists the lift alone; the set only appears under the endurance kind.
  const auto lifts = FillPowerList({}, {.exerciseId = squat});
  ASSERT_EQ(lifts.size(), 1u);
  EXPECT_EQ(lifts[0].name, t("Anna"));
  EXPECT_EQ(lifts[0].testType, t("EccCon"));
  EXPECT_EQ(lifts[0].side, t("Right"));
  EXPECT_NEAR(lifts[0].load, 50 * 2.204634141, 1e-3);
  // The velocity is passed through as stored, whatever the load unit.
  EXPECT_FLOAT_EQ(lifts[0].velocity, 0.8f);
  const auto sets = FillPowerList({}, {.exerciseId = squat, .kind = PowerTestKind::Endurance});
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].testType, t("Endurance"));
  EXPECT_EQ(sets[0].side, t("Left"));
}

// The lifts are stored out of order: Anna's 40 and 60 on date 100 must come out rising, her 20 on
// the later date must follow them despite its lower load, and bert's lifts must come last.
TEST_F(PowerListTest, TestsOfOnePersonDateTypeAndSideStandInRisingLoad) {
  const int bert = person(t("bert"));
  const int b80 = storeLift({.person = bert, .exercise = squat, .date = 100, .load = 80});
  const int a60 = storeLift({.person = anna, .exercise = squat, .date = 100, .load = 60});
  const int a40 = storeLift({.person = anna, .exercise = squat, .date = 100, .load = 40});
  const int a20Later = storeLift({.person = anna, .exercise = squat, .date = 101, .load = 20});
  const int b40 = storeLift({.person = bert, .exercise = squat, .date = 100, .load = 40});
  EXPECT_EQ(listed({.exerciseId = squat}), (std::vector<int32_t>{a40, a60, a20Later, b40, b80}));
}

// UpdateReportMenus depends only on the kind and the mark count. Zero marks enable nothing. With
// max power, one mark gives the summary, text export and text menu, and two marks add the
// force-velocity entries and the graphic menu. With endurance, one mark gives detail, summary,
// graph and export, while two keep only detail, summary and the text menu.
TEST(PowerMenuStates, FollowTheKindAndTheMarks) {
  struct Case {
    PowerTestKind kind;
    int marked;
    PowerMenuStates expected;
  } cases[] = {
      {PowerTestKind::MaxPower, 0, {}},
      {PowerTestKind::MaxPower, 1, {.maxPowerSummary = true, .textExport = true, .textMenu = true}},
      {PowerTestKind::MaxPower, 2,
       {.maxPowerSummary = true, .textExport = true, .fvSummary = true, .fvGraph = true, .fvToExcel = true,
        .textMenu = true, .graphicMenu = true}},
      {PowerTestKind::Endurance, 0, {}},
      {PowerTestKind::Endurance, 1,
       {.textExport = true, .enduranceDetail = true, .enduranceSummary = true, .enduranceGraph = true,
        .textMenu = true, .graphicMenu = true}},
      {PowerTestKind::Endurance, 2, {.enduranceDetail = true, .enduranceSummary = true, .textMenu = true}},
  };
  // On failure the message shows the kind as a number and the mark count.
  for (const Case& c : cases)
    EXPECT_EQ(UpdateReportMenus(c.kind, c.marked), c.expected) << int(c.kind) << " with " << c.marked << " marked";
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
