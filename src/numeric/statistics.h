// Mean, spread and shape of a series of samples, for result tables and test summaries.
#pragma once
#include <cstdint>
#include <span>

namespace kinovar {

// Divisor of the standard deviation in MeanAndSD.
inline constexpr int32_t kPopulationSD = 1;  // divide by n
inline constexpr int32_t kSampleSD = 2;      // divide by n - 1

// Mean of the values (0 for none) into `mean`, each the decimal it was stored or listed as,
// worked out exactly (meanOfDecimals). The standard deviation goes into `sd` only when
// it exists for the kind: population with at least one value, sample with at least two;
// otherwise `sd` keeps what it held.
void MeanAndSD(std::span<const double> values, int32_t kind, double& mean, double& sd);

struct SeriesStats {
  float mean = 0;
  float first = 0;
  float last = 0;
  float minimum = 0;
  float minimumTime = 0;
  float maximum = 0;
  float maximumTime = 0;
  float span = 0;      // maximum - minimum
  float path = 0;      // sum of the absolute steps between neighbours
  float integral = 0;  // mean x interval x (n - 1)
  float slope = 0;     // (last - first) / (interval x (n - 1)); 0 for a zero interval
  float rms = 0;
  float standardDeviation = 0;  // sample form (n - 1)
};

// Value i (1-based) belongs to the time startTime + (i - 1) x interval. The first occurrence of
// the minimum and the maximum wins. Returns 1 with `out` filled, or 0 with `out` untouched when
// fewer than two values are given.
int32_t SeriesStatistics(std::span<const float> values, float startTime, float interval,
                         SeriesStats& out);

}  // namespace kinovar
