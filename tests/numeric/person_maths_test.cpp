#include "numeric/person_maths.h"

#include <cmath>

#include "core/decimal_rounding.h"

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

TEST(BodyMassIndex, StandardFormulaAndMissingData) {
  EXPECT_FLOAT_EQ(BodyMassIndex(180, 81), 25.0f);
  EXPECT_EQ(BodyMassIndex(0, 81), 0.0f);
  EXPECT_EQ(BodyMassIndex(180, 0), 0.0f);
}

// Weights and heights whose index is a half of its one place: worked out on their decimals.
TEST(BodyMassIndex, WorkedOutOnTheStoredDecimals) {
  struct Row {
    float heightCm, weightKg;
    double shown;  // rounded once to one place
  } rows[] = {{160, 67.2F, 26.3}, {152, 72.2F, 31.3}, {168, 88.2F, 31.3}};  // 26.25, 31.25, 31.25
  for (const Row& row : rows)
    EXPECT_EQ(roundedToPlaces(storedDecimal(BodyMassIndex(row.heightCm, row.weightKg)), 1), row.shown)
        << row.weightKg << " kg at " << row.heightCm << " cm";
}

TEST(RoundUpMinOne, Table) {
  const std::pair<float, int32_t> cases[] = {
      {0.2f, 1}, {1.0f, 1}, {1.01f, 2}, {7.0f, 7}, {-5.0f, 1}, {1.6666f, 2}, {NAN, 1}, {3e10f, 2147483647}};
  for (auto [x, expected] : cases) EXPECT_EQ(RoundUpMinOne(x), expected) << x;
}

TEST(ConvertLoad, KindsAndUnits) {
  struct Case {
    int32_t kind, unit;
    float expected;
  };
  const Case cases[] = {
      {kLoadToKilograms, kLoadUnitPounds, 4.5359f}, {kLoadFromKilograms, kLoadUnitPounds, 22.04634141f},
      {kLoadFromOtherUnit, kLoadUnitPounds, 22.04634141f}, {kLoadToKilograms, 1, 10.0f},
      {kLoadFromKilograms, 1, 10.0f}, {kLoadFromOtherUnit, 1, 4.5359f},
      {kLoadFromOtherUnit, 0, 4.5359f}, {4, kLoadUnitPounds, 0.0f}, {4, 1, 0.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ConvertLoad(c.kind, 10.0f, c.unit), c.expected) << c.kind << " " << c.unit;
}

TEST(EstimateFTPercent, MatchesReference) {
  for (const auto& c : reference::kFtCases)
    EXPECT_NEAR(EstimateFTPercent(c.sex, c.flag, c.age, c.height1, c.height2), c.estimate,
                1e-5 * (std::fabs(c.estimate) + 1))
        << c.sex << " " << c.flag << " " << c.age;
}

TEST(EstimateFTPercent, AgeEdges) {
  const float atSixty = EstimateFTPercent(1, 1, 60, 30, 34);
  const float plain = float(3.574 * 32 - 41.851);
  EXPECT_FLOAT_EQ(atSixty, plain);
  // Between 60 and 65 the table has run out; the factor stays 1 instead of reading past it.
  for (float age : {60.5f, 62.0f, 64.999f, 65.0f, 90.0f})
    EXPECT_FLOAT_EQ(EstimateFTPercent(1, 1, age, 30, 34), plain) << age;
  EXPECT_EQ(EstimateFTPercent(1, 1, 0, 30, 34), -1.0f);
  EXPECT_EQ(EstimateFTPercent(2, 0, -3, 30, 34), -1.0f);
  EXPECT_EQ(EstimateFTPercent(2, 0, NAN, 30, 34), -1.0f);
  EXPECT_EQ(EstimateFTPercent(1, 1, 40, 90, 95), 100.0f);
  EXPECT_LT(EstimateFTPercent(1, 1, 40, 1, 2), 0.0f) << "no lower bound";
}

}  // namespace
}  // namespace kinovar
