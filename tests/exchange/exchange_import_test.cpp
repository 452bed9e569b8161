/*
 * Runs whole imports through the import fixture. Each test writes an exchange file from a scratch
 * program folder, fills the target with known numbers, sets the dialogue's answers in advance,
 * imports, and then checks the target with plain SQL. The tests cover numbering after the highest
 * stored numbers and pairing of persons, groups and exercises. They also cover refusing bad files
 * with their messages and no changes, and leaving out tests with damaged rows or missing records
 * together with what was made for them. A last check is that a run killed mid-copy stores nothing.
 */
#include "import_fixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kinovar::exchange::testing {
namespace {

using namespace Qt::StringLiterals;
using Ended = ImportOutcome::Ended;

class ExchangeImportTest : public ImportFixture {
 protected:
  // A jump file: Anna (born day 60000, in Juniors and Seniors) with a counter-movement test in
  // Seniors and a rebound test (jumps from 0) without group; Bert with a squat jump (its jumps
  // from 0 as well) in Juniors.
  QString jumpFile() {
    return exportFrom(u"JM5"_s, [] {
      const int anna = store("ATHLETE", {{"ATH:ATHNAME", u"Anna"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
      const int bert = store("ATHLETE", {{"ATH:ATHNAME", u"Bert"_s}, {"ATH:BIRTH", 61000}, {"ATH:SEX", 1}});
      const int juniors = group(u"Juniors"_s), seniors = group(u"Seniors"_s);
      member(juniors, anna);
      member(seniors, anna);
      member(juniors, bert);
      // In a fresh folder these tests are numbered 1, 2 and 3, with Anna as person 1 and Bert as
      // person 2, which are the numbers the listed messages below name.
      return std::vector<int32_t>{jumpTest(anna, seniors, 1, 70000, 3), jumpTest(anna, 0, 4, 70001, 5, 0),
                                  jumpTest(bert, juniors, 2, 70002, 3, 0)};
    });
  }

  // The target: Dora shares Anna's birth and sex; the highest numbers are not stored last.
  void targetDatabase() {
    addAsIs("ATHLETE", {{"ATH:ATHID", 50}, {"ATH:ATHNAME", u"Carl"_s}});
    addAsIs("ATHLETE", {{"ATH:ATHID", 7}, {"ATH:ATHNAME", u"Dora"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
    addAsIs("Group", {{"GRO:GROUPNO", 30}, {"GRO:GROUPDESCR", u"Seniors"_s}});
    addAsIs("Group", {{"GRO:GROUPNO", 3}, {"GRO:GROUPDESCR", u"Veterans"_s}});
    // Carl belongs to Seniors 30 and Dora to Veterans 3, which gives the file's Seniors a database
    // group to pair with by description.
    addAsIs("Group2", {{"GRO2:IDNO", 20}, {"GRO2:GROUPNO", 30}, {"GRO2:ATHID", 50}});
    addAsIs("Group2", {{"GRO2:IDNO", 2}, {"GRO2:GROUPNO", 3}, {"GRO2:ATHID", 7}});
    addAsIs("JumpTest1", {{"JUMP1:TESTNO", 40}, {"JUMP1:ATHID", 50}, {"JUMP1:DATE", 1}});
    addAsIs("JumpTest1", {{"JUMP1:TESTNO", 5}, {"JUMP1:ATHID", 7}, {"JUMP1:DATE", 2}});
    context.releaseSlots();
  }

};

TEST_F(ExchangeImportTest, JumpTestsComeInNumberedAfterTheHighestStoredNumbers) {
  const QString file = jumpFile();
  targetDatabase();
  dialogue.personAnswers = {false};  // Anna is not Dora

  const ImportOutcome outcome = import(file);

  ASSERT_EQ(outcome.ended, Ended::Copied) << outcome.message.toStdString();
  EXPECT_EQ(outcome.imported, 3);
  EXPECT_EQ(outcome.listed, QStringList{});
  // Only Dora shares Anna's birth and sex, so exactly one question is asked, written as file
  // number=database number.
  EXPECT_EQ(dialogue.asked, QStringList{u"person 1=7"_s});
  EXPECT_EQ(dialogue.groupWindows, 1);
  // New persons after 50, the highest id, though 7 was stored last.
  EXPECT_EQ(sql(u"SELECT group_concat(ATHID || ':' || ATHNAME) FROM ATHLETE WHERE ATHID > 50"_s).toString(),
            u"51:Anna,52:Bert"_s);
  // Tests continue after 40 although 5 was stored last. Tests 41 and 42 are Anna's as new person
  // 51, and 43 is Bert's as 52. Seniors maps to 30, Juniors to the new 31, and the ungrouped test
  // keeps 0.
  EXPECT_EQ(sql(u"SELECT group_concat(TESTNO || ':' || ATHID || ':' || GROUPNO) FROM JumpTest1 WHERE TESTNO > 40"_s)
                .toString(),
            u"41:51:30,42:51:0,43:52:31"_s);
  EXPECT_EQ(sql(u"SELECT GROUPDESCR FROM \"Group\" WHERE GROUPNO = 31"_s).toString(), u"Juniors"_s);
  EXPECT_EQ(count(u"Group"_s), 3);  // Seniors paired by its description
  // Only two links come in, each for the group a person's test names: Anna with Seniors 30 and
  // Bert with Juniors 31. Anna's Juniors membership in the file is not among them.
  EXPECT_EQ(sql(u"SELECT group_concat(IDNO || ':' || GROUPNO || ':' || ATHID) FROM Group2 WHERE IDNO > 20"_s).toString(),
            u"21:30:51,22:31:52"_s);
  // Every jump of every test, the squat jump's row 0 too.
  EXPECT_EQ(sql(u"SELECT group_concat(TESTNO || '/' || JUMPNO) FROM (SELECT * FROM JumpTest2 ORDER BY TESTNO, JUMPNO)"_s)
                .toString(),
            u"41/1,41/2,41/3,42/0,42/1,42/2,42/3,42/4,43/0,43/1,43/2"_s);
  // Pairs are database group and file group. Seniors, the file's group 2, became 30, and Juniors,
  // file group 1, became 31.
  EXPECT_EQ(groupXrefQueue(), (std::vector<GroupXref>{{30, 2}, {31, 1}}));
  // No working copy of the import is left once it ends.
  EXPECT_FALSE(QFile::exists(importWorkingCopy()));
}

TEST_F(ExchangeImportTest, RoundTripsCheckedByAnIndependentReading) {
  // Runs once with Anna new and once with Anna taken as Dora. The target database file is removed
  // after each pass so the next pass builds it anew.
  for (const bool samePerson : {false, true}) {
    SCOPED_TRACE(samePerson ? "Anna is Dora" : "Anna is new");
    const QString file = jumpFile();
    targetDatabase();
    const QString before = keepTarget();
    dialogue.personAnswers = {samePerson};
    ASSERT_EQ(import(file).ended, Ended::Copied);
    // An empty string means the independent reading of the kept target, the file and the result
    // found no difference.
    EXPECT_EQ(independentCheck(u"JM5"_s, file, before), QString());
    QFile::remove(db());
  }
  const QString power = exportFrom(u"MP5"_s, [] {
    const int anna = person(u"Anna"_s), bert = person(u"Bert"_s);
    const int relay = group(u"Relay"_s);
    member(relay, anna);
    const int press = exercise(u"Bench press"_s, 1, 5), rowing = exercise(u"Rowing"_s, 2);
    level(anna, press, 80);
    return std::vector<int32_t>{maxPowerTest(anna, press, relay, 70000), maxPowerTest(bert, rowing, 0, 70002)};
  });
  // The target already holds exercise 9, derived from standard exercise 5 like the file's Bench
  // press, and a test 70 on it. The max power round trip therefore meets both exercise pairing and
  // numbering after existing tests.
  addAsIs("ATHLETE", {{"ATH:ATHID", 12}, {"ATH:ATHNAME", u"Carl"_s}});
  addAsIs("MACHINE", {{"MAC:MACHINEID", 9}, {"MAC:MACHINE", u"Press"_s}, {"MAC:STDMACHINEID", 5}});
  addAsIs("TESTDATA", {{"TES:TESTNO", 70}, {"TES:ATHLETEID", 12}, {"TES:MACHINEID", 9}});
  const QString before = keepTarget();
  ASSERT_EQ(import(power).ended, Ended::Copied);
  EXPECT_EQ(independentCheck(u"MP5"_s, power, before), QString());
}

TEST_F(ExchangeImportTest, SamePersonAnsweredYesTakesTheDatabasePerson) {
  const QString file = jumpFile();
  targetDatabase();
  dialogue.personAnswers = {true};
  ASSERT_EQ(import(file).ended, Ended::Copied);
  // Anna's two tests go to Dora (7) and only Bert is made new as 51, so ATHLETE grows from 2 to 3.
  EXPECT_EQ(sql(u"SELECT group_concat(ATHID) FROM JumpTest1 WHERE TESTNO > 40"_s).toString(), u"7,7,51"_s);
  EXPECT_EQ(count(u"ATHLETE"_s), 3);
}

TEST_F(ExchangeImportTest, TheSameFileTwiceImportsNothingTheSecondTime) {
  const QString file = jumpFile();
  ASSERT_EQ(import(file).ended, Ended::Copied);
  const qlonglong persons = count(u"ATHLETE"_s), groups = count(u"Group"_s), links = count(u"Group2"_s);
  // Clearing what the dialogue recorded lets the second run be checked for asking nothing and for
  // its own last line.
  dialogue.asked.clear();
  dialogue.lines.clear();

  const ImportOutcome again = import(file);

  // All three tests are found already stored, so nothing is copied and no person, group or link is
  // added.
  EXPECT_EQ(again.ended, Ended::AllDuplicates);
  EXPECT_EQ(again.duplicates, 3);
  EXPECT_EQ(dialogue.lines.last(), u"All tests already in database"_s);
  EXPECT_TRUE(dialogue.asked.isEmpty());
  EXPECT_EQ(count(u"JumpTest1"_s), 3);
  EXPECT_EQ(count(u"ATHLETE"_s), persons);
  EXPECT_EQ(count(u"Group"_s), groups);
  EXPECT_EQ(count(u"Group2"_s), links);
}

TEST_F(ExchangeImportTest, BadFilesAreToldAndChangeNothing) {
  const QString sound = jumpFile();
  targetDatabase();
  // Each variant is a fresh copy of the good jump file in incoming, changed by one SQL text. An
  // empty change keeps the content, so only the name differs.
  const auto variant = [&](const QString& name, const QString& change) {
    const QString path = home.path(u"incoming/"_s + name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(sound, path));
    if (!change.isEmpty()) {
      EXPECT_TRUE(sqlExec(path, change)) << name.toStdString();
    }
    return path;
  };
  QFile text(home.path(u"incoming/Text.JM5"_s));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Name;Jump\nAnna;31\n");
  text.close();
  // The missing Mistyped.JM5 cannot be read, and Data.Jm5 shows that mixed-case extensions are
  // refused. Power.JM5.MP5 is judged by its last extension, MP5, and is then told that it holds
  // jump tests.
  const struct {
    QString file;
    QString says;
  } cases[] = {
      {text.fileName(), u"Text.JM5 is not an exchange file."_s},
      {variant(u"View.JM5"_s, u"CREATE VIEW v AS SELECT 1"_s), u"View.JM5 is not an exchange file."_s},
      {variant(u"Trigger.JM5"_s, u"CREATE TRIGGER t AFTER INSERT ON GroupEXP BEGIN SELECT 1; END"_s),
       u"Trigger.JM5 is not an exchange file."_s},
      {variant(u"Columns.JM5"_s, u"ALTER TABLE JumpTest1EXP ADD COLUMN extra"_s), u"Columns.JM5 is not an exchange file."_s},
      {variant(u"NoHeader.JM5"_s, u"DROP TABLE JumpTest1EXP"_s), u"NoHeader.JM5 holds no Jump tests (no table JumpTest1EXP)."_s},
      {home.path(u"incoming/Mistyped.JM5"_s), u"The file "_s + home.path(u"incoming/Mistyped.JM5"_s) + u" could not be read."_s},
      {variant(u"Data.Jm5"_s, {}), u"Data.Jm5 is not an exchange file: its name must end in one of the exchange kinds (such as .JM5 or .jm5)."_s},
      {variant(u"Data.txt"_s, {}), u"Data.txt is not an exchange file: its name must end in one of the exchange kinds (such as .JM5 or .jm5)."_s},
      {variant(u"Power.JM5.MP5"_s, {}),
       u"Power.JM5.MP5 holds no Max power tests (no table TestEXP): it is a file of Jump tests."_s},
  };
  // Counts of persons, tests, groups and links are joined into one string. With the target above
  // this is 2222, and any case that added or removed a record would change it.
  const QString before = sql(u"SELECT (SELECT COUNT(*) FROM ATHLETE) || (SELECT COUNT(*) FROM JumpTest1) || "
                             "(SELECT COUNT(*) FROM \"Group\") || (SELECT COUNT(*) FROM Group2)"_s).toString();
  for (const auto& c : cases) {
    const ImportOutcome outcome = import(c.file);
    EXPECT_NE(outcome.ended, Ended::Copied) << c.file.toStdString();
    EXPECT_EQ(outcome.message, c.says);
  }
  EXPECT_EQ(sql(u"SELECT (SELECT COUNT(*) FROM ATHLETE) || (SELECT COUNT(*) FROM JumpTest1) || "
                "(SELECT COUNT(*) FROM \"Group\") || (SELECT COUNT(*) FROM Group2)"_s).toString(),
            before);
  // No refused file gets as far as showing a group window.
  EXPECT_EQ(dialogue.groupWindows, 0);
}

TEST_F(ExchangeImportTest, TestsWithADamagedRowOrAMissingPersonAreListedAndLeftOut) {
  const QString file = jumpFile();
  // Bert leaves the file; a row of Anna's rebound test is damaged.
  ASSERT_TRUE(sqlExec(file, u"DELETE FROM AthleteEXP WHERE ATHNAME='Bert'"_s));
  ASSERT_TRUE(sqlExec(file, u"PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql=replace(sql, 'NOT NULL', '') "
                            "WHERE name='JumpTest2EXP'"_s));
  ASSERT_TRUE(sqlExec(file, u"UPDATE JumpTest2EXP SET HCG='high' WHERE TESTNO=2 AND JUMPNO=3"_s));

  const ImportOutcome outcome = import(file);

  ASSERT_EQ(outcome.ended, Ended::Copied);
  // Only test 1 comes in: test 2 has the damaged jump and test 3 is Bert's, whose person is gone.
  EXPECT_EQ(outcome.imported, 1);
  EXPECT_EQ(outcome.listed, (QStringList{u"Test 2: a row of it in JumpTest2EXP is damaged"_s,
                                         u"Test 3: its person 2 is not in the file"_s}));
  EXPECT_EQ(sql(u"SELECT group_concat(TESTNO || ':' || ATHID) FROM JumpTest1"_s).toString(), u"1:1"_s);
  // JumpTest2 holds test 1's three jumps and none of the five from the left-out test 2.
  EXPECT_EQ(count(u"JumpTest2"_s), 3);
}

TEST_F(ExchangeImportTest, ATestLeftOutTakesThePersonAndGroupMadeForItAlong) {
  const QString file = exportFrom(u"JM5"_s, [] {
    const int anna = person(u"Anna"_s);
    const int juniors = group(u"Juniors"_s);
    member(juniors, anna);
    return std::vector<int32_t>{jumpTest(anna, juniors, 1, 70000, 2)};
  });
  ASSERT_TRUE(sqlExec(file, u"PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql=replace(sql, 'NOT NULL', '') "
                            "WHERE name='JumpTest2EXP'"_s));
  // One jump with TC -5 damages the file's only test.
  ASSERT_TRUE(sqlExec(file, u"UPDATE JumpTest2EXP SET TC=-5 WHERE JUMPNO=2"_s));

  const ImportOutcome outcome = import(file);

  EXPECT_EQ(outcome.imported, 0);
  EXPECT_EQ(outcome.listed.size(), 1);
  // Nothing made for the left-out test may stay: not Anna, not Juniors, not her link, and no group
  // pair may be queued.
  for (const QString& t : {u"ATHLETE"_s, u"\"Group\""_s, u"Group2"_s, u"JumpTest1"_s, u"JumpTest2"_s}) {
    EXPECT_EQ(count(t), 0) << t.toStdString();
  }
  EXPECT_TRUE(groupXrefQueue().empty());
}

TEST_F(ExchangeImportTest, AGroupMissingFromTheFileLeavesTheTestWithoutOne) {
  const QString file = jumpFile();
  // Juniors is group 1 in the file. Bert's test 3 names it, so that test comes in with group 0 and
  // is listed, while Anna's Seniors test keeps its group.
  ASSERT_TRUE(sqlExec(file, u"DELETE FROM GroupEXP WHERE GROUPDESCR='Juniors'"_s));
  const ImportOutcome outcome = import(file);
  EXPECT_EQ(outcome.imported, 3);
  EXPECT_EQ(outcome.listed, QStringList{u"Test 3: imported without its group 1, which is not in the file"_s});
  EXPECT_EQ(sql(u"SELECT GROUPNO FROM JumpTest1 WHERE TESTNO=3"_s).toInt(), 0);
}

TEST_F(ExchangeImportTest, PairsOfAnEarlierRunNeverMapAFileWithoutGroups) {
  const QString file = jumpFile();
  ASSERT_TRUE(sqlExec(file, u"DROP TABLE GroupEXP"_s));
  groupXrefQueue() = {{7, 1}, {8, 2}};  // left by an earlier run
  const ImportOutcome outcome = import(file);
  EXPECT_EQ(outcome.imported, 3);
  EXPECT_EQ(dialogue.groupWindows, 0);
  // With no GroupEXP table, no group window opens and every test gets group 0. The queued pairs 7
  // to 1 and 8 to 2 are not used for the tests' file groups 1 and 2. The two listed tests are the
  // two that named a group.
  EXPECT_EQ(sql(u"SELECT group_concat(GROUPNO) FROM JumpTest1"_s).toString(), u"0,0,0"_s);
  EXPECT_EQ(outcome.listed.size(), 2);
}

TEST_F(ExchangeImportTest, KilledDuringTheCopyStoresNothing) {
  const QString file = jumpFile();
  targetDatabase();
  table("JumpTest2");  // so the counts below can be read before the import as after it
  context.releaseSlots();
  const QString before = sql(u"SELECT (SELECT COUNT(*) FROM ATHLETE) || (SELECT COUNT(*) FROM JumpTest1) || "
                             "(SELECT COUNT(*) FROM JumpTest2) || (SELECT COUNT(*) FROM \"Group\")"_s).toString();
  // All databases are closed before fork so the child does not use connections opened in the
  // parent.
  tables::Databases::closeAll();
  const pid_t child = fork();
  if (child == 0) {
    // The child kills itself right after its second copied test, so none of its own cleanup runs.
    dialogue.afterTest = [](int imported) {
      if (imported == 2) raise(SIGKILL);
    };
    ExchangeImport(dialogue).run(file);
    // _exit skips the atexit handlers and test framework teardown inherited from the parent. It is
    // reached only if the kill did not happen, and then the signal check below fails.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // 2202 means two persons, two tests, no jumps and two groups, as targetDatabase left them, and
  // the killed run must leave the same.
  EXPECT_EQ(before, u"2202"_s);
  EXPECT_EQ(sql(u"SELECT (SELECT COUNT(*) FROM ATHLETE) || (SELECT COUNT(*) FROM JumpTest1) || "
                "(SELECT COUNT(*) FROM JumpTest2) || (SELECT COUNT(*) FROM \"Group\")"_s).toString(),
            before);
  // The next run replaces a working copy a killed run left and imports the file whole.
  QFile stale(importWorkingCopy());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("left by a killed run");
  stale.close();
  // Answering no to the one question about Anna makes all three file tests come in as new.
  dialogue.personAnswers = {false};
  EXPECT_EQ(import(file).imported, 3);
}

TEST_F(ExchangeImportTest, MaxPowerTestsMapExercisesLevelsAndTheirPersonsGroup) {
  const QString file = exportFrom(u"MP5"_s, [] {
    const int anna = person(u"Anna"_s);
    const int bert = person(u"Bert"_s);
    const int relay = group(u"Relay"_s);
    member(relay, anna);
    const int press = exercise(u"Bench press"_s, 1, 5);   // derived from standard exercise 5
    const int rowing = exercise(u"Rowing"_s, 2);
    level(anna, press, 80);
    level(anna, rowing, 60);
    return std::vector<int32_t>{maxPowerTest(anna, press, 0, 70000), maxPowerTest(anna, rowing, 0, 70001),
                                maxPowerTest(bert, rowing, 0, 70002)};
  });
  // The target's exercise 9 derives from standard exercise 5 like the file's Bench press, so the
  // two pair without a question, and Rowing becomes the new exercise 10.
  addAsIs("MACHINE", {{"MAC:MACHINEID", 9}, {"MAC:MACHINE", u"Press (ours)"_s}, {"MAC:STDMACHINEID", 5}});
  context.releaseSlots();

  const ImportOutcome outcome = import(file);

  ASSERT_EQ(outcome.ended, Ended::Copied);
  EXPECT_TRUE(dialogue.asked.isEmpty());  // standard exercise 5 is paired without a question
  // Anna's tests were stored without a group yet come in with group 1, the new number of her Relay
  // group. Bert, who is in no group, keeps 0.
  EXPECT_EQ(sql(u"SELECT group_concat(TESTNO || ':' || ATHLETEID || ':' || MACHINEID || ':' || GROUPNO) FROM TESTDATA"_s)
                .toString(),
            u"1:1:9:1,2:1:10:1,3:2:10:0"_s);
  // Reference levels follow the exercise pairing: 80 lands on exercise 9 and 60 on the new
  // exercise 10.
  EXPECT_EQ(sql(u"SELECT group_concat(PERSONID || ':' || EXERCISEID || ':' || REFLEVEL) FROM RefLevel"_s).toString(),
            u"1:9:80.0,1:10:60.0"_s);
  EXPECT_EQ(sql(u"SELECT group_concat(GROUPNO || ':' || ATHID) FROM Group2"_s).toString(), u"1:1"_s);
}

TEST_F(ExchangeImportTest, AnsweredQuestionsMapFileRecordsToTheDatabasesOwn) {
  const QString file = exportFrom(u"MP5"_s, [] {
    const int anna = store("ATHLETE", {{"ATH:ATHNAME", u"Anna"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
    const int beth = store("ATHLETE", {{"ATH:ATHNAME", u"Beth"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
    const int row = store("MACHINE", {{"MAC:MACHINE", u"Row"_s}, {"MAC:MACHINETYPE", 2},
                                      {"MAC:BODYWEIGHTPERCENT", 50}, {"MAC:ENCODERNO", 1}});
    level(anna, row, 70);
    return std::vector<int32_t>{maxPowerTest(anna, row, 0, 70000), maxPowerTest(beth, row, 0, 70001)};
  });
  addAsIs("ATHLETE", {{"ATH:ATHID", 1}, {"ATH:ATHNAME", u"Dora"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
  addAsIs("MACHINE", {{"MAC:MACHINEID", 1}, {"MAC:MACHINE", u"Rowing machine"_s}, {"MAC:MACHINETYPE", 2},
                      {"MAC:BODYWEIGHTPERCENT", 50}});
  level(1, 1, 99);
  context.releaseSlots();
  dialogue.personAnswers = {true, true};  // both file persons are Dora
  dialogue.exerciseAnswers = {true};

  ASSERT_EQ(import(file).imported, 2);

  // Each file person is asked about Dora, and the file's Row is asked about the database's
  // exercise 1.
  EXPECT_EQ(dialogue.asked, (QStringList{u"person 1=1"_s, u"person 2=1"_s, u"exercise 1=1"_s}));
  EXPECT_EQ(sql(u"SELECT group_concat(ATHLETEID || ':' || MACHINEID) FROM TESTDATA"_s).toString(), u"1:1,1:1"_s);
  // With every answer yes, the import adds no person and no exercise.
  EXPECT_EQ(count(u"ATHLETE"_s), 1);
  EXPECT_EQ(count(u"MACHINE"_s), 1);
  // The database's own reference level stays.
  EXPECT_EQ(sql(u"SELECT group_concat(PERSONID || ':' || EXERCISEID || ':' || REFLEVEL) FROM RefLevel"_s).toString(),
            u"1:1:99.0"_s);
}

TEST_F(ExchangeImportTest, MaxPowerTestWhoseExerciseNumberPassesSixteenBitsIsLeftOut) {
  const QString file = exportFrom(u"MP5"_s, [] {
    const int anna = person(u"Anna"_s);
    return std::vector<int32_t>{maxPowerTest(anna, exercise(u"Rowing"_s, 2), 0, 70000)};
  });
  // With 65535 stored, the next new exercise would be 65536, beyond what the test's exercise field
  // holds. So the test, Rowing and Anna, who was made for it, are all left out.
  addAsIs("MACHINE", {{"MAC:MACHINEID", 65535}, {"MAC:MACHINE", u"Last"_s}, {"MAC:MACHINETYPE", 3}});
  context.releaseSlots();

  const ImportOutcome outcome = import(file);

  EXPECT_EQ(outcome.imported, 0);
  EXPECT_EQ(outcome.listed,
            QStringList{u"Test 1: its exercise would be number 65536, more than this kind of test can hold"_s});
  EXPECT_EQ(count(u"MACHINE"_s), 1);
  EXPECT_EQ(count(u"ATHLETE"_s), 0);
}

}  // namespace
}  // namespace kinovar::exchange::testing
