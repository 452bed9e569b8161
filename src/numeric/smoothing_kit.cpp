#include "numeric/smoothing_kit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kinovar {

bool SAVGOL(std::span<float> c, int32_t np, int32_t nl, int32_t nr, int32_t ld, int32_t m) {
  if (nl < 0 || nr < 0 || ld < 0 || m < 0 || ld > m || np < nl + nr + 1 || c.size() < size_t(np))
    return false;
  // A window of nl + nr + 1 points fixes a polynomial of order nl + nr at most; any higher order
  // passes through every point as well, so this one stands for it.
  const int32_t order = std::min(m, nl + nr);
  std::fill(c.begin(), c.begin() + np, 0.0f);
  if (ld > order) return true;  // the polynomial through the points has no such coefficient

  // Least squares over the positions scaled into [-1, 1]: raw powers of offsets up to 160 would
  // make the normal equations singular in double precision. With V = QR, the weights of the
  // ld-th coefficient are Q R^-T e_ld.
  const int32_t points = nl + nr + 1;
  const double scale = std::max({nl, nr, 1});
  Eigen::MatrixXd v(points, order + 1);
  for (int32_t row = 0; row < points; ++row) {
    const double t = double(row - nl) / scale;
    double power = 1;
    for (int32_t j = 0; j <= order; ++j, power *= t) v(row, j) = power;
  }
  const Eigen::HouseholderQR<Eigen::MatrixXd> qr(v);
  const Eigen::MatrixXd q = qr.householderQ() * Eigen::MatrixXd::Identity(points, order + 1);
  Eigen::VectorXd unit = Eigen::VectorXd::Zero(order + 1);
  unit(ld) = 1;
  const Eigen::VectorXd z = qr.matrixQR()
                                .topLeftCorner(order + 1, order + 1)
                                .triangularView<Eigen::Upper>()
                                .transpose()
                                .solve(unit);
  const Eigen::VectorXd weights = q * z / std::pow(scale, ld);

  for (int32_t row = 0; row < points; ++row) {
    const int32_t offset = row - nl;  // weighs the point `offset` places to the right
    c[size_t((np - offset) % np)] = float(weights(row));
  }
  return true;
}

bool CONVLV(std::span<const float> data, int32_t n, std::span<const float> respns, int32_t m,
            int32_t isign, std::span<float> ans) {
  if (isign != 1 || n < 1 || m < 1 || m % 2 == 0 || m > n || data.size() < size_t(n) ||
      respns.size() < size_t(m) || ans.size() < size_t(n))
    return false;
  // Each lag with its weight; the window is short against the series, so a direct sum in double
  // is cheaper than a transform and needs no work arrays.
  struct Tap {
    int32_t lag;
    double weight;
  };
  std::vector<Tap> taps;
  for (int32_t i = 0; i < m; ++i)
    if (respns[size_t(i)] != 0.0f) taps.push_back({i < (m + 1) / 2 ? i : i - m, respns[size_t(i)]});

  std::vector<double> out(size_t(n), 0.0);
  for (const Tap& tap : taps) {
    for (int32_t j = 0; j < n; ++j) {
      int32_t source = j - tap.lag;
      if (source < 0) source += n;
      else if (source >= n) source -= n;
      out[size_t(j)] += tap.weight * double(data[size_t(source)]);
    }
  }
  std::copy(out.begin(), out.end(), ans.begin());
  return true;
}

}  // namespace kinovar
