// BuildJumpReports over stored jump tests listed as the window lists them, every row marked; the
// expected values worked out by hand from the stored heights.
#include <gtest/gtest.h>

#include <functional>

#include "reports_strength_jump/jump_report_build.h"
#include "shell/fixed_texts.h"
#include "support/register_fixture.h"
#include "support/stored_jumps.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;


class JumpBuildTest : public RegisterFixture {
 protected:
  JumpBuildTest() { fixedTexts().fill({}); }

  // Refills the list with no filters and marks every row. The list is kept in the fixture so a
  // test can change marks and build again.
  JumpBuildResult build(JumpReportKind kind, bool bestTrialOnly = true) {
    list = FillJumpList({}, kind);
    for (JumpListRow& row : list.rows) row.mark = 1;
    return BuildJumpReports({list.rows, list.facts, kind, bestTrialOnly});
  }

  JumpList list;
};

// store receives the id of a freshly created person. table names the work table whose stored rows
// are compared.
struct BuildCase {
  const char* name;
  JumpReportKind kind;
  bool bestTrialOnly;
  std::function<void(int person)> store;
  const char* table;
  // One map per expected row, in stored order; only the fields named are compared.
  std::vector<std::map<QString, QVariant>> rows;
};

// The case's name where GoogleTest and CTest name the test.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

// Wraps a double so the comparison loop picks EXPECT_NEAR for it. Plain ints stay non-double and
// are compared as text.
QVariant d(double v) { return v; }

// Each kCases entry runs on a fresh fixture, so stored tests never leak between cases.
class BuildCases : public JumpBuildTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildCases, WritesTheRowsWorkedOutByHand) {
  const BuildCase& c = GetParam();
  c.store(person(t("Jumper, Jo")));
  const JumpBuildResult result = build(c.kind, c.bestTrialOnly);
  ASSERT_TRUE(result.written) << result.error.toStdString();
  const auto stored = storedRows(c.table);
  // The row count must match exactly, so extra or missing work-table rows fail even when the named
  // fields match.
  ASSERT_EQ(stored.size(), c.rows.size());
  for (size_t i = 0; i < c.rows.size(); ++i)
    for (const auto& [field, value] : c.rows[i]) {
      // Doubles are compared within 1e-6. Every other value is compared as its string form, so 1
      // matches a stored "1" and t("n/a") must match the text exactly.
      if (value.typeId() == QMetaType::Double)
        EXPECT_NEAR(stored[i].at(field).toDouble(), value.toDouble(), 1e-6) << c.name << " row " << i << " " << field.toStdString();
      else
        EXPECT_EQ(stored[i].at(field).toString(), value.toString()) << c.name << " row " << i << " " << field.toStdString();
    }
}

// Type 1 on kDay at k9h, side 1 unless given. Two such jumps with the same person, day and side
// merge into one row.
SingleJump sj(int p, float hcg, int16_t side = 1, int32_t time = k9h) { return {.person = p, .type = 1, .date = kDay, .time = time, .side = side, .hcg = hcg}; }
SingleJump cmj(int p, float hcg, int16_t side = 1, int32_t time = k9h) { return {.person = p, .type = 2, .date = kDay, .time = time, .side = side, .hcg = hcg}; }
// Power is set to the height, so the expected POWER equals the expected HCG.
SingleJump dj(int p, float drop, float hcg, uint16_t tc) {
  return {.person = p, .type = 3, .date = kDay, .time = k9h, .hcg = hcg, .dropHeight = drop, .tc = tc, .power = hcg};
}
// Type 5 with loadJumpKind and load. The side defaults to 0, which the report writes as a blank
// SIDE.
SingleJump lj(int p, int16_t kind, float load, float hcg, int16_t side = 0) {
  return {.person = p, .type = 5, .date = kDay, .time = k9h, .side = side, .hcg = hcg, .loadJumpKind = kind, .load = load};
}

// A rebound test of 40 s at 10:00 with jumps 0 to 4 at 0.5, 5, 10, 20 and 35 s.
JumpSeries rebound40(int p) {
  // Times are hours times 360000, so 10 * 360000 is the 10:00 start that decides which
  // counter-movement jumps come before the test.
  return {.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 40,
          .jumps = {{0.5f, 30}, {5, 36}, {10, 32}, {20, 28}, {35, 20}}};
}

