// The rehab transfer into the max power table, without the window: the stored record of the
// worked example against the committed python3 reference, the duplicate check, phases without
// duration, exercise numbers too large for the table, and a refused save.
#include "reports_field_rehab/rehab_transfer.h"

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "core/decimal_rounding.h"
#include "core/last_test_numbers.h"
#include "stored_tests/max_power_trials.h"
#include "support/latin1.h"
#include "support/field_test_rows.h"
#include "support/program_window_harness.h"
#include "support/raw_connection.h"
#include "support/stored_power_tests.h"

namespace kinovar::reports_field_rehab {
namespace {

#include "reference/rehab_transfer_reference.inc"

using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using kinovar::testing::StoredRehabTest;
using kinovar::testing::storeRehabTest;

using kinovar::testing::t;

// The kind passed to transferAllowed and TransferRehabToMaxPower; the last test shows that 1 is
// allowed and 3 is refused.
constexpr int32_t kDynamic = 1;
constexpr int32_t kIsometric = 3;

class RehabTransferTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  // Clearing the last test numbers makes the first transferred record get test number 1, which the
  // first test checks in both TES:TESTNO and LastTestNumbers.
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    LastTestNumbers::clear();
    person = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Patient, Pia")}});
  }
  // The worked example: 300 samples, shift point 100, positions 0.25 m rising to 0.40 m, 20 kg.
  StoredRehabTest example(int32_t testNo) const {
    // The date, time and load here are the ones the test of another person's lift copies to set
    // off the duplicate check.
    StoredRehabTest test{.testNo = testNo, .person = person, .exercise = 4, .subType = 13, .date = 80000,
                         .time = 360000, .side = 1, .shiftPoint = 100, .externalLoad = 20, .totalLoad = 20,
                         .bodyWeight = 70, .maxConAt = 1.5f};
    // The positions rise evenly. i = 0 gives 0.25 m and i = 299 gives 0.25 + 0.15 × 299 / 299 =
    // 0.40 m.
    for (int i = 0; i < 300; ++i) test.positions.push_back(0.25 + 0.15 * i / 299.0);
    return test;
  }

  // Collects the text of each message shown during a test, so a test can count them or read them.
  ScriptedPrompts prompts;
  int person = 0;
};

// The ten figures are compared with the reference by position, so the order of fields must match
// the order of kRehabTransferExample.
TEST_F(RehabTransferTest, TheWorkedExampleIsStoredOnceAsTheReferenceHasIt) {
  storeRehabTest(example(11));
  const RehabTransferOutcome first = TransferRehabToMaxPower({11}, kDynamic);
  EXPECT_EQ(first.added, 1);
  const auto rows = storedRows("TESTDATA");
  ASSERT_EQ(rows.size(), 1u);
  const auto& r = rows[0];
  const char* fields[] = {"TIMECON", "DISPLACEMENT", "AVGV", "AVGF", "AVGP",
                          "TIMEECC", "DISPLECC", "AVGVECC", "AVGFECC", "AVGPECC"};
  for (size_t i = 0; i < std::size(fields); ++i)
    EXPECT_FLOAT_EQ(r.at(t("TES:%1").arg(t(fields[i]))).toFloat(), float(kRehabTransferExample[i])) << fields[i];
  EXPECT_EQ(r.at(t("TES:TESTTYPE")).toInt(), 2);
  EXPECT_EQ(r.at(t("TES:MACHINEID")).toInt(), 4);
  EXPECT_EQ(r.at(t("TES:STDMACHINEID")).toInt(), 1);
  EXPECT_EQ(r.at(t("TES:TRANSFERREDFROMADVANCED")).toInt(), 1);
  EXPECT_EQ(r.at(t("TES:ATHLETEID")).toInt(), person);
  EXPECT_FLOAT_EQ(r.at(t("TES:TIMETOPEAKVEL")).toFloat(), 1.5f);
  // The new record takes the next max power test number, here 1 because SetUp cleared the counter.
  EXPECT_EQ(r.at(t("TES:TESTNO")).toInt(), 1);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TESTDATA), 1);
  // The max power tests' browse lists it with its person.
  browse_form::BrowseWindow browse(stored_tests::maxPowerBrowse());
  ASSERT_EQ(browse.model().rowCount(), 1);
  EXPECT_EQ(browse.model().index(0, 1).data().toString(), t("Patient, Pia"));

  // Again: the copy is found and nothing is added.
  const RehabTransferOutcome again = TransferRehabToMaxPower({11}, kDynamic);
  // The second run compares against the stored copy and adds nothing. It also shows no message.
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.already, 1);
  EXPECT_EQ(storedRows("TESTDATA").size(), 1u);
  EXPECT_TRUE(prompts.texts().isEmpty());
}

