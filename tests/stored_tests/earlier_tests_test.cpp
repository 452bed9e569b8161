// A person's earlier tests: one row per stored test of the person, from every kind of test header.
#include "stored_tests/earlier_tests.h"
#include "support/records_fixture.h"

namespace kinovar::stored_tests {

using namespace kinovar::testing;
namespace {

using EarlierTests = testing::RecordsTest;

// Records from four kinds of test table are stored for one person; exactly one row is expected per
// record, in the order Jump, Max power, Rehab, Sprint, with the other person's record left out.
TEST_F(EarlierTests, EarlierTestsFromEveryKindSorted) {
  const int32_t person = addPerson(QStringLiteral("Berg, Ola"));
  const int32_t other = addPerson(QStringLiteral("Moe, Lars"));
  const int32_t press = addExercise(QStringLiteral("Leg press"));
  // With nothing stored the result is empty, not an error.
  EXPECT_TRUE(collectEarlierTests(person).empty());
  store("JumpTest1", [&](tables::Record& r) {
    r.set(u"JUMP1:ATHID", person);
    r.set(u"JUMP1:JUMPTYPE", 7);
    r.setText(r.table().field(u"JUMP1:JUMPDESCR"), QStringLiteral("Series 15 s"));
    // This load is not expected to show as external load: the Jump row expects 0.
    r.set(u"JUMP1:LOAD", 20.0);
  });
  // Stored for another person, so it must not appear among the four rows.
  store("JumpTest1", [&](tables::Record& r) { r.set(u"JUMP1:ATHID", other); });
  store("TESTDATA", [&](tables::Record& r) {
    r.set(u"TES:ATHLETEID", person);
    r.set(u"TES:MACHINEID", press);
    r.set(u"TES:TESTTYPE", 99);
    r.set(u"TES:PERCENTBW", 50.0);
    // The row's external load is expected to be this 40, not LOAD's 80 or the percentage.
    r.set(u"TES:EXTERNALLOAD", 40.0);
    r.set(u"TES:LOAD", 80.0);
  });
  store("Rehab1", [&](tables::Record& r) {
    r.set(u"REH1:SUBJECTIDCODE", person);
    r.set(u"REH1:TESTTYPE", 1);
    // These codes are expected to produce the condition text "Ecc-Con" in the Rehab row.
    r.set(u"REH1:SUBTYPE", 13);
    r.set(u"REH1:EXTERNALLOAD", 12.5);
  });
  store("SprintTest1", [&](tables::Record& r) {
    r.set(u"SPRT1:ATHLETEID", person);
    // The sprint's distance of 30.0 is expected as the condition "30m".
    r.set(u"SPRT1:TOTALDISTANCE", 30.0);
  });
  const auto rows = collectEarlierTests(person);
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    const char* type;
    const char* exercise;
    const char* condition;
    double load;
  };
  const Expected expected[] = {{"Jump", "Series 15 s", "", 0.0},
                               {"Max power", "Leg press", "", 40.0},
                               {"Rehab", "", "Ecc-Con", 12.5},
                               {"Sprint", "", "30m", 0.0}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].testType, QString::fromLatin1(expected[i].type)) << i;
    EXPECT_EQ(rows[i].exercise, QString::fromLatin1(expected[i].exercise)) << i;
    EXPECT_EQ(rows[i].condition, QString::fromLatin1(expected[i].condition)) << i;
    EXPECT_DOUBLE_EQ(rows[i].externalLoad, expected[i].load) << i;
  }
}

}  // namespace
}  // namespace kinovar::stored_tests
