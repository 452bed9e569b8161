// The smoothing of the loaded curves: the padding by reflection through the end values, and exact
// properties of an order-8 filter (a line passes unchanged, a polynomial of degree 8 too away from
// the ends), the derivative kinds against their analytic values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "curve_analysis/curve_smoothing.h"
#include "numeric/reference_cases.h"

namespace kinovar::curve_analysis {
namespace {

TEST(CurveSmoothing, PaddingReflectsThroughTheEndValues) {
  std::vector<float> v(100);
  for (size_t i = 0; i < v.size(); ++i) v[i] = float(i * i % 17);
  const std::vector<float> a = paddedSeries(v, SmoothingInput::Values, 0.01f);
  ASSERT_EQ(a.size(), 228u);
  for (int i = 1; i <= 64; ++i) {
    EXPECT_EQ(a[size_t(64 - i)], 2 * v[0] - v[size_t(i)]) << i;
    EXPECT_EQ(a[size_t(63 + 100 + i)], 2 * v[99] - v[size_t(99 - i)]) << i;
  }
  EXPECT_TRUE(std::equal(v.begin(), v.end(), a.begin() + 64));
}

TEST(CurveSmoothing, ShortSeriesStayInsideTheirValues) {
  for (size_t n : {1u, 2u, 40u}) {
    std::vector<float> v(n, 3.0f);
    const std::vector<float> smoothed = smoothSeries(v, 48, SmoothingInput::Values, 0.01f);
    ASSERT_EQ(smoothed.size(), n);
    for (float s : smoothed) EXPECT_NEAR(s, 3.0f, 1e-4) << n;
  }
  EXPECT_TRUE(smoothSeries({}, 16, SmoothingInput::Values, 0.01f).empty());
}

TEST(CurveSmoothing, PolynomialsUpToDegreeEightPassUnchanged) {
  const size_t n = 400;
  std::vector<float> line(n), poly(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = (double(i) - 200) / 200;
    line[i] = float(3 - 2 * x);
    poly[i] = float(1 + x - 2 * std::pow(x, 3) + 0.5 * std::pow(x, 8));
  }
  for (int nl : {16, 48}) {
    const std::vector<float> smoothedLine = smoothSeries(line, nl, SmoothingInput::Values, 0.01f);
    const std::vector<float> smoothedPoly = smoothSeries(poly, nl, SmoothingInput::Values, 0.01f);
    for (size_t i = 0; i < n; ++i) {
      // A line reflected through its end value goes on as the same line.
      EXPECT_NEAR(smoothedLine[i], line[i], 2e-5) << i;
      if (i >= size_t(nl) && i + size_t(nl) < n) {
        EXPECT_NEAR(smoothedPoly[i], poly[i], 2e-5) << i;
      }
    }
  }
}

TEST(CurveSmoothing, ForceFromSpeedOfASine) {
  // v = A sin wt: kind 12's input at sample i is m (a + 9.81) with the forward difference, whose
  // value belongs half an interval later: m (A w cos w(t + dt/2) + 9.81).
  for (int rate : {100, 1000}) {
    SCOPED_TRACE(rate);
    const double dt = 1.0 / rate, amplitude = 0.8, w = 2 * std::numbers::pi * 0.7, mass = 60;
    const size_t n = size_t(rate) * 4;
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(amplitude * std::sin(w * double(i + 1) * dt));
    const std::vector<float> force = smoothSeries(v, 48, SmoothingInput::ForceFromSpeed, float(dt), float(mass));
    for (size_t i = 60; i + 60 < n; i += 7) {
      const double t = double(i + 1) * dt;
      const double expected = mass * (amplitude * w * std::cos(w * (t + dt / 2)) + 9.81);
      EXPECT_NEAR(force[i], expected, rate == 100 ? 0.05 : 0.5) << i;
    }
  }
}

TEST(CurveSmoothing, KindsWriteTheirColumns) {
  LoadedTest test;
  test.sampleRate = 100;
  test.angles = {{.channel = 2}};
  test.curves.velocity.assign(200, 1.5f);
  test.curves.angle[0].resize(200);
  for (size_t i = 0; i < 200; ++i) test.curves.angle[0][i] = float(i) * 0.5f;  // 50 degrees/s
  SmoothCurve(6, test);
  SmoothCurve(16, test);
  SmoothCurve(15, test);  // angle channel 1 is not in use: nothing
  ASSERT_EQ(test.curves.angularVelocity[0].size(), 200u);
  for (float v : test.curves.angularVelocity[0]) EXPECT_NEAR(v, 50.0f, 1e-2);
  EXPECT_TRUE(test.curves.angularVelocity[1].empty());
  SmoothCurve(1, test);
  for (float v : test.curves.velocity) EXPECT_NEAR(v, 1.5f, 1e-5);
}

TEST(CurveSmoothing, EveryKindAgainstTheReference) {
  // Kinds 5 and 6 smooth an angle as kind 1 smooths the velocity, 16 differentiates as 15 does.
  const std::map<int, int> computedAs{{1, 1}, {3, 3}, {5, 5}, {6, 5}, {12, 12}, {15, 15}, {16, 15}};
  for (const reference::CurveSmoothingCase& c : reference::kCurveSmoothingCases) {
    LoadedTest test;
    test.sampleRate = c.rate;
    test.totalLoadKg = c.totalLoad;
    test.externalLoadKg = c.externalLoad;
    test.angles = {{.channel = 1}, {.channel = 2}};
    for (const auto& [kind, as] : computedAs) {
      SCOPED_TRACE(kind);
      test.curves.velocity = c.velocity;
      test.curves.angle = {c.angle, c.angle};
      SmoothCurve(kind, test);
      const std::vector<float>& out = kind == 1                ? test.curves.velocity
                                      : kind == 3              ? test.curves.power[0]
                                      : kind == 5 || kind == 6 ? test.curves.angle[size_t(kind - 5)]
                                      : kind == 12             ? test.curves.ad[0]
                                                               : test.curves.angularVelocity[size_t(kind - 15)];
      const auto expected = std::find_if(c.kinds.begin(), c.kinds.end(), [&](const auto& k) { return k.kind == as; });
      ASSERT_NE(expected, c.kinds.end());
      ASSERT_EQ(out.size(), expected->smoothed.size());
      double scale = 0;
      for (double v : expected->smoothed) scale = std::max(scale, std::fabs(v));
      for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected->smoothed[i], scale * 2e-6) << i;
    }
  }
}

}  // namespace
}  // namespace kinovar::curve_analysis
