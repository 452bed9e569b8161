// Saving jump lists into JumpTest1 and JumpTest2: the records and their numbers, the answers to the
// questions, and a save that cannot be stored.
#include <QFile>

#include "core/day_time.h"
#include "core/last_test_numbers.h"
#include "jump_fixture.h"
#include "platform/program_folder.h"
#include "support/without_permission_override.h"
#include "tables/sqlite_database.h"
#include "jump_test/jump_save.h"
#include "trials/test_numbers.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using tables::Record;
using tables::TableAccess;

class JumpSaveTest : public JumpFixture {
 protected:
  JumpSaveTest() {
    TableAccess& persons = table("ATHLETE");
    persons.record().set(u"ATH:ATHID", jumps.person.id);
    EXPECT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
    Record& p = persons.record();
    p.set(u"ATH:BIRTH", kDay - 365 * 30);  // a week short of 30 years
    p.set(u"ATH:SEX", 2);
    p.set(u"ATH:BODYWEIGHT", 71.5);
    p.set(u"ATH:BWRECORDED", 1);
    p.set(u"ATH:SUBJECTHEIGHT", 180);
    p.set(u"ATH:RANK", 3);
    p.set(u"ATH:MAJOREXERCISE", 2);
    p.set(u"ATH:SPORTIDCODE", 17);
    p.set(u"ATH:PROFESSION", 4);
    EXPECT_TRUE(persons.update(tables::Prompting::Silent));
    persons.close();
    jumps.choices.group = 7;
    LastTestNumbers::clear();
    trials::setLastTestNumbers({{TestFamily::JumpTest1, QStringLiteral("JumpTest1"), QStringLiteral("JUMP1:TESTNO")}});
  }

  // Every stored record of a table in its first key's order.
  static std::vector<std::map<QString, QVariant>> stored(const char* label) {
    std::vector<std::map<QString, QVariant>> rows;
    TableAccess& access = table(label);
    access.setOrder(&access.table().keys.front());
    while (access.next()) {
      std::map<QString, QVariant> row;
      for (const tables::FieldDef* field : access.table().columns())
        row[field->label] = access.record().value(field);
      rows.push_back(row);
    }
    access.close();
    return rows;
  }

  void addSquats(std::initializer_list<double> heights) {
    for (double h : heights)
      jumps.lists.sj.add(SingleJumpRow{.trialNo = jumps.lists.sj.nextTrial(), .hcg = h, .tf = 500, .side = "Both",
                                       .sideCode = 1, .sensorType = 1, .clock = 4000, .date = kDay - 1});
  }
};

TEST_F(JumpSaveTest, ASingleJumpListBecomesOneRecordPerTrial) {
  addSquats({30.5, 31.25});
  jumps.lists.sj.rowsForMarking()[1].mark = 1;  // marked or not, every row is stored
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::SquatJump));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("All tests in list will be saved. OK?")});

  const auto rows = stored("JumpTest1");
  ASSERT_EQ(rows.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    auto r = rows[size_t(i)];
    EXPECT_EQ(r["JUMP1:TESTNO"].toInt(), i + 1);
    EXPECT_EQ(r["JUMP1:JUMPTYPE"].toInt(), 1);
    EXPECT_EQ(r["JUMP1:ATHID"].toInt(), jumps.person.id);
    EXPECT_EQ(r["JUMP1:GROUPNO"].toInt(), 7);
    EXPECT_EQ(r["JUMP1:DATE"].toInt(), kDay - 1);
    EXPECT_EQ(r["JUMP1:TIME"].toInt(), 4000);
    EXPECT_EQ(r["JUMP1:SIDE"].toInt(), 1);
    EXPECT_EQ(r["JUMP1:AGE"].toInt(), 29);
    EXPECT_EQ(r["JUMP1:SEX"].toInt(), 2);
    EXPECT_FLOAT_EQ(r["JUMP1:BODYWEIGHT"].toFloat(), 71.5f);
    EXPECT_EQ(r["JUMP1:MAJOREXERCISE"].toInt(), 2);
    EXPECT_EQ(r["JUMP1:SPORT"].toInt(), 17);
    EXPECT_EQ(r["JUMP1:PROFESSION"].toInt(), 4);
    EXPECT_EQ(r["JUMP1:TF"].toInt(), 500);
    EXPECT_EQ(r["JUMP1:SENSORTYPE"].toInt(), 1);
    for (const char* unset : {"JUMP1:DROPHEIGHT", "JUMP1:LOAD", "JUMP1:TC", "JUMP1:TESTDURATION", "JUMP1:NOOFJUMPS",
                              "JUMP1:AVGPOWER", "JUMP1:STIFFNESS", "JUMP1:FEEDBACKBASE", "JUMP1:LJJUMPTYPE"})
      EXPECT_EQ(r[unset].toDouble(), 0.0) << unset;
    EXPECT_EQ(r["JUMP1:JUMPDESCR"].toString(), QString());
  }
  EXPECT_FLOAT_EQ(rows[1].at("JUMP1:HCG").toFloat(), 31.25f);
  EXPECT_TRUE(jumps.lists.sj.empty());
  EXPECT_EQ(jumps.lists.sj.counter(), 0);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::JumpTest1), 2);
}

