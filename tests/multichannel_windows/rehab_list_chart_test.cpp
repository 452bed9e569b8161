// The rehab trial list and its chart without the window: best marks per side, the list buttons
// with the Rehab1D records they delete, the curves aligned on the largest shift point with their
// zero cells left out, and a reloaded list longer than the chart.
#include <gtest/gtest.h>

#include "multichannel_windows/rehab_chart.h"
#include "multichannel_windows/rehab_trial_rows.h"
#include "rehab_window_fixture.h"

namespace kinovar::multichannel_windows::testing {
namespace {

RehabRow row(int16_t side, float value, float load = 20, int32_t variant = 12) {
  RehabRow r;
  r.side = side;
  r.resultValue = value;
  r.load = load;
  r.variant = variant;
  return r;
}

TEST(RehabBestMarks, TheGreatestPositiveValueOfEachSideIsBestAndTheFirstOfEqualOnesWins) {
  struct Case {
    const char* what;
    std::vector<RehabRow> rows;
    std::vector<int> best;  // the rows marked, in order
  };
  const Case cases[] = {
      {"one side", {row(1, 10), row(1, 30), row(1, 20)}, {1}},
      {"equal values", {row(1, 30), row(1, 30)}, {0}},
      {"each side its own", {row(2, 5), row(3, 7), row(1, 1), row(2, 6)}, {1, 2, 3}},
      {"0 or less never best", {row(1, 0), row(1, -4), row(2, 0)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trials::TrialList<RehabRow> list;
    for (const RehabRow& r : c.rows) list.add(r);
    MarkBestRehabTrials(list);
    std::vector<int> best;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].best == QStringLiteral("*"), list[i].bestFlag == 1);
      if (list[i].bestFlag) best.push_back(int(i));
    }
    EXPECT_EQ(best, c.best);
  }
  RehabRow left = row(2, 1);
  left.bestFlag = 1;
  EXPECT_EQ(rehabRowColours(left).background, 10);
  EXPECT_EQ(rehabCurveColour(left), 10);
  left.bestFlag = 0;
  EXPECT_EQ(rehabRowColours(left).background, 15);
  EXPECT_EQ(rehabCurveColour(left), 2);
}

class RehabListTest : public RehabWindowTest {
 protected:
  void reload() { ReloadRehabTrials(list, 1, personId, exerciseId); }
  std::vector<int32_t> listed() const {
    std::vector<int32_t> numbers;
    for (const RehabRow& r : list.rows.rows()) numbers.push_back(r.testNo);
    return numbers;
  }
  static size_t waitingCount() { return storedRows("Rehab1D").size(); }

  RehabTrialRows list;
};

TEST_F(RehabListTest, TheButtonsDeleteTheirRowsWithTheRecordsAndLoadsMustBeExactlyEqualToCompete) {
  const int32_t a = waiting({.load = 50, .result = 100});
  const int32_t b = waiting({.load = 50.0001f, .result = 80});  // another group: stays
  const int32_t c = waiting({.load = 50, .result = 90});        // beaten by a
  const int32_t d = waiting({.side = 2, .load = 50, .result = 10});
  waiting({.type = 3, .variant = 0, .result = 300});  // isometric: not listed
  reload();
  EXPECT_EQ(listed(), (std::vector<int32_t>{a, b, c, d}));
  KeepBestRehabTrials(list);
  EXPECT_EQ(listed(), (std::vector<int32_t>{a, b, d}));
  EXPECT_EQ(waitingCount(), 4u);

  ScriptedPrompts prompts;
  EXPECT_FALSE(DeleteMarkedRehabTrials(list));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No tests marked")});
  list.rows.rowsForMarking()[1].mark = 1;
  EXPECT_TRUE(DeleteMarkedRehabTrials(list));
  EXPECT_EQ(listed(), (std::vector<int32_t>{a, d}));
  reload();  // what the table still holds
  EXPECT_EQ(listed(), (std::vector<int32_t>{a, d}));
  ResetRehabTrials(list);
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(waitingCount(), 1u);  // the isometric trial of the other list
}

TEST_F(RehabListTest, EveryButtonOnAnEmptyListLeavesItEmpty) {
  ScriptedPrompts prompts;
  reload();
  KeepBestRehabTrials(list);
  ResetRehabTrials(list);
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_FALSE(DeleteMarkedRehabTrials(list));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("No tests marked")});
  EXPECT_TRUE(list.rows.empty());
}

