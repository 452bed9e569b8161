// Another program working on one of the program's databases behind the table layer's back: its
// own SQLite connection, which knows the collation of text keys and waits up to 2 s for a lock.
#pragma once
#include <sqlite3.h>

#include <QString>
#include <cstdint>

#include "platform/program_folder.h"
#include "tables/sqlite_database.h"

namespace kinovar::testing {

class RawConnection {
 public:
  // `declared` is the database's declared name (tables::Databases::mainFile() ...).
  explicit RawConnection(const QString& declared = tables::Databases::mainFile()) {
    sqlite3_open_v2(ProgramFolder::resolve(declared).toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_collation_v2(db_, tables::kTextCollation, SQLITE_UTF8, nullptr, &compare, nullptr);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawConnection() { sqlite3_close_v2(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row; -1 when there is none.
  int64_t number(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  }

 private:
  static int compare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return tables::compareLatin1NoCase(static_cast<const unsigned char*>(a), lengthA,
                                       static_cast<const unsigned char*>(b), lengthB);
  }
  sqlite3* db_ = nullptr;
};

}  // namespace kinovar::testing
