// The rule by which a load correction is applied, and the rescale of a trial's results. Expected
// figures were worked out by hand (and the float cases with Python's struct module).
#include <gtest/gtest.h>

#include <limits>

#include "core/decimal_rounding.h"
#include "core/picture.h"
#include "numeric/person_maths.h"
#include "stored_tests/load_correction.h"
#include "support/load_share_rows.h"

namespace kinovar::stored_tests {

namespace {

constexpr int32_t kKilograms = 1;
constexpr LoadFigures kStored{80, 50, 20, 60};

TEST(LoadCorrection, AnswersApplyByTheirType) {
  struct Case {
    const char* what;
    LoadFigures stored;
    LoadAnswer answer;
    int32_t loadUnit;
    LoadFigures expected;
    bool applied;
  };
  const Case cases[] = {
      {"percentage", kStored, {kCorrectPercentage, 100}, kKilograms, {80, 100, 20, 100}, true},
      {"body weight", kStored, {kCorrectBodyWeight, 90}, kKilograms, {90, 50, 20, 65}, true},
      {"external load", kStored, {kCorrectExternalLoad, 35}, kKilograms, {80, 50, 35, 75}, true},
      {"an assisting load below zero", kStored, {kCorrectExternalLoad, -10}, kKilograms, {80, 50, -10, 30}, true},
      {"body weight 0 is no correction", kStored, {kCorrectBodyWeight, 0}, kKilograms, kStored, false},
      {"external load 0 is no correction", kStored, {kCorrectExternalLoad, 0}, kKilograms, kStored, false},
      {"percentage 0 leaves the external load", kStored, {kCorrectPercentage, 0}, kKilograms, {80, 0, 20, 20}, true},
      {"no correction (Cancel)", kStored, {kNoCorrection, 95}, kKilograms, kStored, false},
      {"an unknown type", kStored, {7, 95}, kKilograms, kStored, false},
      // The total of an inconsistent record is put right by any correction that applies.
      {"the same percentage again", {80, 50, 20, 61}, {kCorrectPercentage, 50}, kKilograms, kStored, true},
  };
  for (const Case& c : cases) {
    const LoadCorrection result = applyLoadCorrection(c.stored, c.answer, c.loadUnit);
    EXPECT_EQ(result.applied, c.applied) << c.what;
    EXPECT_FLOAT_EQ(result.figures.bodyWeight, c.expected.bodyWeight) << c.what;
    EXPECT_FLOAT_EQ(result.figures.percentage, c.expected.percentage) << c.what;
    EXPECT_FLOAT_EQ(result.figures.externalLoad, c.expected.externalLoad) << c.what;
    EXPECT_FLOAT_EQ(result.figures.total, c.expected.total) << c.what;
  }
}

TEST(LoadCorrection, TheSameAnswerTwiceChangesNothingMore) {
  const LoadAnswer answer{kCorrectBodyWeight, 176.4f};
  const LoadCorrection once = applyLoadCorrection(kStored, answer, kLoadUnitPounds);
  const LoadCorrection twice = applyLoadCorrection(once.figures, answer, kLoadUnitPounds);
  EXPECT_EQ(twice.figures.bodyWeight, once.figures.bodyWeight);
  EXPECT_EQ(twice.figures.total, once.figures.total);
}

TEST(LoadCorrection, PoundsAreShownAndStoredInKilograms) {
  const LoadFigures shown = shownLoadFigures(kStored, kLoadUnitPounds);
  EXPECT_EQ(formatPicture(u"@n-9.1", shown.bodyWeight).trimmed(), QStringLiteral("176.4"));  // 176.37 lb
  EXPECT_EQ(formatPicture(u"@n-9.1", shown.externalLoad).trimmed(), QStringLiteral("44.1"));
  EXPECT_FLOAT_EQ(shown.percentage, 50);
  // 176.4 lb typed back is not the 80 kg shown: the display rounded it to one decimal.
  const LoadCorrection back = applyLoadCorrection(kStored, {kCorrectBodyWeight, 176.4f}, kLoadUnitPounds);
  EXPECT_FLOAT_EQ(back.figures.bodyWeight, 80.013275f);
  EXPECT_FLOAT_EQ(back.figures.total, 60.006638f);
  // A percentage is no load and is not converted.
  EXPECT_FLOAT_EQ(applyLoadCorrection(kStored, {kCorrectPercentage, 60}, kLoadUnitPounds).figures.percentage, 60);
}

// The total is worked out on the decimals the weight, share and load were stored for and kept as
// the real nearest its decimal: 92.1 x 78.9 % + 18.8 is 91.4669 (from the reals' binary values it
// was 91.4668961, in single precision throughout 91.4669037), and 40.6 x 75 % + 20 is 50.45, never
// 50.4499969, which every list and report shows 50.4.
TEST(LoadCorrection, TheTotalIsTheDecimalOfTheStoredFigures) {
  EXPECT_EQ(storedDecimal(totalLoad(92.1f, 78.9f, 18.8f)), 91.4669);
  EXPECT_EQ(totalLoad(80, 50, 20), 60.0f);
  for (const kinovar::testing::LoadShareRow& row : kinovar::testing::kLoadShareRows) {
    const float total = totalLoad(row.bodyWeight, row.percent, row.externalLoad);
    EXPECT_EQ(storedDecimal(total), row.total) << row.bodyWeight;
    EXPECT_EQ(roundedToPlaces(storedDecimal(total), 1), row.totalShown) << row.bodyWeight;
  }
}

TEST(LoadCorrection, ResultsScaleWithTheTotal) {
  float results[] = {600, 1000, 450, 900};
  EXPECT_TRUE(rescaleByTotal(results, 60, 100));
  EXPECT_FLOAT_EQ(results[0], 1000);
  EXPECT_FLOAT_EQ(results[1], 1666.6666f);
  EXPECT_FLOAT_EQ(results[2], 750);
  EXPECT_FLOAT_EQ(results[3], 1500);
  // Down to an external load alone, and to nothing at all.
  EXPECT_TRUE(rescaleByTotal(results, 100, 20));
  EXPECT_FLOAT_EQ(results[0], 200);
  EXPECT_TRUE(rescaleByTotal(results, 20, 0));
  EXPECT_FLOAT_EQ(results[0], 0);
}

// Results rescaled onto a half of their one place: worked out on the stored decimals and rounded
// once, as every reader of the stored result shows it.
TEST(LoadCorrection, ResultsScaleOnTheirStoredDecimals) {
  struct Row {
    float result, oldTotal, newTotal;
    double shown;  // result x new / old, rounded once to one place
  } rows[] = {
      {738.2f, 156.8f, 117.6f, 553.7},     // 553.65
      {-738.2f, 156.8f, 117.6f, -553.7},   // half away from zero
      {1217.7f, 124.6f, 186.9f, 1826.6},   // 1826.55
  };
  for (const Row& row : rows) {
    float results[] = {row.result};
    EXPECT_TRUE(rescaleByTotal(results, row.oldTotal, row.newTotal));
    EXPECT_EQ(roundedToPlaces(storedDecimal(results[0]), 1), row.shown) << row.result << " x " << row.newTotal << " / " << row.oldTotal;
  }
}

TEST(LoadCorrection, AnOldTotalOfZeroScalesNothing) {
  float results[] = {600, 1000, 450, 900};
  EXPECT_FALSE(rescaleByTotal(results, 0, 100));
  EXPECT_FALSE(rescaleByTotal(results, std::numeric_limits<float>::quiet_NaN(), 100));
  EXPECT_FLOAT_EQ(results[0], 600);
  EXPECT_FLOAT_EQ(results[3], 900);
}

}  // namespace
}  // namespace kinovar::stored_tests
