// A lift's load kept in kilograms and shown in pounds, through every reader of the stored load:
// the power list, the report's work table (which the printed report, the text file and the
// workbook print), the force-velocity table and the load window's list of earlier tests. Each must
// read one rounding of the load's decimal in pounds: loads typed in pounds on and beside halves,
// kept as the load test keeps them, and loads typed in kilograms whose pound figure lies just
// below a half (74.23 kg is 163.6499923 lb: its 4-byte real of pounds read 163.65, shown 163.7).
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "load_windows/load_dialogs.h"
#include "numeric/person_maths.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/power_list.h"
#include "reports_strength_jump/power_report_build.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

struct PoundLoad {
  double figure;  // as typed
  int32_t typedIn;
  double onePlace, twoPlaces;  // in pounds, worked out by hand
};

const PoundLoad kLoads[] = {
    {12.75, kLoadUnitPounds, 12.8, 12.75}, {109.35, kLoadUnitPounds, 109.4, 109.35},
    {0.05, kLoadUnitPounds, 0.1, 0.05},    {20.45, kLoadUnitPounds, 20.5, 20.45},
    {12.74, kLoadUnitPounds, 12.7, 12.74}, {40.6, 1, 89.5, 89.51},
    {74.23, 1, 163.6, 163.65},             {20.5, 1, 45.2, 45.19},
};

class PoundLoadsTest : public RegisterFixture {
 protected:
  PoundLoadsTest() {
    fixedTexts().fill({});
    glo().loadUnit = kLoadUnitPounds;
    anna = person(t("Anna"));
    squat = exercise(t("Squat"), 1);
    // One day's lifts, slower as the load rises, so the force-velocity analysis takes them all.
    for (const PoundLoad& load : kLoads) {
      const float kilograms = keptKilograms(load.figure, load.typedIn);
      loadOf[storeLift({.person = anna, .exercise = squat, .date = 100, .load = kilograms,
                        .velocity = 2.0F - kilograms / 100})] = &load;
    }
  }
  ~PoundLoadsTest() override { glo().loadUnit = 0; }

  void expectShown(double shown, int32_t testNo, const char* reader) {
    ASSERT_TRUE(loadOf.count(testNo)) << reader << ": test " << testNo;
    const PoundLoad& load = *loadOf.at(testNo);
    EXPECT_EQ(roundedToPlaces(shown, 1), load.onePlace) << reader << ": " << load.figure << " shown " << shown;
    EXPECT_EQ(roundedToPlaces(shown, 2), load.twoPlaces) << reader << ": " << load.figure << " shown " << shown;
  }

  // The stored load a reader shows at two places, for a reader that does not name the test.
  static const PoundLoad& byFigure(double shown, const char* reader) {
    for (const PoundLoad& load : kLoads)
      if (roundedToPlaces(shown, 2) == load.twoPlaces) return load;
    ADD_FAILURE() << reader << ": " << shown << " lb is no load stored";
    return kLoads[0];
  }

  std::vector<PowerListRow> marked() {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat});
    for (PowerListRow& row : rows) row.mark = 1;
    return rows;
  }

  int anna = 0, squat = 0;
  std::map<int32_t, const PoundLoad*> loadOf;
};

TEST_F(PoundLoadsTest, ThePowerListShowsEachLoadRoundedOnce) {
  const std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat});
  ASSERT_EQ(rows.size(), std::size(kLoads));
  for (const PowerListRow& row : rows) expectShown(row.load, row.testNo, "power list");
}

// The printed report, the text file and the workbook print the work table's reals as their decimals.
TEST_F(PoundLoadsTest, TheReportsWorkTableHoldsEachLoadAsItsDecimal) {
  const PowerBuildResult built = BuildTESTReport(marked(), t("Squat"));
  ASSERT_TRUE(built.written) << built.error.toStdString();
  const auto report = storedRows("TESTReport");
  ASSERT_EQ(report.size(), std::size(kLoads));
  for (const auto& row : report) {
    const int32_t testNo = row.at(t("TESREP:TESTNO")).toInt();
    expectShown(storedDecimal(row.at(t("TESREP:LOAD")).toFloat()), testNo, "report, load");
    expectShown(storedDecimal(row.at(t("TESREP:EXTERNALLOAD")).toFloat()), testNo, "report, external load");
  }
}

TEST_F(PoundLoadsTest, TheForceVelocityTableHoldsEachLoadAsItsDecimal) {
  const PowerBuildResult built = ForceVelocityAnalysis(BuildForceVelocitySets(marked()));
  ASSERT_TRUE(built.written) << built.error.toStdString();
  const auto tests = storedRows("MaxPowRep1b");
  EXPECT_EQ(tests.size(), std::size(kLoads));
  for (const auto& row : tests) {
    const double shown = storedDecimal(row.at(t("POWREP1B:LOAD")).toFloat());
    EXPECT_EQ(roundedToPlaces(shown, 1), byFigure(shown, "force-velocity table").onePlace) << shown;
  }
}

TEST_F(PoundLoadsTest, TheLoadWindowsEarlierTestsShowEachLoadRoundedOnce) {
  const load_windows::EarlierLoadTests earlier = load_windows::collectEarlierLoadTests(anna, squat);
  ASSERT_EQ(earlier.lifts.size(), std::size(kLoads));
  for (const auto& lift : earlier.lifts)
    EXPECT_EQ(roundedToPlaces(lift.load, 1), byFigure(lift.load, "earlier tests").onePlace) << lift.load;
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