TEST_F(RehabListTest, VariantsTwelveAndThirteenAreAlignedOnTheLargestShiftPointAndZeroCellsAreLeftOut) {
  std::vector<float> rise(30, 5.0f), repetition(50, -2.0f);
  rise[10] = 0;  // a clipped sample
  for (size_t i = 20; i < 50; ++i) repetition[i] = 7;
  std::vector<float> positions(50);
  for (size_t i = 0; i < 50; ++i) positions[i] = 0.01f * float(i);
  waiting({.variant = 12, .result = 5, .shiftPoint = 0, .values = rise, .positions = positions});
  waiting({.variant = 13, .result = 7, .shiftPoint = 20, .values = repetition, .positions = positions});
  reload();
  const RehabChartData data = rehabChartData(list.rows.rows(), readChartTrials(list.rows.rows()));
  EXPECT_EQ(data.offset, 20);
  EXPECT_EQ(data.points, 50);  // A + the largest (SAMPLES - SHIFTPOINT)
  // The shift-point sample (the 20th, point 19) at time 0; the rise's first sample at 0.01 s.
  EXPECT_DOUBLE_EQ(data.time[19], 0);
  EXPECT_DOUBLE_EQ(data.time[20], 0.01);
  EXPECT_NEAR(data.time[0], -0.19, 1e-12);
  ASSERT_EQ(data.curves.size(), 2u);
  EXPECT_DOUBLE_EQ(data.curves[1].values[19], -2);  // the shift point: the last sample of the lowering
  const RehabChartData::Curve& first = data.curves[0];
  EXPECT_TRUE(first.hidden[19]);  // the rise starts at the offset
  EXPECT_FALSE(first.hidden[20]);
  EXPECT_DOUBLE_EQ(first.values[20], 5);
  EXPECT_TRUE(first.hidden[30]);  // its zero cell
  EXPECT_FALSE(data.curves[1].hidden[0]);
  EXPECT_DOUBLE_EQ(data.curves[1].values[20], 7);
  EXPECT_EQ(first.color, 1);
  EXPECT_EQ(data.curves[1].color, 9);  // the best of side 1

  const charts::ChartModel time = rehabChartModel(data, RehabType::Dynamic, RehabXAxis::Time);
  EXPECT_EQ(time.sharedX, data.time);
  EXPECT_EQ(time.y.title, QStringLiteral("Power[W]"));
  EXPECT_EQ(time.x.title, QStringLiteral("Time[s]"));
  const charts::ChartModel position = rehabChartModel(data, RehabType::Dynamic, RehabXAxis::Position);
  EXPECT_TRUE(position.sharedX.empty());
  EXPECT_EQ(position.curves[1].x, data.curves[1].positions);
  EXPECT_EQ(position.x.title, QStringLiteral("Position[m]"));
  EXPECT_TRUE(rehabChartModel({}, RehabType::Dynamic, RehabXAxis::Time).curves.empty());
}

TEST_F(RehabListTest, TwentyFiveReloadedRowsAreListedAndTheFirstTwentyCharted) {
  for (int i = 0; i < 25; ++i) waiting({.result = float(i + 1), .values = {1, 2}});
  reload();
  EXPECT_EQ(list.rows.size(), 25u);
  EXPECT_EQ(list.rows[24].bestFlag, 1);
  const RehabChartData data = rehabChartData(list.rows.rows(), readChartTrials(list.rows.rows()));
  EXPECT_EQ(data.curves.size(), 20u);
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
