// The jump report list without its window: the selection filters, the kinds, the order, what a
// row shows of a test whose person or sensor is unknown, and the menu states the marks give.
#include <gtest/gtest.h>

#include "reports_strength_jump/jump_list.h"
#include "shell/fixed_texts.h"
#include "support/register_fixture.h"
#include "support/stored_jumps.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;
using report_selection::kAllPersons;
using report_selection::SelectionFilters;


class JumpListTest : public RegisterFixture {
 protected:
  // Anna is the group's only member and Bert belongs to none, so a group filter keeps Anna's tests
  // and drops Bert's.
  JumpListTest() {
    fixedTexts().fill({});
    anna = person(t("Anna"));
    bert = person(t("Bert"));
    squad = group(t("Squad"));
    member(squad, anna);
  }
  // Returns the test numbers in the order FillJumpList gives its rows, so each comparison checks
  // both which tests are kept and how they are sorted.
  std::vector<int32_t> listed(const SelectionFilters& filters, JumpReportKind kind = JumpReportKind::SingleJumps) {
    std::vector<int32_t> tests;
    for (const JumpListRow& row : FillJumpList(filters, kind).rows) tests.push_back(row.testNo);
    return tests;
  }
  // Record ids, set by the constructor before any test body runs.
  int anna = 0, bert = 0, squad = 0;
};

TEST_F(JumpListTest, TheFiltersKeepTheTestsTheyShould) {
  // The expected lists are in name-then-date order: Anna's two tests, then Bert's, whatever order
  // they were stored in.
  const int a1 = storeSingleJump({.person = anna, .type = 1, .date = 100, .hcg = 30});
  const int a2 = storeSingleJump({.person = anna, .type = 1, .date = 200, .hcg = 31});
  const int b1 = storeSingleJump({.person = bert, .type = 1, .date = 150, .hcg = 29});
  // One filter setting per case, with the name printed on failure so the failing case can be told
  // apart.
  struct Case {
    const char* name;
    SelectionFilters filters;
    std::vector<int32_t> expected;
  } cases[] = {
      {"all persons", {}, {a1, a2, b1}},
      {"a group lists its members only", {.groupId = squad}, {a1, a2}},
      {"a person", {.limitToPerson = true, .personId = bert}, {b1}},
      {"limited to a person with none chosen", {.limitToPerson = true, .personId = 0}, {}},
      {"From 0 keeps everything up to and on To", {.limitToPeriod = true, .dateFrom = 0, .dateTo = 150}, {a1, b1}},
      {"a period", {.limitToPeriod = true, .dateFrom = 150, .dateTo = 200}, {a2, b1}},
  };
  // The period bounds are inclusive. With From 150 and To 200, both b1 (150) and a2 (200) are
  // kept. With To 150, b1 on 150 stays and a2 is dropped.
  for (const Case& c : cases) EXPECT_EQ(listed(c.filters), c.expected) << c.name;
}

// Type 1, 2 and 6 are single jumps, 3 drop, 4 rebound, 5 load and 7 a series. Type 9 belongs to no
// kind.
TEST_F(JumpListTest, EachKindListsItsJumpTypes) {
  const int sj = storeSingleJump({.person = anna, .type = 1, .date = 100});
  const int cmj = storeSingleJump({.person = anna, .type = 2, .date = 101});
  const int dj = storeSingleJump({.person = anna, .type = 3, .date = 102});
  const int rj = storeJumpSeries({.person = anna, .type = 4, .date = 103});
  // A load jump with kind 1 or 2 is listed under both SingleJumps and LoadJumps. One with kind 3
  // is listed only under LoadJumps.
  const int ljBw = storeSingleJump({.person = anna, .type = 5, .date = 104, .loadJumpKind = 1});
  const int ljBw2 = storeSingleJump({.person = anna, .type = 5, .date = 105, .loadJumpKind = 2});
  const int ljOther = storeSingleJump({.person = anna, .type = 5, .date = 106, .loadJumpKind = 3});
  const int cmjAs = storeSingleJump({.person = anna, .type = 6, .date = 107});
  const int series = storeJumpSeries({.person = anna, .type = 7, .date = 108});
  storeSingleJump({.person = anna, .type = 9, .date = 109});  // a jump type outside the list
  EXPECT_EQ(listed({}, JumpReportKind::SingleJumps), (std::vector<int32_t>{sj, cmj, ljBw, ljBw2, cmjAs}));
  EXPECT_EQ(listed({}, JumpReportKind::DropJumps), std::vector<int32_t>{dj});
  EXPECT_EQ(listed({}, JumpReportKind::ReboundJumps), std::vector<int32_t>{rj});
  EXPECT_EQ(listed({}, JumpReportKind::LoadJumps), (std::vector<int32_t>{ljBw, ljBw2, ljOther}));
  EXPECT_EQ(listed({}, JumpReportKind::Series), std::vector<int32_t>{series});
  // The None kind lists nothing, even with every test stored.
  EXPECT_TRUE(listed({}, JumpReportKind::None).empty());
}

