/*
 * Builds SQLite language files for the tests. writeLanguageFile deletes any old file, creates
 * table TP_ with SOURCE and REPLACEMENT columns and, if asked, a unique index on SOURCE. It then
 * inserts the rows in order through one prepared statement, which bind fills column by column.
 * stampLanguageFile opens an existing file and sets its user_version.
 */
#include "language_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

namespace kinovar::testing {

namespace {

// Picks the SQLite type from the QVariant: null binds NULL, a QByteArray binds a BLOB, and
// anything else binds as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the bytes, because the
// local buffers end with their branch.
void bind(sqlite3_stmt* statement, int index, const QVariant& value) {
  if (value.isNull()) {
    sqlite3_bind_null(statement, index);
  } else if (value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = value.toByteArray();
    sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  } else {
    const QByteArray text = value.toString().toUtf8();
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  }
}

}  // namespace

void writeLanguageFile(const QString& path, const std::vector<LanguageRow>& rows, bool uniqueKey) {
  // Without this, sqlite3_open would reopen an old file and CREATE TABLE would fail because TP_
  // already exists.
  QFile::remove(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE TP_ (SOURCE TEXT, REPLACEMENT TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  if (uniqueKey) {
    ASSERT_EQ(sqlite3_exec(db, "CREATE UNIQUE INDEX TP_KSOURCE ON TP_ (SOURCE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO TP_ VALUES (?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
  for (const auto& [source, replacement] : rows) {
    bind(insert, 1, source);
    bind(insert, 2, replacement);
    // EXPECT rather than ASSERT, so a rejected row, such as a duplicate under the unique key, is
    // reported and the later rows are still inserted.
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // Resets the statement so it can run again for the next row; both parameters are bound again
    // each time.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

void stampLanguageFile(const QString& path, int stamp) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(stamp);
  EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

}  // namespace kinovar::testing
