#include "numeric/regression.h"

#include <algorithm>
#include <cmath>

namespace kinovar {

namespace {

// Relative size below which a determinant or a spread counts as rounding noise: a few hundred
// units in the last place of the sums it is built from.
constexpr double kRelativeTolerance = 1e-12;

int32_t usablePoints(std::span<const double> points, int32_t rowLength, int32_t n) {
  if (rowLength <= 0 || n <= 0 || points.size() < size_t(rowLength)) return 0;
  const auto fit = std::min<size_t>(size_t(rowLength), points.size() - size_t(rowLength));
  return int32_t(std::min<size_t>(size_t(n), fit));
}

}  // namespace

LinearFit LinearRegression(std::span<const double> points, int32_t rowLength, int32_t n) {
  n = usablePoints(points, rowLength, n);
  if (n == 0) return {};
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = points[size_t(i)], y = points[size_t(i + rowLength)];
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  }
  const double lxx = sxx - sx * sx / n;
  const double lxy = sxy - sx * sy / n;
  if (lxx <= kRelativeTolerance * sxx) return {0.0, sy / n};
  return {lxy / lxx, (sxx * sy - sx * sxy) / n / lxx};
}

double Determinant3(const std::array<double, 9>& m) {
  return m[0] * (m[4] * m[8] - m[7] * m[5]) - m[1] * (m[3] * m[8] - m[6] * m[5]) +
         m[2] * (m[3] * m[7] - m[6] * m[4]);
}

int32_t QuadraticRegression(std::span<const double> points, int32_t rowLength, int32_t n,
                            QuadraticFit& out) {
  n = usablePoints(points, rowLength, n);
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, sxy = 0, sx2y = 0, syy = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = points[size_t(i)], y = points[size_t(i + rowLength)];
    const double x2 = x * x;
    s1 += x;
    s2 += x2;
    s3 += x2 * x;
    s4 += x2 * x2;
    sy += y;
    sxy += x * y;
    sx2y += x2 * y;
    syy += y * y;
  }
  const std::array<double, 9> normal{double(n), s1, s2, s1, s2, s3, s2, s3, s4};
  const double det = Determinant3(normal);
  // Equal x make the matrix singular, but rounding in the power sums leaves a determinant a
  // little off zero; measure it against the largest it could be (the product of the row
  // lengths) so the test does not depend on the scale of x.
  double bound = 1;
  for (int row = 0; row < 3; ++row) {
    const double a = normal[size_t(3 * row)], b = normal[size_t(3 * row + 1)],
                 c = normal[size_t(3 * row + 2)];
    bound *= std::sqrt(a * a + b * b + c * c);
  }
  if (n == 0 || !std::isfinite(det) || std::fabs(det) <= kRelativeTolerance * bound)
    return kQuadraticSingular;

  auto replaced = [&](int column) {
    std::array<double, 9> m = normal;
    m[size_t(column)] = sy;
    m[size_t(column + 3)] = sxy;
    m[size_t(column + 6)] = sx2y;
    return Determinant3(m) / det;
  };
  const double c0 = replaced(0), c1 = replaced(1), c2 = replaced(2);

  double sse = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = points[size_t(i)], y = points[size_t(i + rowLength)];
    const double e = y - c0 - c1 * x - c2 * x * x;
    sse += e * e;
  }
  const double sst = syy - sy * sy / n;
  double r;
  if (sst <= kRelativeTolerance * syy)
    r = sse <= kRelativeTolerance * std::max(syy, 1.0) ? 1.0 : 0.0;  // y does not vary
  else
    r = std::sqrt(std::max(0.0, 1.0 - sse / sst));
  out = {c0, c1, c2, r};
  return kQuadraticFitted;
}

}  // namespace kinovar
