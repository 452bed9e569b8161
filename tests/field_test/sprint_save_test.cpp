// Saving a sprint run: the header from the person and the last split, a row per split, the velocity
// meter's record, the answers to the question, and saves that cannot be stored.
#include <QFile>

#include "core/day_time.h"
#include "core/last_test_numbers.h"
#include "field_test/sprint_save.h"
#include "platform/program_folder.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "support/without_permission_override.h"
#include "sprint_course.h"
#include "tables/sqlite_database.h"

namespace kinovar::field_test {
namespace {

using tables::TableAccess;

// The one day number the fixture's clock gives as today; the runner's birth day and the header's
// DATE are both counted from it.
constexpr int32_t kSprintDay = 81234;
// Times of day are hundredths of a second: 360000 to the hour, so 12 * 360000 = 4320000 is noon.
constexpr int32_t kSprintNoon = 12 * 360000;

// Each test starts with one person whose weight, leg length and sport the header must copy, a
// setup and a run bound to it, and a clock fixed at kSprintDay, noon.
class SprintSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  SprintSaveTest() {
    // 365 * 30 days leaves out the leap days of 30 years, so the birthday has not come round yet
    // and the header's age is 29.
    runner = person(QStringLiteral("Runner, Ru"), kSprintDay - 365 * 30);  // a week short of 30 years
    TableAccess& persons = table("ATHLETE");
    persons.record().set(u"ATH:ATHID", runner);
    // The record is fetched by its key before the fields are set, so the update changes this
    // person rather than adding one.
    EXPECT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
    persons.record().set(u"ATH:BODYWEIGHT", 68.5);
    persons.record().set(u"ATH:LEGLENGTH", 91.0);
    persons.record().set(u"ATH:SPORTIDCODE", 12);
    EXPECT_TRUE(persons.update(tables::Prompting::Silent));
    persons.close();
    // With the numbers cleared, the first save in a test takes test number 1, as the checks on
    // TESTNO and LastTestNumbers expect.
    LastTestNumbers::clear();
  }

  // Over the closed course the seven passages give six rows, 20 to 120 m, and a total of 20.5 -
  // 2.0 = 18.5 s from the start cell.
  void twoLaps() {
    closedCourse(setup);
    run.ResetRun();
    // ResetRun comes after closedCourse so the run plans its cells on the changed setup.
    for (double t : kCoursePassages) run.onEvent({SprintEventKind::Photocell, usb(t)});
  }

  // Every save in the fixture is for group 4 and reads the fixture's clock.
  SprintSaved save() { return SaveSprintTest({.person = runner, .group = 4, .setup = setup, .run = run}, clock); }

  static std::vector<std::map<QString, QVariant>> stored(const char* label) { return kinovar::testing::storedRows(label); }

  int32_t runner = 0;
  SprintSetup setup;
  SprintRun run{setup};
  trials::TestClock clock{.today = [] { return kSprintDay; }, .now = [] { return kSprintNoon; }};
};

TEST_F(SprintSaveTest, TwoLapsAreOneTestWithTheHeaderFromTheLastRow) {
  twoLaps();
  ASSERT_EQ(run.rows().size(), 6u);
  // The queued Yes answers the question the save asks before it stores anything.
  prompts.then(ButtonYes);
  EXPECT_EQ(save(), SprintSaved::Saved);
  const auto headers = stored("SprintTest1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["SPRT1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["SPRT1:GROUPNO"].toInt(), 4);
  EXPECT_EQ(h["SPRT1:ATHLETEID"].toInt(), runner);
  EXPECT_EQ(h["SPRT1:AGE"].toInt(), 29);
  EXPECT_FLOAT_EQ(h["SPRT1:BODYWEIGHT"].toFloat(), 68.5F);
  EXPECT_FLOAT_EQ(h["SPRT1:LEGLENGTH"].toFloat(), 91.0F);
  EXPECT_EQ(h["SPRT1:SPORT"].toInt(), 12);
  EXPECT_EQ(h["SPRT1:DATE"].toInt(), kSprintDay);
  EXPECT_EQ(h["SPRT1:TIME"].toInt(), kSprintNoon);
  EXPECT_FLOAT_EQ(h["SPRT1:TOTALDISTANCE"].toFloat(), 120.0F);
  EXPECT_FLOAT_EQ(h["SPRT1:TOTALTIME"].toFloat(), 18.5F);
  EXPECT_FLOAT_EQ(h["SPRT1:REACTIONTIME"].toFloat(), 0.0F);
  EXPECT_EQ(h["SPRT1:STARTMODE"].toInt(), 3);
  // 3 is the setup's cell count as set, though the plan uses 4 cells with the last equal to the
  // first.
  EXPECT_EQ(h["SPRT1:NOOFPHOTOCELLS"].toInt(), 3);
  EXPECT_EQ(h["SPRT1:USEVELOCITYMETER"].toInt(), 0);
  auto rows = stored("SprintTest2");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3]["SPRT2:DISTANCE"].toInt(), 80);
  EXPECT_FLOAT_EQ(rows[3]["SPRT2:INTVEL"].toFloat(), run.rows()[3].intV);
  // No velocity meter was in use, so no meter record is written.
  EXPECT_TRUE(stored("SprintTest3").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::SprintTest1), 1);
}

