/*
 * Builds the result chart's data for one list: each row adds its height as a bar and its number as
 * the label, and the value labels and the series reference are set only once at least one bar
 * exists.
 */
#include "jump_test/jump_chart.h"

namespace kinovar::jump_test {
namespace {

constexpr size_t kMostValueLabels = 20;

// Appends the rows from index `first` on, so a list no longer than `first` adds nothing; a rebound
// list holding only jump 0 leaves the chart empty.
template <class Row, class Number>
void take(JumpChartData& chart, const trials::TrialList<Row>& list, Number Row::*number, size_t first = 0) {
  if (list.size() <= first) return;
  for (size_t i = first; i < list.size(); ++i) {
    chart.heights.push_back(list[i].hcg);
    chart.labels.push_back(QString::number(list[i].*number));
  }
}

}  // namespace

JumpChartData jumpChartData(const JumpTest& test, JumpType list) {
  JumpChartData chart;
  const JumpLists& l = test.lists;
  switch (list) {
    case JumpType::SquatJump: take(chart, l.sj, &SingleJumpRow::trialNo); break;
    case JumpType::CounterMovementJump: take(chart, l.cmj, &SingleJumpRow::trialNo); break;
    case JumpType::ArmSwingJump: take(chart, l.cmjas, &SingleJumpRow::trialNo); break;
    case JumpType::DropJump: take(chart, l.dj, &DropJumpRow::trialNo); break;
    case JumpType::LoadJump: take(chart, l.lj, &LoadJumpRow::jumpNo); break;
    case JumpType::ReboundJump: take(chart, l.rj, &ReboundRow::jumpNo, 1); break;
    case JumpType::Series: take(chart, l.series, &SeriesRow::jumpNo); break;
    case JumpType::None: break;
  }
  if (chart.heights.empty()) return chart;
  // For example, 20 bars keep the values over them, and 21 drop them.
  chart.valueLabels = chart.heights.size() <= kMostValueLabels;
  if (test.series.useFeedback) chart.reference = test.series.feedbackHeight;
  return chart;
}

}  // namespace kinovar::jump_test
