// The reaction time report without its window: the stimuli filter, the list's order, the trial
// statistics, the work tables, the two Excel exports read back by openpyxl and the two printed
// reports.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "core/picture.h"
#include "reports_field_rehab/reaction_report_tables.h"
#include "reports_field_rehab/reaction_reports.h"
#include "spreadsheet/openpyxl_check.h"
#include "support/latin1.h"
#include "timed_report_fixture.h"

namespace kinovar::reports_field_rehab {
namespace {

using spreadsheet::testing::cell;
using spreadsheet::testing::checkedByOpenpyxl;
using testing::storeReactionTest;
using testing::storedRows;

using kinovar::testing::t;

class ReactionReportTest : public testing::TimedReportFixture {
 protected:
  // Fills the reaction list with an empty first argument and the given stimuli filter. With the
  // default filter, the tests below expect every stored test to be listed.
  std::vector<ReactionListRow> listAll(StimuliFilter stimuli = {}) { return FillReactionTestList({}, stimuli); }
  // Every listed row marked.
  std::vector<ReactionListRow> markedAll() {
    // The build writes only rows whose mark is set. So marking every listed row makes it write all
    // stored tests, in list order.
    std::vector<ReactionListRow> rows = listAll();
    for (ReactionListRow& row : rows) row.mark = 1;
    return rows;
  }
};

TEST_F(ReactionReportTest, StimuliFilterListsTheTestsOfExactlyTheChosenKinds) {
  const int p = person(t("Quick, Qu"));
  // The four tests below cover every pairing of the visual and audible flags. Each has one trial,
  // so only the flags tell them apart.
  const int visualOnly = storeReactionTest({.person = p, .visual = 1, .audible = 0, .times = {0.2}});
  const int audibleOnly = storeReactionTest({.person = p, .visual = 0, .audible = 1, .times = {0.2}});
  const int both = storeReactionTest({.person = p, .visual = 1, .audible = 1, .times = {0.2}});
  const int neither = storeReactionTest({.person = p, .visual = 0, .audible = 0, .times = {0.2}});
  struct Case {
    StimuliFilter filter;
    std::vector<int> listed;
  };
  // With all set, the flags are ignored and every test is listed in stored order. Otherwise a test
  // is listed only when both of its flags equal the filter's. So false/false lists the test with
  // neither stimulus, not an empty list.
  const Case cases[] = {
      {{.all = true, .visual = false, .audible = false}, {visualOnly, audibleOnly, both, neither}},
      {{.all = false, .visual = true, .audible = false}, {visualOnly}},
      {{.all = false, .visual = false, .audible = true}, {audibleOnly}},
      {{.all = false, .visual = true, .audible = true}, {both}},
      {{.all = false, .visual = false, .audible = false}, {neither}},
  };
  for (const Case& c : cases) {
    std::vector<int> listed;
    for (const ReactionListRow& row : listAll(c.filter)) listed.push_back(row.testNo);
    // The three filter flags are streamed so a failing case names itself.
    EXPECT_EQ(listed, c.listed) << c.filter.all << c.filter.visual << c.filter.audible;
  }
}

TEST_F(ReactionReportTest, ListGoesByPersonIdThenStoredOrder) {
  const int first = person(t("Zed, Ze"));   // the lower id, though its name sorts last
  const int second = person(t("Abel, Ab"));
  // The dates run against the stored order (c is the earliest), showing that the date plays no
  // part in the sorting.
  const int a = storeReactionTest({.person = second, .date = 80005, .times = {0.3}});
  const int b = storeReactionTest({.person = first, .date = 80009, .times = {0.2, 0.4}});
  const int c = storeReactionTest({.person = second, .date = 80001, .times = {}});
  const int gone = storeReactionTest({.person = 999, .times = {0.25}});  // a person ATHLETE lacks
  // Expected order: b under the lower person id first, then a and c under the other person in
  // stored order. The test of person 999 comes last, with an empty name because no ATHLETE row
  // matches it.
  const std::vector<ReactionListRow> rows = listAll();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].testNo, b);
  EXPECT_EQ(rows[1].testNo, a);
  EXPECT_EQ(rows[2].testNo, c);
  EXPECT_EQ(rows[3].testNo, gone);
  EXPECT_EQ(rows[0].name, t("Zed, Ze"));
  // b's trials, 0.2 and 0.4, average 0.3.
  EXPECT_NEAR(rows[0].averageTime, 0.3, 1e-6);
  // Neither side is passed to storeReactionTest, so these texts come from the values it stores
  // when left unset.
  EXPECT_EQ(rows[0].side, t("Left"));
  EXPECT_EQ(rows[0].dominantSide, t("Right"));
  EXPECT_EQ(rows[2].averageTime, 0.0);  // no trials
  EXPECT_EQ(rows[3].name, QString());
}

