#include "numeric/least_squares.h"

#include <Eigen/Dense>
#include <cmath>

namespace kinovar {

int16_t SolveLinear(int32_t rows, int32_t columns, std::span<const SolveRow> matrix,
                    std::span<const double> rhs, std::span<double> solution) {
  if (rows < 1 || columns < 1 || columns > int32_t(SolveRow{}.size()) ||
      matrix.size() < size_t(rows) || rhs.size() < size_t(rows) || solution.size() < size_t(columns))
    return kSolveBadArguments;
  Eigen::MatrixXd a(rows, columns);
  Eigen::VectorXd b(rows);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) a(r, c) = matrix[size_t(r)][size_t(c)];
    b(r) = rhs[size_t(r)];
  }
  if (!a.allFinite() || !b.allFinite()) return kSolveBadArguments;

  // Complete orthogonal decomposition: the least-squares solution, and the shortest one when
  // the calibration data leave a direction undetermined (a cell that never carried load).
  const Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> cod(a);
  const Eigen::VectorXd x = cod.solve(b);
  for (int32_t c = 0; c < columns; ++c) solution[size_t(c)] = x(c);
  return cod.rank() < columns ? kSolveRankDeficient : kSolveOk;
}

}  // namespace kinovar
