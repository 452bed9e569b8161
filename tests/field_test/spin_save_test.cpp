// Storing flywheel sets and the training log: the header, rows and day record of a set in one
// transaction, the day keeping its best repetition, the rebuild from the stored tests and the
// delete of a log.
#include <gtest/gtest.h>

#include "core/last_test_numbers.h"
#include "field_test/spin_save.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"

namespace kinovar::field_test {
namespace {

using tables::TableAccess;

// kSpinNoon is 12 × 360000 and comes back unchanged as the header's YOSP1:TIME, so the stored time
// can be checked exactly.
constexpr int32_t kSpinDay = 82000;
constexpr int32_t kSpinNoon = 12 * 360000;

// Numbers the repetitions 1, 2, … in list order, each with time 0.5. For example, reps({{100,
// 200}, {150, 300}}) gives repNo 1 with work 100 and power 200, then repNo 2 with work 150 and
// power 300.
std::vector<SpinRepetition> reps(std::initializer_list<std::pair<float, float>> workAndPower) {
  std::vector<SpinRepetition> rows;
  for (const auto& [work, power] : workAndPower)
    rows.push_back({.repNo = int32_t(rows.size() + 1), .work = work, .time = 0.5F, .power = power});
  return rows;
}

// Each test starts from cleared last test numbers, so the first set saved is numbered 1 (see
// YOSP1:TESTNO and LastTestNumbers).
class SpinSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  SpinSaveTest() {
    athlete = person(QStringLiteral("Wheeler, Wi"), kSpinDay - 9000);
    wheel = exercise(QStringLiteral("Flywheel squat"), 3);
    LastTestNumbers::clear();
  }

  // Pins the clock's day to `day` and its time to kSpinNoon, so the DATE and TIME fields stored by
  // SaveSpinSet are known in advance.
  SpinSaved save(const std::vector<SpinRepetition>& rows, int32_t day, int16_t side = 1,
                 SpinMeasure measure = SpinMeasure::Power) {
    const trials::TestClock clock{.today = [day] { return day; }, .now = [] { return kSpinNoon; }};
    return SaveSpinSet({.person = *readSpinPerson(athlete),
                        .exercise = *readSpinExercise(wheel),
                        .group = 0,
                        .side = side,
                        .measure = measure,
                        .rows = rows},
                       clock);
  }
  // Every row of the table under `label`, as field name to value.
  static std::vector<std::map<QString, QVariant>> stored(const char* label) { return kinovar::testing::storedRows(label); }
  // A log is keyed by person, exercise and side, so side 1 and side 2 keep separate day records.
  SpinLogOf log(int16_t side = 1) const { return {athlete, wheel, side}; }

  int32_t athlete = 0;
  int32_t wheel = 0;
};

// Powers 200, 300, 300: the second and third repetitions tie for the best power. The day record
// takes the second one's work of 150, not the third's 120.
TEST_F(SpinSaveTest, ASetIsAHeaderItsRowsAndTheDaysLogRecord) {
  ASSERT_EQ(save(reps({{100, 200}, {150, 300}, {120, 300}}), kSpinDay, 2), SpinSaved::Saved);
  const auto headers = stored("VuVeSpin1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["YOSP1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["YOSP1:PERSONID"].toInt(), athlete);
  EXPECT_EQ(h["YOSP1:EXERCISEID"].toInt(), wheel);
  EXPECT_EQ(h["YOSP1:SIDE"].toInt(), 2);
  EXPECT_EQ(h["YOSP1:DATE"].toInt(), kSpinDay);
  EXPECT_EQ(h["YOSP1:TIME"].toInt(), kSpinNoon);
  auto rows = stored("VuVeSpin2");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["YOSP2:REPNO"].toInt(), 3);
  EXPECT_FLOAT_EQ(rows[1]["YOSP2:WORK"].toFloat(), 150.0F);
  auto days = stored("VuVeSpin3");
  ASSERT_EQ(days.size(), 1u);
  // Equal powers: the earlier repetition is the best.
  EXPECT_FLOAT_EQ(days[0]["YOSP3:WORK"].toFloat(), 150.0F);
  EXPECT_FLOAT_EQ(days[0]["YOSP3:POWER"].toFloat(), 300.0F);
  EXPECT_EQ(days[0]["YOSP3:SIDE"].toInt(), 2);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::VuVeSpin1), 1);
}

// An empty set is refused before any number is taken, so the counter stays at 0 and no header is
// written.
TEST_F(SpinSaveTest, AnEmptyListStoresNothingAndUsesNoNumber) {
  EXPECT_EQ(save({}, kSpinDay), SpinSaved::Empty);
  EXPECT_TRUE(stored("VuVeSpin1").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::VuVeSpin1), 0);
}

