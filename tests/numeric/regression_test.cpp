/*
 * Checks the line, quadratic and 3×3 determinant routines against reference values. The fits read
 * a flat array whose first row holds x and whose next row, one row length on, holds y. The tests
 * also pin the fallbacks for equal, missing or too few distinct x, where a fit returns a status or
 * leaves its outputs alone instead of producing NaN.
 */
#include "numeric/regression.h"

#include <cmath>

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

// Row length of the point array; the fits take it as an argument, so here y starts at index 640.
constexpr int32_t kRow = 640;

// Puts x[i] at i and y[i] at row + i, and leaves the rest of both rows zero.
std::vector<double> pointArray(const std::vector<double>& x, const std::vector<double>& y,
                               int32_t row = kRow) {
  std::vector<double> points(size_t(2 * row), 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    points[i] = x[i];
    points[i + size_t(row)] = y[i];
  }
  return points;
}

TEST(LinearRegression, MatchesReference) {
  for (const auto& c : reference::kLineCases) {
    const LinearFit fit = LinearRegression(pointArray(c.x, c.y), kRow, int32_t(c.x.size()));
    // The tolerance is relative, 1e-9 × (|value| + 1), so it still bites near zero.
    EXPECT_NEAR(fit.slope, c.slope, 1e-9 * (std::fabs(c.slope) + 1));
    EXPECT_NEAR(fit.intercept, c.intercept, 1e-9 * (std::fabs(c.intercept) + 1));
  }
}

TEST(LinearRegression, RowLengthOfTheCaller) {
  const LinearFit fit = LinearRegression(pointArray({1, 2, 3}, {5, 7, 9}, 50), 50, 3);
  EXPECT_DOUBLE_EQ(fit.slope, 2);
  EXPECT_DOUBLE_EQ(fit.intercept, 3);
}

TEST(LinearRegression, DegenerateInputHasFallbacks) {
  // With every x equal the slope falls back to 0 and the intercept to the mean y, (1 + 2 + 6) / 3
  // = 3.
  const LinearFit equal = LinearRegression(pointArray({0.3, 0.3, 0.3}, {1, 2, 6}), kRow, 3);
  EXPECT_EQ(equal.slope, 0.0);
  EXPECT_DOUBLE_EQ(equal.intercept, 3.0);
  const LinearFit none = LinearRegression(pointArray({}, {}), kRow, 0);
  EXPECT_EQ(none.slope, 0.0);
  EXPECT_EQ(none.intercept, 0.0);
  // A count beyond the array is cut to what it holds instead of reading past it.
  const std::vector<double> small{1, 2, 3, 5, 7, 9};
  // A row of 3 gives x = {1, 2, 3} and y = {5, 7, 9}; the count of 640 is cut to those three
  // pairs, so the slope is 2.
  EXPECT_DOUBLE_EQ(LinearRegression(small, 3, 640).slope, 2.0);
}

TEST(Determinant3, MatchesReference) {
  for (const auto& c : reference::kDeterminantCases)
    EXPECT_NEAR(Determinant3(c.matrix), c.determinant, 1e-9 * (std::fabs(c.determinant) + 1));
}

TEST(QuadraticRegression, MatchesReference) {
  for (const auto& c : reference::kParabolaCases) {
    QuadraticFit fit;
    ASSERT_EQ(QuadraticRegression(pointArray(c.x, c.y), kRow, int32_t(c.x.size()), fit),
              kQuadraticFitted);
    EXPECT_NEAR(fit.c0, c.c0, 1e-7 * (std::fabs(c.c0) + 1));
    EXPECT_NEAR(fit.c1, c.c1, 1e-7 * (std::fabs(c.c1) + 1));
    EXPECT_NEAR(fit.c2, c.c2, 1e-7 * (std::fabs(c.c2) + 1));
    EXPECT_NEAR(fit.r, c.r, 1e-7);
  }
}

TEST(QuadraticRegression, SingularPointSetsLeaveOutputsUntouched) {
  struct Case {
    const char* what;
    std::vector<double> x;
  };
  // Two distinct x values cannot fix three coefficients, so that case is singular just like equal
  // x.
  const Case cases[] = {
      {"equal whole x", {2, 2, 2, 2}},
      {"equal x 0.37", {0.37, 0.37, 0.37, 0.37, 0.37}},
      {"equal x 1.3", {1.3, 1.3, 1.3, 1.3, 1.3}},
      {"equal large x", {1234.567, 1234.567, 1234.567}},
      {"two distinct x", {0.7, 1.9, 0.7, 1.9, 0.7}},
      {"no points", {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> y(c.x.size(), 3.0);
    // Preset to 9 so the test can tell that a singular result writes nothing.
    QuadraticFit fit{9, 9, 9, 9};
    EXPECT_EQ(QuadraticRegression(pointArray(c.x, y), kRow, int32_t(c.x.size()), fit),
              kQuadraticSingular)
        << c.what;
    EXPECT_EQ(fit.c0, 9.0) << c.what;
    EXPECT_EQ(fit.r, 9.0) << c.what;
  }
}

TEST(QuadraticRegression, RIsDefinedForFlatY) {
  QuadraticFit fit;
  ASSERT_EQ(QuadraticRegression(pointArray({0.2, 0.5, 0.9, 1.4}, {0.1, 0.1, 0.1, 0.1}), kRow, 4, fit),
            kQuadraticFitted);
  // Flat y has no spread; r is still expected to be 1 rather than NaN.
  EXPECT_FALSE(std::isnan(fit.r));
  EXPECT_DOUBLE_EQ(fit.r, 1.0) << "a flat series is fitted exactly";
  EXPECT_NEAR(fit.c0, 0.1, 1e-9);
}

}  // namespace
}  // namespace kinovar
