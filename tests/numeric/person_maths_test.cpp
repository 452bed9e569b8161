#include "numeric/person_maths.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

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

// A load kept in kilograms is read in pounds as its stored decimal times the factor, rounded once
// to the places shown; a load typed in pounds is kept as the real that reads back as typed. Rows on
// and beside halves: 12.75 lb kept as the nearest real (5.7832723 kg) read 12.7499996, shown 12.7;
// 49.6 kg is 109.3498534 lb, 109.3 and never the 109.4 of a figure rounded first to fewer digits;
// 74.23 kg is 163.6499923 lb, whose 4-byte real of pounds read 163.65 and was shown 163.7.
TEST(ConvertLoad, AKeptLoadReadsInPoundsAsOneRoundingOfItsDecimal) {
  struct Row {
    double figure;  // as typed, in the unit it was typed in
    int32_t typedIn;
    double onePlace, twoPlaces;  // in pounds, worked out by hand
  };
  const Row rows[] = {
      {12.75, kLoadUnitPounds, 12.8, 12.75},   {109.35, kLoadUnitPounds, 109.4, 109.35},
      {0.05, kLoadUnitPounds, 0.1, 0.05},      {1.35, kLoadUnitPounds, 1.4, 1.35},
      {20.45, kLoadUnitPounds, 20.5, 20.45},   {399.95, kLoadUnitPounds, 400.0, 399.95},
      {12.74, kLoadUnitPounds, 12.7, 12.74},   {-12.75, kLoadUnitPounds, -12.8, -12.75},
      {49.6, 1, 109.3, 109.35},                {74.23, 1, 163.6, 163.65},
      {20.5, 1, 45.2, 45.19},                  {40.6, 1, 89.5, 89.51},
  };
  for (const Row& row : rows) {
    const float kept = keptKilograms(row.figure, row.typedIn);
    const double pounds = ConvertLoad(kLoadFromKilograms, kept, kLoadUnitPounds);
    EXPECT_EQ(roundedToPlaces(pounds, 1), row.onePlace) << row.figure << " kept as " << storedDecimal(kept) << " kg";
    EXPECT_EQ(roundedToPlaces(pounds, 2), row.twoPlaces) << row.figure << " kept as " << storedDecimal(kept) << " kg";
    // Typed in kilograms, the load is kept as the real nearest it, as before.
    if (row.typedIn != kLoadUnitPounds) {
      EXPECT_EQ(kept, float(row.figure));
    }
    // Read back in the unit it was typed in, it is the figure typed.
    EXPECT_EQ(roundedToPlaces(ConvertLoad(kLoadFromKilograms, kept, row.typedIn), 2), row.figure);
  }
}

// Every pound figure of up to two places below 2000 lb reads back as typed at one, two and three
// places: a half of the place shown stays a half, and nothing beside it becomes one. A weight,
// kept at the weight entry's three kilogram places, reads back as typed at the one or two places
// it was typed to.
TEST(ConvertLoad, EveryPoundFigureTypedReadsBackAsTyped) {
  int wrong = 0;
  for (int hundredths = 1; hundredths < 200000 && wrong < 5; ++hundredths) {
    const double typed = hundredths / 100.0;
    const double read = ConvertLoad(kLoadFromKilograms, keptKilograms(typed, kLoadUnitPounds), kLoadUnitPounds);
    const double weight = ConvertLoad(kLoadFromKilograms, keptKilograms(typed, kLoadUnitPounds, 3), kLoadUnitPounds);
    for (const int places : {1, 2, 3}) {
      if (roundedToPlaces(read, places) != roundedToPlaces(typed, places)) {
        ++wrong;
        ADD_FAILURE() << typed << " lb reads " << read << " at " << places << " places";
      }
      const bool typedTo = roundedToPlaces(typed, places) == typed;
      if (places < 3 && typedTo && roundedToPlaces(weight, places) != typed) {
        ++wrong;
        ADD_FAILURE() << "a weight of " << typed << " lb reads " << weight << " at " << places << " places";
      }
    }
  }
}

// One road between the units: no file of the program but numeric/person_maths names a factor
// between kilograms and pounds, no converted load is narrowed to a 4-byte real but through
// keptKilograms or keptReal, and no figure typed in the load unit is turned into kilograms but by
// keptKilograms (loads and the person's weight alike). A second conversion fails here by file
// and line.
TEST(ConvertLoad, NoOtherFileConvertsBetweenKilogramsAndPounds) {
  // The factor in any spelling (0.4536, 0.454, 453.6, 2.205, / 2.2), a converted figure narrowed
  // to a plain 4-byte real in either direction (keptKilograms or keptReal keep one), a share or
  // total worked out in the load unit narrowed so, and a conversion to kilograms of one's own.
  const std::regex factor(
      R"(kPoundsPerKilogram|kKilogramsPerPound|0\.45[345]|453\.[56]|2\.20[45]|[*/]\s*2\.2\b|)"
      R"(float\s*\(\s*ConvertLoad\b|float\s*\(\s*\w+\.(share|total)\s*\)|\bkLoadToKilograms\b)");
  // The live page plug-in works a total out of the load typed there to show it, and keeps nothing.
  const std::string shownOnly = "livepage/conversions.cpp";
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "numeric" / "person_maths.cpp"));
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string relative = std::filesystem::relative(path, source).generic_string();
    if (relative == "numeric/person_maths.cpp" || relative == "numeric/person_maths.h") continue;
    const bool onlyShown = relative == shownOnly;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (std::regex_search(line, factor) && !(onlyShown && line.find("kLoadToKilograms") != std::string::npos))
        found.push_back(relative + ":" + std::to_string(number));
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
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
