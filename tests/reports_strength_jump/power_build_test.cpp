// The endurance summary and the work tables of the power and endurance window, built from stored
// tests listed as the window lists them; expected values worked out by hand.
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "reports_strength_jump/power_report_build.h"
#include "reports_strength_jump/train_summary.h"
#include "reports_strength_jump/work_table_write.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "reports_strength_jump/report_test_values.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;


// `n` repetitions every 2 s, each 1 s concentric, at the power `power(time)`.
std::vector<Repetition> repetitions(int n, double (*power)(double)) {
  std::vector<Repetition> reps;
  for (int i = 0; i < n; ++i) {
    Repetition r;
    r.repNo = uint16_t(n - i);  // stored out of order: the summary sorts them
    r.values[kRepTime] = 2.0 * (n - i - 1);
    r.values[kRepTimeCon] = 1.0;
    r.values[kRepAvgP] = power(r.values[kRepTime] + 1.0);
    r.values[kRepDisplacement] = 40;
    r.values[kRepFirstEccentric] = 0.5;  // TIMEECC
    reps.push_back(r);
  }
  return reps;
}

TEST(SummariseTrainTest, GivesWorkFrequencyAndFatigueIndices) {
  struct Case {
    const char* name;
    int n;
    double (*power)(double);
    double work, totalTime, wattPerSecond, percentPerSecond, frequency;
  } cases[] = {
      // 10 x 50 kg x 9.81 x 0.4 m; the last repetition starts at 18 s and lasts 1 s.
      {"constant power", 10, [](double) { return 300.0; }, 1962, 19, 0, 0, 10.0 / 19},
      {"power falling 5 W/s from 500 W", 10, [](double x) { return 500 - 5 * x; }, 1962, 19, -5, -1, 10.0 / 19},
      {"one repetition", 1, [](double) { return 300.0; }, 196.2, 1, 0, 0, 1},
      {"no repetition", 0, [](double) { return 300.0; }, 0, 0, 0, 0, 0},
      // An intercept of 0 gives no share of it.
      {"power rising from 0", 4, [](double x) { return 10 * x; }, 784.8, 7, 10, 0, 4.0 / 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrainSummary s = SummariseTrainTest(repetitions(c.n, c.power), 50);
    EXPECT_EQ(s.repetitions, c.n);
    EXPECT_NEAR(s.totalWork, c.work, 1e-9);
    EXPECT_NEAR(s.totalTime, c.totalTime, 1e-12);
    EXPECT_NEAR(s.totalAveragePower, c.totalTime ? c.work / c.totalTime : 0, 1e-9);
    EXPECT_NEAR(s.frequency, c.frequency, 1e-12);
    EXPECT_NEAR(s.wattPerSecond, c.wattPerSecond, 1e-9);
    EXPECT_NEAR(s.percentPerSecond, c.percentPerSecond, 1e-9);
    EXPECT_NEAR(s.wattPerRepetition, c.n ? c.wattPerSecond * c.totalTime / c.n : 0, 1e-9);
    // The eccentric fields over n - 1 repetitions (1 for a single one), the others over n.
    EXPECT_NEAR(s.means[kRepDisplacement], c.n ? 40 : 0, 1e-12);
    EXPECT_NEAR(s.means[kRepFirstEccentric], c.n == 0 ? 0 : c.n == 1 ? 0.5 : 0.5 * c.n / (c.n - 1), 1e-12);
  }
}

TEST(SummariseTrainTest, CountsEveryRepetition) {
  const TrainSummary s = SummariseTrainTest(repetitions(600, [](double x) { return 900 - x; }), 10);
  EXPECT_EQ(s.repetitions, 600);
  EXPECT_NEAR(s.wattPerSecond, -1, 1e-9);
}

class PowerBuildTest : public RegisterFixture {
 protected:
  PowerBuildTest() {
    fixedTexts().fill({});
    anna = person(t("Anna"));
    squat = exercise(t("Squat"), 1);
  }
  ~PowerBuildTest() override { glo().loadUnit = 0; }
  std::vector<PowerListRow> markedList(PowerTestKind kind) {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat, .kind = kind});
    for (PowerListRow& row : rows) row.mark = 1;
    return rows;
  }
  int anna = 0, squat = 0;
};

