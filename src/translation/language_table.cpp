/*
 * Wraps one SQLite language file. open checks the file, its TP_ table and both columns, then
 * prepares one row statement in rows_ that next steps through. count runs its own query on the
 * same handle, and close finalizes the statement before it closes the handle. Reader methods leave
 * their failure text in error_, and fail also closes. create and addSources are static and use
 * handles of their own.
 */
#include "translation/language_table.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace kinovar {

namespace {

// NULL, numbers and blobs read as empty; text is decoded with its byte length and cut to
// kFieldLength characters, the same limit addSources writes with.
QString fieldText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_TEXT) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return QString::fromUtf8(text, bytes).left(LanguageTable::kFieldLength);
}

QString lastError(sqlite3* db) {
  // A null handle means sqlite3_open_v2 could not allocate one.
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

}  // namespace

LanguageTable::~LanguageTable() { close(); }

bool LanguageTable::fail(const QString& text) {
  error_ = text;
  // Closing here leaves isOpen false after any failed open.
  close();
  return false;
}

LanguageTable::OpenStatus LanguageTable::open(const QString& path) {
  // Opening again first releases the previous statement and handle.
  close();
  error_.clear();
  const QFileInfo info(path);
  if (!info.exists()) {
    error_ = QStringLiteral("File not found");
    return OpenStatus::NotFound;
  }
  if (!info.isFile()) {
    error_ = QStringLiteral("Not a file");
    return OpenStatus::Failed;
  }
  const QByteArray name = QFile::encodeName(path);
  if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // db_ can be set even though the open failed; fail's close releases it.
    fail(lastError(db_));
    return OpenStatus::Failed;
  }
  // The file comes from outside: no function of its schema may run.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_schema WHERE name = ?1", -1, &check, nullptr);
  if (rc != SQLITE_OK) {
    fail(lastError(db_));
    return OpenStatus::Failed;
  }
  sqlite3_bind_text(check, 1, "TP_", -1, SQLITE_STATIC);
  rc = sqlite3_step(check);
  // Only a real table counts, so a view or index named TP_ is rejected.
  const bool isTable = rc == SQLITE_ROW &&
                       QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "table";
  // SQLITE_DONE only means nothing is named TP_, which is no step error; the missing-table failure
  // below reports it.
  const QString stepError = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : lastError(db_);
  sqlite3_finalize(check);
  if (!stepError.isEmpty()) {
    fail(stepError);
    return OpenStatus::Failed;
  }
  if (!isTable) {
    fail(QStringLiteral("The file holds no language table"));
    return OpenStatus::Failed;
  }
  for (const char* column : {"SOURCE", "REPLACEMENT"}) {
    // Both columns are checked before the row statement is prepared, so the message names the
    // missing one.
    if (sqlite3_table_column_metadata(db_, "main", "TP_", column, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) != SQLITE_OK) {
      fail(QStringLiteral("The language table has no column %1").arg(QLatin1String(column)));
      return OpenStatus::Failed;
    }
  }
  // rowid order gives records in insertion order; the statement stays in rows_ until close.
  if (sqlite3_prepare_v2(db_, "SELECT SOURCE, REPLACEMENT FROM TP_ ORDER BY rowid", -1, &rows_, nullptr) !=
      SQLITE_OK) {
    fail(lastError(db_));
    return OpenStatus::Failed;
  }
  return OpenStatus::Opened;
}

void LanguageTable::close() {
  // The statement is finalized first, since sqlite3_close refuses a handle that still has
  // statements.
  if (rows_) sqlite3_finalize(rows_);
  rows_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool LanguageTable::create(const QString& path, QString* error) {
  const QByteArray name = QFile::encodeName(path);
  sqlite3* db = nullptr;
  // On any failure below, the handle is closed and the file at path removed, so no half-made table
  // is left for a later open.
  int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // BINARY collation: "Cancel" and "CANCEL" are two keys.
    rc = sqlite3_exec(db,
                      "CREATE TABLE TP_ (SOURCE TEXT NOT NULL, REPLACEMENT TEXT NOT NULL);"
                      "CREATE UNIQUE INDEX TP_KSOURCE ON TP_ (SOURCE);",
                      nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    if (error) *error = lastError(db);
    sqlite3_close(db);
    QFile::remove(path);
    return false;
  }
  sqlite3_close(db);
  return true;
}

bool LanguageTable::addSources(const QString& path, const QStringList& sources, QString* error) {
  // A missing file is created first; if creating fails, create has already filled error.
  if (!QFileInfo::exists(path) && !create(path, error)) return false;
  const QByteArray name = QFile::encodeName(path);
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  // The busy timeout lets the write wait up to 2000 ms for another connection's lock. BEGIN
  // IMMEDIATE takes the write lock before the first insert, so all sources go in together or not
  // at all.
  bool written = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                 sqlite3_busy_timeout(db, 2000) == SQLITE_OK &&
                 sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO TP_ (SOURCE, REPLACEMENT) VALUES (?1, '')", -1,
                                    &insert, nullptr) == SQLITE_OK;
  for (const QString& source : sources) {
    if (!written) break;
    // Cut before encoding, so sources that share their first 255 characters become one record.
    const QByteArray text = source.left(kFieldLength).toUtf8();
    sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    written = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // If the open could not allocate a handle, db is null and the reason reads "out of memory".
  if (!written && error) *error = lastError(db);
  sqlite3_close(db);  // an open transaction is rolled back
  return written;
}

int64_t LanguageTable::count() {
  // Not open: -1 with error_ left as it was.
  if (!db_) return -1;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM TP_", -1, &statement, nullptr) != SQLITE_OK) {
    error_ = lastError(db_);
    return -1;
  }
  int64_t result = -1;
  if (sqlite3_step(statement) == SQLITE_ROW) result = sqlite3_column_int64(statement, 0);
  else error_ = lastError(db_);
  sqlite3_finalize(statement);
  return result;
}

bool LanguageTable::next(QString* source, QString* replacement) {
  if (!rows_) return false;
  const int rc = sqlite3_step(rows_);
  if (rc != SQLITE_ROW) {
    // Reaching the end leaves error_ unchanged; any other code records the reason.
    if (rc != SQLITE_DONE) error_ = lastError(db_);
    return false;
  }
  *source = fieldText(rows_, 0);
  *replacement = fieldText(rows_, 1);
  return true;
}

}  // namespace kinovar
