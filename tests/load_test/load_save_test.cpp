// Saving the load test's lists into TESTDATA, TRAIN1 and TRAIN2: the records field by field with
// loads in kilograms, the numbers, the eccentric figures, the set with and without a duration, and
// the saves that must not happen or cannot be stored.
#include <QFile>
#include <filesystem>
#include <regex>
#include <cmath>
#include <map>

#include "core/decimal_rounding.h"
#include "core/last_test_numbers.h"
#include "load_test/load_choices.h"
#include "numeric/person_maths.h"
#include "platform/program_folder.h"
#include "support/load_share_rows.h"
#include "support/register_fixture.h"
#include "support/source_statements.h"
#include "support/without_permission_override.h"
#include "tables/sqlite_database.h"
#include "load_test/load_save.h"
#include "support/test_program_settings.h"
#include "trials/test_numbers.h"

namespace kinovar::load_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using tables::TableAccess;
using Row = std::map<QString, QVariant>;

constexpr int32_t kDay = 81234;

class LoadSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  LoadSaveTest() {
    program.loadUnit = 1;
    load.personId = person(QStringLiteral("Lifter, Lee"), kDay - 365 * 30);
    changePerson([](TableAccess& persons) {
      persons.record().set(u"ATH:BODYWEIGHT", 80.0);
      persons.record().set(u"ATH:SEX", 1);
    });
    load.exerciseId = exercise(QStringLiteral("Bench press"), 1, 4);
    LoadControls c;
    c.group = 7;
    load.setControls(c);
    LastTestNumbers::clear();
    trials::setLastTestNumbers({{TestFamily::TESTDATA, QStringLiteral("TESTDATA"), QStringLiteral("TES:TESTNO")},
                                {TestFamily::TRAIN1, QStringLiteral("TRAIN1"), QStringLiteral("TR1:TESTNO")}});
  }

  // The lifter's stored row changed by `change`.
  template <class Change>
  void changePerson(Change change) {
    TableAccess& persons = table("ATHLETE");
    persons.record().set(u"ATH:ATHID", load.personId);
    ASSERT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
    change(persons);
    ASSERT_TRUE(persons.update(tables::Prompting::Silent));
    persons.close();
  }
  void setBodyWeight(float kilograms) {
    changePerson([&](TableAccess& persons) { persons.record().set(u"ATH:BODYWEIGHT", kilograms); });
  }

  static std::vector<Row> stored(const char* label) {
    std::vector<Row> rows;
    TableAccess& access = table(label);
    access.setOrder(&access.table().keys.front());
    if (QLatin1String(label) == QLatin1String("TRAIN1")) access.setOrder(access.key(u"TR1:TestNoKey"));
    while (access.next()) {
      Row row;
      for (const tables::FieldDef* field : access.table().columns()) row[field->label] = access.record().value(field);
      rows.push_back(row);
    }
    access.close();
    return rows;
  }

  LiftRow lift(float power, float load, int32_t time) {
    return LiftRow{.trialNo = this->load.concentric.counter(), .load = load, .side = QStringLiteral("Left"),
                   .avgPower = power, .avgForce = 500, .avgVelocity = 1.25F, .displacement = 40,
                   .peakVelocity = -2.0F, .timeToPeak = 0.11F, .timeCon = 0.31F, .displEcc = -38.2F, .timeEcc = -0.5F,
                   .sideCode = 2, .externalLoad = load, .percentBw = 0, .refPos = -12, .date = kDay - 1, .time = time,
                   .group = 3};
  }

  kinovar::testing::TestProgramSettings program;
  LoadTest load{TestClock{.today = [] { return kDay; }, .now = [] { return 4000; }}, program.settings()};
};

TEST_F(LoadSaveTest, AConcentricListBecomesOneRecordPerLiftInListOrder) {
  for (int32_t t : {100, 300, 200}) load.concentric.add(lift(float(t), 40, t));
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::Concentric));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("All tests in list will be saved. OK?")});
  EXPECT_TRUE(load.concentric.empty());
  const std::vector<Row> rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), 3u);
  const int32_t times[] = {100, 300, 200};
  for (size_t i = 0; i < 3; ++i) {
    Row r = rows[i];
    EXPECT_EQ(r["TES:TESTNO"].toInt(), int(i) + 1);
    EXPECT_EQ(r["TES:TIME"].toInt(), times[i]);  // the trial's own time, not the save's
    EXPECT_EQ(r["TES:DATE"].toInt(), kDay - 1);
    EXPECT_EQ(r["TES:GROUPNO"].toInt(), 7);      // the group at save
    EXPECT_EQ(r["TES:STDMACHINEID"].toInt(), 4);
    EXPECT_EQ(r["TES:AGE"].toInt(), 29);  // a week short of 30 years
    EXPECT_FLOAT_EQ(r["TES:BODYWEIGHT"].toFloat(), 80);
    EXPECT_EQ(r["TES:TESTTYPE"].toInt(), 1);
    EXPECT_EQ(r["TES:SIDE"].toInt(), 2);
    EXPECT_FLOAT_EQ(r["TES:AVGP"].toFloat(), float(times[i]));
    EXPECT_FLOAT_EQ(r["TES:PEAKVEL"].toFloat(), 2.0F);  // absolute
    EXPECT_FLOAT_EQ(r["TES:DISPLECC"].toFloat(), -38.2F);
    EXPECT_FLOAT_EQ(r["TES:TIMEECC"].toFloat(), 0);
    EXPECT_FLOAT_EQ(r["TES:AVGPECC"].toFloat(), 0);
    EXPECT_FLOAT_EQ(r["TES:REFDISPL"].toFloat(), -12);
  }
}

