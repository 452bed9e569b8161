// SmoothRehabTrial: a dynamic rehab trial's curve smoothed by a Savitzky-Golay filter of the 4th
// order (numeric/smoothing_kit.h). The curve is reflected through its end points to twice a
// half-window on each side, so the wrap-around of the convolution reaches only that padding, and
// a curve of velocities first becomes power: velocity times the load's mass times its
// acceleration (forward difference) plus gravity.
#pragma once
#include <cstdint>
#include <span>

#include "multichannel_test/rehab_choices.h"

namespace kinovar::multichannel_test {

enum class RehabCurve : int32_t {
  Velocity = 1,  // m/s, made into power with the total load
  Power = 3,     // W
};

// The sizes of one smoothing of n samples: the padding at each end, the half-window and the
// length of the padded series, the smallest power of two that holds it.
struct RehabSmoothing {
  int32_t padding = 0;
  int32_t halfWindow = 0;
  int32_t length = 0;
};
RehabSmoothing rehabSmoothing(RehabVariant variant, int32_t n);

// Smooths the n samples of `values` in place (n >= 2). `totalLoad` is in kg.
void SmoothRehabTrial(std::span<float> values, RehabVariant variant, RehabCurve curve, float totalLoad);

}  // namespace kinovar::multichannel_test
