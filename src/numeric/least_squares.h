// Least-squares solution of an over-determined linear system, for the sensor calibrations.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace kinovar {

// One matrix row as the calibration code keeps it: up to ten columns, the first `columns` used.
using SolveRow = std::array<double, 10>;

enum SolveStatus : int16_t {
  kSolveOk = 0,
  kSolveRankDeficient = 1,  // the columns are dependent: the shortest least-squares solution
  kSolveBadArguments = 2,   // sizes that do not fit, or a value that is not finite; nothing written
};

// The x minimising |matrix x - rhs| over `rows` rows and `columns` (1..10) columns, written to
// solution[0 .. columns - 1].
int16_t SolveLinear(int32_t rows, int32_t columns, std::span<const SolveRow> matrix,
                    std::span<const double> rhs, std::span<double> solution);

}  // namespace kinovar