// Saved at the last hundredth before the runner's birthday, the header's day, time and age come from
// that one reading of the clock, never the age from a second reading after midnight.
TEST_F(SprintSaveTest, TheAgeIsTheOneOnTheStampsDayAcrossMidnight) {
  // The person turns 30 on the day after the stamp's day, so the age depends on which day the
  // header is taken from.
  const QDate birthday = daytime::toDate(kSprintDay + 1);
  const int32_t late = person(QStringLiteral("Late, La"), daytime::dayNumber(birthday.addYears(-30)));
  // The counter is shared, so each copy of the read function made with the clock counts the same
  // readings.
  auto readings = std::make_shared<int>(0);
  const trials::TestClock midnight{.today = [] { return kSprintDay; }, .now = [] { return kSprintNoon; },
                                   .read = [readings] {
                                     // The first reading is the last hundredth of kSprintDay; any
                                     // later one is the next day, which would give age 30 and a
                                     // different DATE.
                                     return (*readings)++ == 0 ? trials::ClockStamp{kSprintDay, daytime::kHundredthsPerDay - 1}
                                                               : trials::ClockStamp{kSprintDay + 1, 1};
                                   }};
  twoLaps();
  prompts.then(ButtonYes);
  EXPECT_EQ(SaveSprintTest({.person = late, .group = 4, .setup = setup, .run = run}, midnight), SprintSaved::Saved);
  const auto headers = stored("SprintTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].at("SPRT1:DATE").toInt(), kSprintDay);
  // TIME comes from read, not from the fixed now of noon, and it is the first reading's hundredth.
  EXPECT_EQ(headers[0].at("SPRT1:TIME").toInt(), daytime::kHundredthsPerDay - 1);
  EXPECT_EQ(headers[0].at("SPRT1:AGE").toInt(), 29);
}

TEST_F(SprintSaveTest, DistancesAreStoredInWholeMetresAndTheMeterAsOneRecord) {
  setup.startMode = 1;
  setup.cells = 1;
  setup.useVelocityMeter = 1;
  run.setUnit(EventClock::Serial);
  run.ResetRun();
  // Start mode 1, one cell, a serial unit with the meter on: the contact starts, one sample counts
  // 40, the cell ends the run.
  run.onEvent({SprintEventKind::Contact, 100});
  run.onEvent({SprintEventKind::VelocitySample, 200, 40});
  run.onEvent({SprintEventKind::Photocell, 100 + 153600});
  ASSERT_EQ(run.rows().size(), 1u);
  // A distance the cells cannot give; the stored row cuts it.
  const_cast<SplitRow&>(run.rows()[0]).dist = 12.7F;
  prompts.then(ButtonYes);
  ASSERT_EQ(save(), SprintSaved::Saved);
  // The row's distance is cut to 12, not rounded to 13, while the header below keeps 12.7 as a
  // float.
  EXPECT_EQ(stored("SprintTest2")[0]["SPRT2:DISTANCE"].toInt(), 12);
  EXPECT_FLOAT_EQ(stored("SprintTest1")[0]["SPRT1:TOTALDISTANCE"].toFloat(), 12.7F);
  TableAccess& meter = table("SprintTest3");
  // The single meter record is the first one the table gives.
  ASSERT_TRUE(meter.next());
  EXPECT_EQ(meter.record().get<int32_t>(u"SPRT3:TESTNO"), 1);
  EXPECT_FLOAT_EQ(meter.record().get<float>(u"SPRT3:VELDATA", 0), 4000.0F);  // 40 pulses at 1 a metre in 0.01 s
  EXPECT_FLOAT_EQ(meter.record().get<float>(u"SPRT3:VELDATA", 1), 40.0F);
  EXPECT_FLOAT_EQ(meter.record().get<float>(u"SPRT3:VELDATA", 2), 0.0F);
  meter.close();
}

// A No and a save with no person both store nothing, take no test number and leave the run's rows
// as they were.
TEST_F(SprintSaveTest, NoChangesNothingAndNoPersonStoresNothing) {
  twoLaps();
  prompts.then(ButtonNo);
  EXPECT_EQ(save(), SprintSaved::Declined);
  // Zero is no person chosen, so the save fails with the prompt to select one.
  runner = 0;
  prompts.then(ButtonYes);
  EXPECT_EQ(save(), SprintSaved::Failed);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select subject to test"));
  EXPECT_TRUE(stored("SprintTest1").empty());
  EXPECT_TRUE(stored("SprintTest2").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::SprintTest1), 0);
  EXPECT_EQ(run.rows().size(), 6u);
}

