// The sprint report's list and work tables without the window: the filters over stored tests, the
// best-trial rule, SprRep, the columns by distance, the lines of the text export and the graph's
// series.
#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "reports_field_rehab/reaction_reports.h"
#include "reports_field_rehab/rehab_report_build.h"
#include "reports_field_rehab/run_report_output.h"
#include "reports_field_rehab/shuttle_reports.h"
#include "reports_field_rehab/sprint_exports.h"
#include "reports_field_rehab/sprint_graph.h"
#include "reports_field_rehab/sprint_list.h"
#include "reports_field_rehab/sprint_report_build.h"
#include "reports_field_rehab/sprint_reports.h"
#include "reports_field_rehab/stair_reports.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/printed_whole.h"
#include "support/register_fixture.h"
#include "support/shipped_language.h"
#include "core/picture.h"
#include "tables/record.h"

namespace kinovar::reports_field_rehab {
namespace {

using namespace kinovar::testing;
using report_selection::SelectionFilters;

using kinovar::testing::t;

// Three splits at 10, 20 and 30 m that most tests reuse; a test stored with them and no total of
// its own shows 30 m and 4.2 s in its list row, as the row test below expects.
const std::vector<StoredSplit> k10to30{{10, 1.9F}, {20, 3.1F}, {30, 4.2F}};

class SprintBuildTest : public RegisterFixture {
 protected:
  // Anna is put in Squad and Bert is not, which the group filter case relies on to list only
  // Anna's tests.
  SprintBuildTest() {
    anna = person(t("Anna"));
    bert = person(t("Bert"));
    squad = group(t("Squad"));
    member(squad, anna);
  }
  // Keeps the listed order of the test numbers, so each comparison also checks how the list is
  // sorted.
  static std::vector<int32_t> listed(const SprintFilters& filters) {
    std::vector<int32_t> tests;
    for (const SprintListRow& row : FillSprintList(filters)) tests.push_back(row.testNo);
    return tests;
  }
  // The list with every row marked, as the window hands it on.
  static std::vector<SprintListRow> allMarked(const std::vector<int32_t>& tests) {
    // Built from the unfiltered list, so the marks follow the order of `tests` and not the list's
    // order; a number that is not listed adds no row. Each row is a copy, so `rows` itself stays
    // unmarked.
    std::vector<SprintListRow> rows = FillSprintList({});
    std::vector<SprintListRow> marked;
    for (int32_t test : tests)
      for (SprintListRow row : rows)
        if (row.testNo == test) {
          row.mark = 1;
          marked.push_back(row);
        }
    return marked;
  }
  // Only the marked rows and the splits of their tests go into the columns, always under the
  // leaving-mat start mode.
  static SprintColumns columnsOf(const std::vector<SprintListRow>& rows) {
    const std::vector<const SprintListRow*> marked = markedRows(rows);
    return sprintColumns(marked, readSprintSplits(testNumbers(marked)), kLeavingMat);
  }
  // Register ids set by the constructor; zero only before it runs.
  int anna = 0, bert = 0, squad = 0;
};

TEST_F(SprintBuildTest, TheFiltersKeepTheTestsTheyShould) {
  const int a1 = storeSprintTest({.person = anna, .date = 100, .splits = k10to30});
  const int a2 = storeSprintTest({.person = anna, .date = 200, .splits = {{10, 1.8F}, {40, 5.3F}}});
  const int b1 = storeSprintTest({.person = bert, .date = 150, .splits = k10to30});
  // Bert's stepping test shares b1's date and splits, so only the start mode keeps it out of the
  // default list, which holds start mode 2 alone.
  const int stepping = storeSprintTest({.person = bert, .date = 150, .startMode = 1, .splits = k10to30});
  const int flying = storeSprintTest({.person = anna, .date = 160, .startMode = 3, .splits = k10to30});
  // Stored with no photocells, it is expected in no case below, not even the unfiltered one.
  storeSprintTest({.person = anna, .date = 170, .photocells = 0, .splits = k10to30});  // never listed
  struct Case {
    const char* name;
    SprintFilters filters;
    // For example a1 (Anna, day 100), a2 (Anna, day 200) and then b1 (Bert, day 150): person comes
    // before date.
    std::vector<int32_t> expected;  // in the order of person, date, distance, time
  } cases[] = {
      {"leaving the mat, every person", {}, {a1, a2, b1}},
      {"stepping on the mat", {.startMode = 1}, {stepping}},
      {"flying start", {.startMode = 3}, {flying}},
      {"a group lists its members", {.selection = {.groupId = squad}}, {a1, a2}},
      {"a person", {.selection = {.limitToPerson = true, .personId = bert}}, {b1}},
      {"limited to a person with none chosen", {.selection = {.limitToPerson = true}}, {}},
      {"a period, both ends inclusive", {.selection = {.limitToPeriod = true, .dateFrom = 150, .dateTo = 200}}, {a2, b1}},
      {"a distance", {.limitToDistance = true, .distance = 40}, {a2}},
      {"a distance nobody ran", {.limitToDistance = true, .distance = 35}, {}},
  };
  // The case name goes into the failure message, so a failing filter can be told apart from the
  // others.
  for (const Case& c : cases) EXPECT_EQ(listed(c.filters), c.expected) << c.name;
}

TEST_F(SprintBuildTest, TheBestTrialIsTheFastestOfEachPersonDateAndStoredDistance) {
  const int slow = storeSprintTest({.person = anna, .date = 100, .totalTime = 4.20F, .splits = k10to30});
  const int fast = storeSprintTest({.person = anna, .date = 100, .totalTime = 4.05F, .splits = k10to30});
  const int halfSlow = storeSprintTest({.person = anna, .date = 101, .totalDistance = 30.5F, .totalTime = 4.3F,
                                        .splits = k10to30});
  const int halfFast = storeSprintTest({.person = anna, .date = 101, .totalDistance = 30.5F, .totalTime = 4.1F,
                                        .splits = k10to30});
  const int otherDistance = storeSprintTest({.person = anna, .date = 101, .totalDistance = 30.0F, .totalTime = 4.0F,
                                             .splits = k10to30});
  // Three trials: the third follows a trial the rule left out, which still counts as the previous.
  const int bertFast = storeSprintTest({.person = bert, .date = 300, .totalTime = 4.0F, .splits = k10to30});
  storeSprintTest({.person = bert, .date = 300, .totalTime = 4.4F, .splits = k10to30});
  storeSprintTest({.person = bert, .date = 300, .totalTime = 4.6F, .splits = k10to30});
  // A trial of another start mode between them is no previous test.
  storeSprintTest({.person = bert, .date = 300, .startMode = 3, .totalTime = 4.5F, .splits = k10to30});
  // Nine trials were stored; the flying-start one is left out by the default start mode, which
  // leaves eight.
  EXPECT_EQ(listed({}).size(), 8u);
  // Day 100 keeps the 4.05 s trial; day 101 keeps one trial per total distance, 30.0 m before 30.5
  // m, and of the 30.5 m pair the 4.1 s one; Bert's day keeps his 4.0 s trial.
  EXPECT_EQ(listed({.bestOnly = true}), (std::vector<int32_t>{fast, otherDistance, halfFast, bertFast}));
  EXPECT_EQ(listed({.selection = {.limitToPerson = true, .personId = bert}, .bestOnly = true}),
            (std::vector<int32_t>{bertFast}));
  // The period ends at day 200, so Bert's day 300 drops out while Anna's best trials stay as they
  // were.
  EXPECT_EQ(listed({.selection = {.limitToPeriod = true, .dateFrom = 0, .dateTo = 200}, .bestOnly = true}),
            (std::vector<int32_t>{fast, otherDistance, halfFast}));
  (void)slow;
  (void)halfSlow;
}

TEST_F(SprintBuildTest, ARowShowsItsTestAndAnEmptyNameForAPersonNoLongerStored) {
  // Person 999 is in no register, so the row keeps its test but finds no name.
  const int gone = storeSprintTest({.person = 999, .date = 100, .time = 360000, .splits = k10to30});
  const std::vector<SprintListRow> rows = FillSprintList({});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].testNo, gone);
  EXPECT_EQ(rows[0].name, QString());
  EXPECT_EQ(rows[0].time, 360000);
  EXPECT_FLOAT_EQ(rows[0].distance, 30.0F);
  EXPECT_FLOAT_EQ(rows[0].totalTime, 4.2F);
  // The list shows the stored start mode as its number in text, while the SprRep rows below show
  // its name.
  EXPECT_EQ(rows[0].startMode, t("2"));
}