TEST_F(ReactionReportTest, TrialStatistics) {
  std::vector<double> sixty;
  // Thirty trials of 0.2 followed by thirty of 0.3.
  for (int i = 0; i < 60; ++i) sixty.push_back(i < 30 ? 0.2 : 0.3);
  struct Case {
    std::vector<double> times;
    int count;
    double mean, sd, cv;
  };
  // Worked first case: the mean is 0.25 and the deviations are -0.05, 0 and 0.05. Their squares
  // sum to 0.005, which divided by n-1=2 gives 0.0025, so the SD is 0.05. The CV is 0.05*100/0.25
  // = 20. In the sixty case every deviation is 0.05, hence 60*0.0025/59.
  const Case cases[] = {
      {{0.200, 0.250, 0.300}, 3, 0.250, 0.050, 20.0},
      {{0.300}, 1, 0.300, 0, 0},  // no sample deviation from one trial
      {{}, 0, 0, 0, 0},
      // Every trial counts, not the first 50: 30 of 0.2 and 30 of 0.3.
      {sixty, 60, 0.25, std::sqrt(60 * 0.0025 / 59), std::sqrt(60 * 0.0025 / 59) * 100 / 0.25},
  };
  // The CV is the SD scaled by 100/mean, so it gets a looser tolerance than the mean and SD.
  for (const Case& c : cases) {
    const ReactionStatistics s = trialStatistics(c.times);
    EXPECT_EQ(s.count, c.count);
    EXPECT_NEAR(s.mean, c.mean, 1e-12);
    EXPECT_NEAR(s.sd, c.sd, 1e-12);
    EXPECT_NEAR(s.cv, c.cv, 1e-9);
  }
  // The same three times, stored and read back by test number, must give the same count and CV.
  const int stored = storeReactionTest({.person = person(t("A")), .times = {0.200, 0.250, 0.300}});
  const ReactionStatistics read = ReactionTrialStatistics(stored);
  EXPECT_EQ(read.count, 3);
  EXPECT_NEAR(read.cv, 20.0, 1e-4);
}

// The list's and the report's mean are worked out on the stored times as their decimals read:
// 0.100 s and 0.109 s average 0.1045, shown 0.105 (the reals' binary values gave 0.104).
TEST_F(ReactionReportTest, AMeanOnAHalfRoundsAsItsDecimalReads) {
  // Each case gives two trial times and the three-place mean the list and report must show. For
  // example, 0.100 and 0.137 sum to 0.237, whose mean 0.1185 shows as 0.119. Likewise 0.300 and
  // 0.367 give 0.3335, shown as 0.334.
  struct Case {
    double first, second, shown;
  } cases[] = {{0.100, 0.109, 0.105}, {0.102, 0.105, 0.104}, {0.100, 0.137, 0.119}, {0.100, 0.108, 0.104},
               {0.100, 0.125, 0.113}, {0.300, 0.367, 0.334}};  // the last two stored a real below the half
  const int p = person(t("Ann"));
  std::vector<int> stored;
  // All tests belong to one person, so the list keeps their stored order and row i matches case i.
  for (const Case& c : cases) stored.push_back(storeReactionTest({.person = p, .times = {c.first, c.second}}));
  const std::vector<ReactionListRow> rows = listAll();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(rows[i].testNo, stored[i]);
    // The list's average goes through storedDecimal before rounding. The trial statistics read
    // from the table must round to the same figure.
    EXPECT_EQ(roundedToPlaces(storedDecimal(rows[i].averageTime), 3), c.shown) << c.first << " " << c.second;
    EXPECT_EQ(roundedToPlaces(ReactionTrialStatistics(stored[i]).mean, 3), c.shown) << c.first << " " << c.second;
  }
  // The compact workbook writes the mean the report stored as its decimal, as the list shows it.
  ASSERT_TRUE(BuildReactionReports(markedAll()).written);
  ReactionCompactToExcel();
  const QStringList files = workbooks();
  ASSERT_EQ(files.size(), 1);
  QJsonArray cells;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Row i+2 because row 1 holds the header titles.
    const QByteArray place = QStringLiteral("J%1").arg(i + 2).toLatin1();
    cells.append(cell("Sheet1", place.constData(), {{"number", cases[i].shown}}));
  }
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")}, {t("cells"), cells}};
  // checkedByOpenpyxl returns an empty string when every expected cell matches.
  EXPECT_EQ(checkedByOpenpyxl(files[0], expected, home.root()), QString());
}

