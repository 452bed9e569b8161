// The share of body weight and the total load (loadShare) on the stored decimals, and the one road:
// no other file of the program works a share of body weight out for itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "support/load_share_rows.h"
#include "support/source_statements.h"

namespace kinovar {
namespace {

TEST(LoadShare, TheFiguresAreTheDecimalsOfTheStoredReals) {
  for (const testing::LoadShareRow& row : testing::kLoadShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    const LoadShare loads = loadShare(row.externalLoad, row.bodyWeight, row.percent);
    EXPECT_EQ(roundedToPlaces(loads.share, 1), row.shareShown);
    EXPECT_EQ(roundedToPlaces(loads.total, 1), row.totalShown);
    EXPECT_EQ(roundedToPlaces(loads.percentOfWeight, 1), row.percentOfWeightShown);
    // Kept as a 4-byte real, each reads back as its decimal.
    EXPECT_EQ(storedDecimal(float(loads.share)), row.share);
    EXPECT_EQ(storedDecimal(float(loads.total)), row.total);
  }
}

// A weight that is no weight moves no share and divides nothing: no inf or nan is shown.
TEST(LoadShare, AWeightOfZeroOrNoneGivesTheExternalLoadAlone) {
  for (const double weight : {0.0, -40.6, std::nan(""), double(INFINITY)}) {
    const LoadShare loads = loadShare(20.05, weight, 75.0);
    EXPECT_EQ(loads.share, 0) << weight;
    EXPECT_EQ(loads.total, 20.05) << weight;
    EXPECT_EQ(loads.percentOfWeight, 0) << weight;
  }
}

// In pounds the weight is converted as its decimal: 40.6 kg is 89.5081461 lb, 75 % of it 67.131.
TEST(LoadShare, InPoundsTheWeightIsConvertedAsItsDecimal) {
  const double pounds = ConvertLoad(kLoadFromKilograms, storedDecimal(40.6F), kLoadUnitPounds);
  EXPECT_DOUBLE_EQ(pounds, 40.6 * kPoundsPerKilogram);
  EXPECT_EQ(roundedToPlaces(loadShare(0.0, pounds, 75.0).share, 3), 67.131);
}

// One road: a share of body weight (a weight times a share over 100) worked out anywhere but in
// numeric/load_share.cpp fails here by file and line, the live test page plug-in's included. The
// data check keeps the earlier versions' binary arithmetic, only to recognise the loads it stored.
TEST(LoadShare, NoOtherFileWorksOutAShareOfBodyWeight) {
  const std::regex share(R"((weight[^;]*\*[^;]*perc|perc[^;]*\*[^;]*weight)[^;]*(/\s*100|\*\s*0?\.01))", std::regex::icase);
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "numeric" / "load_share.cpp"));
  // The data check recognises the totals the earlier arithmetic stored, and only that.
  const std::vector<std::string> found =
      testing::statementsMatching(source, share, {"numeric/load_share.cpp", "conversion/earlier_figures.cpp"});
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace kinovar
