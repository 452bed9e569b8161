// Rounding once, in decimal, from the measured value: a stored 4-byte real read as its decimal,
// halves rounded away from zero as their decimals read, and results without binary noise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/decimal_rounding.h"
#include "core/picture.h"

namespace kinovar {
namespace {

TEST(StoredDecimal, IsTheShortestDecimalThatReadsBackAsTheSameReal) {
  const std::pair<float, double> cases[] = {
      {8.155f, 8.155},           {30.749994f, 30.749994}, {23.314978f, 23.314978}, {21.68497f, 21.68497},
      {30.05f, 30.05},           {0.225f, 0.225},         {-61.385f, -61.385},     {0.0f, 0.0},
      {16777216.0f, 16777216.0}, {1e-7f, 1e-7},
  };
  for (const auto& [real, decimal] : cases) {
    EXPECT_EQ(storedDecimal(real), decimal) << real;
    EXPECT_EQ(static_cast<float>(storedDecimal(real)), real) << real;
  }
  EXPECT_TRUE(std::isnan(storedDecimal(std::numeric_limits<float>::quiet_NaN())));
}

TEST(RoundedToPlaces, RoundsHalvesAwayFromZeroAsTheirDecimalsRead) {
  struct Case {
    double value;
    int places;
    double rounded;
  };
  const Case cases[] = {
      {8.155, 2, 8.16},  {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {1.005, 2, 1.01},  {30.749994, 1, 30.7},
      {30.75, 1, 30.8},  {23.314978, 2, 23.31}, {-61.385, 2, -61.39}, {-61.39, 1, -61.4}, {0.5, 0, 1},
      {-0.5, 0, -1},     {12345.6, 0, 12346}, {0.0004, 3, 0},     {-9.0375, 3, -9.038},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedToPlaces(c.value, c.places), c.rounded) << c.value << " " << c.places;
}

TEST(RoundedToPlaces, TheResultIsTheDoubleNearestToTheDecimal) {
  // -614 tenths multiplied back (-614 x 0.1) is -61.400000000000006, which a workbook shows as
  // -61.40000000000001; divided they are -61.4.
  EXPECT_NE(-614 * 0.1, -61.4);
  EXPECT_EQ(roundedToPlaces(-61.39, 1), -61.4);
  EXPECT_EQ(roundedToPlaces(61.385, 2), 61.39);
}

TEST(StoredDecimal, PicturesShowAStoredRealAsItsDecimal) {
  EXPECT_EQ(formatPicture(u"@n6.2", 8.155f), QStringLiteral("  8.16"));
  EXPECT_EQ(commaNumber(30.05f, 5, 1), QStringLiteral(" 30,1"));
  EXPECT_EQ(Picture::parse(u"@n-7.2").format(-0.625f), QStringLiteral("  -0.63"));
  // A double keeps its own value: only a 4-byte real is read as its decimal.
  EXPECT_EQ(formatPicture(u"@n6.2", double(8.155f)), QStringLiteral("  8.15"));
}

}  // namespace
}  // namespace kinovar