// Each case uses its own day, one after another, so logged.back() is the day just saved. In the
// first case the later set's best of 300 does not replace the 400 already logged.
TEST_F(SpinSaveTest, TheDayKeepsItsBestSetWhicheverCameFirst) {
  struct Case {
    const char* what;
    std::vector<SpinRepetition> first, second;
    float logged;
  };
  const std::vector<Case> cases = {
      {"the better first", reps({{10, 400}}), reps({{10, 250}, {10, 300}}), 400},
      {"the better second", reps({{10, 250}}), reps({{10, 260}}), 260},
      {"equal: the first stays", reps({{11, 300}}), reps({{12, 300}}), 300},
  };
  int32_t day = kSpinDay;
  for (const Case& c : cases) {
    ++day;
    ASSERT_EQ(save(c.first, day), SpinSaved::Saved) << c.what;
    ASSERT_EQ(save(c.second, day), SpinSaved::Saved) << c.what;
    const std::vector<SpinLogDay> logged = readSpinLog(log(), 500, nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().date, day) << c.what;
    EXPECT_FLOAT_EQ(logged.back().power, c.logged) << c.what;
  }
  EXPECT_EQ(stored("VuVeSpin3").size(), cases.size());
  EXPECT_EQ(stored("VuVeSpin1").size(), 2 * cases.size());
  // Index 2 is the third day, the tie: its work of 11 shows the first set's repetition was kept.
  EXPECT_FLOAT_EQ(readSpinLog(log(), 500, nullptr)[2].work, 11.0F);
}

// Every repetition is 0, so there is no best, yet a day record is still written.
TEST_F(SpinSaveTest, WithoutARepetitionAboveZeroTheLogTakesTheLast) {
  EXPECT_EQ(save(reps({{0, 0}, {0, 0}}), kSpinDay), SpinSaved::SavedNoBest);
  EXPECT_EQ(stored("VuVeSpin3").size(), 1u);
}

// From kSpinDay on side 1, the first day's best is power 150 (work 20), beating the 120 set. The
// second day, kSpinDay + 3, gives 80. The zero set, the side 2 set and the set two days earlier
// add nothing, so added is 2.
TEST_F(SpinSaveTest, RebuildTakesEachDaysBestOfTheChosenSideFromTheDateOn) {
  save(reps({{10, 100}, {20, 150}}), kSpinDay, 1);
  save(reps({{30, 120}}), kSpinDay, 1);
  save(reps({{40, 900}}), kSpinDay, 2);  // the other side
  save(reps({{50, 80}}), kSpinDay + 3, 1);
  save(reps({{0, 0}}), kSpinDay + 5, 1);  // nothing above 0: no day
  save(reps({{60, 70}}), kSpinDay - 2, 1);  // before the date
  // The saves above already filled the log, and a rebuild over a log with records is refused, so
  // the log is deleted first.
  ASSERT_EQ(DeleteSpinLogRecords(log(1)), SpinLogResult::Done);
  int added = -1;
  EXPECT_EQ(RebuildSpinLog(log(1), kSpinDay, SpinMeasure::Power, &added), SpinLogResult::Done);
  EXPECT_EQ(added, 2);
  const std::vector<SpinLogDay> days = readSpinLog(log(1), 500, nullptr);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].date, kSpinDay);
  EXPECT_FLOAT_EQ(days[0].power, 150.0F);
  EXPECT_FLOAT_EQ(days[0].work, 20.0F);
  EXPECT_EQ(days[1].date, kSpinDay + 3);
  // The other side's log is untouched.
  EXPECT_EQ(readSpinLog(log(2), 500, nullptr).size(), 1u);
  // Over a log that holds records: refused.
  EXPECT_EQ(RebuildSpinLog(log(1), kSpinDay, SpinMeasure::Power, &added), SpinLogResult::LogNotEmpty);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Log not empty!")});
}

// Every test lies before the rebuild date, so added is 0.
TEST_F(SpinSaveTest, RebuildFromADateAfterEveryTestAddsNothing) {
  save(reps({{10, 100}}), kSpinDay);
  ASSERT_EQ(DeleteSpinLogRecords(log()), SpinLogResult::Done);
  EXPECT_TRUE(stored("VuVeSpin3").empty());
  int added = -1;
  EXPECT_EQ(RebuildSpinLog(log(), kSpinDay + 1, SpinMeasure::Power, &added), SpinLogResult::Done);
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(stored("VuVeSpin3").empty());
}

// Four days are logged. A limit of 3 stops short and sets `more`; a limit of 4 reads them all and
// clears it.
TEST_F(SpinSaveTest, TheLogIsReadUpToItsLimit) {
  for (int d = 0; d < 4; ++d) save(reps({{10, float(100 + d)}}), kSpinDay + d);
  bool more = false;
  EXPECT_EQ(readSpinLog(log(), 3, &more).size(), 3u);
  EXPECT_TRUE(more);
  EXPECT_EQ(readSpinLog(log(), 4, &more).size(), 4u);
  EXPECT_FALSE(more);
}

}  // namespace
}  // namespace kinovar::field_test
