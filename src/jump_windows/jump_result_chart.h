// DrawJumpChart's picture of a list: the heights as bars with their numbers (values over up to 20
// bars), as a curve from 21 on, with the series target height dashed across while feedback is on.
#pragma once
#include <optional>

#include "charts/result_chart.h"
#include "tests_jump_load/jump_test.h"

namespace kinovar::jump_windows {

// Nothing when the list has no height to show (the chart is cleared then).
std::optional<charts::ResultData> jumpResultChart(const tests_jump_load::JumpTest& test, tests_jump_load::JumpType list);

}  // namespace kinovar::jump_windows
