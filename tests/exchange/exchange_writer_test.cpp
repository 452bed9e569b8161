/*
 * Tests writeExchangeFile on the jumps and max-power kinds: which persons, groups, exercises and
 * levels go into a file with its tests, that writing again replaces the kind's tables but keeps
 * other tables, and how a cancelled, refused, write-protected or partly missing export ends.
 * Records come from the ExchangeTest fixture helpers, and the written file is read back with SQL
 * through rows and sqlValue. A name given as export\Name is written as Name plus the kind's
 * extension in the export folder.
 */
#include "exchange/exchange_file.h"
#include "exchange/exchange_writer.h"
#include "exchange_fixture.h"
#include "support/cancelling_progress.h"
#include "support/without_permission_override.h"

#include <QFile>

namespace kinovar::exchange::testing {
namespace {

using namespace Qt::StringLiterals;

class ExchangeWriterTest : public ExchangeTest {
 protected:
  // Both kinds are looked up by extension once per fixture.
  const ExchangeKind& jumps = *kindOfExtension(u"JM5"_s);
  const ExchangeKind& maxPower = *kindOfExtension(u"MP5"_s);
};

TEST_F(ExchangeWriterTest, TwoTestsOfOnePersonInThreeGroupsWriteThePersonAndEachGroupOnce) {
  const int anna = person(u"Anna"_s, 60000);
  const int bert = person(u"Bert"_s, 61000);
  const int a = group(u"Juniors"_s), b = group(u"Seniors"_s), c = group(u"Relay"_s);
  group(u"Unused"_s);
  for (int g : {a, b, c}) member(g, anna);
  member(c, bert);
  const int first = jumpTest(anna, b, 1, 70000, 3);
  const int second = jumpTest(anna, 0, 4, 70001, 5, 0);
  jumpTest(bert, c, 1, 70002, 2);  // not exported

  // Only the first two tests are passed, so the file should hold Anna alone, her three memberships
  // and the three groups she is in, but neither Unused nor Bert.
  const WriteOutcome outcome = writeExchangeFile(jumps, u"export\\Squad"_s, {first, second});

  ASSERT_TRUE(outcome.complete) << outcome.problems.join(u"; "_s).toStdString();
  const QString path = exportPath(u"Squad.JM5"_s);
  EXPECT_EQ(outcome.path, path);
  EXPECT_EQ(rows(path, u"AthleteEXP"_s), 1);
  EXPECT_EQ(rows(path, u"JumpTest1EXP"_s), 2);
  EXPECT_EQ(rows(path, u"JumpTest2EXP"_s), 8);  // the rebound jump numbered 0 included
  EXPECT_EQ(rows(path, u"Group2EXP"_s), 3);
  EXPECT_EQ(rows(path, u"GroupEXP"_s), 3);
  // A jumps file gets no MachineEXP table at all.
  EXPECT_FALSE(sqlValue(path, u"SELECT 1 FROM sqlite_schema WHERE name='MachineEXP'"_s).isValid());
  EXPECT_EQ(sqlValue(path, u"SELECT ATHNAME FROM AthleteEXP"_s).toString(), u"Anna"_s);
  // Read back in group number order, the groups give the three names.
  EXPECT_EQ(sqlValue(path, u"SELECT group_concat(GROUPDESCR, ',') FROM (SELECT GROUPDESCR FROM GroupEXP ORDER BY GROUPNO)"_s)
                .toString(),
            u"Juniors,Seniors,Relay"_s);
  EXPECT_EQ(sqlValue(path, u"SELECT MIN(JUMPNO) FROM JumpTest2EXP WHERE TESTNO=%1"_s.arg(second)).toInt(), 0);
}

TEST_F(ExchangeWriterTest, TestWithoutGroupOfAPersonWithoutLinksWritesNoGroup) {
  const int anna = person(u"Anna"_s);
  group(u"Juniors"_s);
  // A test with group 0 of a person without memberships: no group rows are written, though Juniors
  // exists.
  const int test = jumpTest(anna, 0, 1, 70000);
  ASSERT_TRUE(writeExchangeFile(jumps, u"export\\NoGroup"_s, {test}).complete);
  EXPECT_EQ(rows(exportPath(u"NoGroup.JM5"_s), u"GroupEXP"_s), 0);
  EXPECT_EQ(rows(exportPath(u"NoGroup.JM5"_s), u"Group2EXP"_s), 0);
}

TEST_F(ExchangeWriterTest, MaxPowerFileCarriesExerciseAndReferenceLevel) {
  const int anna = person(u"Anna"_s);
  const int press = exercise(u"Bench press"_s, 1);
  const int squat = exercise(u"Squat"_s, 1);
  level(anna, press, 80);
  level(anna, squat, 120);
  const int test = maxPowerTest(anna, press, 0, 70000);
  ASSERT_TRUE(writeExchangeFile(maxPower, u"export\\Power"_s, {test}).complete);
  const QString path = exportPath(u"Power.MP5"_s);
  EXPECT_EQ(rows(path, u"TestEXP"_s), 1);
  EXPECT_EQ(sqlValue(path, u"SELECT MACHINE FROM MachineEXP"_s).toString(), u"Bench press"_s);
  // Only the test's exercise is written, and of Anna's two levels only the one on it, read back as
  // 80.0.
  EXPECT_EQ(sqlValue(path, u"SELECT group_concat(REFLEVEL) FROM RefLevelEXP"_s).toString(), u"80.0"_s);
}

TEST_F(ExchangeWriterTest, ReExportReplacesTheKindsTablesAndKeepsOthers) {
  const int anna = person(u"Anna"_s);
  const int first = jumpTest(anna, 0, 1, 70000, 3);
  const int second = jumpTest(anna, 0, 1, 70001, 4);
  ASSERT_TRUE(writeExchangeFile(jumps, u"export\\Again"_s, {first, second}).complete);
  const QString path = exportPath(u"Again.JM5"_s);
  // A table of no exchange kind put into the file; it must remain after the re-export.
  ASSERT_TRUE(sqlExec(path, u"CREATE TABLE Notes(x); INSERT INTO Notes VALUES (1)"_s));

  // Writing only the second test leaves one header and its four jump rows, so the kind's tables
  // were replaced, not added to.
  ASSERT_TRUE(writeExchangeFile(jumps, u"export\\Again"_s, {second}).complete);
  EXPECT_EQ(rows(path, u"JumpTest1EXP"_s), 1);
  EXPECT_EQ(rows(path, u"JumpTest2EXP"_s), 4);
  EXPECT_EQ(rows(path, u"Notes"_s), 1);
}

// A cancelled export changes nothing: an earlier file keeps its tables and rows, and a file that
// was not there before is not left behind half written.
TEST_F(ExchangeWriterTest, ACancelledExportLeavesNoHalfFileAndNoChangedFile) {
  const int anna = person(u"Anna"_s);
  const int first = jumpTest(anna, 0, 1, 70000);
  const int second = jumpTest(anna, 0, 4, 70001, 5);
  ASSERT_TRUE(writeExchangeFile(jumps, u"export\\Earlier"_s, {first}).complete);
  const QString earlier = exportPath(u"Earlier.JM5"_s);
  // What the file holds: its tables with their SQL and rows. (Opening a file to write bumps its
  // header's change counter, whatever is written; that is not a change of what it holds.)
  const auto contents = [&] {
    return QStringList{sqlValue(earlier, u"SELECT group_concat(name || sql, ';') FROM sqlite_schema"_s).toString(),
                       sqlValue(earlier, u"SELECT group_concat(TESTNO) FROM JumpTest1EXP"_s).toString(),
                       QString::number(rows(earlier, u"JumpTest2EXP"_s)), QString::number(rows(earlier, u"AthleteEXP"_s))};
  };
  const QStringList before = contents();
  // The same cancelled write is tried over the existing file and under a new name.
  for (const QString& name : {u"export\\Earlier"_s, u"export\\New"_s}) {
    kinovar::testing::CancellingProgress cancel(1);  // after the first test
    const WriteOutcome outcome = writeExchangeFile(jumps, name, {first, second});
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(cancel.steps(), 2);
  }
  // The earlier file keeps its schema, test numbers and row counts, neither the new file nor its
  // journal is left, and nothing was prompted.
  EXPECT_EQ(contents(), before);
  EXPECT_FALSE(QFile::exists(exportPath(u"New.JM5"_s)));
  EXPECT_FALSE(QFile::exists(exportPath(u"New.JM5-journal"_s)));
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ExchangeWriterTest, RefusesNamesOutsideTheExportFolder) {
  // Empty, folder-only and blank names, a parent or another folder, a subfolder and a leading dot
  // are each refused with no path.
  for (const QString& name : {u""_s, u"export\\"_s, u"export\\   "_s, u"export\\..\\data\\kinovar"_s,
                              u"export\\a\\b"_s, u"data\\kinovar"_s, u"export\\.hidden"_s}) {
    const WriteOutcome outcome = writeExchangeFile(jumps, name, {});
    EXPECT_FALSE(outcome.complete) << name.toStdString();
    EXPECT_TRUE(outcome.path.isEmpty()) << name.toStdString();
  }
  // Nothing at all was written into the export folder.
  EXPECT_TRUE(QDir(home.root() + u"/export"_s).entryList(QDir::Files).isEmpty());
}

// A file that cannot be written changes nothing; what went wrong is the outcome's, for the export
// step to tell in its one message.
TEST_F(ExchangeWriterTest, AWriteProtectedFileIsLeftAsItWasAndItsProblemGiven) {
  const int test = jumpTest(person(u"Anna"_s), 0, 1, 70000);
  ASSERT_TRUE(writeExchangeFile(jumps, u"export\\Locked"_s, {test}).complete);
  const QString path = exportPath(u"Locked.JM5"_s);
  // The earlier file is made read-only for its owner before it is written again.
  QFile::setPermissions(path, QFile::ReadOwner);
  kinovar::testing::WithoutPermissionOverride asUser;

  const WriteOutcome outcome = writeExchangeFile(jumps, u"export\\Locked"_s, {test});

  EXPECT_FALSE(outcome.complete);
  // `unchanged` reports the earlier file as it was; the problem is returned in the outcome instead
  // of a prompt and starts with the table that could not be created.
  EXPECT_TRUE(outcome.unchanged);
  EXPECT_TRUE(prompts.shown().empty());
  ASSERT_FALSE(outcome.problems.isEmpty());
  EXPECT_TRUE(outcome.problems.front().startsWith(u"Error creating JumpTest1EXP: "_s))
      << outcome.problems.join(u'|').toStdString();
  EXPECT_EQ(rows(path, u"JumpTest1EXP"_s), 1);  // the earlier file is as it was
}

TEST_F(ExchangeWriterTest, MissingTestIsListedAndTheOthersWritten) {
  const int test = jumpTest(person(u"Anna"_s), 0, 1, 70000);
  // Test 999 is not stored; it is listed as not found and the outcome is incomplete, but the other
  // test is still written.
  const WriteOutcome outcome = writeExchangeFile(jumps, u"export\\Some"_s, {test, 999});
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.problems, QStringList{u"Test 999 not found"_s});
  EXPECT_EQ(rows(exportPath(u"Some.JM5"_s), u"JumpTest1EXP"_s), 1);
}

}  // namespace
}  // namespace kinovar::exchange::testing
