#include "numeric/run_economy.h"

#include <cmath>

#include "core/decimal_rounding.h"

namespace kinovar {
namespace {

#include "reference/run_economy_reference.inc"

// The model takes decimals, as typed, measured or stored.
RunEconomyInput input(double distance, double time, double tc, double tf, double leg, int16_t sex,
                      double bw) {
  return RunEconomyInput{distance, time, tc, tf, leg, sex, bw};
}

void expectFields(const RunEconomyResult& result, const float (&expected)[35]) {
  for (int i = 0; i < kRunEconomyFieldCount; ++i)
    // Each step rounds to a 4-byte real, so the figures must agree to the last bit or one ulp.
    EXPECT_NEAR(runEconomyField(result, i), expected[i], std::fabs(expected[i]) * 2.5e-7f)
        << "field " << i;
}

TEST(RunEconomyCalc, MatchesTheStepwiseSinglePrecisionReference) {
  struct Case {
    RunEconomyInput in;
    const float (&expected)[35];
  };
  const Case cases[] = {
      {input(20, 4, 0.2, 0.15, 0.945, 1, 70), kRunEconomySex1},
      {input(20, 4, 0.2, 0.15, 0.945, 2, 70), kRunEconomySex2},
      {input(30, 3.9, 0.17, 0.16, 1.02, 1, 82.5), kRunEconomyLongLeg},
  };
  for (const Case& c : cases) {
    RunEconomyResult result;
    RunEconomyCalc(result, c.in);
    expectFields(result, c.expected);
  }
}

// Inputs whose figures are halves at two places: the velocity is worked out on the distance and
// the run time as decimals, and a later figure on the stored velocity and times read as theirs.
TEST(RunEconomyCalc, FiguresAreWorkedOutOnTheInputsAndEarlierFiguresAsDecimals) {
  struct Case {
    RunEconomyInput in;
    float RunEconomyResult::*figure;
    double shown;  // worked out by hand, rounded once to two places
  } cases[] = {
      {input(2.6, 1.6, 0.2, 0.15, 0.945, 1, 70), &RunEconomyResult::VH, 1.63},          // 2.6 / 1.6 = 1.625
      {input(9, 4.8, 0.2, 0.15, 0.945, 1, 70), &RunEconomyResult::VH, 1.88},            // 1.875
      {input(3.3, 4.8, 0.25, 0.15, 0.945, 1, 70), &RunEconomyResult::SL, 0.28},         // 0.4 x 0.6875 = 0.275
      {input(10, 4.8, 0.175, 0.125, 0.945, 1, 70), &RunEconomyResult::SL, 0.63},        // 0.3 x 10 / 4.8 = 0.625
  };
  for (const Case& c : cases) {
    RunEconomyResult result;
    RunEconomyCalc(result, c.in);
    EXPECT_EQ(roundedToPlaces(storedDecimal(result.*c.figure), 2), c.shown)
        << c.in.DISTANCE << " m in " << c.in.TOTTIME << " s, " << c.in.TC << " + " << c.in.TF << " s";
  }
}

TEST(RunEconomyCalc, WorkStepTheoreticalIsTheTheoreticalWorkAndSexChangesOnlyOxygen) {
  RunEconomyResult men, women, other;
  RunEconomyCalc(men, input(20, 4, 0.2, 0.15, 0.945, 1, 70));
  RunEconomyCalc(women, input(20, 4, 0.2, 0.15, 0.945, 2, 70));
  RunEconomyCalc(other, input(20, 4, 0.2, 0.15, 0.945, 0, 70));
  EXPECT_NEAR(men.WORKSTEPT, 3.895f, 5e-4f);
  EXPECT_NEAR(men.FV, 14.715f * 70, 1e-3f);
  for (int i = 0; i < kRunEconomyFieldCount; ++i) {
    EXPECT_EQ(runEconomyField(women, i), runEconomyField(other, i)) << "field " << i;
    const bool oxygen = i >= 26 && i <= 28;  // VO2E, VO2T, VO2EVO2T
    if (!oxygen) {
      EXPECT_EQ(runEconomyField(men, i), runEconomyField(women, i)) << "field " << i;
    }
  }
  EXPECT_NE(men.VO2E, women.VO2E);
}

TEST(RunEconomyCalc, KeepsStiffnessAndClearsAngleAndPositionTime) {
  RunEconomyResult result;
  result.STIFFNESS = 42.5f;
  result.ANGREL = 3;
  result.POSTIME = 4;
  RunEconomyCalc(result, input(20, 4, 0.2, 0.15, 0.945, 1, 70));
  EXPECT_EQ(result.STIFFNESS, 42.5f);
  EXPECT_EQ(result.ANGREL, 0.0f);
  EXPECT_EQ(result.POSTIME, 0.0f);
}

TEST(RunEconomyCalc, ZeroDivisorsGiveZeroNeverInfinityOrNaN) {
  struct Case {
    const char* what;
    RunEconomyInput in;
    float RunEconomyResult::*zeroField;
  };
  const Case cases[] = {
      {"no time", input(20, 0, 0.2, 0.15, 0.945, 1, 70), &RunEconomyResult::VH},
      {"no contact", input(20, 4, 0, 0.15, 0.945, 1, 70), &RunEconomyResult::PI},
      {"no flight", input(20, 4, 0.2, 0, 0.945, 1, 70), &RunEconomyResult::FV},
      {"no contact nor flight", input(20, 4, 0, 0, 0.945, 1, 70), &RunEconomyResult::SF},
      {"no leg length", input(20, 4, 0.2, 0.15, 0, 1, 70), &RunEconomyResult::TCTCT},
      {"nothing", input(0, 0, 0, 0, 0, 0, 0), &RunEconomyResult::WORKSTEP},
  };
  for (const Case& c : cases) {
    RunEconomyResult result;
    RunEconomyCalc(result, c.in);
    for (int i = 0; i < kRunEconomyFieldCount; ++i)
      EXPECT_TRUE(std::isfinite(runEconomyField(result, i))) << c.what << ", field " << i;
    EXPECT_EQ(result.*c.zeroField, 0.0f) << c.what;
  }
  // Figures that do not rest on the missing leg length stay as for a full input.
  RunEconomyResult full, noLeg;
  RunEconomyCalc(full, input(20, 4, 0.2, 0.15, 0.945, 1, 70));
  RunEconomyCalc(noLeg, input(20, 4, 0.2, 0.15, 0, 1, 70));
  EXPECT_EQ(noLeg.WORKSTEP, full.WORKSTEP);
  EXPECT_EQ(noLeg.VO2E, full.VO2E);
  EXPECT_EQ(noLeg.TCT, 0.0f);
  EXPECT_EQ(noLeg.VO2T, 0.0f);
}

}  // namespace
}  // namespace kinovar