// ELASTIC is (CMJ - SJ) / CMJ x 100 to one place: (36 - 32.5) / 36 = 9.7, (30 - 33) / 30 = -10.0,
// and (36 - 30) / 36 = 16.7. BWPERCENT is the load jump over the SJ: 24 / 32 x 100 = 75.
const BuildCase kCases[] = {
    {"best SJ and CMJ merge into one row", JumpReportKind::SingleJumps, true,
     [](int p) { storeSingleJump(sj(p, 30.0f)); storeSingleJump(sj(p, 32.5f)); storeSingleJump(cmj(p, 36.0f)); },
     "JumpRep1", {{{t("JMPR1:HCGSJ"), d(32.5)}, {t("JMPR1:HCGCMJ"), d(36.0)}, {t("JMPR1:ELASTIC"), d(9.7)}}}},
    {"SJ above CMJ gives a negative elastic share", JumpReportKind::SingleJumps, true,
     [](int p) { storeSingleJump(sj(p, 33.0f)); storeSingleJump(cmj(p, 30.0f)); },
     "JumpRep1", {{{t("JMPR1:ELASTIC"), d(-10.0)}}}},
    {"sides apart give two rows without elastic or FT", JumpReportKind::SingleJumps, true,
     [](int p) { storeSingleJump(sj(p, 30.0f, 2)); storeSingleJump(cmj(p, 36.0f, 3)); },
     "JumpRep1", {{{t("JMPR1:HCGSJ"), d(30.0)}, {t("JMPR1:ELASTIC"), d(0)}, {t("JMPR1:FT"), d(0)}},
                  {{t("JMPR1:HCGCMJ"), d(36.0)}, {t("JMPR1:ELASTIC"), d(0)}, {t("JMPR1:FT"), d(0)}}}},
    {"a load jump with bw merges whatever its side", JumpReportKind::SingleJumps, true,
     [](int p) { storeSingleJump(sj(p, 32.0f, 2)); storeSingleJump(lj(p, 1, 70, 24.0f, 3)); },
     "JumpRep1", {{{t("JMPR1:HCGLJBW"), d(24.0)}, {t("JMPR1:BWPERCENT"), d(75.0)}}}},
    {"no best trial: every trial a row of its own", JumpReportKind::SingleJumps, false,
     [](int p) { storeSingleJump(sj(p, 30.0f)); storeSingleJump(cmj(p, 36.0f)); },
     "JumpRep1", {{{t("JMPR1:HCGSJ"), d(30.0)}, {t("JMPR1:ELASTIC"), d(0)}},
                  {{t("JMPR1:HCGCMJ"), d(36.0)}, {t("JMPR1:ELASTIC"), d(0)}}}},
    {"age 0 gives FT 0", JumpReportKind::SingleJumps, true,
     [](int p) { SingleJump a = sj(p, 30.0f); a.age = 0; storeSingleJump(a); storeSingleJump(cmj(p, 36.0f)); },
     "JumpRep1", {{{t("JMPR1:FT"), d(0)}, {t("JMPR1:ELASTIC"), d(16.7)}}}},
    {"sex 0 gives FT 0", JumpReportKind::SingleJumps, true,
     [](int p) { SingleJump a = sj(p, 30.0f); a.sex = 0; storeSingleJump(a); storeSingleJump(cmj(p, 36.0f)); },
     "JumpRep1", {{{t("JMPR1:FT"), d(0)}}}},
    {"drop jumps: the best of each drop height", JumpReportKind::DropJumps, true,
     [](int p) {
       // At 40 cm the best height is 32, with tc 190. At 60 cm it is 29, with tc 210. Each best
       // trial is one row, and both share group number 1.
       storeSingleJump(dj(p, 40, 30, 200)); storeSingleJump(dj(p, 40, 32, 190)); storeSingleJump(dj(p, 40, 31, 180));
       storeSingleJump(dj(p, 60, 28, 220)); storeSingleJump(dj(p, 60, 29, 210));
     },
     "JumpRep2", {{{t("JMPR2:TESTNO"), 1}, {t("JMPR2:DROPHEIGHT"), d(40)}, {t("JMPR2:HCG"), d(32)}, {t("JMPR2:TC"), 190}, {t("JMPR2:POWER"), d(32)}},
                  {{t("JMPR2:TESTNO"), 1}, {t("JMPR2:DROPHEIGHT"), d(60)}, {t("JMPR2:HCG"), d(29)}, {t("JMPR2:TC"), 210}}}},
    {"drop jumps without best trial share one group number", JumpReportKind::DropJumps, false,
     [](int p) {
       // Without the best trial all five trials get rows, and all of them carry the same group
       // number 1 as one person on one day.
       storeSingleJump(dj(p, 40, 30, 200)); storeSingleJump(dj(p, 40, 32, 190)); storeSingleJump(dj(p, 40, 31, 180));
       storeSingleJump(dj(p, 60, 28, 220)); storeSingleJump(dj(p, 60, 29, 210));
     },
     "JumpRep2", {{{t("JMPR2:TESTNO"), 1}}, {{t("JMPR2:TESTNO"), 1}}, {{t("JMPR2:TESTNO"), 1}}, {{t("JMPR2:TESTNO"), 1}}, {{t("JMPR2:TESTNO"), 1}}}},
    {"load jumps always merge by load", JumpReportKind::LoadJumps, false,
     [](int p) { storeSingleJump(lj(p, 3, 20, 20)); storeSingleJump(lj(p, 3, 20, 22)); storeSingleJump(lj(p, 3, 40, 15)); },
     "JumpRep2", {{{t("JMPR2:LOAD"), d(20)}, {t("JMPR2:HCG"), d(22)}, {t("JMPR2:SIDE"), t("")}},
                  {{t("JMPR2:LOAD"), d(40)}, {t("JMPR2:HCG"), d(15)}}}},
    {"a 40 s rebound test with a reference", JumpReportKind::ReboundJumps, true,
     [](int p) {
       // The 8:00 and 9:00 jumps come before the 10:00 test. The higher of them, 40.0, is the
       // reference, printed "40.00".
       storeSingleJump(cmj(p, 38.0f, 1, 8 * 360000));
       storeSingleJump(cmj(p, 40.0f, 1, 9 * 360000));
       storeSingleJump(cmj(p, 45.0f, 1, 11 * 360000));  // after the test: no reference
       storeJumpSeries(rebound40(p));
     },
     "JumpRep3a", {{{t("JMPR3A:REFHCMJ"), t("40.00")}, {t("JMPR3A:EFFORT"), t("80.00")},
                    {t("JMPR3A:SPEEDENDURANCE"), t("81.70")}, {t("JMPR3A:FATIGUE"), t("")}}}},
    {"no reference above 1.0 cm: n/a everywhere", JumpReportKind::ReboundJumps, true,
     [](int p) { storeSingleJump(cmj(p, 1.0f)); storeJumpSeries(rebound40(p)); },
     "JumpRep3a", {{{t("JMPR3A:REFHCMJ"), t("n/a")}, {t("JMPR3A:EFFORT"), t("n/a")},
                    {t("JMPR3A:SPEEDENDURANCE"), t("n/a")}, {t("JMPR3A:FATIGUE"), t("n/a")}}}},
    {"a rebound test copies jump 0", JumpReportKind::ReboundJumps, true,
     [](int p) { storeJumpSeries(rebound40(p)); },
     "JumpRep3b", {{{t("JMPR3B:JUMPNO"), 0}, {t("JMPR3B:JUMPTIME"), d(0.5)}}, {{t("JMPR3B:JUMPNO"), 1}},
                   {{t("JMPR3B:JUMPNO"), 2}}, {{t("JMPR3B:JUMPNO"), 3}}, {{t("JMPR3B:JUMPNO"), 4}}}},
    // The work tables keep the two places the report prints for the times, and the heights and
    // powers as stored: a rebound rhythm of 0.63 s is not printed as 0.60, 1.30 and a mean power of
    // 37.89 W/kg not as 37.90.
    {"a rebound test's times keep two places, its heights and powers as stored", JumpReportKind::ReboundJumps, true,
     [](int p) {
       // The jump fields are time, height, tc and power. Jump 0 has power 0, which must come back
       // as 0, not as the mean.
       storeJumpSeries({.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 5, .avgHcg = 24.83f,
                        .avgPower = 37.893f, .jumps = {{-0.63f, 24.83f, 180, 0}, {0, 24.83f, 180, 37.893f},
                                                       {0.63f, 24.83f, 180, 37.893f}, {1.26f, 24.83f, 180, 37.893f}}});
     },
     "JumpRep3b", {{{t("JMPR3B:JUMPTIME"), d(-0.63)}, {t("JMPR3B:HCG"), d(24.83)}, {t("JMPR3B:POWER"), d(0)}},
                   {{t("JMPR3B:JUMPTIME"), d(0)}, {t("JMPR3B:POWER"), d(37.893)}},
                   {{t("JMPR3B:JUMPTIME"), d(0.63)}},
                   {{t("JMPR3B:JUMPTIME"), d(1.26)}, {t("JMPR3B:HCG"), d(24.83)}, {t("JMPR3B:POWER"), d(37.893)}}}},
    {"a rebound test's averages keep two places", JumpReportKind::ReboundJumps, true,
     [](int p) {
       // The averages are written rounded to two places: 37.893 is kept as 37.89, and 24.83 is
       // unchanged.
       storeJumpSeries({.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 5, .avgHcg = 24.83f,
                        .avgPower = 37.893f, .jumps = {{-0.63f, 24.83f, 180, 0}, {0, 24.83f, 180, 37.893f}}});
     },
     "JumpRep3a", {{{t("JMPR3A:AVGHCG"), d(24.83)}, {t("JMPR3A:AVGPOWER"), d(37.89)}}}},
    {"only jump 0 with a reference: effort n/a", JumpReportKind::ReboundJumps, true,
     [](int p) {
       // With a reference of 40 but only jump 0, there is nothing to rate effort on. The 15 s test
       // with a single jump also gives no speed endurance.
       storeSingleJump(cmj(p, 40.0f));
       storeJumpSeries({.person = p, .type = 4, .date = kDay, .time = 10 * 360000, .duration = 15, .jumps = {{20, 30}}});
     },
     "JumpRep3a", {{{t("JMPR3A:EFFORT"), t("n/a")}, {t("JMPR3A:SPEEDENDURANCE"), t("n/a")}}}},
    {"a rebound test of duration 0 has no speed-endurance value", JumpReportKind::ReboundJumps, true,
     [](int p) {
       // Same jumps and reference as the 10:00 case, so effort is still 80.00. Only the zero
       // duration removes speed endurance.
       storeSingleJump(cmj(p, 40.0f));
       JumpSeries zero = rebound40(p);
       zero.duration = 0;
       storeJumpSeries(zero);
     },
     "JumpRep3a", {{{t("JMPR3A:EFFORT"), t("80.00")}, {t("JMPR3A:SPEEDENDURANCE"), t("n/a")}}}},
    {"a series: feedback level and mean height", JumpReportKind::Series, true,
     [](int p) {
       // Feedback level is 30 x 110 / 100 = 33.0. The mean height is (20 + 21 + 23) / 3 = 21.33. A
       // series has no reference, so REFHCMJ stays blank.
       storeJumpSeries({.person = p, .type = 7, .date = kDay, .time = k9h, .duration = 10, .description = t("Five hops"),
                        .feedbackBase = 30, .feedbackPercent = 110, .jumps = {{1, 20}, {2, 21}, {3, 23}}});
     },
     "JumpRep3a", {{{t("JMPR3A:FEEDBACKLEVEL"), d(33.0)}, {t("JMPR3A:AVGHCG"), d(21.33)},
                    {t("JMPR3A:DESCRIPTION"), t("Five hops")}, {t("JMPR3A:REFHCMJ"), t("")}}}},
    {"a series' times are taken as stored: 0.225 s, kept as 0.22499999, is 0.23", JumpReportKind::Series, true,
     [](int p) {
       // JUMPTIME is compared as a double within 1e-6, so the table must hold the rounded 0.23,
       // not the float's 0.22499999.
       storeJumpSeries({.person = p, .type = 7, .date = kDay, .time = k9h, .jumps = {{0, 6.21f}, {0.225f, 21.63f}}});
     },
     "JumpRep3b", {{{t("JMPR3B:JUMPTIME"), d(0)}, {t("JMPR3B:HCG"), d(6.21)}},
                   {{t("JMPR3B:JUMPTIME"), d(0.23)}, {t("JMPR3B:HCG"), d(21.63)}}}},
    {"a series copies from jump 1 and stops at the first missing", JumpReportKind::Series, true,
     [](int p) {
       // noOfJumps claims 5 but only two jumps are stored, so exactly two rows are expected.
       storeJumpSeries({.person = p, .type = 7, .date = kDay, .time = k9h, .noOfJumps = 5, .jumps = {{1, 20}, {2, 21}}});
     },
     "JumpRep3b", {{{t("JMPR3B:JUMPNO"), 1}}, {{t("JMPR3B:JUMPNO"), 2}}}},
};