TEST_F(JumpListTest, RowsAreSortedByNameDateAndSideAndDropJumpsByDropHeight) {
  const int late = storeSingleJump({.person = anna, .type = 3, .date = 200, .side = 2, .dropHeight = 20});
  const int high = storeSingleJump({.person = anna, .type = 3, .date = 100, .side = 2, .dropHeight = 60});
  const int low = storeSingleJump({.person = anna, .type = 3, .date = 100, .side = 3, .dropHeight = 40});
  const int bertFirst = storeSingleJump({.person = bert, .type = 3, .date = 50, .side = 2, .dropHeight = 40});
  // Name comes first, so Bert's earliest test is last. Within Anna, date 100 comes before 200.
  // Within that date the lower drop height, 40, comes before 60, even though its side (3) is above
  // the other's (2).
  EXPECT_EQ(listed({}, JumpReportKind::DropJumps), (std::vector<int32_t>{low, high, late, bertFirst}));
}

// The series description is cut to its first 30 characters, ending with the space after "high".
// Person 999 is unknown, so its name is blank. Unknown side 9 shows blank, and unknown sensor 7
// shows "?".
TEST_F(JumpListTest, ASeriesShowsItsDescriptionAndUnknownCodesShowBlankOrQuestionMark) {
  storeJumpSeries({.person = anna, .type = 7, .date = 100, .description = t("Thirty hops in a row, as high as you can")});
  storeSingleJump({.person = 999, .type = 1, .date = 100, .side = 9, .sensor = 7});
  const JumpList series = FillJumpList({}, JumpReportKind::Series);
  ASSERT_EQ(series.rows.size(), 1u);
  EXPECT_EQ(series.rows[0].jumpType, t("Thirty hops in a row, as high "));
  const JumpList singles = FillJumpList({}, JumpReportKind::SingleJumps);
  ASSERT_EQ(singles.rows.size(), 1u);
  EXPECT_EQ(singles.rows[0].name, t(""));
  EXPECT_EQ(singles.rows[0].side, t(""));
  EXPECT_EQ(singles.rows[0].sensor, t("?"));
  // One fact per listed row, so the build can read each row's test again.
  EXPECT_EQ(singles.facts.size(), 1u);
}

// Single, drop and load jumps never enable the graphic report. The text report needs at least one
// mark. The rebound graphic needs exactly one mark, and a series with one mark enables both.
TEST(JumpMenus, TheMarksEnableTheReportsByKind) {
  struct Case {
    JumpReportKind kind;
    int marked;
    bool text, graphic;
  } cases[] = {
      {JumpReportKind::SingleJumps, 0, false, false}, {JumpReportKind::SingleJumps, 2, true, false},
      {JumpReportKind::DropJumps, 1, true, false},    {JumpReportKind::LoadJumps, 1, true, false},
      {JumpReportKind::ReboundJumps, 0, false, false}, {JumpReportKind::ReboundJumps, 1, true, true},
      {JumpReportKind::ReboundJumps, 2, true, false}, {JumpReportKind::Series, 1, true, true},
  };
  for (const Case& c : cases) {
    const JumpMenuStates states = UpdateJumpMenus(c.kind, c.marked);
    EXPECT_EQ(states.textReport, c.text) << int(c.kind) << " " << c.marked;
    EXPECT_EQ(states.graphicReport, c.graphic) << int(c.kind) << " " << c.marked;
  }
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
