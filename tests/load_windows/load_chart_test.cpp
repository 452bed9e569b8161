// The load test window's plain parts: the result chart of each list (pictures in the build folder
// for a look), the loads from body weight and exercise, and the lower-position meter.
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "charts/chart_output.h"
#include "load_windows/load_chart.h"
#include "load_windows/load_dialogs.h"
#include "numeric/person_maths.h"
#include "load_test/load_choices.h"
#include "support/screenshots.h"

namespace kinovar::load_windows {
namespace {

using namespace load_test;

// Each chart picture is written under load_charts/ in the screenshot folder so it can be looked at
// after the run.
QString picture(const char* name) { return kinovar::testing::screenshotPath(QStringLiteral("load_charts/") + QString::fromLatin1(name)); }

LiftRow lift(uint16_t trial, int16_t side, float power, float velocity, float force) {
  // The table is indexed by side code: 1 Both, 2 Left, 3 Right, and 0 gives an empty name, so side
  // must be 0 to 3.
  static const char* names[] = {"", "Both", "Left", "Right"};
  return LiftRow{.trialNo = trial, .side = QString::fromLatin1(names[side]), .avgPower = power, .avgForce = force,
                 .avgVelocity = velocity, .sideCode = side};
}

class LoadChartTest : public ::testing::Test {
 protected:
  LoadChartTest() {
    // Side and power pairs; velocity is power/500 and force is 600 - power/10, so the first lift
    // is 700 W, 1.4 and 530. Trials are numbered 1 to 5 in order by the pre-increment.
    const std::pair<int16_t, float> lifts[] = {{1, 700}, {2, 520}, {3, 560}, {2, 540}, {1, 720}};
    uint16_t trial = 0;
    for (auto [side, power] : lifts) test.concentric.add(lift(++trial, side, power, power / 500, 600 - power / 10));
  }
  LoadTest test;
};

TEST_F(LoadChartTest, BarsBySideWithTheSideLetterAndTrial) {
  const auto model = DrawLoadChart(test, LoadTestType::Concentric, {});
  ASSERT_TRUE(model);
  ASSERT_EQ(model->bars.sets.size(), 1u);
  // The bar colour follows the side (Both 1, Left 2, Right 4), and each category is the side's
  // first letter plus the trial number.
  EXPECT_EQ(model->bars.sets[0].colors, (std::vector<int>{1, 2, 4, 2, 1}));
  EXPECT_EQ(model->bars.categories, (std::vector<QString>{"B1", "L2", "R3", "L4", "B5"}));
  EXPECT_TRUE(charts::writePicture(*model, QSize(640, 400), picture("bars_by_side.png")));
}

TEST_F(LoadChartTest, ForceVelocitySetsMarkTheMissingPointsOfTheShorterSides) {
  const auto model = DrawLoadChart(test, LoadTestType::Concentric, {.forceVelocity = true});
  ASSERT_TRUE(model);
  // Right has one lift (R3) and left has two, so right is padded to two points with a hidden point
  // labelled "X".
  ASSERT_EQ(model->curves.size(), 3u);  // both, right, left
  const charts::ChartCurve& right = model->curves[1];
  ASSERT_EQ(right.y.size(), 2u);
  EXPECT_EQ(right.labels, (std::vector<QString>{"R3", "X"}));
  EXPECT_EQ(right.hidden, (std::vector<bool>{false, true}));
  EXPECT_EQ(model->curves[2].labels, (std::vector<QString>{"L2", "L4"}));
  EXPECT_TRUE(charts::writePicture(*model, QSize(640, 400), picture("force_velocity.png")));
}

TEST_F(LoadChartTest, EnduranceWithFeedbackShowsTheTargetAndThirtyPercentAbove) {
  // Eight sets whose power falls by 40 each, from 860 W down to 580 W.
  for (uint16_t rep = 1; rep <= 8; ++rep)
    test.endurance.add(EnduranceRow{.repNo = rep, .avgPower = float(900 - rep * 40)});
  test.setEnduranceControls({.feedbackOn = 1, .feedbackBase = 600});
  test.feedbackPower = 600;
  for (bool line : {false, true}) {
    const auto model = DrawLoadChart(test, LoadTestType::Endurance, {.line = line});
    ASSERT_TRUE(model);
    ASSERT_EQ(model->lines.size(), 2u);
    EXPECT_DOUBLE_EQ(model->lines[0].from.y(), 600);
    // The second line is the 600 W target plus thirty percent: 600 × 1.3 = 780.
    EXPECT_DOUBLE_EQ(model->lines[1].from.y(), 780);
    EXPECT_TRUE(charts::writePicture(*model, QSize(640, 400), picture(line ? "endurance_line.png" : "endurance_bars.png")));
  }
}

TEST_F(LoadChartTest, EmptyListsClearAndLongListsAreNotRedrawn) {
  // The eccentric-concentric list is empty, so a chart model comes back but holds nothing.
  EXPECT_TRUE(DrawLoadChart(test, LoadTestType::EccentricConcentric, {})->empty());
  // The list grows from its five lifts to kLiftsDrawn + 1, and then DrawLoadChart returns no model
  // at all.
  for (size_t i = test.concentric.size(); i <= kLiftsDrawn; ++i) test.concentric.add(lift(1, 1, 100, 1, 100));
  EXPECT_FALSE(DrawLoadChart(test, LoadTestType::Concentric, {}));
}

TEST(LoadFiguresTest, LoadsFromBodyWeightAndTheExercisesShare) {
  struct Case {
    float external;
    double bodyWeight;
    float include;
    float total, bwPercent, bwLoad;
  };
  const double pounds80 = ConvertLoad(kLoadFromKilograms, 80.0, kLoadUnitPounds);
  // 80 kg is about 176.37 lb.
  EXPECT_NEAR(pounds80, 176.37, 0.005);
  // The first case gives 88.19 / 176.37 = 50 % of body weight with nothing added. The second adds
  // 50 % of 80, so 40 + 40 = 80 in total, and 40 / 80 = 50 %.
  for (const Case& c : {Case{88.19F, pounds80, 0, 88.19F, 50.0F, 0},
                        Case{40, 80, 50, 80, 50, 40},
                        Case{40, 0, 50, 40, 0, 0}}) {  // no body weight: no share, not the last person's
    const LoadFigures f = UpdateLoads(c.external, c.bodyWeight, c.include);
    EXPECT_NEAR(f.totalLoad, c.total, 0.01);
    EXPECT_NEAR(f.bwPercent, c.bwPercent, 0.01);
    EXPECT_NEAR(f.bwPercentLoad, c.bwLoad, 0.01);
  }
}

TEST(LowerPositionTest, FortyCentimetresBelowTheExtendedPositionIsMinusForty) {
  LowerPositionMeter meter(5000);
  // 65000 plus ten steps of 100 passes 65535 and wraps to 464. Twenty steps down from there wrap
  // back to 64000.
  uint16_t word = 65000;  // the count wraps on the way down
  meter.onWord(word);
  for (int i = 0; i < 10; ++i) meter.onWord(word += 100);
  meter.atExtended();
  for (int i = 0; i < 20; ++i) meter.onWord(word -= 100);
  // 2000 counts below the extended mark read -40 cm.
  EXPECT_DOUBLE_EQ(meter.centimetres(), -40.0);
  EXPECT_EQ(meter.lastWord(), word);
}

}  // namespace
}  // namespace kinovar::load_windows