// The window's loads are the decimals of the stored weight and the exercise's share, and a lift
// stores the total the window showed as the real nearest its decimal: 40.6 kg (kept as 40.5999985)
// at 75 % with 20 kg moves 50.45 kg, shown 50.5 in the window and in every list and report of the
// stored lift, where the weight's binary value gave 50.4499969, shown 50.4.
TEST_F(LoadSaveTest, ALiftStoresTheTotalLoadTheWindowShowed) {
  for (const LoadShareRow& row : kLoadShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    ASSERT_NO_FATAL_FAILURE(setBodyWeight(row.bodyWeight));
    const double weight = bodyWeightOf(load.personId, 1);
    EXPECT_EQ(weight, storedDecimal(row.bodyWeight));
    const LoadFigures f = UpdateLoads(row.externalLoad, weight, row.percent);
    EXPECT_EQ(roundedToPlaces(storedDecimal(f.bwPercentLoad), 1), row.shareShown);
    EXPECT_EQ(roundedToPlaces(storedDecimal(f.totalLoad), 1), row.totalShown);
    EXPECT_EQ(roundedToPlaces(storedDecimal(f.bwPercent), 1), row.percentOfWeightShown);
    load.concentric.add(lift(100, f.totalLoad, 100));
  }
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::Concentric));
  const std::vector<Row> rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), std::size(kLoadShareRows));
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r = rows[i];
    EXPECT_EQ(storedDecimal(r["TES:LOAD"].toFloat()), kLoadShareRows[i].total) << i;
  }
}

// In pounds the same: the window shows the share and the total as their decimals read, and a lift
// stores the total so that it prints in pounds as the window showed. 0.5 lb with 114.2 kg x 65 %
// is 164.1499923 lb, shown 164.1, kept as the real nearest 74.456795 kg (0.226795 + 74.23), never
// the 74.4568 kg that the shown 164.15 of a plain narrowing stored (printed 164.2).
TEST_F(LoadSaveTest, InPoundsALiftStoresTheTotalLoadTheWindowShowed) {
  program.loadUnit = kLoadUnitPounds;
  for (const PoundShareRow& row : kPoundShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    ASSERT_NO_FATAL_FAILURE(setBodyWeight(row.bodyWeight));
    const LoadFigures f = UpdateLoads(row.externalPounds, bodyWeightOf(load.personId, kLoadUnitPounds), row.percent);
    EXPECT_EQ(roundedToPlaces(storedDecimal(f.bwPercentLoad), 1), row.shareShown);
    EXPECT_EQ(roundedToPlaces(storedDecimal(f.totalLoad), 1), row.totalShown);
    load.concentric.add(lift(100, f.totalLoad, 100));
  }
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::Concentric));
  const std::vector<Row> rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), std::size(kPoundShareRows));
  for (size_t i = 0; i < rows.size(); ++i) {
    const float kept = rows[i].at("TES:LOAD").toFloat();
    EXPECT_NEAR(storedDecimal(kept), kPoundShareRows[i].totalKilograms, 1e-5) << i;
    EXPECT_EQ(roundedToPlaces(ConvertLoad(kLoadFromKilograms, kept, kLoadUnitPounds), 1), kPoundShareRows[i].totalShown) << i;
  }
}

TEST_F(LoadSaveTest, EccentricFiguresComeFromTheLoweringAndPoundsAreStoredAsKilograms) {
  program.loadUnit = 2;
  load.eccCon.add(lift(735, 88.18F, 10));
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::EccentricConcentric));
  Row r = stored("TESTDATA").at(0);
  const double kg = 88.18 * 0.45359;
  EXPECT_NEAR(r["TES:LOAD"].toDouble(), kg, 1e-3);
  EXPECT_NEAR(r["TES:EXTERNALLOAD"].toDouble(), kg, 1e-3);
  EXPECT_EQ(r["TES:TESTTYPE"].toInt(), 2);
  const double te = 0.5, de = 38.2, ve = de / 100 / te, fe = (ve / te + 9.81) * kg;
  EXPECT_NEAR(r["TES:TIMEECC"].toDouble(), te, 1e-6);
  EXPECT_NEAR(r["TES:DISPLECC"].toDouble(), de, 1e-4);
  EXPECT_NEAR(r["TES:AVGVECC"].toDouble(), ve, 1e-5);
  EXPECT_NEAR(r["TES:AVGFECC"].toDouble(), fe, 1e-2);
  EXPECT_NEAR(r["TES:AVGPECC"].toDouble(), fe * ve, 1e-2);
}

