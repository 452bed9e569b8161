#include "curve_analysis/curve_smoothing.h"

#include <algorithm>

#include "numeric/smoothing_kit.h"

namespace kinovar::curve_analysis {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kSmoothingOrder = 8;

// Value i of a series that goes on past its ends by reflection: a series shorter than the
// padding reflects its far end value where it runs out.
float inside(std::span<const float> v, int64_t i) {
  return v[size_t(std::clamp<int64_t>(i, 0, int64_t(v.size()) - 1))];
}

// The padded series into `a`, which keeps its storage from one smoothing to the next.
void padInto(std::vector<float>& a, std::span<const float> v, SmoothingInput input, float interval, float mass) {
  const int64_t n = int64_t(v.size());
  a.assign(size_t(n + 2 * kSmoothingPadding), 0.0f);
  if (n == 0) return;
  std::copy(v.begin(), v.end(), a.begin() + kSmoothingPadding);
  for (int64_t i = 1; i <= kSmoothingPadding; ++i) {
    a[size_t(kSmoothingPadding - i)] = 2 * v[0] - inside(v, i);
    a[size_t(kSmoothingPadding - 1 + n + i)] = 2 * v[size_t(n - 1)] - inside(v, n - 1 - i);
  }
  if (input != SmoothingInput::Values) {
    for (size_t i = 0; i + 1 < a.size(); ++i) {
      const float slope = (a[i + 1] - a[i]) / interval;
      a[i] = input == SmoothingInput::Derivative ? slope : (slope + kGravity) * mass;
    }
  }
}

}  // namespace

std::vector<float> paddedSeries(std::span<const float> v, SmoothingInput input, float interval, float mass) {
  std::vector<float> a;
  padInto(a, v, input, interval, mass);
  return a;
}

std::vector<float> smoothSeries(std::span<const float> values, int nl, SmoothingInput input, float interval,
                                float mass) {
  return smoothSeriesOfOrder(values, nl, kSmoothingOrder, input, interval, mass);
}

std::vector<float> smoothSeriesOfOrder(std::span<const float> values, int nl, int order, SmoothingInput input,
                                       float interval, float mass) {
  // Work arrays kept for the thread: a long test smooths several curves of the same length, and
  // fresh pages for each would cost more than the smoothing.
  thread_local std::vector<float> padded, smoothed;
  padInto(padded, values, input, interval, mass);
  smoothed.resize(padded.size());
  const int32_t np = 2 * nl + 1;
  std::vector<float> coefficients(static_cast<size_t>(np));
  if (values.empty() || !SAVGOL(coefficients, np, nl, nl, 0, order) ||
      !CONVLV(padded, int32_t(padded.size()), coefficients, np, 1, smoothed))
    return std::vector<float>(values.size(), 0.0f);
  return {smoothed.begin() + kSmoothingPadding, smoothed.begin() + kSmoothingPadding + int64_t(values.size())};
}

namespace {

void smoothKind(int kind, LoadedTest& test) {
  SampleQueue& q = test.curves;
  const float dt = test.sampleInterval();
  const auto angleSlot = [&](int channel) { return test.angleSlotOf(channel); };
  switch (kind) {
    case 1:
      q.velocity = smoothSeries(q.velocity, 16, SmoothingInput::Values, dt);
      break;
    case 3: {
      std::vector<float> energy(q.velocity.size());
      for (size_t i = 0; i < energy.size(); ++i) {
        const float w = 6.283f * q.velocity[i];
        energy[i] = test.externalLoadKg * w * w / 2;
      }
      q.power[0] = smoothSeries(energy, 48, SmoothingInput::Derivative, dt);
      break;
    }
    case 5:
    case 6: {
      const int slot = angleSlot(kind - 4);
      if (slot >= 0) q.angle[size_t(slot)] = smoothSeries(q.angle[size_t(slot)], 16, SmoothingInput::Values, dt);
      break;
    }
    case 12: {
      q.ad[0] = smoothSeries(q.velocity, 48, SmoothingInput::ForceFromSpeed, dt, test.totalLoadKg);
      q.power[0].resize(q.ad[0].size());
      for (size_t i = 0; i < q.ad[0].size(); ++i) q.power[0][i] = q.ad[0][i] * q.velocity[i];
      break;
    }
    case 15:
    case 16: {
      const int slot = angleSlot(kind - 14);
      if (slot >= 0)
        q.angularVelocity[size_t(slot)] = smoothSeries(q.angle[size_t(slot)], 16, SmoothingInput::Derivative, dt);
      break;
    }
    default:
      break;
  }
}

// The columns a kind rewrites, whose block extremes the displayed points read.
std::vector<const std::vector<float>*> columnsOfKind(int kind, const LoadedTest& test) {
  const SampleQueue& q = test.curves;
  const auto slot = [&](int channel) { return size_t(std::max(test.angleSlotOf(channel), 0)); };
  switch (kind) {
    case 1: return {&q.velocity};
    case 3: return {&q.power[0]};
    case 5:
    case 6: return {&q.angle[slot(kind - 4)]};
    case 12: return {&q.ad[0], &q.power[0]};
    case 15:
    case 16: return {&q.angularVelocity[slot(kind - 14)]};
    default: return {};
  }
}

}  // namespace

void SmoothCurve(int kind, LoadedTest& test) {
  smoothKind(kind, test);
  for (const std::vector<float>* column : columnsOfKind(kind, test)) reduceColumn(test.curves, *column);
}

}  // namespace kinovar::curve_analysis
