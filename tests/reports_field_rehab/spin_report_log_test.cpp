// The flywheel report window's logic without the window: a set reduced to its value, the loaded
// sets numbered by day and set, and the history log built from the stored tests (a day taking the
// larger of its sets, a filled log refused, the rows against figures worked out by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/decimal_rounding.h"
#include "reports_field_rehab/spin_report_log.h"
#include "reports_field_rehab/spin_report_sets.h"
#include "support/field_test_rows.h"
#include "support/register_fixture.h"

namespace kinovar::reports_field_rehab {
namespace {

using field_test::SpinLogResult;
using field_test::SpinMeasure;
using kinovar::testing::storedRows;
using kinovar::testing::storeSpinTest;

constexpr int32_t kDay = 82000;

struct ReduceCase {
  const char* what;
  std::vector<float> values;
  int takeBest;
  double removeAbove;
  std::optional<float> value;
};

TEST(ReduceSetReps, DropsOutliersThenAveragesTheBest) {
  const std::vector<float> set = {300, 500, 290, 280, 270, 260};
  const ReduceCase cases[] = {
      // 500 is 75 % above the mean of the next four (285): it goes; 300 is 9.1 % above 275: it stays.
      {"five of six", set, 5, 20, 280.0F},
      {"six: five are left once 500 went", set, 6, 20, std::nullopt},
      {"one: the largest", set, 1, 20, 500.0F},
      {"none taken as one", set, 0, 20, 500.0F},
      {"all zero", {0, 0, 0, 0, 0, 0}, 5, 20, std::nullopt},
      {"fewer than asked", {300, 290}, 3, 20, std::nullopt},
      {"nothing dropped when the limit is wide", set, 5, 100, 328.0F},
  };
  for (const ReduceCase& c : cases) {
    const std::optional<float> value = ReduceSetReps(c.values, {.takeBest = c.takeBest, .removeAbove = c.removeAbove});
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.what;
    if (value) {
      EXPECT_FLOAT_EQ(*value, *c.value) << c.what;
    }
  }
}

// Means of the best repetitions that are halves of the log's one place: worked out on the stored
// figures' decimals and rounded once.
TEST(ReduceSetReps, TheMeanIsWorkedOutOnTheRepetitionsDecimals) {
  struct Row {
    std::vector<float> values;
    double logged;  // the mean, rounded once to one place
  } rows[] = {
      {{30.3F, 36.6F}, 33.5},  // 33.45
      {{31.8F, 38.1F}, 35.0},  // 34.95
      {{30.3F, 50.6F}, 40.5},  // 40.45
  };
  for (const Row& row : rows) {
    const std::optional<float> value = ReduceSetReps(row.values, {.takeBest = 2, .removeAbove = 100});
    ASSERT_TRUE(value) << row.values[0] << " and " << row.values[1];
    EXPECT_EQ(roundedToPlaces(storedDecimal(*value), 1), row.logged) << row.values[0] << " and " << row.values[1];
  }
}

class SpinReportLogTest : public kinovar::testing::RegisterFixture {
 protected:
  SpinReportLogTest() {
    athlete = person(QStringLiteral("Wheeler, Wi"));
    wheel = exercise(QStringLiteral("Flywheel squat"), 3);
  }
  int storeSet(int date, std::initializer_list<kinovar::testing::StoredSpinRep> reps, int side = 1, int time = 0) {
    return storeSpinTest({.person = athlete, .exercise = wheel, .side = side, .date = date, .time = time}, reps);
  }
  field_test::SpinLogOf log(int16_t side = 1) const { return {athlete, wheel, side}; }

