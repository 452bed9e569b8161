#include "numeric/run_economy.h"

#include <cmath>

namespace kinovar {
namespace {

#include "reference/run_economy_reference.inc"

RunEconomyInput input(float distance, float time, float tc, float tf, float leg, int16_t sex,
                      float bw) {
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
      {input(20, 4, 0.2f, 0.15f, 0.945f, 1, 70), kRunEconomySex1},
      {input(20, 4, 0.2f, 0.15f, 0.945f, 2, 70), kRunEconomySex2},
      {input(30, 3.9f, 0.17f, 0.16f, 1.02f, 1, 82.5f), kRunEconomyLongLeg},
  };
  for (const Case& c : cases) {
    RunEconomyResult result;
    RunEconomyCalc(result, c.in);
    expectFields(result, c.expected);
  }
}

TEST(RunEconomyCalc, WorkStepTheoreticalIsTheTheoreticalWorkAndSexChangesOnlyOxygen) {
  RunEconomyResult men, women, other;
  RunEconomyCalc(men, input(20, 4, 0.2f, 0.15f, 0.945f, 1, 70));
  RunEconomyCalc(women, input(20, 4, 0.2f, 0.15f, 0.945f, 2, 70));
  RunEconomyCalc(other, input(20, 4, 0.2f, 0.15f, 0.945f, 0, 70));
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
  RunEconomyCalc(result, input(20, 4, 0.2f, 0.15f, 0.945f, 1, 70));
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
      {"no time", input(20, 0, 0.2f, 0.15f, 0.945f, 1, 70), &RunEconomyResult::VH},
      {"no contact", input(20, 4, 0, 0.15f, 0.945f, 1, 70), &RunEconomyResult::PI},
      {"no flight", input(20, 4, 0.2f, 0, 0.945f, 1, 70), &RunEconomyResult::FV},
      {"no contact nor flight", input(20, 4, 0, 0, 0.945f, 1, 70), &RunEconomyResult::SF},
      {"no leg length", input(20, 4, 0.2f, 0.15f, 0, 1, 70), &RunEconomyResult::TCTCT},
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
  RunEconomyCalc(full, input(20, 4, 0.2f, 0.15f, 0.945f, 1, 70));
  RunEconomyCalc(noLeg, input(20, 4, 0.2f, 0.15f, 0, 1, 70));
  EXPECT_EQ(noLeg.WORKSTEP, full.WORKSTEP);
  EXPECT_EQ(noLeg.VO2E, full.VO2E);
  EXPECT_EQ(noLeg.TCT, 0.0f);
  EXPECT_EQ(noLeg.VO2T, 0.0f);
}

}  // namespace
}  // namespace kinovar