// Names each instantiation by its index, and PrintTo shows the case's name in the output.
std::string caseNumber(const ::testing::TestParamInfo<BuildCase>& info) { return std::to_string(info.index); }
INSTANTIATE_TEST_SUITE_P(Edges, BuildCases, ::testing::ValuesIn(kCases), caseNumber);

TEST_F(JumpBuildTest, TheSpeedEnduranceWindowsOfAFortySecondTest) {
  const int p = person(t("Jumper, Jo"));
  storeSingleJump(cmj(p, 40.0f));
  storeJumpSeries(rebound40(p));
  ASSERT_TRUE(build(JumpReportKind::ReboundJumps).written);
  const auto row = storedRows("JumpRep3a").at(0);
  // Reads the first record through the table directly, so each index of the speed-endurance array
  // can be read as its printed text.
  tables::TableAccess& rep = tables::TableAccess::of(u"JumpRep3a");
  ASSERT_TRUE(rep.open());
  ASSERT_TRUE(rep.next());
  const tables::FieldDef* endurance = rep.field(u"JMPR3A:SPEEDENDURANCE");
  // 0-15 s: (30 + 36 + 32) / 3 x 100 / 40; 0-30 s: (30 + 36 + 32 + 28) / 4 x 100 / 40.
  EXPECT_EQ(rep.record().text(endurance, 0), t("81.70"));
  EXPECT_EQ(rep.record().text(endurance, 1), t("78.80"));
  // The 0-45 and 0-60 s windows run past the 40 s test and print "n/a". Index 4 is no window and
  // stays blank.
  EXPECT_EQ(rep.record().text(endurance, 2), t("n/a"));
  EXPECT_EQ(rep.record().text(endurance, 3), t("n/a"));
  EXPECT_EQ(rep.record().text(endurance, 4), t(""));
  rep.close();
}