  int athlete = 0;
  int wheel = 0;
};

TEST_F(SpinReportLogTest, LoadedSetsAreNumberedByDayAndBySetWithinTheDay) {
  const int first = storeSet(kDay, {{10, 100}, {11, 110}});
  storeSet(kDay, {{12, 120}}, 2);  // another side
  const int second = storeSet(kDay, {{13, 130}});
  storeSet(kDay - 20, {{9, 90}});  // before the first date loaded
  const int third = storeSet(kDay + 3, {{14, 140}, {15, 150}});
  const SpinSets loaded = LoadSpinSets(log(), kDay - 14);
  ASSERT_EQ(loaded.sets.size(), 3u);
  EXPECT_EQ(loaded.sets[0].testNo, first);
  EXPECT_EQ(loaded.sets[1].testNo, second);
  EXPECT_EQ(loaded.sets[2].testNo, third);
  EXPECT_EQ((std::vector<int>{loaded.sets[0].day, loaded.sets[1].day, loaded.sets[2].day}), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ((std::vector<int>{loaded.sets[0].setNo, loaded.sets[1].setNo, loaded.sets[2].setNo}),
            (std::vector<int>{1, 2, 1}));
  ASSERT_EQ(loaded.reps.size(), 5u);
  EXPECT_EQ(loaded.reps[2].setNo, 2);
  EXPECT_FLOAT_EQ(loaded.reps[2].rep.power, 130);
  EXPECT_EQ(loaded.reps[4].date, kDay + 3);
  EXPECT_EQ(loaded.reps[4].rep.repNo, 2);
  const std::vector<field_test::SpinRepetition> last = repetitionsOf(loaded, loaded.sets[2]);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_FLOAT_EQ(last[1].work, 15);
  EXPECT_FLOAT_EQ(loaded.refLevel, 0);
}

TEST_F(SpinReportLogTest, ADayTakesTheLargerOfItsSetsAndTheRowsMatchHandFigures) {
  // Day 1, set 1: 500 is dropped (75 % above 285), the mean of the next five is 280.
  storeSet(kDay, {{50, 500}, {30, 300}, {29, 290}, {28, 280}, {27, 270}, {26, 260}}, 1, 360000);
  // Day 1, set 2: 310, 305, 300, 295, 290: the mean 300 is the day's.
  storeSet(kDay, {{31, 310}, {30.5, 305}, {30, 300}, {29.5, 295}, {29, 290}}, 1, 720000);
  // Day 2: four repetitions, fewer than five: no set value, so no row.
  storeSet(kDay + 1, {{40, 400}, {40, 400}, {40, 400}, {40, 400}});
  // Day 3 on the left is another log.
  storeSet(kDay + 2, {{20, 200}, {20, 200}, {20, 200}, {20, 200}, {20, 200}}, 2);
  int added = -1;
  ASSERT_EQ(CreateSpinLog(log(), kDay - 10, {.measure = SpinMeasure::Power}, &added), SpinLogResult::Done);
  EXPECT_EQ(added, 1);
  auto rows = storedRows("VuVeSpin3");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["YOSP3:DATE"].toInt(), kDay);
  EXPECT_EQ(rows[0]["YOSP3:SIDE"].toInt(), 1);
  EXPECT_EQ(rows[0]["YOSP3:TIME"].toInt(), 360000);  // the day's first set
  EXPECT_FLOAT_EQ(rows[0]["YOSP3:POWER"].toFloat(), 300);
  EXPECT_FLOAT_EQ(rows[0]["YOSP3:WORK"].toFloat(), 0);  // a row holds what the log was built on
  EXPECT_FLOAT_EQ(rows[0]["YOSP3:WORKTIME"].toFloat(), 0);

  // By work, the left side's log: one day of 20.
  ASSERT_EQ(CreateSpinLog(log(2), kDay - 10, {.measure = SpinMeasure::Work}, &added), SpinLogResult::Done);
  EXPECT_EQ(added, 1);
  rows = storedRows("VuVeSpin3");
  ASSERT_EQ(rows.size(), 2u);
  const auto left = rows[0]["YOSP3:SIDE"].toInt() == 2 ? rows[0] : rows[1];
  EXPECT_FLOAT_EQ(left.at(QStringLiteral("YOSP3:WORK")).toFloat(), 20);
  EXPECT_FLOAT_EQ(left.at(QStringLiteral("YOSP3:POWER")).toFloat(), 0);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SpinReportLogTest, AFilledLogIsRefusedAndLeftAsItWas) {
  storeSet(kDay, {{10, 100}, {10, 100}, {10, 100}, {10, 100}, {10, 100}});
  kinovar::testing::storeRecord("VuVeSpin3", {{"YOSP3:PERSONID", athlete}, {"YOSP3:EXERCISEID", wheel}, {"YOSP3:SIDE", 1},
                      {"YOSP3:DATE", kDay - 1}, {"YOSP3:POWER", 7.0}});
  int added = -1;
  EXPECT_EQ(CreateSpinLog(log(), kDay - 10, {}, &added), SpinLogResult::LogNotEmpty);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Log not empty!")});
  const auto rows = storedRows("VuVeSpin3");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].at(QStringLiteral("YOSP3:POWER")).toFloat(), 7);
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
