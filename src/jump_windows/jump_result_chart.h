// DrawJumpChart's picture of a list: the heights as bars with their numbers (values over up to 20
// bars), as a curve from 21 on, with the series target height dashed across while feedback is on.
#pragma once
#include <optional>

#include "charts/result_chart.h"
#include "jump_test/jump_test.h"

namespace kinovar::jump_windows {

// Nothing when the list has no height to show (the chart is cleared then).
std::optional<charts::ResultData> jumpResultChart(const jump_test::JumpTest& test, jump_test::JumpType list);

}  // namespace kinovar::jump_windows