// A trial keeps the age on the day it was made: made the evening before the person's birthday and
// saved on it (or kept, then saved days later), it is still the younger age.
TEST_F(JumpSaveTest, EachRowStoresTheAgeOnItsOwnDay) {
  TableAccess& persons = table("ATHLETE");
  persons.record().set(u"ATH:ATHID", jumps.person.id);
  ASSERT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
  persons.record().set(u"ATH:BIRTH", daytime::dayNumber(daytime::toDate(kDay).addYears(-30)));  // 30 on kDay
  ASSERT_TRUE(persons.update(tables::Prompting::Silent));
  persons.close();
  jumps.lists.sj.add(SingleJumpRow{.trialNo = 1, .hcg = 30, .tf = 500, .sideCode = 1, .clock = 8639999, .date = kDay - 1});
  jumps.lists.sj.add(SingleJumpRow{.trialNo = 2, .hcg = 31, .tf = 500, .sideCode = 1, .clock = 1, .date = kDay});
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::SquatJump));
  const auto rows = stored("JumpTest1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("JUMP1:AGE").toInt(), 29);
  EXPECT_EQ(rows[1].at("JUMP1:AGE").toInt(), 30);
}

// A drop jump and a load jump each set only their own fields.
TEST_F(JumpSaveTest, EachJumpTypeSetsItsOwnFields) {
  jumps.lists.dj.add(DropJumpRow{.trialNo = 1, .dropHeight = 40, .hcg = 24.8, .tc = 250, .tf = 450, .power = 27.1,
                                 .sideCode = 2, .sensorType = 2});
  jumps.lists.lj.add(LoadJumpRow{.jumpNo = 1, .load = 88, .hcg = 12.5, .tf = 320, .jumpType = "3", .sensorType = 2});
  prompts.then(ButtonYes).then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::DropJump));
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::LoadJump));
  auto rows = stored("JumpTest1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["JUMP1:JUMPTYPE"].toInt(), 3);
  EXPECT_EQ(rows[0]["JUMP1:DROPHEIGHT"].toDouble(), 40.0);
  EXPECT_EQ(rows[0]["JUMP1:TC"].toInt(), 250);
  EXPECT_FLOAT_EQ(rows[0]["JUMP1:AVGPOWER"].toFloat(), 27.1f);
  EXPECT_EQ(rows[0]["JUMP1:SIDE"].toInt(), 2);
  EXPECT_EQ(rows[0]["JUMP1:LOAD"].toDouble(), 0.0);
  EXPECT_EQ(rows[1]["JUMP1:JUMPTYPE"].toInt(), 5);
  EXPECT_EQ(rows[1]["JUMP1:LJJUMPTYPE"].toInt(), 3);
  EXPECT_EQ(rows[1]["JUMP1:LOAD"].toDouble(), 88.0);
  EXPECT_EQ(rows[1]["JUMP1:SIDE"].toInt(), 1);
  EXPECT_EQ(rows[1]["JUMP1:DROPHEIGHT"].toDouble(), 0.0);
  EXPECT_EQ(rows[1]["JUMP1:TC"].toInt(), 0);
  EXPECT_EQ(rows[1]["JUMP1:AVGPOWER"].toDouble(), 0.0);
}

TEST_F(JumpSaveTest, NoStoresNothingAndAnEmptyListOnlyResetsItsCounter) {
  addSquats({30.5});
  prompts.then(ButtonNo);
  EXPECT_FALSE(SaveJumpList(jumps, JumpType::SquatJump));
  EXPECT_EQ(jumps.lists.sj.size(), 1u);

  jumps.lists.cmj.setCounter(4);
  prompts.then(ButtonYes);
  EXPECT_TRUE(SaveJumpList(jumps, JumpType::CounterMovementJump));
  EXPECT_EQ(jumps.lists.cmj.counter(), 0);
  EXPECT_TRUE(stored("JumpTest1").empty());
}

// Another window stored test 10 meanwhile: the next number goes past it.
TEST_F(JumpSaveTest, NumbersGoPastTestsStoredMeanwhile) {
  store("JumpTest1", {{"JUMP1:TESTNO", 10}, {"JUMP1:ATHID", jumps.person.id}});
  addSquats({30.5});
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::SquatJump));
  EXPECT_EQ(stored("JumpTest1").back()["JUMP1:TESTNO"].toInt(), 11);
}