TEST_F(PowerBuildTest, EnduranceTablesHoldEachSetItsRepetitionsAndSummaryInPounds) {
  glo().loadUnit = 2;
  std::vector<StoredRepetition> reps;
  for (int i = 0; i < 10; ++i) reps.push_back({.time = 2.0f * i, .timeCon = 1, .power = 500.0f - 5 * (2 * i + 1)});
  const int full = storeEnduranceSet({.person = anna, .exercise = squat, .date = 100, .load = 50, .age = 31, .sex = 2,
                                      .repetitions = reps});
  const int empty = storeEnduranceSet({.person = anna, .exercise = squat, .date = 101, .load = 50});
  // A row numbered 0 (only imported data has one) is no repetition: neither copied nor averaged.
  storeRecord("TRAIN2", {{"TR2:TESTNO", full}, {"TR2:REPNO", 0}, {"TR2:AVGP", 9999}});
  const PowerBuildResult built = BuildTrainReports(markedList(PowerTestKind::Endurance), t("Squat"));
  ASSERT_TRUE(built.written) << built.error.toStdString();
  EXPECT_TRUE(built.gone.empty());

  const auto headers = storedRows("TRAIN1Rep");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].at(t("TR1REP:TESTNO")).toInt(), full);
  EXPECT_EQ(headers[0].at(t("TR1REP:ATHLETENAME")).toString(), t("Anna"));
  EXPECT_EQ(headers[0].at(t("TR1REP:MACHINENAME")).toString(), t("Squat"));
  EXPECT_NEAR(headers[0].at(t("TR1REP:LOAD")).toDouble(), 50 * 2.204634141, 1e-3);
  EXPECT_EQ(headers[0].at(t("TR1REP:AGE")).toInt(), 31);
  EXPECT_EQ(headers[0].at(t("TR1REP:SEX")).toString(), t("2"));
  EXPECT_EQ(storedRows("TRAIN2Rep").size(), 10u);

  const auto sums = storedRows("TRAIN3Rep");
  ASSERT_EQ(sums.size(), 2u);
  const auto& s = sums[0].at(t("TR3REP:TESTNO")).toInt() == full ? sums[0] : sums[1];
  EXPECT_NEAR(s.at(t("TR3REP:TOTALWORK")).toDouble(), 1962, 1e-2);  // from the load in kg
  EXPECT_NEAR(s.at(t("TR3REP:FATIGUEINDEXWATTPERS")).toDouble(), -5, 1e-4);
  EXPECT_NEAR(s.at(t("TR3REP:FATIGUEINDEXPERCENTPERS")).toDouble(), -1, 1e-5);
  const auto& none = sums[0].at(t("TR3REP:TESTNO")).toInt() == empty ? sums[0] : sums[1];
  EXPECT_EQ(none.at(t("TR3REP:NOOFREPS")).toInt(), 0);
  EXPECT_EQ(none.at(t("TR3REP:TOTALAVGPOW")).toDouble(), 0);
  EXPECT_EQ(none.at(t("TR3REP:FREQUENCY")).toDouble(), 0);
}

// The summary works on the stored decimals: a last lift at 8.03 s taking 0.025 s ends the set at
// 8.055 s, printed 8.06 (the reals' binary values gave 8.054999, printed 8.05); the total work of
// 40.6 kg over 40 cm is 159.3144 J, printed 159.31.
TEST_F(PowerBuildTest, TheEnduranceSummaryWorksOnTheStoredDecimals) {
  const int set = storeEnduranceSet({.person = anna, .exercise = squat, .date = 100, .load = 40.6F,
                                     .repetitions = {{.time = 8.03F, .timeCon = 0.025F, .power = 500}}});
  ASSERT_TRUE(BuildTrainReports(markedList(PowerTestKind::Endurance), t("Squat")).written);
  const auto sums = storedRows("TRAIN3Rep");
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums[0].at(t("TR3REP:TESTNO")).toInt(), set);
  EXPECT_EQ(roundedToPlaces(sums[0].at(t("TR3REP:TOTALTIME")).toDouble(), 2), 8.06);
  EXPECT_EQ(roundedToPlaces(sums[0].at(t("TR3REP:TOTALWORK")).toDouble(), 2), 159.31);
}

TEST_F(PowerBuildTest, ATestNoLongerStoredIsLeftOutAndNamed) {
  const int kept = storeLift({.person = anna, .exercise = squat, .date = 100, .load = 40, .bodyWeight = 80,
                              .age = 24, .sex = 1, .height = 181});
  const int gone = storeLift({.person = anna, .exercise = squat, .date = 100, .load = 60});
  std::vector<PowerListRow> rows = markedList(PowerTestKind::MaxPower);
  tables::TableAccess& tests = tables::TableAccess::of(u"TESTDATA");
  ASSERT_TRUE(tests.open());
  tests.record().clear();
  tests.record().set(u"TES:TESTNO", gone);
  ASSERT_TRUE(tests.fetch(tests.key(u"TES:KeyTestNo")));
  ASSERT_TRUE(tests.remove(tables::Prompting::Silent));
  tests.close();

  const PowerBuildResult built = BuildTESTReport(rows, t("Squat"));
  ASSERT_TRUE(built.written);
  EXPECT_EQ(built.gone, std::vector<int32_t>{gone});
  EXPECT_TRUE(goneTestsText(built.gone).endsWith(QString::number(gone)));
  const auto report = storedRows("TESTReport");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].at(t("TESREP:TESTNO")).toInt(), kept);
  EXPECT_EQ(report[0].at(t("TESREP:TESTTYPE")).toString(), t("Con"));
  EXPECT_EQ(report[0].at(t("TESREP:AGE")).toInt(), 24);
  EXPECT_EQ(report[0].at(t("TESREP:SEX")).toInt(), 1);
  EXPECT_FLOAT_EQ(report[0].at(t("TESREP:SUBJECTHEIGHT")).toFloat(), 181);
  EXPECT_FLOAT_EQ(report[0].at(t("TESREP:BODYWEIGHT")).toFloat(), 80);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