TEST_F(SprintSaveTest, AWriteProtectedDatabaseStoresNothingAndKeepsTheRows) {
  twoLaps();
  prompts.then(ButtonYes);
  // One good save first, so the tables exist and test number 1 is taken.
  ASSERT_EQ(save(), SprintSaved::Saved);
  // The databases are closed so the file is opened again under its new permissions.
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::mainFile());
  // Read-only for owner and group.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    prompts.then(ButtonYes);
    EXPECT_EQ(save(), SprintSaved::Failed);
  }
  EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("The test was not saved")));
  EXPECT_EQ(run.rows().size(), 6u);
  // The failed save took no second test number.
  EXPECT_EQ(LastTestNumbers::get(TestFamily::SprintTest1), 1);
  tables::Databases::closeAll();
  // Closed again and made writable so the stored rows can be read.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // Only the first save's header and six rows are there.
  EXPECT_EQ(stored("SprintTest1").size(), 1u);
  EXPECT_EQ(stored("SprintTest2").size(), 6u);
}

TEST_F(SprintSaveTest, TheMetersSensorAndTheEarlierTests) {
  // Two sensors, so the lookup must pick by description and not take the first record.
  kinovar::testing::storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Other")}, {"SEN:ENCODERTICKSMETER", 50}});
  kinovar::testing::storeRecord("Sensor", {{"SEN:SENSORDESCR", QStringLiteral("Meter")}, {"SEN:ENCODERTICKSMETER", 250}});
  EXPECT_DOUBLE_EQ(velocityMeterTicksPerMeter(QStringLiteral("Meter")), 250.0);
  // A description with no sensor gives 1 tick a metre.
  EXPECT_DOUBLE_EQ(velocityMeterTicksPerMeter(QStringLiteral("Unknown")), 1.0);
  twoLaps();
  // One Yes for each of the two saves.
  prompts.then(ButtonYes).then(ButtonYes);
  ASSERT_EQ(save(), SprintSaved::Saved);
  ASSERT_EQ(save(), SprintSaved::Saved);
  const auto earlier = collectEarlierSprintTests(runner);
  ASSERT_TRUE(earlier);
  ASSERT_EQ(earlier->size(), 2u);
  EXPECT_EQ((*earlier)[0].date, kSprintDay);
  EXPECT_FLOAT_EQ((*earlier)[1].distance, 120.0F);
  // Another person gives an empty list, not a missing one.
  EXPECT_TRUE(collectEarlierSprintTests(runner + 1)->empty());
}

}  // namespace
}  // namespace kinovar::field_test