// Forty-eight trials whose times sum to 9.48 s average 0.1975 s, shown 0.198: summed exactly and
// divided once (a sum of their doubles gave 0.1974999999999999, shown 0.197).
TEST_F(ReactionReportTest, AMeanOfManyTrialsOnAHalfRoundsAsItsDecimalReads) {
  // The times are kept as whole ten-thousandths so each input is exact in decimal. Each double
  // below is the nearest one to units/10000.
  const int tenThousandths[] = {2162, 2135, 2215, 1990, 2262, 1706, 2204, 2076, 2138, 1951, 2200, 2293,
                                1920, 1811, 1975, 1614, 1585, 1610, 1826, 1778, 1804, 2124, 1611, 1674,
                                2242, 2073, 1647, 2108, 2122, 1730, 2176, 2252, 1996, 1757, 2158, 1721,
                                2215, 2178, 1621, 2081, 1936, 1543, 2195, 2120, 2137, 2176, 2037, 1915};
  std::vector<double> times;
  for (const int units : tenThousandths) times.push_back(units / 10000.0);
  const int stored = storeReactionTest({.person = person(t("Ann")), .times = times});
  const ReactionStatistics read = ReactionTrialStatistics(stored);
  EXPECT_EQ(read.count, 48);
  // Exact equality: the mean must be the double nearest 0.1975, not one just under it. Otherwise
  // the three-place rounding below gives 0.197.
  EXPECT_EQ(read.mean, 0.1975);
  EXPECT_EQ(roundedToPlaces(read.mean, 3), 0.198);
  EXPECT_EQ(roundedToPlaces(storedDecimal(listAll().front().averageTime), 3), 0.198);
}

TEST_F(ReactionReportTest, BuildWritesTheMarkedTestsInListOrderWithEachTestsOwnFigures) {
  const int p = person(t("Quick, Qu"));
  // Only this test carries failures. Its three trials give an SD of 0.05 and a CV of 20.
  const int spread = storeReactionTest({.person = p, .failures = 2, .times = {0.200, 0.250, 0.300}});
  const int single = storeReactionTest({.person = p, .times = {0.400}});
  const int none = storeReactionTest({.person = p, .times = {}});
  const int unmarked = storeReactionTest({.person = p, .times = {0.5, 0.6}});
  std::vector<ReactionListRow> rows = listAll();
  ASSERT_EQ(rows.size(), 4u);
  // After the swap the list reads none, single, spread, unmarked. Only the first three are marked,
  // so unmarked must not be written.
  std::swap(rows[0], rows[2]);  // list order: none, single, spread, unmarked
  for (int i = 0; i < 3; ++i) rows[size_t(i)].mark = 1;
  const report_selection::MarkedRowsBuild built = BuildReactionReports(rows);
  ASSERT_TRUE(built.written) << built.error.toStdString();
  EXPECT_TRUE(built.gone.empty());

  const auto tests = storedRows("ReactRep1");  // by test number
  ASSERT_EQ(tests.size(), 3u);
  // ADD_FAILURE records a missing test without stopping the test. Returning the first row keeps
  // the caller's .at() lookups valid.
  const auto at = [&](int testNo) {
    for (const auto& row : tests)
      if (row.at(t("RCTREP1:TESTNO")).toInt() == testNo) return row;
    ADD_FAILURE() << testNo;
    return tests.front();
  };
  EXPECT_EQ(at(spread).at(t("RCTREP1:NOOFRUNS")).toInt(), 3);
  EXPECT_NEAR(at(spread).at(t("RCTREP1:STD")).toDouble(), 0.05, 1e-6);
  EXPECT_NEAR(at(spread).at(t("RCTREP1:CV")).toDouble(), 20.0, 1e-4);
  EXPECT_EQ(at(spread).at(t("RCTREP1:FAILURES")).toInt(), 2);
  // Text fields are compared trimmed, so padding stored with them does not matter.
  EXPECT_EQ(at(spread).at(t("RCTREP1:NAME")).toString().trimmed(), t("Quick, Qu"));
  EXPECT_EQ(at(spread).at(t("RCTREP1:SIDE")).toString().trimmed(), t("Left"));
  // The single trial after a spread test: its own SD of 0, never the test before's.
  EXPECT_EQ(at(single).at(t("RCTREP1:STD")).toDouble(), 0.0);
  EXPECT_EQ(at(single).at(t("RCTREP1:CV")).toDouble(), 0.0);
  EXPECT_EQ(at(none).at(t("RCTREP1:NOOFRUNS")).toInt(), 0);
  EXPECT_EQ(at(none).at(t("RCTREP1:AVERAGETIME")).toDouble(), 0.0);
  // ReactRep2 holds one row per trial of each marked test.
  EXPECT_EQ(storedRows("ReactRep2").size(), 4u);  // 3 + 1 + 0 trials

  // The table keeps the list's order as its stored order.
  std::vector<int> stored;
  tables::TableAccess& rep = table("ReactRep1");
  // scan walks the records in their stored order rather than by test number, collecting each
  // record's test number.
  rep.scan([&](tables::Record& r) {
    stored.push_back(r.get<int32_t>(u"RCTREP1:TESTNO"));
    return true;
  });
  rep.close();
  // The stored order must equal the list order built above, not the test-number order.
  EXPECT_EQ(stored, (std::vector<int>{none, single, spread}));
  (void)unmarked;
}