TEST_F(SprintBuildTest, SprRepHasAZeroRowBeforeTheSplitsOfEachTestAndNothingForATestWithout) {
  const int a = storeSprintTest({.person = anna, .date = 100, .splits = k10to30});
  const int empty = storeSprintTest({.person = anna, .date = 101, .splits = {}});
  const int b = storeSprintTest({.person = bert, .date = 100, .startMode = 2, .splits = {{20, 3.0F}}});
  std::vector<SprintListRow> rows = allMarked({a, empty, b});
  const std::vector<SprRepRow> rep = sprRepRows(markedRows(rows), readSprintSplits({a, empty, b}));
  // Test a gives a zero row and three splits, the test without splits gives nothing, and b gives a
  // zero row and its one split: 4 + 0 + 2 = 6.
  ASSERT_EQ(rep.size(), 6u);
  EXPECT_EQ(rep[0].testNo, a);
  EXPECT_EQ(rep[0].distance, 0);
  EXPECT_EQ(rep[0].intTime, 0.0F);
  EXPECT_EQ(rep[0].startMode, t("Leaving mat"));
  EXPECT_EQ(rep[0].athlete, t("Anna"));
  EXPECT_EQ(rep[2].distance, 20);
  EXPECT_FLOAT_EQ(rep[2].intTime, 3.1F);
  // (20 − 10) m over (3.1 − 1.9) s, that is 10 m in 1.2 s, about 8.33 m/s.
  EXPECT_FLOAT_EQ(rep[2].intervalVelocity, 10.0F / 1.2F);
  EXPECT_EQ(rep[4].testNo, b);
  EXPECT_EQ(rep[4].distance, 0);
  EXPECT_EQ(rep[5].distance, 20);

  ASSERT_TRUE(writeSprRep(rep).written);
  ASSERT_TRUE(writeSprRep(rep).written);  // emptied before it is filled again
  EXPECT_EQ(readSprRep().size(), 6u);
}

