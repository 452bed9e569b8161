// Savitzky-Golay smoothing of the loaded curves (order 8 over 2 nl + 1 points), some after a
// numerical derivative. The series is padded with 64 points reflected through each end value,
// which reach past the widest window (97 points), so a direct convolution gives the values of a
// transform over any longer length and no series is too long for it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "curve_analysis/loaded_test.h"

namespace kinovar::curve_analysis {

// The points reflected before the first and after the last value.
inline constexpr int kSmoothingPadding = 64;

// What a curve goes through before it is smoothed.
enum class SmoothingInput {
  Values,         // the series itself
  Derivative,     // the forward difference over the sample interval
  ForceFromSpeed  // (forward difference + 9.81) x a mass
};

// The padded series of `values` (n + 128 values): A[64 + i] = v_i, A[63 - i] = 2 v_0 - v_(i+1),
// A[64 + n + i] = 2 v_(n-1) - v_(n-2-i); a series shorter than 65 values reflects its far end
// where it runs out. Then the input transform over the first n + 127 values.
std::vector<float> paddedSeries(std::span<const float> values, SmoothingInput input, float interval,
                                float mass = 0);

// The smoothed series, one value per input value; nl points on either side (16 or 48), order 8.
std::vector<float> smoothSeries(std::span<const float> values, int nl, SmoothingInput input, float interval,
                                float mass = 0);
// The same with a polynomial of another order (the centre of pressure: order 2 over 4 points each
// side).
std::vector<float> smoothSeriesOfOrder(std::span<const float> values, int nl, int order, SmoothingInput input,
                                       float interval, float mass = 0);

// The kinds of the loaded curves:
//   1  velocity                                            -> velocity
//   3  flywheel energy m (6.283 v)² / 2, derivative, nl 48 -> power slot 0 (m: external load, kg)
//   5  angle of channel 1            6  angle of channel 2 -> the same column
//   12 velocity, force m (a + 9.81), nl 48 (m: total load) -> A/D slot 0 := F, power slot 0 := F v
//   15 angle of channel 1, derivative                      -> angular velocity of that slot
//   16 angle of channel 2, derivative                      -> angular velocity of that slot
// A kind whose curve the test lacks changes nothing.
void SmoothCurve(int kind, LoadedTest& test);

}  // namespace kinovar::curve_analysis
