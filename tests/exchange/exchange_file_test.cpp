/*
 * Checks how exchange files are opened and read. The fixture writes one jump file, and each test
 * opens either that file or a copy changed with plain SQL through ExchangeFile::openForeign. The
 * unchanged file must be accepted and read back whole. Copies whose schema gained or lost a view,
 * trigger, table, column or index, and a file of plain text, must get the NotExchangeFile verdict.
 * Values of the wrong type or size must still be accepted but mark only their own row as damaged.
 */
#include "exchange/exchange_file.h"
#include "exchange/exchange_writer.h"
#include "exchange_fixture.h"

#include <QFile>

namespace kinovar::exchange::testing {
namespace {

using namespace Qt::StringLiterals;

class ExchangeFileTest : public ExchangeTest {
 protected:
  // Stores Anna with two tests of two jumps each, on days 70000 and 70001, then writes tests 1 and
  // 2 as a jump file. The writer must report the file complete, because every test here reads it.
  ExchangeFileTest() {
    const int anna = person(u"Anna"_s);
    jumpTest(anna, 0, 1, 70000, 2);
    jumpTest(anna, 0, 1, 70001, 2);
    EXPECT_TRUE(writeExchangeFile(jumps, u"export\\Sound"_s, {1, 2}).complete);
  }
  // Default member initializers run before the constructor body, so the write above can already
  // use this kind.
  const ExchangeKind& jumps = *kindOfExtension(u"JM5"_s);
  // The tests open the file at this path, so the writer's target name plus the JM5 extension must
  // land here.
  const QString path = exportPath(u"Sound.JM5"_s);
};

TEST_F(ExchangeFileTest, FileAsWrittenIsAcceptedAndReadBackWhole) {
  ExchangeFile file;
  ASSERT_EQ(file.openForeign(path, jumps), ExchangeFile::Verdict::Accepted);
  std::vector<TwinRow> tests, missing;
  ASSERT_TRUE(file.readAll(u"JumpTest1EXP"_s, tests));
  ASSERT_EQ(tests.size(), 2u);
  EXPECT_FALSE(tests[1].damaged);
  // The second row is the test stored on day 70001, so reading it back shows that rows keep the
  // stored order and values.
  EXPECT_EQ(tests[1].record.get<int>(u"JUMP1:DATE"), 70001);
  EXPECT_EQ(tests[1].record.text(tests[1].record.table().field(u"JUMP1:JUMPDESCR")), u"CMJ"_s);
  EXPECT_TRUE(file.readAll(u"SprintTest1EXP"_s, missing));  // not in the file: no rows
  EXPECT_TRUE(missing.empty());
}

TEST_F(ExchangeFileTest, FilesThatAreNotExchangeFilesAreRefused) {
  const struct {
    const char* what;
    QString sql;
  } cases[] = {
      {"a view", u"CREATE VIEW Persons AS SELECT * FROM AthleteEXP"_s},
      {"a trigger", u"CREATE TRIGGER t AFTER INSERT ON GroupEXP BEGIN DELETE FROM AthleteEXP; END"_s},
      {"a table of another kind", u"CREATE TABLE MachineEXP(x)"_s},
      {"a foreign table", u"CREATE TABLE Notes(x)"_s},
      {"a column too many", u"ALTER TABLE AthleteEXP ADD COLUMN extra"_s},
      {"a column missing", u"ALTER TABLE AthleteEXP DROP COLUMN PLACE"_s},
      {"an index of its own", u"CREATE INDEX mine ON AthleteEXP(ATHNAME)"_s},
      {"a key on other columns",
       u"DROP INDEX AthleteEXP__AthNameKey; CREATE INDEX AthleteEXP__AthNameKey ON AthleteEXP(PLACE)"_s},
  };
  // Each case starts from a fresh copy of the good file, so only that case's change makes it
  // differ. QFile::copy does not overwrite an existing file, so the old copy is removed first.
  for (const auto& c : cases) {
    const QString copy = exportPath(u"Bad.JM5"_s);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(sqlExec(copy, c.sql)) << c.what;
    ExchangeFile file;
    EXPECT_EQ(file.openForeign(copy, jumps), ExchangeFile::Verdict::NotExchangeFile) << c.what;
  }
  // 4096 bytes of text that are no database at all must get the same verdict rather than a failure
  // of another kind.
  QFile text(exportPath(u"Text.JM5"_s));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray(4096, 'x'));
  text.close();
  ExchangeFile file;
  EXPECT_EQ(file.openForeign(text.fileName(), jumps), ExchangeFile::Verdict::NotExchangeFile);
}

TEST_F(ExchangeFileTest, ValuesOfTheWrongTypeOrSizeMakeTheirRowDamaged) {
  const struct {
    const char* what;
    QString sql;
  } cases[] = {
      {"text in a number", u"UPDATE JumpTest1EXP SET AGE='old' WHERE TESTNO=2"_s},
      {"a 16-bit number out of range", u"UPDATE JumpTest1EXP SET SIDE=70000 WHERE TESTNO=2"_s},
      {"an unsigned number below 0", u"UPDATE JumpTest1EXP SET TF=-1 WHERE TESTNO=2"_s},
      {"text longer than its field", u"UPDATE JumpTest1EXP SET JUMPDESCR=printf('%.60c', 'x') WHERE TESTNO=2"_s},
      {"a real that is text", u"UPDATE JumpTest1EXP SET BODYWEIGHT=x'00' WHERE TESTNO=2"_s},
      {"NULL", u"UPDATE JumpTest1EXP SET DATE=NULL WHERE TESTNO=2"_s},
  };
  for (const auto& c : cases) {
    const QString copy = exportPath(u"Damaged.JM5"_s);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    // The twin's columns are NOT NULL with types; a file from elsewhere need not be.
    ASSERT_TRUE(sqlExec(copy, u"PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql=replace(sql, 'NOT NULL', '') "
                              "WHERE name='JumpTest1EXP'"_s));
    // The case's change is applied only after the schema was relaxed, so values the column types
    // would refuse can be stored.
    ASSERT_TRUE(sqlExec(copy, c.sql)) << c.what;
    ExchangeFile file;
    // A damaged value leaves the schema intact, so the file is still accepted, and the damage
    // shows up only per row in readAll.
    ASSERT_EQ(file.openForeign(copy, jumps), ExchangeFile::Verdict::Accepted) << c.what;
    std::vector<TwinRow> tests;
    ASSERT_TRUE(file.readAll(u"JumpTest1EXP"_s, tests));
    ASSERT_EQ(tests.size(), 2u);
    // Only TESTNO 2 was changed, so the first row must stay whole. The damaged row must still give
    // its key, so the caller can name the test.
    EXPECT_FALSE(tests[0].damaged) << c.what;
    EXPECT_TRUE(tests[1].damaged) << c.what;
    EXPECT_EQ(tests[1].record.get<int>(u"JUMP1:TESTNO"), 2) << c.what;
  }
}

}  // namespace
}  // namespace kinovar::exchange::testing