TEST_F(ReactionReportTest, CompactExportKeepsListOrderAndASecondLandsBelowTheFirst) {
  const int p = person(t("Quick, Qu"));
  // The first test sets its date, time, both stimuli and one failure. The second sets neither
  // stimulus and has a single trial.
  const int first = storeReactionTest({.person = p, .date = 80000, .time = 4530000, .visual = 1, .audible = 1,
                                       .failures = 1, .times = {0.200, 0.250, 0.300}});
  const int second = storeReactionTest({.person = p, .visual = 0, .audible = 0, .times = {0.3333}});
  std::vector<ReactionListRow> rows = markedAll();
  // After the swap, the second test fills sheet row 2 and the first fills row 3.
  std::swap(rows[0], rows[1]);  // the second test first in the list
  ASSERT_TRUE(BuildReactionReports(rows).written);
  ReactionCompactToExcel();
  // The first block uses the header in row 1, the tests in rows 2 and 3 and an empty row 4,
  // leaving the next row at 5. The second export adds another four rows to the same workbook, so
  // one file holds both blocks.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 5);  // header, two tests, an empty row
  ReactionCompactToExcel();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 9);
  const QStringList files = workbooks();
  ASSERT_EQ(files.size(), 1);

  QJsonArray cells;
  const char* titles[] = {"Name", "Date", "Time", "Side", "Dominant side", "Visual stimuli", "Audible stimuli",
                          "Trials", "Failures", "Average time[s]", "STD", "CV[%]"};
  // Header titles go in A1 to L1, bold and italic. The column letter is 'A' plus the index.
  for (int c = 0; c < 12; ++c) {
    const QByteArray place = QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + c))).arg(1).toLatin1();
    cells.append(cell("Sheet1", place.constData(), {{"text", t(titles[c])}, {"bold", true}, {"italic", true}}));
  }
  cells.append(cell("Sheet1", "A2", {{"text", t("Quick, Qu")}}));
  cells.append(cell("Sheet1", "F2", {{"text", t("No")}}));
  cells.append(cell("Sheet1", "G2", {{"text", t("No")}}));
  cells.append(cell("Sheet1", "H2", {{"number", 1.0}}));
  // The single trial of 0.3333 shows as 0.333. Its SD is 0 because one trial has no sample
  // deviation.
  cells.append(cell("Sheet1", "J2", {{"number", 0.333}}));
  cells.append(cell("Sheet1", "K2", {{"number", 0.0}}));
  // The date and time are checked as a day number and a time in hundredths, not as texts.
  cells.append(cell("Sheet1", "B3", {{"day", 80000}}));
  cells.append(cell("Sheet1", "C3", {{"hundredths", 4530000}}));
  cells.append(cell("Sheet1", "F3", {{"text", t("Yes")}}));
  cells.append(cell("Sheet1", "G3", {{"text", t("Yes")}}));
  cells.append(cell("Sheet1", "H3", {{"number", 3.0}}));
  cells.append(cell("Sheet1", "I3", {{"number", 1.0}}));
  cells.append(cell("Sheet1", "J3", {{"number", 0.25}}));
  cells.append(cell("Sheet1", "K3", {{"number", 0.05}}));
  cells.append(cell("Sheet1", "L3", {{"number", 20.0}}));
  // A null text means row 4 stays empty between the blocks.
  cells.append(cell("Sheet1", "A4", {{"text", QJsonValue()}}));
  cells.append(cell("Sheet1", "A5", {{"text", t("Name")}}));  // the second block
  // The second block repeats the tests in rows 6 and 7, so J7 again holds the first test's mean.
  cells.append(cell("Sheet1", "J7", {{"number", 0.25}}));
  const QJsonObject width{{t("sheet"), t("Sheet1")}, {t("column"), t("A")}, {t("width"), 25}};
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}},
                             {t("active"), t("Sheet1")},
                             {t("cells"), cells},
                             {t("widths"), QJsonArray{width}}};
  EXPECT_EQ(checkedByOpenpyxl(files[0], expected, home.root()), QString());
  (void)first;
  (void)second;
}

