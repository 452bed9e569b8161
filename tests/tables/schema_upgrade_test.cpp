// Files of the earlier form, whose text keys compared through a collation of ours, are converted
// once when they are opened; files in today's form open in any SQLite tool (the sqlite3 shell
// here), and shipped files are read without leaving -wal or -shm files beside them.
#include "tables/name_variables.h"
#include "tables/relation_tree.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kinovar::tables {
namespace {

// Has the signature of an sqlite3 collation callback and compares the two byte strings with
// compareLatin1NoCase, so this process can build the collated indexes of an earlier file.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return compareLatin1NoCase(static_cast<const unsigned char*>(a), lengthA, static_cast<const unsigned char*>(b),
                             lengthB);
}

// Writes a file as the earlier version did: a write-ahead log, text keys through its collation.
void writeEarlierFile(const QString& path, const QByteArray& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  // Registered before the script runs, because SQLite refuses to build tables or indexes that name
  // an unknown collation.
  sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
  char* error = nullptr;
  // WAL mode is set first, and the fixture script then runs in the same exec call.
  const int rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL;" + sql).constData(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// What the sqlite3 shell prints for `sql` on `file`, which it opens read-only.
QString shell(const QString& file, const QString& sql) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
  // Waits up to ten seconds. On timeout it returns a text that matches no expected result, so the
  // comparison fails and shows that text.
  if (!sqlite.waitForFinished(10000)) return QStringLiteral("sqlite3 did not finish");
  // Standard error is appended to standard output, so a shell error shows up in a failed
  // comparison.
  return QString::fromUtf8(sqlite.readAllStandardOutput() + sqlite.readAllStandardError()).trimmed();
}

class SchemaUpgrade : public ::testing::Test {
 protected:
  SchemaUpgrade() {
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    QDir(home_.root()).mkpath(QStringLiteral("lang"));
  }
  ~SchemaUpgrade() override {
    // The thread's tables are ended before the databases are closed, in the same order as the
    // tests' own cleanups.
    EndThreadTables(context_);
    Databases::closeAll();
  }

  // Resolves the main database's stored name to its path under the temporary home.
  QString mainFile() const { return ProgramFolder::resolve(Databases::mainFile()); }

