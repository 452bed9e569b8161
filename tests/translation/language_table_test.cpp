/*
 * Tests LanguageTable against files made by writeLanguageFile or by raw SQLite. open reports
 * Opened, Failed or NotFound, and next yields the records in table order until it returns false.
 * Fields are cut to 255 characters, and values that are not text read as blank. A file open
 * refuses must stay byte-identical on disk. create makes an empty table whose unique key is
 * case-sensitive, and it fails with an error text when the folder is missing.
 */
#include "translation/language_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "language_file.h"

namespace kinovar {
namespace {

using testing::writeLanguageFile;

TEST(LanguageTable, ReadsRecordsInTableOrderAndCutsFieldsToTheirWidth) {
  QTemporaryDir dir;
  const QString path = dir.filePath("deu.tps");
  // Four rows in order: plain text, 300-character fields, a BLOB replacement and a NULL
  // replacement.
  writeLanguageFile(path, {{"Cancel", "Abbrechen"},
                           {QString(300, 'x'), QString(300, 'y')},
                           {"Blob", QByteArray("\xff\xfe")},
                           {"Null", QVariant()}});
  LanguageTable table;
  ASSERT_EQ(table.open(path), LanguageTable::OpenStatus::Opened);
  EXPECT_EQ(table.count(), 4);
  QString source, replacement;
  ASSERT_TRUE(table.next(&source, &replacement));
  EXPECT_EQ(source, "Cancel");
  EXPECT_EQ(replacement, "Abbrechen");
  ASSERT_TRUE(table.next(&source, &replacement));
  // The 300 characters come back as the first 255.
  EXPECT_EQ(source, QString(255, 'x'));
  EXPECT_EQ(replacement, QString(255, 'y'));
  // Values that are not text read as blank, so they never become translations.
  ASSERT_TRUE(table.next(&source, &replacement));
  EXPECT_EQ(replacement, "");
  ASSERT_TRUE(table.next(&source, &replacement));
  EXPECT_EQ(replacement, "");
  // After the fourth record, next returns false.
  EXPECT_FALSE(table.next(&source, &replacement));
}

TEST(LanguageTable, RefusesFilesThatAreNotLanguageTablesAndLeavesThemIntact) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    const char* sql;  // nullptr: the file is not a database at all
  };
  const Case cases[] = {
      {"garbage", nullptr},
      {"other table", "CREATE TABLE Other (SOURCE TEXT, REPLACEMENT TEXT)"},
      {"missing column", "CREATE TABLE TP_ (SOURCE TEXT, TEXT2 TEXT)"},
      {"view", "CREATE TABLE T (SOURCE TEXT, REPLACEMENT TEXT); CREATE VIEW TP_ AS SELECT * FROM T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, named after the case.
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    if (c.sql) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    } else {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // 4096 copies of one byte: no SQLite header, so open cannot read it as a database.
      file.write(QByteArray(4096, '\x5a'));
    }
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The content is read before open and compared after it, so open must neither write to the
    // file nor recreate it.
    const QByteArray content = before.readAll();

    LanguageTable table;
    // All four fail: not a database, no TP_ table, no REPLACEMENT column, and a view named TP_
    // rather than a table.
    EXPECT_EQ(table.open(path), LanguageTable::OpenStatus::Failed);
    EXPECT_FALSE(table.errorText().isEmpty());
    EXPECT_FALSE(table.isOpen());

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), content);
  }
}

TEST(LanguageTable, CreatesAnEmptyTableWhoseKeyTellsLetterCaseApart) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ita.tps");
  LanguageTable table;
  // An absent file reports NotFound, apart from Failed, and is not created by open.
  EXPECT_EQ(table.open(path), LanguageTable::OpenStatus::NotFound);
  QString error;
  ASSERT_TRUE(LanguageTable::create(path, &error)) << error.toStdString();
  ASSERT_EQ(table.open(path), LanguageTable::OpenStatus::Opened);
  EXPECT_EQ(table.count(), 0);
  // Closed so that raw SQLite writes to the file without the table holding it open.
  table.close();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  auto insert = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  EXPECT_EQ(insert("INSERT INTO TP_ VALUES ('Cancel', 'Annulla')"), SQLITE_OK);
  // Accepted although it differs from the first row only in letter case.
  EXPECT_EQ(insert("INSERT INTO TP_ VALUES ('CANCEL', 'ANNULLA')"), SQLITE_OK);
  // The exact duplicate is refused by the unique key, which shows the key compares
  // case-sensitively.
  EXPECT_EQ(insert("INSERT INTO TP_ VALUES ('Cancel', 'again')"), SQLITE_CONSTRAINT);
  sqlite3_close(db);
}

TEST(LanguageTable, CreateFailsCleanlyWhereNoFileCanBeWritten) {
  QTemporaryDir dir;
  QString error;
  // The intermediate folders do not exist, and create does not make them.
  EXPECT_FALSE(LanguageTable::create(dir.filePath("no/such/folder/deu.tps"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace kinovar
