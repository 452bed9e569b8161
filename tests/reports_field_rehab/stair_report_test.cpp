// The stair test report without its window: the step power, the side averages, the reading of
// steps up to the first gap, the stored group as the group filter, and the printed report.
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "reports_field_rehab/stair_report_tables.h"
#include "reports_field_rehab/stair_reports.h"
#include "support/latin1.h"
#include "timed_report_fixture.h"

namespace kinovar::reports_field_rehab {
namespace {

using testing::storeStairTest;
using testing::storedRows;

using kinovar::testing::t;

class StairReportTest : public testing::TimedReportFixture {
 protected:
  std::vector<StairListRow> markedAll() {
    std::vector<StairListRow> rows = FillStairTestList({});
    for (StairListRow& row : rows) row.mark = 1;
    return rows;
  }
  static double field(const std::map<QString, QVariant>& row, const char* name) { return row.at(t(name)).toDouble(); }
};

TEST_F(StairReportTest, StepsUpToTheFirstGapWithTheirPowerAndTheSideAverages) {
  const int p = person(t("Climber, Cl"));
  const int test = storeStairTest({.person = p,
                                   .stepHeight = 170,
                                   .steps = {{1, 2, 0.5}, {2, 2, 0.4}, {3, 3, 0}, {4, 7, 0.5}, {6, 1, 0.5}}});
  const int flat = storeStairTest({.person = p, .stepHeight = 0, .steps = {{1, 1, 0.5}}});
  const int late = storeStairTest({.person = p, .steps = {{2, 2, 0.5}}});  // no step 1
  const report_selection::MarkedRowsBuild built = BuildStairReports(markedAll());
  ASSERT_TRUE(built.written) << built.error.toStdString();

  const auto steps = storedRows("StairRep3");
  std::vector<std::map<QString, QVariant>> ofTest;
  for (const auto& row : steps)
    if (row.at(t("STRREP3:TESTNO")).toInt() == test) ofTest.push_back(row);
  ASSERT_EQ(ofTest.size(), 4u);  // step 6 is behind the gap at 5
  EXPECT_NEAR(field(ofTest[0], "STRREP3:POWER"), 3.3354, 1e-6);
  EXPECT_EQ(ofTest[0].at(t("STRREP3:SIDE")).toString().trimmed(), t("Left"));
  EXPECT_NEAR(field(ofTest[1], "STRREP3:POWER"), 4.16925, 1e-5);
  EXPECT_EQ(field(ofTest[2], "STRREP3:POWER"), 0.0);  // a time of 0
  EXPECT_EQ(ofTest[3].at(t("STRREP3:SIDE")).toString().trimmed(), QString());  // side code 7

  const auto averages = storedRows("StairRep2");
  ASSERT_EQ(averages.size(), 3u);
  for (const auto& row : averages) {
    const int testNo = row.at(t("STRREP2:TESTNO")).toInt();
    if (testNo == test) {
      // (3.3354 + 4.16925) / 2
      EXPECT_NEAR(field(row, "STRREP2:APL"), 3.752325, 1e-5);
      EXPECT_EQ(field(row, "STRREP2:APR"), 0.0);  // its only step has no time
      EXPECT_EQ(field(row, "STRREP2:APB"), 0.0);  // the step on side 1 lies behind the gap
    } else if (testNo == flat) {
      EXPECT_EQ(field(row, "STRREP2:APB"), 0.0);  // a step height of 0
    } else {
      EXPECT_EQ(testNo, late);
      EXPECT_EQ(field(row, "STRREP2:APL"), 0.0);
    }
  }
  EXPECT_EQ(storedRows("StairRep1").size(), 3u);

  EXPECT_TRUE(StairTestReport().opened);
  const QStringList texts = printedTexts("StairTestReport");
  EXPECT_EQ(texts.count(t("Stair-test results")), 3);
  for (const char* value : {"3.34", "4.17", "3.75", "0.00", "0.500", "Climber, Cl", "Normal"})
    EXPECT_TRUE(texts.contains(t(value))) << value;
}

// Step times whose powers are halves at two places (170 mm: 0.34 s is 4.905 W/kg, 0.18 s 9.265,
// 1.02 s 1.635): each step's power and each side's average are worked out on the stored times'
// decimals and rounded once, in the work table and on the page.
TEST_F(StairReportTest, PowersAreWorkedOutOnTheStoredStepTimesDecimals) {
  const int p = person(t("Halves, Ha"));
  const int test = storeStairTest(
      {.person = p, .stepHeight = 170, .steps = {{1, 2, 0.34}, {2, 2, 0.34}, {3, 3, 0.18}, {4, 1, 1.02}}});
  const report_selection::MarkedRowsBuild built = BuildStairReports(markedAll());
  ASSERT_TRUE(built.written) << built.error.toStdString();
  std::vector<double> powers;
  for (const auto& row : storedRows("StairRep3"))
    if (row.at(t("STRREP3:TESTNO")).toInt() == test) powers.push_back(roundedToPlaces(field(row, "STRREP3:POWER"), 2));
  EXPECT_EQ(powers, (std::vector<double>{4.91, 4.91, 9.27, 1.64}));
  const auto averages = storedRows("StairRep2");
  ASSERT_EQ(averages.size(), 1u);
  struct Side {
    const char* name;
    double average;
  };
  for (const Side& side : {Side{"STRREP2:APL", 4.91}, Side{"STRREP2:APR", 9.27}, Side{"STRREP2:APB", 1.64}})
    EXPECT_EQ(roundedToPlaces(field(averages[0], side.name), 2), side.average) << side.name;
  EXPECT_TRUE(StairTestReport().opened);
  const QStringList texts = printedTexts("StairTestReport");
  for (const char* value : {"4.91", "9.27", "1.64"}) EXPECT_TRUE(texts.contains(t(value))) << value;
  for (const char* value : {"4.90", "9.26", "1.63"}) EXPECT_FALSE(texts.contains(t(value))) << value;
}

TEST_F(StairReportTest, GroupFilterTakesTheGroupStoredWithTheTest) {
  const int p = person(t("Mover, Mo"));
  const int five = group(t("Five"));
  const int later = group(t("Later"));
  // Stored while the person was in group five; the person has since left it and joined "Later".
  const int test = storeStairTest({.person = p, .group = five, .steps = {{1, 1, 0.5}}});
  member(later, p);
  const auto listed = [&](int groupId) {
    std::vector<int> numbers;
    for (const StairListRow& row : FillStairTestList({.groupId = groupId})) numbers.push_back(row.testNo);
    return numbers;
  };
  EXPECT_EQ(listed(five), std::vector<int>{test});
  EXPECT_TRUE(listed(later).empty());
  EXPECT_EQ(listed(report_selection::kAllPersons), std::vector<int>{test});
}

TEST_F(StairReportTest, ListGoesByPersonIdThenStoredOrder) {
  const int low = person(t("Zed, Ze"));
  const int high = person(t("Abel, Ab"));
  const int a = storeStairTest({.person = high, .testType = 3});
  const int b = storeStairTest({.person = low, .comments = t("A comment of more than thirty characters")});
  const int c = storeStairTest({.person = low, .testType = 2});
  const std::vector<StairListRow> rows = FillStairTestList({});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].testNo, b);
  EXPECT_EQ(rows[1].testNo, c);
  EXPECT_EQ(rows[2].testNo, a);
  EXPECT_EQ(rows[0].description, t("A comment of more than thirty "));
  EXPECT_EQ(rows[1].testType, t("Half"));
  EXPECT_EQ(rows[2].testType, t("Crutches"));
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
