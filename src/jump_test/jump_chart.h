// What the jump test's result chart shows of a list: the jump heights with their trial or jump
// numbers as labels, values over the bars up to 20 bars, and the series target height as a
// reference line while feedback is on, whatever list is shown. The window hands this to its
// result chart (charts/result_chart.h) as bars, or as a long curve from 21 bars on.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "jump_test/jump_test.h"

namespace kinovar::jump_test {

struct JumpChartData {
  std::vector<double> heights;  // cm; empty: the chart is cleared
  std::vector<QString> labels;  // the rows' numbers
  bool valueLabels = false;     // the values over the bars (20 bars or fewer)
  std::optional<double> reference;  // the series target height, cm
};

// The chart of one list. A rebound list begins with jump 1 (jump 0 only starts the clock); a list
// of no shown rows leaves the chart empty, a long one is a curve through every row however many.
JumpChartData jumpChartData(const JumpTest& test, JumpType list);

}  // namespace kinovar::jump_test