// A column's mean is worked out on the stored times as their decimals read: 0.100 s and 0.109 s
// average 0.1045, printed 0.105 (the reals' binary values gave 0.104499996, printed 0.104).
TEST_F(SprintBuildTest, AColumnsMeanOnAHalfRoundsAsItsDecimalReads) {
  const int a = storeSprintTest({.person = anna, .date = 100, .splits = {{10, 0.100F}, {20, 0.102F}}});
  const int b = storeSprintTest({.person = bert, .date = 100, .splits = {{10, 0.109F}, {20, 0.105F}}});
  const SprintColumns columns = columnsOf(allMarked({a, b}));
  ASSERT_EQ(columns.means.size(), 2u);
  EXPECT_EQ(roundedToPlaces(storedDecimal(columns.means[0]), 3), 0.105);
  // (0.102 + 0.105) / 2 is 0.1035, and the half goes up to 0.104.
  EXPECT_EQ(roundedToPlaces(storedDecimal(columns.means[1]), 3), 0.104);  // 0.1035
}

TEST_F(SprintBuildTest, ColumnsByDistanceWithAZeroWhereATestHasNoneAndTheMeanOverThoseThatHave) {
  const int a = storeSprintTest({.person = anna, .date = 100, .splits = k10to30});
  const int b = storeSprintTest({.person = bert, .date = 100, .splits = {{10, 2.1F}, {20, 3.3F}, {30, 4.4F}}});
  const int c = storeSprintTest({.person = bert, .date = 101, .splits = {{10, 2.0F}, {30, 4.6F}}});
  const int none = storeSprintTest({.person = bert, .date = 102, .splits = {}});
  // Marked in the order a, c, b, none, so rows[1] below is c: the rows follow the order of the
  // marking.
  const SprintColumns columns = columnsOf(allMarked({a, c, b, none}));
  EXPECT_EQ(columns.startMode, t("Leaving mat"));
  // The distances of all marked tests are taken together, sorted, each one once.
  EXPECT_EQ(columns.distances, (std::vector<int32_t>{10, 20, 30}));
  ASSERT_EQ(columns.rows.size(), 3u);  // the test without splits has no row
  EXPECT_EQ(columns.rows[1].testNo, c);
  // c has no 20 m split, so its middle column holds 0.0, which the mean of that column leaves out.
  EXPECT_EQ(columns.rows[1].times, (std::vector<float>{2.0F, 0.0F, 4.6F}));
  EXPECT_FLOAT_EQ(columns.means[1], (3.1F + 3.3F) / 2);
  EXPECT_FLOAT_EQ(columns.means[0], (1.9F + 2.0F + 2.1F) / 3);

  ASSERT_TRUE(writeSprintColumns(columns).written);
  tables::TableAccess& head = tables::TableAccess::of(t("SprintCol1"));
  ASSERT_TRUE(head.open());
  ASSERT_TRUE(head.next());
  // The head record holds the distances in one array field: element 2 is the third distance, and
  // element 3, past the last distance, reads 0.
  EXPECT_EQ(head.record().get<int32_t>(head.field(u"SPC1:DISTANCE"), 2), 30);
  EXPECT_EQ(head.record().get<int32_t>(head.field(u"SPC1:DISTANCE"), 3), 0);
  head.close();
  // One row for each test that has splits, the test without any giving none.
  EXPECT_EQ(storedRows("SprintCol2").size(), 3u);
}