  // The person names in the order of the name key.
  QStringList namesInKeyOrder() {
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    const FieldDef* name = persons.field(u"ATH:ATHNAME");
    QStringList names;
    // Setting the order puts the walk at the start of the name key, and next() then steps through
    // it.
    persons.setOrder(persons.key(u"ATH:AthNameKey"));
    while (persons.next()) names << persons.record().text(name);
    return names;
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("upgrade")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
};

TEST_F(SchemaUpgrade, AnEarlierDatabaseIsConvertedOnceWithItsRowsAndOrder) {
  QFile fixture(QStringLiteral(KINOVAR_TABLES_FIXTURES "/collated_main_database.sql"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  writeEarlierFile(mainFile(), fixture.readAll());
  // Before the layer has opened the earlier file, the plain shell must not report its eight rows.
  EXPECT_NE(shell(mainFile(), QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), QStringLiteral("8"));

  RelationTree& persons = RelationTree::of(u"ATHLETE");
  // Opening through the tree converts the file. No prompt may be shown while this happens.
  ASSERT_TRUE(persons.open());
  EXPECT_TRUE(prompts_.shown().empty());
  // Case is ignored, "émile Abel" coming before "Émile Zola" included, and the accented initials
  // sort after z.
  EXPECT_EQ(namesInKeyOrder(), (QStringList{"Alpha", "beta", "zeta", "ÄRNE", "Åsa", "émile Abel", "Émile Zola",
                                            "Øystein"}));
  // Found whatever the case of the letters; the record keeps its place and write counter.
  TableAccess& person = persons.access();
  person.record().clear();
  person.record().setText(person.field(u"ATH:ATHNAME"), QStringLiteral("ÉMILE ZOLA"));
  // An upper-case name finds the record stored as "Émile Zola" through the converted key.
  ASSERT_TRUE(person.fetch(person.key(u"ATH:AthNameKey")));
  EXPECT_EQ(person.record().get<int>(u"ATH:ATHID"), 1);
  // The converted row keeps rowId 1 and revision 1 from the fixture.
  EXPECT_EQ(person.record().rowId, 1);
  EXPECT_EQ(person.record().revision, 1);
  // The cascades still find every linked record.
  ASSERT_TRUE(persons.remove(Prompting::Silent));
  persons.close();
  EndThreadTables(context_);
  Databases::closeAll();

  const QString db = mainFile();
  EXPECT_EQ(shell(db, QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), QStringLiteral("7"));
  EXPECT_EQ(shell(db, QStringLiteral("SELECT COUNT(*) FROM Group2")), QStringLiteral("1"));
  EXPECT_EQ(shell(db, QStringLiteral("SELECT COUNT(*) FROM JumpTest1")), QStringLiteral("0"));
  // After conversion, no schema entry still names a collation.
  EXPECT_EQ(shell(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE sql LIKE '%COLLATE%'")),
            QStringLiteral("0"));
  EXPECT_EQ(shell(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
  // The key order now comes from a stored _key_ATHNAME column, so plain SQL ORDER BY gives the
  // same order as the name key.
  EXPECT_EQ(shell(db, QStringLiteral("SELECT ATHNAME FROM ATHLETE ORDER BY _key_ATHNAME LIMIT 4")),
            QStringLiteral("Alpha\nbeta\nzeta\nÄRNE"));
}

// A table stored before one of its fields was declared: the field's column is added, empty in
// the rows it holds, once, also to a table of the earlier form on its way to today's.
TEST_F(SchemaUpgrade, AFieldDeclaredSinceGetsItsColumnEmptyAndTheRowsStay) {
  QFile fixture(QStringLiteral(KINOVAR_TABLES_FIXTURES "/collated_main_database.sql"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  // Drops ADRESS2 from ATHLETE and replaces Group with a table that lacks GROUPDESCR and holds one
  // row: _row 4, _rev 3, GROUPNO 7.
  writeEarlierFile(mainFile(), fixture.readAll() + R"(
      ALTER TABLE "ATHLETE" DROP COLUMN "ADRESS2";
      DROP TABLE "Group";
      CREATE TABLE "Group" ("_row" INTEGER PRIMARY KEY, "_rev" INTEGER NOT NULL DEFAULT 0,
                            "GROUPNO" INTEGER NOT NULL DEFAULT 0);
      INSERT INTO "Group" ("_row", "_rev", "GROUPNO") VALUES (4, 3, 7);)");

  // The first run converts the file and adds the missing columns. The second run must find them
  // already there and keep the value written in the first run.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    TableAccess& groups = TableAccess::of(u"Group");
    ASSERT_TRUE(groups.open());
    ASSERT_TRUE(groups.next());
    EXPECT_EQ(groups.record().get<int>(u"GRO:GROUPNO"), 7);
    EXPECT_EQ(groups.record().rowId, 4);
    // Only the first run writes. The update raises _rev from 3 to 4, which the shell check below
    // expects.
    if (run == 0) {
      EXPECT_EQ(groups.record().text(groups.field(u"GRO:GROUPDESCR")), QString());
      groups.record().setText(groups.field(u"GRO:GROUPDESCR"), QStringLiteral("Élite"));
      ASSERT_TRUE(groups.update(Prompting::Silent));
    } else {
      EXPECT_EQ(groups.record().text(groups.field(u"GRO:GROUPDESCR")), QStringLiteral("Élite"));
    }
    groups.close();
    ASSERT_TRUE(TableAccess::of(u"ATHLETE").open());
    // Opening ATHLETE as well makes its dropped ADRESS2 column come back, on top of the
    // conversion.
    EXPECT_EQ(namesInKeyOrder().value(0), QStringLiteral("Alpha"));
    TableAccess::of(u"ATHLETE").close();
    EndThreadTables(context_);
    Databases::closeAll();
  }
  // Any prompt shown in either run fails the test with its text.
  for (const auto& shown : prompts_.shown()) ADD_FAILURE() << shown.text.toStdString();
  const QString db = mainFile();
  EXPECT_EQ(shell(db, QStringLiteral("SELECT GROUPDESCR, _key_GROUPDESCR, _rev FROM \"Group\"")),
            QStringLiteral("Élite|élite|4"));
  // All eight fixture rows read the added column as an empty string.
  EXPECT_EQ(shell(db, QStringLiteral("SELECT COUNT(*) FROM ATHLETE WHERE ADRESS2 = ''")), QStringLiteral("8"));
  EXPECT_EQ(shell(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A file created by the layer in today's form needs no collation of ours in the shell.
TEST_F(SchemaUpgrade, TodaysDatabaseOpensInTheSqliteShell) {
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  ASSERT_TRUE(persons.open());
  for (const char* name : {"Zoë", "anna", "Ängel"}) {
    ASSERT_TRUE(persons.primeNewRecord(Prompting::Silent));
    persons.record().setText(persons.field(u"ATH:ATHNAME"), QString::fromUtf8(name));
    ASSERT_TRUE(persons.update(Prompting::Silent));
  }
  // "anna" sorts before "Zoë" whatever the case, and "Ängel" sorts last.
  EXPECT_EQ(namesInKeyOrder(), (QStringList{"anna", "Zoë", "Ängel"}));
  persons.close();
  Databases::closeAll();
  EXPECT_EQ(shell(mainFile(), QStringLiteral("SELECT COUNT(*) FROM ATHLETE")), QStringLiteral("3"));
  EXPECT_EQ(shell(mainFile(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(SchemaUpgrade, ShippedFilesAreReadWithoutFilesBesideThem) {
  // The language code selects which shipped file, lang\SPOENU, the Sport table opens.
  setLanguageCode(QStringLiteral("ENU"));
  const QString sports = ProgramFolder::resolve(QStringLiteral("lang\\SPOENU"));
  // The shipped file is written in the earlier form, WAL mode and collated text included.
  writeEarlierFile(sports, R"(
      CREATE TABLE "Sport" ("_row" INTEGER PRIMARY KEY, "_rev" INTEGER NOT NULL DEFAULT 0,
                            "SPORTID" INTEGER NOT NULL DEFAULT 0,
                            "SPORT" TEXT NOT NULL DEFAULT '' COLLATE LATIN1_NOCASE);
      CREATE UNIQUE INDEX "Sport__KeySportIdCode" ON "Sport" ("SPORTID") WHERE NOT ("SPORTID"=0);
      CREATE INDEX "Sport__KeySportCode" ON "Sport" ("SPORT");
      INSERT INTO "Sport" ("SPORTID", "SPORT") VALUES (1, 'Écarté'), (2, 'Skiing');)");

  for (int run = 0; run < 2; ++run) {
    TableAccess& sport = TableAccess::of(u"Sport");
    ASSERT_TRUE(sport.open()) << run;
    // A shipped file is opened read-only.
    EXPECT_TRUE(sport.isReadOnly()) << run;
    sport.record().clear();
    sport.record().setText(sport.field(u"SPO:SPORT"), QStringLiteral("écarté"));
    // A lower-case search finds 'Écarté' through the key.
    ASSERT_TRUE(sport.fetch(sport.key(u"SPO:KeySportCode"))) << run;
    EXPECT_EQ(sport.record().get<int>(u"SPO:SPORTID"), 1) << run;
    // Neither side file may exist even while the table is open.
    EXPECT_FALSE(QFile::exists(sports + QStringLiteral("-wal"))) << run;
    EXPECT_FALSE(QFile::exists(sports + QStringLiteral("-shm"))) << run;
    sport.close();
    // Running twice checks that a second start also reads the file without leaving side files.
    Databases::closeAll();
  }
  EXPECT_TRUE(prompts_.shown().empty());
  // Although the file was written in WAL mode, its journal mode ends as delete.
  EXPECT_EQ(shell(sports, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
  EXPECT_EQ(shell(sports, QStringLiteral("SELECT COUNT(*) FROM Sport")), QStringLiteral("2"));
}

}  // namespace
}  // namespace kinovar::tables
