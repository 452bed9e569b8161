// Replacing a data folder's files: all or nothing, every failure named.
#include "conversion/data_folder_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace kinovar::conversion {
namespace {

// Creates the parent folders first, so nested names such as "sub/keep.txt" can be written; the
// test fails if the file cannot be opened.
void write(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// Returns "<missing>" for a file that cannot be opened, so a failed comparison shows that the file
// is gone rather than an empty value.
QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lists hidden and system entries too, sorted by name, so any stray or leftover file or folder
// appears in the comparisons.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

class DataFolderCopyTest : public ::testing::Test {
 protected:
  // The two sides share kinovar.db and DModules.db with different contents, so each check can tell
  // whether a file was replaced. The destination's notes.txt and sub/keep.txt have no source
  // counterpart.
  DataFolderCopyTest() {
    write(source(QStringLiteral("kinovar.db")), "new persons");
    write(source(QStringLiteral("AdvTest.Dat")), "new plug-in results");
    write(source(QStringLiteral("DModules.db")), "parked trials of the other installation");
    write(source(QStringLiteral("dump.tps")), "scratch");
    write(destination(QStringLiteral("kinovar.db")), "current persons");
    write(destination(QStringLiteral("DModules.db")), "current parked trials");
    write(destination(QStringLiteral("notes.txt")), "current notes");
    write(destination(QStringLiteral("sub/keep.txt")), "in a subfolder");
  }

  // With no name this gives the data folder itself. Keeping it one level below the temporary root
  // lets the tests look beside it for leftover staging folders.
  QString source(const QString& name = {}) const { return other_.filePath(QStringLiteral("data/") + name); }
  QString destination(const QString& name = {}) const { return home_.filePath(QStringLiteral("data/") + name); }

  // QTemporaryDir deletes its folder and contents when destroyed, so every test starts from fresh
  // folders.
  QTemporaryDir other_;
  QTemporaryDir home_;
};

TEST_F(DataFolderCopyTest, ReplacesWhatItCopiesAndLeavesOutNamesBeginningWithD) {
  QStringList shown;
  // The callback collects each name it reports; the test only requires that "SKIP" is among them.
  const FolderCopyResult result =
      replaceFolderFiles(source(), destination(), [&](const QString& name) { shown << name; });

  EXPECT_TRUE(result.succeeded()) << result.failures.join(u'\n').toStdString();
  // This installation's parked trials and other files stay where nothing replaces them.
  EXPECT_EQ(entries(destination()), (QStringList{"AdvTest.Dat", "DModules.db", "kinovar.db", "notes.txt", "sub"}));
  EXPECT_EQ(read(destination(QStringLiteral("kinovar.db"))), "new persons");
  // DModules.db is skipped, so the destination keeps its own copy while kinovar.db is overwritten.
  EXPECT_EQ(read(destination(QStringLiteral("DModules.db"))), "current parked trials");
  EXPECT_EQ(read(destination(QStringLiteral("sub/keep.txt"))), "in a subfolder");
  EXPECT_EQ(result.skipped, (QStringList{"DModules.db", "dump.tps"}));
  EXPECT_TRUE(shown.contains(QStringLiteral("SKIP")));
  // The source is untouched and no staging folder is left behind.
  EXPECT_EQ(entries(source()).size(), 4);
  // Only the data folder remains under the destination's root, so any staging folder was removed.
  EXPECT_EQ(entries(home_.path()), QStringList{"data"});
}

// The other installation's database with committed rows still in its log, and the files SQLite
// keeps beside it: the copy holds every row and is a database on its own, with no log beside it;
// the log of the database it replaces goes with it.
TEST_F(DataFolderCopyTest, ADatabaseIsCopiedWholeWithWhatItsLogHolds) {
  QFile::remove(source(QStringLiteral("kinovar.db")));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(source(QStringLiteral("kinovar.db"))).constData(), &other), SQLITE_OK);
  // Turning off the checkpoint on close, together with wal_autocheckpoint=0, keeps the three rows
  // only in kinovar.db-wal, as checked after the close.
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t (x);"
                         "INSERT INTO t VALUES (1), (2), (3);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("kinovar.db-wal"))));
  write(source(QStringLiteral("kinovar.db-shm")), "shared memory of the other program");
  // The destination's old log must not survive beside the new database; the entries check below
  // lists no kinovar.db-wal.
  write(destination(QStringLiteral("kinovar.db-wal")), "log of the current persons");
  // This snapshot shows that the copy neither checkpoints nor removes the source's log and
  // shared-memory files.
  const QStringList sourceBefore = entries(source());

  const FolderCopyResult result = replaceFolderFiles(source(), destination());

  EXPECT_TRUE(result.succeeded()) << result.failures.join(u'\n').toStdString();
  EXPECT_EQ(entries(destination()), (QStringList{"AdvTest.Dat", "DModules.db", "kinovar.db", "notes.txt", "sub"}));
  // The log is skipped as a file, yet the count of 3 below can only come from its rows being
  // carried into the copied database.
  EXPECT_TRUE(result.skipped.contains(QStringLiteral("kinovar.db-wal")));
  EXPECT_EQ(entries(source()), sourceBefore);
  sqlite3* copy = nullptr;
  // The copy is opened read-only, so the check itself creates no log beside it.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(destination(QStringLiteral("kinovar.db"))).constData(), &copy,
                            SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT COUNT(*) FROM t", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 3);
  sqlite3_finalize(count);
  sqlite3_close(copy);
}

TEST_F(DataFolderCopyTest, AFailedCopyNamesEveryFileAndLeavesTheDestinationAsItWas) {
  // Two source files that cannot be read (links to nothing).
  ASSERT_TRUE(QFile::link(other_.filePath(QStringLiteral("gone1")), source(QStringLiteral("broken1.tps"))));
  ASSERT_TRUE(QFile::link(other_.filePath(QStringLiteral("gone2")), source(QStringLiteral("broken2.tps"))));

  const FolderCopyResult result = replaceFolderFiles(source(), destination());

  EXPECT_FALSE(result.succeeded());
  // Both failures are reported in name order, each starting with its file name, so the copy goes
  // on past the first failure.
  ASSERT_EQ(result.failures.size(), 2);
  EXPECT_TRUE(result.failures[0].startsWith(QStringLiteral("broken1.tps")));
  EXPECT_TRUE(result.failures[1].startsWith(QStringLiteral("broken2.tps")));
  // The destination is unchanged: AdvTest.Dat never arrives and kinovar.db keeps its current
  // contents.
  EXPECT_EQ(entries(destination()), (QStringList{"DModules.db", "kinovar.db", "notes.txt", "sub"}));
  EXPECT_EQ(read(destination(QStringLiteral("kinovar.db"))), "current persons");
  EXPECT_EQ(entries(home_.path()), QStringList{"data"});
}

TEST(DataFolderCopy, AMissingDestinationIsAFailure) {
  QTemporaryDir dir;
  const FolderCopyResult result = replaceFolderFiles(dir.path(), dir.filePath(QStringLiteral("nowhere")));
  EXPECT_FALSE(result.succeeded());
  // The failure does not create the missing destination folder.
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nowhere"))).exists());
}

}  // namespace
}  // namespace kinovar::conversion
