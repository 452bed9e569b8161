#include "numeric/decimal_mean.h"

#include <cmath>
#include <vector>

#include "core/decimal_rounding.h"
#include "numeric/statistics.h"

namespace kinovar {
namespace {

// `count` times of `value` and then the others.
std::vector<double> repeated(int count, double value, std::vector<double> others) {
  std::vector<double> values(size_t(count), value);
  values.insert(values.end(), others.begin(), others.end());
  return values;
}

// Whole numbers of `places` places as the decimals they stand for.
std::vector<double> decimals(const std::vector<int>& units, int places) {
  std::vector<double> values;
  for (int u : units) values.push_back(u / std::pow(10.0, places));
  return values;
}

// Lists whose mean lies on a half of the place it is shown at; a sum of the values' doubles lies
// below it in every row, so the mean showed a unit low.
TEST(MeanOfDecimals, AMeanOnAHalfReadsAsTheHalf) {
  struct Row {
    const char* what;
    std::vector<double> values;
    double mean;  // the exact mean, as a decimal
    int places;   // shown at
    double shown;
  };
  const Row rows[] = {
      {"20 movement times, 19 of 0.26 s", repeated(19, 0.26, {0.27}), 0.2605, 3, 0.261},
      {"28 movement times, 27 of 0.26 s", repeated(27, 0.26, {0.33}), 0.2625, 3, 0.263},
      {"40 movement times, 39 of 0.26 s", repeated(39, 0.26, {0.20}), 0.2585, 3, 0.259},
      {"34 contact times of 3 places",
       decimals({133, 194, 143, 124, 197, 199, 157, 187, 152, 122, 167, 151, 124, 180, 187, 144, 166,
                 184, 195, 179, 178, 137, 139, 122, 159, 161, 140, 153, 168, 127, 162, 135, 193, 164},
                3),
       0.1595, 3, 0.160},
      {"48 times of 4 places",
       decimals({2162, 2135, 2215, 1990, 2262, 1706, 2204, 2076, 2138, 1951, 2200, 2293, 1920, 1811, 1975, 1614,
                 1585, 1610, 1826, 1778, 1804, 2124, 1611, 1674, 2242, 2073, 1647, 2108, 2122, 1730, 2176, 2252,
                 1996, 1757, 2158, 1721, 2215, 2178, 1621, 2081, 1936, 1543, 2195, 2120, 2137, 2176, 2037, 1915},
                4),
       0.1975, 3, 0.198},
      {"below zero", repeated(19, -0.26, {-0.27}), -0.2605, 3, -0.261},
  };
  for (const Row& row : rows) {
    double sd = 0, viaStatistics = 0;
    MeanAndSD(row.values, kPopulationSD, viaStatistics, sd);
    for (const double mean : {meanOfDecimals(row.values), viaStatistics}) {
      EXPECT_EQ(mean, row.mean) << row.what;
      EXPECT_EQ(roundedToPlaces(mean, row.places), row.shown) << row.what;
    }
  }
}

// Values of different places, a mean that is no short decimal, and values held only as doubles.
TEST(MeanOfDecimals, MixedPlacesRepeatingMeansAndValuesNotHeldWhole) {
  EXPECT_EQ(meanOfDecimals(std::vector<double>{}), 0.0);
  EXPECT_EQ(roundedToPlaces(meanOfDecimals(std::vector<double>{0.5, 0.125, 3}), 6), 1.208333);  // 3.625 / 3
  EXPECT_EQ(roundedToPlaces(meanOfDecimals(std::vector<double>{0.1, 0.2, 0.4}), 3), 0.233);
  EXPECT_EQ(meanOfDecimals(std::vector<double>{1e300, 1e300}), 1e300);
  EXPECT_TRUE(std::isnan(meanOfDecimals(std::vector<double>{1, NAN})));
  EXPECT_EQ(meanOfDecimals(std::vector<double>{1e-30, 3e-30}), 2e-30);
  // A 4-byte real's decimal of nine digits is held whole at its own places.
  EXPECT_EQ(meanOfDecimals(std::vector<double>{storedDecimal(0.112499997f), 0.1125}), 0.1125);
}

}  // namespace
}  // namespace kinovar