TEST_F(JumpSaveTest, NothingIsSavedWithoutAPerson) {
  addSquats({30.5});
  jumps.person.id = 0;
  EXPECT_FALSE(SaveJumpList(jumps, JumpType::SquatJump));
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Select subject to test")});
  EXPECT_EQ(jumps.lists.sj.size(), 1u);
}

TEST_F(JumpSaveTest, AWriteProtectedDatabaseStoresNothingAndKeepsTheList) {
  addSquats({30.5, 31.0});
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::SquatJump));
  addSquats({32.0});
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::mainFile());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    prompts.then(ButtonYes);
    EXPECT_FALSE(SaveJumpList(jumps, JumpType::SquatJump));
  }
  EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("The test was not saved")));
  EXPECT_EQ(jumps.lists.sj.size(), 1u);
  EXPECT_EQ(jumps.lists.sj.counter(), 1);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::JumpTest1), 2);
  tables::Databases::closeAll();
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(stored("JumpTest1").size(), 2u);
}

class ReboundSaveTest : public JumpSaveTest {
 protected:
  ReboundSaveTest() { playTestOfEightJumps(); }

  void playTestOfEightJumps() {
    jumps.lists.rj.clear();
    jumps.rearmReboundTest();
    choose(JumpType::ReboundJump);
    jumps.rebound.duration = 5.0;
    uint32_t s = 50000;
    contact(s);
    while (jumps.rebound.ready) {
      release(s += 2592);
      if (jumps.rebound.ready) contact(s += 6480);
    }
  }
};

TEST_F(ReboundSaveTest, AHeaderWithTheSetDurationAndOneRowPerJump) {
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveReboundTest(jumps), SetSaved::Stored);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Save the test?")});
  const auto headers = stored("JumpTest1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["JUMP1:JUMPTYPE"].toInt(), 4);
  EXPECT_EQ(h["JUMP1:TESTDURATION"].toDouble(), 5.0);  // the set duration, not the 5.04 s measured
  EXPECT_EQ(h["JUMP1:NOOFJUMPS"].toInt(), 8);
  EXPECT_NEAR(h["JUMP1:AVGPOWER"].toDouble(), 37.89, 0.005);
  EXPECT_NEAR(h["JUMP1:AVGHCG"].toDouble(), 24.83, 0.005);
  EXPECT_NEAR(h["JUMP1:STIFFNESS"].toDouble(), 123.46, 0.005);
  EXPECT_EQ(h["JUMP1:SIDE"].toInt(), 1);
  EXPECT_EQ(h["JUMP1:DATE"].toInt(), kDay);
  EXPECT_EQ(h["JUMP1:TIME"].toInt(), kNoon);
  const auto rows = stored("JumpTest2");
  ASSERT_EQ(rows.size(), 9u);
  for (size_t k = 0; k < rows.size(); ++k) {
    auto r = rows[k];
    EXPECT_EQ(r["JUMP2:TESTNO"].toInt(), 1);
    EXPECT_EQ(r["JUMP2:JUMPNO"].toInt(), int(k));
    EXPECT_NEAR(r["JUMP2:JUMPTIME"].toDouble(), -0.63 + 0.63 * double(k), 1e-6);
    EXPECT_EQ(r["JUMP2:TC"].toInt(), 180);
    EXPECT_EQ(r["JUMP2:TF"].toInt(), 450);
  }
  EXPECT_EQ(rows[0].at("JUMP2:POWER").toDouble(), 0.0);
  EXPECT_TRUE(jumps.lists.rj.empty());
  EXPECT_EQ(jumps.rebound.ready, 1);
}

TEST_F(ReboundSaveTest, NoKeepsTheRowsButArmsTheTestAgain) {
  prompts.then(ButtonNo);
  EXPECT_EQ(SaveReboundTest(jumps), SetSaved::NotStored);
  EXPECT_EQ(jumps.lists.rj.size(), 9u);
  EXPECT_EQ(jumps.rebound.ready, 1);
  EXPECT_EQ(jumps.rebound.noOfJumps, 0);
  EXPECT_EQ(jumps.rebound.rowTime, 0.0);
  contact(900000);  // the next contact starts a new test
  EXPECT_TRUE(jumps.lists.rj.empty());
  EXPECT_TRUE(stored("JumpTest1").empty());
}