// The load is moved as the decimal it was stored for: 40.6 kg raised 0.36 m in 0.50 s takes
// 40.6 x (1.44 + 9.81) = 456.75 N, read 456.8 (the load's binary 40.5999985 gave 456.74997).
TEST_F(RehabTransferTest, TheLoadMovedIsTheDecimalStored) {
  // No shift point is given, and the 50 samples all stay at 0.36, so every figure comes from the
  // concentric phase.
  StoredRehabTest test{.testNo = 11, .person = person, .exercise = 4, .subType = 12, .externalLoad = 40.6F,
                       .totalLoad = 40.6F, .bodyWeight = 70};
  test.positions.assign(50, 0.36);
  storeRehabTest(test);
  ASSERT_EQ(TransferRehabToMaxPower({11}, kDynamic).added, 1);
  const auto rows = storedRows("TESTDATA");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(roundedToPlaces(storedDecimal(rows[0].at(t("TES:AVGF")).toFloat()), 1), 456.8);
  // The power follows from the decimal force: the velocity is 0.36 / 0.50 = 0.72 m/s, and 456.75 ×
  // 0.72 = 328.86 W.
  EXPECT_EQ(roundedToPlaces(storedDecimal(rows[0].at(t("TES:AVGP")).toFloat()), 2), 328.86);
}

// The lift has a different person and exercise (9, not 4) but the same date, time and load as the
// example. It still counts as the copy, and the table keeps only that lift.
TEST_F(RehabTransferTest, AnotherPersonsTestOfTheSameDateTimeAndLoadBlocksIt) {
  const int other = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Other, Olaf")}});
  kinovar::testing::storeLift({.person = other, .exercise = 9, .date = 80000, .time = 360000, .load = 20});
  storeRehabTest(example(11));
  EXPECT_EQ(TransferRehabToMaxPower({11}, kDynamic).already, 1);
  EXPECT_EQ(storedRows("TESTDATA").size(), 1u);
}

TEST_F(RehabTransferTest, APhaseWithoutDurationStoresZeroAndOtherSubTypesStayBehind) {
  struct Case {
    const char* what;
    int32_t subType;
    int32_t shiftPoint;
    int samples;
  };
  // With shift point 0 the eccentric phase has no length. With the shift point at the last sample
  // the concentric phase has none. With no samples, nothing has length.
  const Case cases[] = {{"eccentric-concentric, shift point 0", 13, 0, 50},
                        {"eccentric-concentric, shift point at the end", 13, 50, 50},
                        {"concentric without samples", 12, 0, 0}};
  // The pre-increment numbers the cases 21, 22 and 23. Adding testNo to the date keeps them apart
  // for the duplicate check.
  int32_t testNo = 20;
  for (const Case& c : cases) {
    StoredRehabTest test{.testNo = ++testNo, .person = person, .subType = c.subType, .date = 80000 + testNo,
                         .time = 0, .side = 1, .shiftPoint = c.shiftPoint, .externalLoad = 20, .totalLoad = 20,
                         .bodyWeight = 70};
    test.positions.assign(size_t(c.samples), 0.3);
    storeRehabTest(test);
  }
  // Subtype 14 is neither 12 nor 13, so of the four tests asked for only the three cases are
  // added.
  StoredRehabTest strange{.testNo = 30, .person = person, .subType = 14, .date = 80100, .time = 0, .side = 1,
                          .externalLoad = 20, .totalLoad = 20, .bodyWeight = 70};
  strange.positions.assign(10, 0.3);
  storeRehabTest(strange);

  EXPECT_EQ(TransferRehabToMaxPower({21, 22, 23, 30}, kDynamic).added, 3);
  const auto rows = storedRows("TESTDATA");
  ASSERT_EQ(rows.size(), 3u);
  // The stored rows are read in the order of the cases, so cases[i] labels a failing row.
  for (size_t i = 0; i < rows.size(); ++i)
    for (const char* field : {"AVGV", "AVGF", "AVGP", "AVGVECC", "AVGFECC", "AVGPECC"})
      EXPECT_TRUE(std::isfinite(rows[i].at(t("TES:%1").arg(t(field))).toDouble())) << cases[i].what << " " << field;
  // The zero-length phases: eccentric of the first, concentric of the second and third.
  EXPECT_EQ(rows[0].at(t("TES:AVGVECC")).toDouble(), 0);
  EXPECT_EQ(rows[0].at(t("TES:AVGFECC")).toDouble(), 0);
  EXPECT_EQ(rows[1].at(t("TES:AVGV")).toDouble(), 0);
  EXPECT_EQ(rows[1].at(t("TES:AVGP")).toDouble(), 0);
  EXPECT_EQ(rows[2].at(t("TES:AVGF")).toDouble(), 0);
  EXPECT_EQ(rows[2].at(t("TES:DISPLACEMENT")).toDouble(), 0);
}