TEST_F(SprintBuildTest, EveryDistanceOfTheMarkedTestsGetsItsColumnNotOnlyTheFirstThirty) {
  std::vector<StoredSplit> splits;
  // Thirty-five splits at steps of 5 m, 0.5 s apart, so the last distance is 175 m.
  for (int16_t d = 1; d <= 35; ++d) splits.push_back({int16_t(d * 5), 0.5F * d});
  const int a = storeSprintTest({.person = anna, .splits = splits});
  const SprintColumns columns = columnsOf(allMarked({a}));
  ASSERT_EQ(columns.distances.size(), 35u);
  ASSERT_TRUE(writeSprintColumns(columns).written);
  tables::TableAccess& head = tables::TableAccess::of(t("SprintCol1"));
  ASSERT_TRUE(head.open());
  ASSERT_TRUE(head.next());
  // Element 34 is the thirty-fifth distance, 35 × 5 = 175, written to the head record past the
  // thirtieth.
  EXPECT_EQ(head.record().get<int32_t>(head.field(u"SPC1:DISTANCE"), 34), 175);
  head.close();
}

TEST_F(SprintBuildTest, TextLinesWriteTheDateAsD8AndTimesWithADecimalComma) {
  const int a = storeSprintTest({.person = anna, .date = 80000, .splits = k10to30});
  const int c = storeSprintTest({.person = bert, .date = 80001, .splits = {{10, 2.0F}, {30, 4.625F}}});
  // The group line prints the text it is passed, here "Not available".
  const QStringList lines = sprintTextLines(columnsOf(allMarked({a, c})), t("Not available"));
  const QString aNo = QString::number(a).rightJustified(6), cNo = QString::number(c).rightJustified(6);
  // Test numbers are padded to six places; each time has three decimals after a comma and is
  // padded to eight characters; c's missing 20 m split prints 0,000; the date is the @D8 picture
  // of the stored day.
  EXPECT_EQ(lines, (QStringList{t("StartMode:Leaving mat                   "), t("Group:Not available"),
                                t("Test no;Name;Date; 10; 20; 30"),
                                aNo + t(";Anna;") + formatPicture(u"@D8", 80000.0) + t(";   1,900;   3,100;   4,200"),
                                cNo + t(";Bert;") + formatPicture(u"@D8", 80001.0) + t(";   2,000;   0,000;   4,625")}));
}

