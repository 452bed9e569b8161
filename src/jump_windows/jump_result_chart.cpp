#include "jump_windows/jump_result_chart.h"

#include "tests_jump_load/jump_chart.h"
#include "translation/tp_str.h"

namespace kinovar::jump_windows {

std::optional<charts::ResultData> jumpResultChart(const tests_jump_load::JumpTest& test, tests_jump_load::JumpType list) {
  const tests_jump_load::JumpChartData data = tests_jump_load::jumpChartData(test, list);
  if (data.heights.empty()) return std::nullopt;
  return charts::ResultData{.kind = data.valueLabels ? charts::ResultKind::Bars : charts::ResultKind::LongCurve,
                            .title = TranslateString(QStringLiteral("Jump height [cm]")),
                            .values = data.heights,
                            .colors = std::vector<int>(data.heights.size(), 2),
                            .labels = data.labels,
                            .valueDecimals = data.valueLabels ? 1 : -1,
                            .referenceLevel = data.reference};
}

}  // namespace kinovar::jump_windows