// The first test's exercise 70000 is refused, and its message ends with the test number 11. Test
// 12 is still added.
TEST_F(RehabTransferTest, AnExerciseNumberTooLargeForTheTableIsRefusedAndNamed) {
  StoredRehabTest big = example(11);
  big.exercise = 70000;
  storeRehabTest(big);
  storeRehabTest(example(12));  // an equal test but for its time
  // Test 12 is stored with the example's time and then moved to 370000 directly in Rehab1, so it
  // differs from test 11 only in its time.
  tables::TableAccess& rehab = tables::TableAccess::of(u"Rehab1");
  ASSERT_TRUE(rehab.open());
  rehab.record().clear();
  rehab.record().set(u"REH1:TESTNO", 12);
  ASSERT_TRUE(rehab.fetch(rehab.key(u"REH1:KeyTestNo")));
  rehab.record().set(u"REH1:TIME", 370000);
  ASSERT_TRUE(rehab.update(tables::Prompting::Silent));
  rehab.close();

  EXPECT_EQ(TransferRehabToMaxPower({11, 12}, kDynamic).added, 1);
  ASSERT_EQ(prompts.texts().size(), 1);
  EXPECT_TRUE(prompts.texts()[0].endsWith(t(": 11"))) << prompts.texts()[0].toStdString();
  EXPECT_EQ(storedRows("TESTDATA").size(), 1u);
}

// The trigger makes every insert into TESTDATA fail. The first failure shows one message, ends the
// run with stopped set, and gives the test number back, so the counter is still 0.
TEST_F(RehabTransferTest, ARefusedSaveIsToldOnceStopsAndGivesItsNumberBack) {
  storeRehabTest(example(11));
  StoredRehabTest second = example(12);
  second.time = 370000;
  storeRehabTest(second);
  {
    // The table is opened and closed before the trigger is created on it through a raw connection.
    tables::TableAccess& maxPower = tables::TableAccess::of(u"TESTDATA");  // made before the trigger
    ASSERT_TRUE(maxPower.open());
    maxPower.close();
    kinovar::testing::RawConnection main;
    ASSERT_TRUE(main.exec("CREATE TRIGGER refuse BEFORE INSERT ON TESTDATA BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  const RehabTransferOutcome outcome = TransferRehabToMaxPower({11, 12}, kDynamic);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.added, 0);
  EXPECT_EQ(prompts.texts().size(), 1);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TESTDATA), 0);
  EXPECT_TRUE(storedRows("TESTDATA").empty());
}

// For the refused kind nothing is added, even though a stored test exists.
TEST_F(RehabTransferTest, IsometricTestsAreNotTransferred) {
  EXPECT_TRUE(transferAllowed(kDynamic));
  EXPECT_FALSE(transferAllowed(kIsometric));
  storeRehabTest(example(11));
  EXPECT_EQ(TransferRehabToMaxPower({11}, kIsometric).added, 0);
  EXPECT_TRUE(storedRows("TESTDATA").empty());
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