TEST_F(SprintBuildTest, TheGraphHasASeriesPerTestFromTheOriginWithIntervalVelocitiesAtTheMidpoints) {
  // Rows as SprRep holds them: each test starts with a zero row at the origin, then one row for
  // each split with its interval and mean velocities.
  const std::vector<SprRepRow> rows{{1, t("Anna"), 80000, 0, t("Leaving mat"), 0, 0, 0, 0},
                                    {1, t("Anna"), 80000, 0, t("Leaving mat"), 10, 1.9F, 5.26F, 5.26F},
                                    {1, t("Anna"), 80000, 0, t("Leaving mat"), 20, 3.1F, 6.45F, 8.33F},
                                    {2, t("Bert"), 80001, 0, t("Leaving mat"), 0, 0, 0, 0},
                                    {2, t("Bert"), 80001, 0, t("Leaving mat"), 30, 4.2F, 7.1F, 7.1F}};
  const std::vector<SprintSeries> series = sprintSeries(rows);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].distances, (std::vector<double>{0, 10, 20}));
  // Each midpoint lies halfway through its interval: 0 at the origin, then 5 for 0 to 10 m and 15
  // for 10 to 20 m.
  EXPECT_EQ(series[0].midpoints, (std::vector<double>{0, 5, 15}));
  EXPECT_FLOAT_EQ(series[0].intervalVelocities[2], 8.33F);
  // Bert's only interval runs from 0 to 30 m, so its midpoint is 15.
  EXPECT_EQ(series[1].midpoints, (std::vector<double>{0, 15}));
  EXPECT_TRUE(series[1].legend.startsWith(t("Bert ")));
  const charts::ChartModel chart = sprintChart(series, SprintGraphType::IntervalVelocity);
  ASSERT_EQ(chart.curves.size(), 2u);
  EXPECT_EQ(chart.curves[0].color, 1);
  EXPECT_EQ(chart.curves[1].color, 4);
  // On the interval velocity graph each curve takes its series' midpoints as its x values.
  EXPECT_EQ(chart.curves[0].x, series[0].midpoints);

  // A sixth test is never drawn.
  std::vector<SprRepRow> six;
  // Six tests, each with only its zero row, give five series; the sixth is dropped.
  for (int test = 1; test <= 6; ++test) six.push_back({test, t("Anna"), 80000, 0, {}, 0, 0, 0, 0});
  EXPECT_EQ(sprintSeries(six).size(), 5u);
}

TEST(SprintMenus, TheGraphTakesOneToFiveTests) {
  EXPECT_FALSE(sprintMenuStates(0).reports);
  EXPECT_FALSE(sprintMenuStates(0).graph);
  EXPECT_TRUE(sprintMenuStates(5).graph);
  // Six marked tests still allow the reports; only the graph takes five at most.
  EXPECT_TRUE(sprintMenuStates(6).reports);
  EXPECT_FALSE(sprintMenuStates(6).graph);
}

// The printed reports' headings whole in every language, at their own size: the German
// "Durchschnittsgeschwindigkeit" was set smaller and lost its first letter in the preview.
TEST_F(SprintBuildTest, ThePrintedHeadingsAreWholeInEveryLanguage) {
  ShippedLanguage language(home.root());
  ASSERT_TRUE(language.installed());
  // Id 0 is checked in the language already loaded, with no load call; each later id loads its
  // translation before the checks.
  for (int id = 0; id <= 5; ++id) {  // English, then the five translations
    if (id > 0) language.load(id);
    SCOPED_TRACE(id);
    for (const bool withGraph : {false, true})
      EXPECT_EQ(textsNotPrintedWhole(sprintTestLayout(withGraph)), QStringList()) << withGraph;
  }
}

// Every other layout of the field and rehab reports cuts none of its texts in any language (the
// painter may set a long one smaller): "Geschwindigkeit" printed "Geschwin…", "Charge additionnelle"
// "Charge additionn…".
TEST_F(SprintBuildTest, NoPrintedTextIsCutInAnyLanguage) {
  ShippedLanguage language(home.root());
  ASSERT_TRUE(language.installed());
  for (int id = 0; id <= 5; ++id) {  // English, then the five translations
    if (id > 0) language.load(id);
    SCOPED_TRACE(id);
    // The layouts of the sprint columns, rehab compare, reaction, running analysis, stair and
    // shuttle reports are all checked under every language id in the loop.
    const std::pair<const char*, report::ReportLayout> layouts[] = {
        {"sprint columns", sprintColumnsLayout(6, t("Group"))},
        {"rehab compare", rehabCompareLayout(t("Squat"), t("kg"))},
        {"reaction detail", reactionDetailLayout()},
        {"reaction compact", reactionCompactLayout()},
        {"running analysis", runAnalyseLayout()},
        {"stair", stairReportLayout()},
        {"shuttle", shuttleReportLayout()}};
    // Shrunk lets the painter set a long text smaller, as the comment above the test says, and
    // fails only on a text that is still cut.
    for (const auto& [name, layout] : layouts)
      EXPECT_EQ(textsNotPrintedWhole(layout, PrintedWhole::Shrunk), QStringList()) << name;
  }
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
