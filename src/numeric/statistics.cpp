#include "numeric/statistics.h"

#include <algorithm>
#include <cmath>

namespace kinovar {

namespace {

// Sum of the squared deviations from the mean, as sum of squares minus squared sum over n. The
// sums are taken around the first value, which gives the same figure without losing the spread
// of values far from 0 (1000000.2, 1000000.7, ...) to cancellation. Rounding can still push the
// difference a hair below zero for a constant series, which would make the root a NaN.
template <typename T>
double squaredDeviations(std::span<const T> values) {
  const double origin = values.empty() ? 0.0 : double(values.front());
  double sum = 0, sumOfSquares = 0;
  for (T value : values) {
    const double x = double(value) - origin;
    sum += x;
    sumOfSquares += x * x;
  }
  return std::max(0.0, sumOfSquares - sum * sum / double(values.size()));
}

}  // namespace

void MeanAndSD(std::span<const double> values, int32_t kind, double& mean, double& sd) {
  double sum = 0;
  for (double x : values) sum += x;
  const double n = double(values.size());
  mean = values.empty() ? 0.0 : sum / n;
  if (kind == kPopulationSD && values.size() >= 1)
    sd = std::sqrt(squaredDeviations(values) / n);
  else if (kind == kSampleSD && values.size() >= 2)
    sd = std::sqrt(squaredDeviations(values) / (n - 1));
}

int32_t SeriesStatistics(std::span<const float> values, float startTime, float interval,
                         SeriesStats& out) {
  if (values.size() < 2) return 0;
  double sum = 0, sumOfSquares = 0, path = 0;
  double minimum = 1.0e11, maximum = -1.0e11;
  double minimumTime = 0, maximumTime = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    const double time = double(startTime) + double(i) * double(interval);
    sum += x;
    sumOfSquares += x * x;
    if (i > 0) path += std::fabs(x - double(values[i - 1]));
    if (x < minimum) {
      minimum = x;
      minimumTime = time;
    }
    if (x > maximum) {
      maximum = x;
      maximumTime = time;
    }
  }
  const double n = double(values.size());
  const double mean = sum / n;
  const double duration = double(interval) * (n - 1);
  out.mean = float(mean);
  out.first = values.front();
  out.last = values.back();
  out.minimum = float(minimum);
  out.minimumTime = float(minimumTime);
  out.maximum = float(maximum);
  out.maximumTime = float(maximumTime);
  out.span = float(maximum - minimum);
  out.path = float(path);
  out.integral = float(mean * duration);
  out.slope = duration == 0 ? 0.0f : float((double(values.back()) - double(values.front())) / duration);
  out.rms = float(std::sqrt(sumOfSquares / n));
  out.standardDeviation = float(std::sqrt(squaredDeviations(values) / (n - 1)));
  return 1;
}

}  // namespace kinovar