TEST_F(JumpBuildTest, CountsTheNonZeroValuesOfEachColumn) {
  const int a = person(t("Anna"));
  const int b = person(t("Bert"));
  storeSingleJump(sj(a, 30.0f));
  storeSingleJump(cmj(a, 36.0f));
  storeSingleJump(sj(b, 34.0f));
  const JumpBuildResult result = build(JumpReportKind::SingleJumps);
  ASSERT_TRUE(result.written);
  // Anna's SJ and CMJ merge into one row and Bert has only an SJ. So two rows have SJ and only
  // Anna's row has a CMJ, and with it an FT.
  EXPECT_EQ(result.counts.sj, 2);
  EXPECT_EQ(result.counts.cmj, 1);
  EXPECT_EQ(result.counts.cmjAs, 0);
  EXPECT_EQ(result.counts.ft, 1);
}

TEST_F(JumpBuildTest, UnmarkedRowsAndTheLastBuildAreLeftOut) {
  const int p = person(t("Jumper, Jo"));
  storeSingleJump(dj(p, 40, 30, 200));
  storeSingleJump(dj(p, 60, 28, 220));
  ASSERT_TRUE(build(JumpReportKind::DropJumps).written);
  // Row 0 is the 40 cm test, listed before 60 cm. The second build replaces the first build's rows
  // rather than adding to them.
  list.rows[0].mark = 0;
  ASSERT_TRUE(BuildJumpReports({list.rows, list.facts, JumpReportKind::DropJumps, true}).written);
  ASSERT_EQ(storedRows("JumpRep2").size(), 1u);
  EXPECT_NEAR(storedRows("JumpRep2")[0].at(t("JMPR2:DROPHEIGHT")).toDouble(), 60, 1e-6);
}

TEST_F(JumpBuildTest, AMarkedTestDeletedAfterTheRefillIsNamedAndLeftOut) {
  const int p = person(t("Jumper, Jo"));
  const int gone = storeJumpSeries(rebound40(p));
  storeJumpSeries(rebound40(p));
  list = FillJumpList({}, JumpReportKind::ReboundJumps);
  for (JumpListRow& row : list.rows) row.mark = 1;
  tables::TableAccess& tests = tables::TableAccess::of(u"JumpTest1");
  ASSERT_TRUE(tests.open());
  // Deletes one listed test between the fill and the build. The build must name it in gone and
  // still write the other test's row.
  tests.record().set(u"JUMP1:TESTNO", gone);
  ASSERT_TRUE(tests.fetch(tests.key(u"JUMP1:KeyTestNo")));
  ASSERT_TRUE(tests.remove(tables::Prompting::Silent));
  tests.close();
  const JumpBuildResult result = BuildJumpReports({list.rows, list.facts, JumpReportKind::ReboundJumps, true});
  ASSERT_TRUE(result.written);
  EXPECT_EQ(result.gone, std::vector<int32_t>{gone});
  EXPECT_EQ(storedRows("JumpRep3a").size(), 1u);
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
