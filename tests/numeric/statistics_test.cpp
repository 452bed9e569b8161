/*
 * Checks MeanAndSD and SeriesStatistics against stored reference cases and at their edges.
 * MeanAndSD writes a mean and either a population or a sample spread, chosen by its second
 * argument. SeriesStatistics fills a SeriesStats from samples spaced interval apart from start. It
 * returns 1, or 0 when it leaves the outputs untouched.
 */
#include "numeric/statistics.h"

#include <cmath>

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

TEST(MeanAndSD, MatchesReferenceForBothKinds) {
  for (const auto& c : reference::kMeanSdCases) {
    double mean = -1, population = -1, sample = -1;
    MeanAndSD(c.values, kPopulationSD, mean, population);
    MeanAndSD(c.values, kSampleSD, mean, sample);
    EXPECT_NEAR(mean, c.mean, 1e-12 * std::fabs(c.mean));
    // Tight against the spread itself: values far from zero must not lose it to cancellation.
    EXPECT_NEAR(population, c.populationSd, 1e-9 * c.populationSd + 1e-12);
    EXPECT_NEAR(sample, c.sampleSd, 1e-9 * c.sampleSd + 1e-12);
  }
}

TEST(MeanAndSD, LeavesSdWhereItDoesNotExist) {
  const std::vector<double> one{4.0};
  double mean = -1, sd = 7;
  // A sample spread of one value has no n − 1 to divide by, so sd keeps its 7.
  MeanAndSD(one, kSampleSD, mean, sd);
  EXPECT_EQ(mean, 4.0);
  EXPECT_EQ(sd, 7.0);
  MeanAndSD({}, kPopulationSD, mean, sd);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(sd, 7.0);
  // A kind that is neither kPopulationSD nor kSampleSD writes no spread.
  MeanAndSD(one, 3, mean, sd);
  EXPECT_EQ(sd, 7.0);
}

TEST(MeanAndSD, ConstantSeriesHasZeroSpreadNotNaN) {
  // Values such as 0.1 are not exact in binary, so a spread formed from rounded sums can come out
  // slightly below zero. The test requires exactly zero.
  for (double v : {0.1, 1.3, 0.37, 1e6 + 0.1}) {
    const std::vector<double> values(13, v);
    double mean = 0, population = -1, sample = -1;
    MeanAndSD(values, kPopulationSD, mean, population);
    MeanAndSD(values, kSampleSD, mean, sample);
    EXPECT_EQ(population, 0.0) << v;
    EXPECT_EQ(sample, 0.0) << v;
  }
}

TEST(SeriesStatistics, MatchesReference) {
  for (const auto& c : reference::kSeriesCases) {
    SeriesStats s;
    ASSERT_EQ(SeriesStatistics(c.values, c.start, c.interval, s), 1);
    // Listed in the order of the reference's expected columns.
    const float got[] = {s.mean,    s.first,    s.last,     s.minimum, s.minimumTime,
                         s.maximum, s.maximumTime, s.span, s.path,    s.integral,
                         s.slope,   s.rms,      s.standardDeviation};
    for (size_t i = 0; i < std::size(got); ++i)
      EXPECT_NEAR(got[i], c.expected[i], 2e-6 * (std::fabs(c.expected[i]) + 1)) << "item " << i;
  }
}

TEST(SeriesStatistics, TwoSamples) {
  const std::vector<float> values{1, 3};
  SeriesStats s;
  // Samples 1 and 3 lie 0.5 apart: the slope is 2 / 0.5 = 4, the path is 2, and the integral is
  // the trapezoid (1 + 3) / 2 × 0.5 = 1.
  ASSERT_EQ(SeriesStatistics(values, 0, 0.5f, s), 1);
  EXPECT_FLOAT_EQ(s.mean, 2);
  EXPECT_FLOAT_EQ(s.path, 2);
  EXPECT_FLOAT_EQ(s.slope, 4);
  EXPECT_FLOAT_EQ(s.integral, 1);
  EXPECT_FLOAT_EQ(s.standardDeviation, std::sqrt(2.0f));
}

TEST(SeriesStatistics, EdgeInputs) {
  SeriesStats s;
  s.mean = 42;
  const std::vector<float> one{5};
  // A single sample gives 0, and the preset mean of 42 shows that nothing was written.
  EXPECT_EQ(SeriesStatistics(one, 0, 0.01f, s), 0);
  EXPECT_EQ(s.mean, 42) << "outputs stay as they were";

  const std::vector<float> flat(50, 0.3f);
  ASSERT_EQ(SeriesStatistics(flat, 0, 0.01f, s), 1);
  EXPECT_EQ(s.standardDeviation, 0.0f);
  EXPECT_EQ(s.minimumTime, 0.0f) << "first occurrence wins";

  const std::vector<float> rising{1, 2, 3};
  ASSERT_EQ(SeriesStatistics(rising, 0, 0.0f, s), 1);
  EXPECT_EQ(s.slope, 0.0f) << "a zero interval gives no slope rather than infinity";
}

}  // namespace
}  // namespace kinovar
