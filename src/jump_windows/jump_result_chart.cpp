/*
 * Turns one list's chart data into what the result chart draws: nothing without heights, else bars
 * or a long curve by the data's value-label flag.
 */
#include "jump_windows/jump_result_chart.h"

#include "jump_test/jump_chart.h"
#include "translation/tp_str.h"

namespace kinovar::jump_windows {

std::optional<charts::ResultData> jumpResultChart(const jump_test::JumpTest& test, jump_test::JumpType list) {
  const jump_test::JumpChartData data = jump_test::jumpChartData(test, list);
  if (data.heights.empty()) return std::nullopt;
  // All heights share colour code 2; bars show one decimal, the curve gets -1.
  return charts::ResultData{.kind = data.valueLabels ? charts::ResultKind::Bars : charts::ResultKind::LongCurve,
                            .title = translated("Jump height [cm]"),
                            .values = data.heights,
                            .colors = std::vector<int>(data.heights.size(), 2),
                            .labels = data.labels,
                            .valueDecimals = data.valueLabels ? 1 : -1,
                            .referenceLevel = data.reference};
}

}  // namespace kinovar::jump_windows
