// Least-squares lines and parabolas through point arrays.
//
// A point array holds all x values first and all y values a fixed distance (the row length)
// further on: x_i at points[i], y_i at points[i + rowLength], i = 0 .. n - 1. Callers keep such
// arrays with row lengths of 50, 500 and 640. A count that does not fit the array is cut to what
// it holds.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace kinovar {

struct LinearFit {
  double slope = 0;
  double intercept = 0;
};

// y = intercept + slope x. When all x are equal (no slope exists) the slope is 0 and the line
// passes through the mean of y; no points give 0 and 0.
LinearFit LinearRegression(std::span<const double> points, int32_t rowLength, int32_t n);

// Row after row: m11 m12 m13 m21 ...
double Determinant3(const std::array<double, 9>& m);

struct QuadraticFit {
  double c0 = 0;
  double c1 = 0;
  double c2 = 0;
  double r = 0;  // sqrt(1 - SSE / SST), 0 .. 1
};

inline constexpr int32_t kQuadraticFitted = 0;
inline constexpr int32_t kQuadraticSingular = -1;

// y = c0 + c1 x + c2 x^2 from the normal equations by Cramer's rule. Returns kQuadraticSingular
// with `out` untouched when the points do not fix a parabola (fewer than three distinct x, up to
// rounding). R of a series whose y do not vary is 1 when the fit is exact and 0 otherwise.
int32_t QuadraticRegression(std::span<const double> points, int32_t rowLength, int32_t n,
                            QuadraticFit& out);

}  // namespace kinovar