// The lowering's figures are worked out on the decimals its time, displacement and load are listed
// and stored as: 6.6 cm in 0.40 s is 0.165 m/s, stored as the real nearest it and read 0.17 (the
// reals' binary values gave 0.16499999, read 0.16); 48.1 cm in 0.40 s moving 40 kg takes 512.65 N.
TEST_F(LoadSaveTest, TheLoweringsFiguresAreWorkedOutOnTheListedDecimals) {
  struct Case {
    float displEcc, timeEcc, load;
    double velocity, force, power;  // as read at two, one and one places
  } cases[] = {{-6.6F, -0.4F, 80, 0.17, 817.8, 134.9},
               {-48.1F, -0.4F, 40, 1.2, 512.7, 616.5},
               {-3.1F, -1.24F, 60.5F, 0.03, 594.7, 14.9}};
  for (const Case& c : cases) {
    LiftRow row = lift(100, c.load, 10);
    row.displEcc = c.displEcc;
    row.timeEcc = c.timeEcc;
    load.eccCon.add(row);
  }
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::EccentricConcentric));
  const std::vector<Row> rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r = rows[i];
    const auto read = [&](const char* field, int places) {
      return roundedToPlaces(storedDecimal(r[QString::fromLatin1(field)].toFloat()), places);
    };
    EXPECT_EQ(read("TES:AVGVECC", 2), cases[i].velocity) << i;
    EXPECT_EQ(read("TES:AVGFECC", 1), cases[i].force) << i;
    EXPECT_EQ(read("TES:AVGPECC", 1), cases[i].power) << i;
  }
}

// One formula for a phase's force, (AV / t + g) m: a lift, a lowering and a transferred rehab test
// go through phaseAverages, so none of them works a phase out on binary values of its own. The data
// check keeps the earlier versions' binary arithmetic, only to recognise the figures it stored.
TEST(PhaseAverages, NoOtherFileWorksOutAPhasesForce) {
  const std::regex phaseForce(R"(/\s*[A-Za-z_][\w.]*\s*\+\s*kGravity)");
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "numeric" / "phase_averages.cpp"));
  // The data check recognises the figures the earlier arithmetic stored, and only that.
  const std::vector<std::string> found =
      statementsMatching(source, phaseForce, {"numeric/phase_averages.cpp", "conversion/earlier_figures.cpp"});
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// Loads typed in pounds, on and beside halves, are kept in kilograms as reals that read back in
// pounds as typed: 12.75 lb kept as the nearest real read 12.7499996, shown 12.7.
TEST_F(LoadSaveTest, ALoadTypedInPoundsReadsBackAsTyped) {
  program.loadUnit = kLoadUnitPounds;
  const float typed[] = {12.75F, 109.35F, 0.05F, 20.45F, 1.35F, 12.74F};
  for (const float pounds : typed) load.concentric.add(lift(100, pounds, 100));
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveLiftList(load, LoadTestType::Concentric));
  const std::vector<Row> rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), std::size(typed));
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r = rows[i];
    const double pounds = storedDecimal(typed[i]);
    for (const char* field : {"TES:LOAD", "TES:EXTERNALLOAD"}) {
      const double read = ConvertLoad(kLoadFromKilograms, r[QString::fromLatin1(field)].toFloat(), kLoadUnitPounds);
      for (const int places : {1, 2})
        EXPECT_EQ(roundedToPlaces(read, places), roundedToPlaces(pounds, places)) << field << " " << pounds << " lb read " << read;
    }
  }
}

TEST_F(LoadSaveTest, NothingIsSavedWithoutAnswerRowsChoicesOrARoomyExerciseNumber) {
  EXPECT_FALSE(SaveLiftList(load, LoadTestType::Concentric));  // empty list: not even a question
  load.concentric.add(lift(100, 40, 1));
  prompts.then(ButtonNo);
  EXPECT_FALSE(SaveLiftList(load, LoadTestType::Concentric));
  load.exerciseId = 70000;
  EXPECT_FALSE(SaveLiftList(load, LoadTestType::Concentric));
  EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("70000")));
  load.exerciseId = 0;
  EXPECT_FALSE(SaveLiftList(load, LoadTestType::Concentric));
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select exercise"));
  EXPECT_EQ(load.concentric.size(), 1u);
  EXPECT_TRUE(stored("TESTDATA").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TESTDATA), 0);
}