TEST_F(ReactionReportTest, DetailExportTakesNineLabelRowsATrialRowEachAndAnEmptyRow) {
  const int p = person(t("Quick, Qu"));
  std::vector<double> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(0.2 + 0.01 * i);
  storeReactionTest({.person = p, .visual = 1, .audible = 0, .times = twelve});
  storeReactionTest({.person = p, .times = {0.5}});
  ASSERT_TRUE(BuildReactionReports(markedAll()).written);
  ReactionDetailToExcel();
  // Start row 1, then the first test's 9 label rows, 12 trial rows and an empty row (22 rows).
  // Then the second test's 9 + 1 + 1 rows, so the next row is 34.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 1 + (9 + 12 + 1) + (9 + 1 + 1));
  QJsonArray cells;
  const char* labels[] = {"Name", "Date", "Time", "Side", "Dominant side", "Visual stimuli", "Audible stimuli",
                          "Failures", "Trial"};
  // Labels fill A1 to A9 in italic. The trials are numbered in column A from row 10, with their
  // times in column B.
  for (int i = 0; i < 9; ++i) {
    const QByteArray place = QStringLiteral("A%1").arg(i + 1).toLatin1();
    cells.append(cell("Sheet1", place.constData(), {{"text", t(labels[i])}, {"italic", true}}));
  }
  cells.append(cell("Sheet1", "B1", {{"text", t("Quick, Qu")}}));
  cells.append(cell("Sheet1", "B6", {{"text", t("Yes")}}));
  cells.append(cell("Sheet1", "B7", {{"text", t("No")}}));
  cells.append(cell("Sheet1", "B9", {{"text", t("Reaction time[s]")}, {"bold", true}}));
  cells.append(cell("Sheet1", "A10", {{"number", 1.0}}));
  cells.append(cell("Sheet1", "B10", {{"number", 0.2}}));
  cells.append(cell("Sheet1", "A21", {{"number", 12.0}}));
  cells.append(cell("Sheet1", "B21", {{"number", 0.31}}));
  cells.append(cell("Sheet1", "A22", {{"text", QJsonValue()}}));
  // The second test's block starts at A23, so its single trial lands in row 23+9 = 32.
  cells.append(cell("Sheet1", "A23", {{"text", t("Name")}}));  // the next test's block
  cells.append(cell("Sheet1", "B32", {{"number", 0.5}}));
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")}, {t("cells"), cells}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks().value(0), expected, home.root()), QString());
}

