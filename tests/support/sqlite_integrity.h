// SQLite's own check of a database file, for the tests that kill a writer in the middle of a
// transaction and then look at what it left.
#pragma once
#include <QString>
#include <sqlite3.h>
#include <string>

namespace kinovar::testing {

// "ok" for a sound file, else SQLite's first complaint (or that the file could not be opened).
inline std::string integrityOf(const QString& file) {
  sqlite3* db = nullptr;
  std::string result = "the file could not be opened";
  if (sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace kinovar::testing