void addRepetitions(LoadTest& load) {
  for (uint16_t rep = 1; rep <= 3; ++rep)
    load.endurance.add(EnduranceRow{.time = float(rep - 1), .repNo = rep, .avgPower = 1000.0F + rep, .avgForce = 600,
                                    .avgVelocity = 1.8, .displacement = 56.5F, .peakVelocity = -2, .timeToPeak = 0.1F,
                                    .timeCon = 0.3F, .displEcc = rep == 1 ? 0.0F : -58.5F,
                                    .timeEcc = rep == 1 ? 0.0F : 0.4F});
  SetSummary& s = load.set.summary;
  s.repNo = 3;
  s.totTime = 8.4F;
  s.totAvgPower = 153.8F;
  s.loadUsed = 40;
  s.externalLoadUsed = 40;
  s.sideUsed = 3;
  s.usedEnduranceDuration = 10;
  s.usedTrainDate = kDay;
  s.usedTrainTime = 5000;
  s.usedFeedbackPower = 800;
  s.usedFeedbackBase = 800;
  s.usedFeedbackPercent = 100;
  load.set.state = SetState::Terminated;
}

TEST_F(LoadSaveTest, AnEnduranceSetIsOneHeaderWithItsRepetitions) {
  struct Case {
    bool duration, feedback;
    float actual, average, trainPower;
  };
  for (const Case& c : {Case{true, true, 8.4F, 153.8F, 800}, Case{false, false, 0, 0, 0}}) {
    addRepetitions(load);
    load.set.summary.usedEnduranceTime = c.duration;
    load.set.summary.usedEnduranceFeedback = c.feedback;
    prompts.then(ButtonYes);
    ASSERT_TRUE(SaveEnduranceSet(load));
    EXPECT_TRUE(load.endurance.empty());
    EXPECT_TRUE(load.set.running());  // a new set begins
    const Row set = stored("TRAIN1").back();
    const int testNo = set.at("TR1:TESTNO").toInt();
    EXPECT_EQ(set.at("TR1:TIMETERMINATION").toInt(), c.duration ? 1 : 0);
    EXPECT_FLOAT_EQ(set.at("TR1:ACTUALTESTDURATION").toFloat(), c.actual);
    EXPECT_FLOAT_EQ(set.at("TR1:TOTAVGPOW").toFloat(), c.average);
    EXPECT_FLOAT_EQ(set.at("TR1:TRAINPOWER").toFloat(), c.trainPower);
    EXPECT_EQ(set.at("TR1:SIDE").toInt(), 3);
    EXPECT_EQ(set.at("TR1:DATE").toInt(), kDay);
    EXPECT_EQ(set.at("TR1:TIME").toInt(), 5000);
    EXPECT_EQ(set.at("TR1:GROUPNO").toInt(), 7);
    std::vector<Row> reps;
    for (const Row& r : stored("TRAIN2"))
      if (r.at("TR2:TESTNO").toInt() == testNo) reps.push_back(r);
    ASSERT_EQ(reps.size(), 3u);
    EXPECT_FLOAT_EQ(reps[0].at("TR2:AVGVECC").toFloat(), 0);  // no lowering before the first
    EXPECT_FLOAT_EQ(reps[0].at("TR2:AVGPECC").toFloat(), 0);
    const double ve = 58.5 / 100 / 0.4, fe = (ve / 0.4 + 9.81) * 40;
    EXPECT_NEAR(reps[2].at("TR2:AVGFECC").toDouble(), fe, 1e-2);
    EXPECT_NEAR(reps[2].at("TR2:AVGPECC").toDouble(), fe * ve, 1e-2);
    EXPECT_FLOAT_EQ(reps[2].at("TR2:PEAKVEL").toFloat(), 2);
    EXPECT_EQ(reps[2].at("TR2:REPNO").toInt(), 3);
  }
  EXPECT_EQ(stored("TRAIN1").size(), 2u);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TRAIN1), 2);
}

TEST_F(LoadSaveTest, ARunningSetIsNotSaved) {
  addRepetitions(load);
  load.set.state = SetState::Running;
  EXPECT_FALSE(SaveEnduranceSet(load));
  EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(LoadSaveTest, AWriteProtectedDatabaseKeepsTheListAndTheNumber) {
  load.concentric.add(lift(100, 40, 1));
  stored("TESTDATA");
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::mainFile());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    prompts.then(ButtonYes);
    EXPECT_FALSE(SaveLiftList(load, LoadTestType::Concentric));
  }
  EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("The test was not saved")));
  EXPECT_EQ(load.concentric.size(), 1u);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::TESTDATA), 0);
  tables::Databases::closeAll();
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

}  // namespace
}  // namespace kinovar::load_test::testing
