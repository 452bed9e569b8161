// What the jump chart shows of a list: bars with labels, values up to 20 bars, jump 0 of a rebound
// test left out, a curve through every row of a long list, and the feedback line on any list.
#include <gtest/gtest.h>

#include "jump_test/jump_chart.h"

namespace kinovar::jump_test {

using namespace trials;
namespace {

// Squat rows are numbered from 1 at 20 + i cm and rebound rows from 0 at 10 + i cm, so rebound
// jump 0 stands 10 cm high and jump 1 stands 11 cm high.
JumpTest withRows(int sj, int rj) {
  JumpTest test;
  for (int i = 1; i <= sj; ++i) test.lists.sj.add(SingleJumpRow{.trialNo = uint16_t(i), .hcg = 20.0 + i});
  for (int i = 0; i < rj; ++i) test.lists.rj.add(ReboundRow{.jumpNo = uint16_t(i), .hcg = 10.0 + i});
  return test;
}

// Values show on at most 20 bars. A rebound list loses its jump 0, so 4 rows give 3 bars, 101 rows
// give 100, and a list holding only jump 0 draws nothing.
TEST(JumpChart, BarsLabelsAndEmptyCharts) {
  struct Case {
    const char* what;
    int sj, rj;
    JumpType list;
    size_t bars;
    bool values;
  } cases[] = {{"five jumps", 5, 0, JumpType::SquatJump, 5, true},
               {"20 jumps keep their values", 20, 0, JumpType::SquatJump, 20, true},
               {"21 jumps lose them", 21, 0, JumpType::SquatJump, 21, false},
               {"100 jumps", 100, 0, JumpType::SquatJump, 100, false},
               {"101 jumps are still drawn", 101, 0, JumpType::SquatJump, 101, false},
               {"830 jumps too", 830, 0, JumpType::SquatJump, 830, false},
               {"rebound without jump 0", 0, 4, JumpType::ReboundJump, 3, true},
               {"rebound with jump 0 only: empty", 0, 1, JumpType::ReboundJump, 0, false},
               {"rebound of 101 rows", 0, 101, JumpType::ReboundJump, 100, false},
               {"rebound of 102 rows", 0, 102, JumpType::ReboundJump, 101, false},
               {"an empty list", 0, 0, JumpType::CounterMovementJump, 0, false}};
  for (const Case& c : cases) {
    const JumpChartData chart = jumpChartData(withRows(c.sj, c.rj), c.list);
    EXPECT_EQ(chart.heights.size(), c.bars) << c.what;
    EXPECT_EQ(chart.labels.size(), c.bars) << c.what;
    EXPECT_EQ(chart.valueLabels, c.values) << c.what;
  }
  // The first rebound bar is jump 1: label "1" and height 10 + 1 = 11, which shows that jump 0 was
  // the row left out.
  const JumpChartData rebound = jumpChartData(withRows(0, 4), JumpType::ReboundJump);
  EXPECT_EQ(rebound.labels.front(), QStringLiteral("1"));
  EXPECT_EQ(rebound.heights.front(), 11.0);
}

TEST(JumpChart, TheFeedbackLineShowsOnAnyList) {
  JumpTest test = withRows(3, 0);
  // With no feedback chosen the chart has no reference line; with useFeedback set it carries
  // feedbackHeight, even on a squat list.
  EXPECT_FALSE(jumpChartData(test, JumpType::SquatJump).reference);
  test.series.useFeedback = 1;
  test.series.feedbackHeight = 27;
  EXPECT_EQ(jumpChartData(test, JumpType::SquatJump).reference, 27.0);
}

}  // namespace
}  // namespace kinovar::jump_test