TEST_F(ReactionReportTest, CompactReportPrintsInTestNumberOrderAndTheDetailedOneAllTrials) {
  const int ann = person(t("Ann"));
  const int bob = person(t("Bob"));
  // Ann was created first and has the lower person id. Her test therefore heads the list, although
  // Bob's test has the lower test number.
  const int first = storeReactionTest({.person = bob, .visual = 1, .audible = 0, .times = {0.200, 0.250, 0.300}});
  const int second = storeReactionTest({.person = ann, .visual = 0, .audible = 1, .times = {0.41, 0.42}});
  std::vector<ReactionListRow> rows = markedAll();  // Ann's test first in the list
  ASSERT_EQ(rows.front().testNo, second);
  ASSERT_TRUE(BuildReactionReports(rows).written);

  // The compact report prints in test-number order, so Bob comes before Ann. 20.0 is the CV of
  // Bob's trials.
  EXPECT_TRUE(ReactReport2().opened);
  const QStringList compact = printedTexts("ReactReport2");
  EXPECT_LT(compact.indexOf(t("Bob")), compact.indexOf(t("Ann")));
  EXPECT_TRUE(compact.contains(t("20.0")));
  EXPECT_TRUE(compact.contains(t("Kinovar")));
  // The first page's checkboxes are checked in print order: Bob's visual (set), Bob's audible
  // (clear), Ann's visual (clear), Ann's audible (set).
  const auto boxes = printed[t("ReactReport2")].pages.front().all<report::PlacedCheckBox>();
  ASSERT_EQ(boxes.size(), 4u);  // visual and audible of each test, Bob's first
  EXPECT_TRUE(boxes[0]->checked);
  EXPECT_FALSE(boxes[1]->checked);
  EXPECT_FALSE(boxes[2]->checked);
  EXPECT_TRUE(boxes[3]->checked);

  // The detailed report prints each heading and separator once per test. It prints every trial
  // time to three places, plus Bob's SD of 0.050. Bob's trials come before Ann's.
  EXPECT_TRUE(ReactReport().opened);
  const QStringList detail = printedTexts("ReactReport");
  EXPECT_EQ(detail.count(t("--o--")), 2);
  EXPECT_EQ(detail.count(t("Reaction time test")), 2);
  for (const char* value : {"0.200", "0.250", "0.300", "0.410", "0.420", "0.050"})
    EXPECT_TRUE(detail.contains(t(value))) << value;
  EXPECT_LT(detail.indexOf(t("0.300")), detail.indexOf(t("0.410")));
  (void)first;
}

// The compact report prints whole dates and times (they printed "13/12/20…" and "10:0…") beside a
// name of 27 characters (it printed "Wolfenschiessen-Muster…" once the date and time took room), on
// the laid-out page the preview shows and in its PDF.
TEST_F(ReactionReportTest, TheCompactReportPrintsWholeDatesAndTimesBesideALongName) {
  // A 27-character name, long enough to compete with the date and time for room on the line.
  const QString name = t("Wolfenschiessen-Musterma, W");
  const int ann = person(name);
  storeReactionTest({.person = ann, .date = 80000, .time = 3600000 + 45 * 6000 + 5 * 100, .times = {0.200, 0.250}});
  std::vector<ReactionListRow> rows = markedAll();
  ASSERT_TRUE(BuildReactionReports(rows).written);
  const report::ReportOutcome outcome = ReactReport2();
  ASSERT_TRUE(outcome.opened);
  // The expected texts use the same pictures and values the report prints. A date of at least 10
  // characters makes any cut-off detectable.
  const QString date = formatPicture(u"@D6", 80000.0), time = formatPicture(u"@T4", 3600000.0 + 45 * 6000 + 5 * 100);
  ASSERT_GE(date.size(), 10) << date.toStdString();
  const QStringList compact = printedTexts("ReactReport2");
  EXPECT_TRUE(compact.contains(date)) << compact.join(u'|').toStdString();
  EXPECT_TRUE(compact.contains(time)) << compact.join(u'|').toStdString();
  EXPECT_TRUE(compact.contains(name)) << compact.join(u'|').toStdString();
  // U+2026 is the ellipsis that marks cut-off text, so no printed text may contain it.
  for (const QString& text : compact) EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
  QProcess pdftotext;
  // pdftotext with -layout writes the PDF's text, laid out as on the page, to standard output. The
  // test waits up to 30 seconds for it.
  pdftotext.start(t("pdftotext"), {t("-layout"), outcome.pdfFile, t("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString pdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
  // The date must be followed by a space in the PDF text, so it stands whole and is not run into
  // the next field.
  EXPECT_TRUE(pdf.contains(date + t(" ")) && pdf.contains(time)) << pdf.toStdString();
  EXPECT_FALSE(pdf.contains(QChar(0x2026))) << pdf.toStdString();
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