// A rebound test is saved only once it has ended, with the figures its end worked out on its rows.
// Before that (a test running, 0 jumps and a mean power of 0 shown beside its rows; the rows of a
// declined save, over which the test is armed, after a change of choice or a gap) the save says why,
// asks nothing and stores nothing, and the test stands as it was: a change of choice or a gap ends
// no test over a declined save's rows (nor works out figures on the time of its last jump alone).
TEST_F(ReboundSaveTest, OnlyAnEndedTestIsSaved) {
  const StreamGap lost{.damagedFrames = 1, .lostFrames = 1};
  struct Way {
    const char* name;
    std::function<void(uint32_t&)> after;  // after a declined save
    size_t rows;
    ReboundStage stage;
  };
  const Way ways[] = {
      {"a test running",
       [&](uint32_t& s) {
         contact(s);
         for (int i = 0; i < 3; ++i) {
           release(s += 2592);
           contact(s += 6480);
         }
       },
       3, ReboundStage::Running},
      {"a declined save's rows, then a change of choice", [&](uint32_t&) { EXPECT_FALSE(jumps.endMatJumpUnderWay()); }, 9,
       ReboundStage::WaitsForLanding},
      {"a declined save's rows, then a gap", [&](uint32_t&) { jumps.streamGap(lost); }, 9, ReboundStage::Dropped},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    playTestOfEightJumps();
    ASSERT_EQ(jumps.reboundStage(), ReboundStage::Ended);
    ScriptedPrompts said;
    said.then(ButtonNo);
    EXPECT_EQ(SaveReboundTest(jumps), SetSaved::NotStored);
    uint32_t s = 900000;
    way.after(s);
    ASSERT_EQ(jumps.lists.rj.size(), way.rows);
    EXPECT_EQ(jumps.reboundStage(), way.stage);
    EXPECT_EQ(jumps.rebound.noOfJumps, 0);
    EXPECT_EQ(SaveReboundTest(jumps), SetSaved::Refused);  // unasked, the question would be answered Yes
    EXPECT_EQ(said.texts(), QStringList({QStringLiteral("Save the test?"),
                                         QStringLiteral("The rebound test has not ended: it can be saved once it has ended.")}));
    EXPECT_TRUE(stored("JumpTest1").empty());
    EXPECT_EQ(jumps.lists.rj.size(), way.rows);
    EXPECT_EQ(jumps.reboundStage(), way.stage);
  }
}

TEST_F(JumpSaveTest, ASeriesStoresItsDescriptionAndTheTimeOfItsLastJump) {
  choose(JumpType::Series);
  jumps.series.testDescription = QStringLiteral("Ten quick jumps");
  uint32_t s = 1000;
  contact(s);
  for (int i = 0; i < 3; ++i) {
    release(s += 2880);
    contact(s += 7200);
  }
  jumps.stopSeries();
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveSeries(jumps), SetSaved::Stored);
  auto h = stored("JumpTest1").at(0);
  EXPECT_EQ(h["JUMP1:JUMPTYPE"].toInt(), 7);
  EXPECT_EQ(h["JUMP1:JUMPDESCR"].toString(), QStringLiteral("Ten quick jumps"));
  EXPECT_NEAR(h["JUMP1:TESTDURATION"].toDouble(), 1.2, 1e-9);
  EXPECT_EQ(h["JUMP1:NOOFJUMPS"].toInt(), 3);
  EXPECT_EQ(h["JUMP1:AVGHCG"].toDouble(), 0.0);
  const auto rows = stored("JumpTest2");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("JUMP2:JUMPNO").toInt(), 1);
  EXPECT_EQ(rows[2].at("JUMP2:POWER").toDouble(), 0.0);
  EXPECT_EQ(jumps.series.finished, 0);
  EXPECT_TRUE(jumps.lists.series.empty());
}

// A rebound test or a series whose store fails is refused, and stands as it was: ended or stopped
// with its rows, to be saved again. Only a save that armed it again has the window wait for the mat
// to be still before the next test.
TEST_F(ReboundSaveTest, AStoreThatFailsLeavesTheTestOrTheSeriesAsItStood) {
  choose(JumpType::Series);
  uint32_t s = 900000;
  contact(s);
  for (int i = 0; i < 3; ++i) {
    release(s += 2880);
    contact(s += 7200);
  }
  jumps.stopSeries();
  ASSERT_EQ(jumps.reboundStage(), ReboundStage::Ended);
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::mainFile());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    prompts.then(ButtonYes);
    EXPECT_EQ(SaveReboundTest(jumps), SetSaved::Refused);
    prompts.then(ButtonYes);
    EXPECT_EQ(SaveSeries(jumps), SetSaved::Refused);
  }
  EXPECT_EQ(prompts.texts().filter(QStringLiteral("The test was not saved")).size(), 2);
  EXPECT_EQ(jumps.reboundStage(), ReboundStage::Ended);
  EXPECT_EQ(jumps.lists.rj.size(), 9u);
  EXPECT_EQ(jumps.rebound.noOfJumps, 8);
  EXPECT_EQ(jumps.series.finished, 1);
  EXPECT_EQ(jumps.lists.series.size(), 3u);
  tables::Databases::closeAll();
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_TRUE(stored("JumpTest1").empty());
}

}  // namespace
}  // namespace kinovar::jump_test::testing
