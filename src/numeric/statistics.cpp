#include "numeric/statistics.h"

#include <algorithm>
#include <cmath>

#include "numeric/decimal_mean.h"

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
  const double n = double(values.size());
  mean = meanOfDecimals(values);
  if (kind == kPopulationSD && values.size() >= 1)
    sd = std::sqrt(squaredDeviations(values) / n);
  else if (kind == kSampleSD && values.size() >= 2)
    sd = std::sqrt(squaredDeviations(values) / (n - 1));
}

int32_t SeriesStatistics(std::span<const float> values, float startTime, float interval,
                         SeriesStats& out) {
  if (values.size() < 2) return 0;
  // One pass: the deviations for the standard deviation are summed around the first value as
  // squaredDeviations() sums them, and the extremes are kept by index, their times worked out
  // once at the end; every figure equals what separate passes give.
  const double origin = values.front();
  double sum = 0, sumOfSquares = 0, path = 0, deviations = 0, squaredDeviationSum = 0;
  double minimum = 1.0e11, maximum = -1.0e11;
  constexpr size_t kNone = size_t(-1);  // an extreme never met (values beyond +-1e11) has time 0
  size_t minimumAt = kNone, maximumAt = kNone;
  double previous = origin;
  for (size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    sum += x;
    sumOfSquares += x * x;
    const double deviation = x - origin;
    deviations += deviation;
    squaredDeviationSum += deviation * deviation;
    path += std::fabs(x - previous);
    previous = x;
    if (x < minimum) {
      minimum = x;
      minimumAt = i;
    }
    if (x > maximum) {
      maximum = x;
      maximumAt = i;
    }
  }
  const auto timeAt = [&](size_t i) { return i == kNone ? 0.0 : double(startTime) + double(i) * double(interval); };
  const double minimumTime = timeAt(minimumAt), maximumTime = timeAt(maximumAt);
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
  const double spread = std::max(0.0, squaredDeviationSum - deviations * deviations / n);
  out.standardDeviation = float(std::sqrt(spread / (n - 1)));
  return 1;
}

}  // namespace kinovar
