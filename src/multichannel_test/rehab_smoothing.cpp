#include "multichannel_test/rehab_smoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/sensor_calibration.h"
#include "numeric/smoothing_kit.h"

namespace kinovar::multichannel_test {
namespace {

constexpr int32_t kOrder = 4;
constexpr int32_t kLongestSeries = 1 << 20;

}  // namespace

RehabSmoothing rehabSmoothing(RehabVariant variant, int32_t n) {
  // The eccentric-concentric curve has two phases in the same samples: half the window.
  const int32_t share = variant == RehabVariant::EccentricConcentric ? 4 : 2;
  RehabSmoothing s{.padding = n / share, .halfWindow = int32_t(std::lround(double(n) / (2 * share)))};
  s.length = 2;
  while (s.length < n + 2 * s.padding && s.length < kLongestSeries) s.length *= 2;
  return s;
}

void SmoothRehabTrial(std::span<float> values, RehabVariant variant, RehabCurve curve, float totalLoad) {
  const auto n = int32_t(values.size());
  if (n < 2) return;
  const RehabSmoothing s = rehabSmoothing(variant, n);
  const int32_t p = s.padding;
  // Work buffers of the padded length only; what lies past the padding stays 0.
  std::vector<float> data(size_t(s.length), 0.0f);
  for (int32_t j = 1; j <= p; ++j) {
    data[size_t(p - j)] = 2 * values[0] - values[size_t(j)];
    data[size_t(p + n - 1 + j)] = 2 * values[size_t(n - 1)] - values[size_t(n - 1 - j)];
  }
  std::copy(values.begin(), values.end(), data.begin() + p);

  if (curve == RehabCurve::Velocity) {
    // The last element stays a velocity: it has no next one to give its acceleration.
    for (int32_t i = 1; i < n + 2 * p; ++i) {
      const double acceleration = (double(data[size_t(i)]) - double(data[size_t(i - 1)])) / double(kRehabInterval);
      const double force = std::max(0.0, (acceleration + kGravity) * double(totalLoad));
      data[size_t(i - 1)] = float(double(data[size_t(i - 1)]) * force);
    }
  }

  const int32_t window = 2 * s.halfWindow + 1;
  std::vector<float> coefficients(size_t(window), 0.0f);
  std::vector<float> answer(size_t(s.length), 0.0f);
  if (!SAVGOL(coefficients, window, s.halfWindow, s.halfWindow, 0, kOrder) ||
      !CONVLV(data, s.length, coefficients, window, 1, answer))
    return;
  std::copy_n(answer.begin() + p, n, values.begin());
}

}  // namespace kinovar::multichannel_test
