/*
 * Checks SAVGOL's coefficient sets and CONVLV's filtering against stored reference cases and
 * against properties the filter must show. SAVGOL fills a caller-sized vector from nl points
 * before, nr after, a fit order m and a derivative ld. CONVLV then runs those np coefficients over
 * n samples into answer. Each returns false on arguments it refuses and leaves its output vector
 * as it was.
 */
#include "numeric/smoothing_kit.h"

#include <cmath>

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

TEST(SAVGOL, MatchesReferenceInWrapAroundOrder) {
  for (const auto& c : reference::kSavgolCases) {
    // Filled with -99 so that any element SAVGOL fails to write shows up as a mismatch.
    std::vector<float> coefficients(size_t(c.np), -99.0f);
    ASSERT_TRUE(SAVGOL(coefficients, c.np, c.nl, c.nr, c.ld, c.m)) << c.np << " " << c.m;
    for (size_t i = 0; i < coefficients.size(); ++i)
      EXPECT_NEAR(coefficients[i], c.coefficients[i], 2e-6)
          << "window " << c.nl << "+" << c.nr << " order " << c.m << " derivative " << c.ld << " element " << i;
  }
}

TEST(SAVGOL, OrderAboveTheWindowLeavesTheCurveUnchanged) {
  // A dynamic rehab trial of 10 samples smooths over 3 points with a 4th-order fit.
  std::vector<float> c(3, -1.0f);
  ASSERT_TRUE(SAVGOL(c, 3, 1, 1, 0, 4));
  // Index 0 holds the centre weight in wrap-around order, so the weights 1, 0, 0 pass each sample
  // through unchanged.
  EXPECT_NEAR(c[0], 1.0f, 1e-6);
  EXPECT_NEAR(c[1], 0.0f, 1e-6);
  EXPECT_NEAR(c[2], 0.0f, 1e-6);
}

TEST(SAVGOL, RejectsArgumentsThatDescribeNoFilter) {
  struct Case {
    int np, nl, nr, ld, m;
  };
  // Each case breaks one relation: a 7-point window wider than np 5, a negative nl, derivative 3
  // above order 2, and np 40 against a 33-element vector.
  const Case cases[] = {{5, 3, 3, 0, 2}, {5, -1, 2, 0, 2}, {5, 2, 2, 3, 2}, {40, 16, 16, 0, 8}};
  for (const Case& c : cases) {
    std::vector<float> coefficients(33, 7.0f);
    EXPECT_FALSE(SAVGOL(coefficients, c.np, c.nl, c.nr, c.ld, c.m)) << c.np << " " << c.nl;
    EXPECT_EQ(coefficients[0], 7.0f);
  }
}

TEST(CONVLV, SmoothsLikeTheReferenceFilter) {
  for (const auto& c : reference::kSmoothCases) {
    std::vector<float> coefficients(size_t(c.np));
    // Derivative 0 is passed, so the coefficients smooth the data rather than differentiate it.
    ASSERT_TRUE(SAVGOL(coefficients, c.np, c.nl, c.nr, 0, c.m));
    const auto n = int32_t(c.data.size());
    std::vector<float> answer(size_t(n), 0.0f);
    ASSERT_TRUE(CONVLV(c.data, n, coefficients, c.np, 1, answer));
    for (size_t j = 0; j < answer.size(); ++j)
      EXPECT_NEAR(answer[j], c.smoothed[j], 1e-4) << "window " << c.np << " sample " << j;
  }
}

TEST(CONVLV, KeepsAPolynomialOfTheFilterOrder) {
  // Away from the wrap, a 33-point order-8 filter reproduces any polynomial up to order 8.
  const int32_t n = 256;
  std::vector<float> data(n), answer(n);
  for (int32_t i = 0; i < n; ++i) {
    const double t = (i - 128) / 64.0;
    data[size_t(i)] = float(3 - 2 * t + 5 * std::pow(t, 4) - std::pow(t, 7));
  }
  std::vector<float> c(33);
  ASSERT_TRUE(SAVGOL(c, 33, 16, 16, 0, 8));
  ASSERT_TRUE(CONVLV(data, n, c, 33, 1, answer));
  // The 16 samples at each end are skipped, because there the window wraps onto the far end of the
  // data.
  for (int32_t i = 16; i < n - 16; ++i) EXPECT_NEAR(answer[size_t(i)], data[size_t(i)], 1e-3) << i;
}

TEST(CONVLV, RejectsBadArguments) {
  std::vector<float> data(16, 1.0f), response{1, 0, 0}, answer(16, 5.0f);
  EXPECT_FALSE(CONVLV(data, 16, response, 3, -1, answer)) << "deconvolution is not offered";
  EXPECT_FALSE(CONVLV(data, 16, response, 2, 1, answer)) << "even response";
  EXPECT_FALSE(CONVLV(data, 32, response, 3, 1, answer)) << "data shorter than n";
  EXPECT_FALSE(CONVLV(data, 2, response, 3, 1, answer)) << "response longer than the data";
  EXPECT_EQ(answer[0], 5.0f);
  EXPECT_TRUE(CONVLV(data, 16, response, 3, 1, answer));
  // Response 1, 0, 0 is the identity filter, so each answer equals its data sample of 1.
  EXPECT_EQ(answer[0], 1.0f);
}

}  // namespace
}  // namespace kinovar
