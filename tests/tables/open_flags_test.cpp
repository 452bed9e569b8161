// How the database file is opened: a file that exists is not opened with a create flag, so the
// kernel's rule for other users' files in a shared sticky folder (fs.protected_regular) does not
// refuse a file that may be written.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

#include "tables/sqlite_database.h"

namespace kinovar::tables::testing {
namespace {

// The default VFS with its main-database opens recorded; it stands in for the default while alive.
class RecordedOpens {
 public:
  RecordedOpens() : base_(sqlite3_vfs_find(nullptr)), shim_(*base_) {
    shim_.zName = "kinovar-recorded-opens";
    shim_.pAppData = this;
    shim_.xOpen = [](sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
      auto* self = static_cast<RecordedOpens*>(vfs->pAppData);
      if (flags & SQLITE_OPEN_MAIN_DB) self->mainOpens.push_back(flags);
      return self->base_->xOpen(self->base_, name, file, flags, out);
    };
    sqlite3_vfs_register(&shim_, 1);
  }
  ~RecordedOpens() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&shim_);
  }
  RecordedOpens(const RecordedOpens&) = delete;
  RecordedOpens& operator=(const RecordedOpens&) = delete;

  std::vector<int> mainOpens;

 private:
  sqlite3_vfs* base_;
  sqlite3_vfs shim_;
};

TEST(SqliteDatabaseOpen, AFileThatExistsIsOpenedWithoutTheCreateFlagAndAMissingOneIsCreated) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("squad.db"));
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "the file exists" : "no file yet");
    RecordedOpens opens;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::Mode::ReadWrite, SqliteDatabase::Journal::Rollback));
    EXPECT_FALSE(db.readOnly());
    db.close();
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_FALSE(opens.mainOpens.empty());
    EXPECT_EQ((opens.mainOpens.front() & SQLITE_OPEN_CREATE) != 0, !existed);
  }
}

}  // namespace
}  // namespace kinovar::tables::testing
