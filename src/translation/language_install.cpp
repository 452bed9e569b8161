/*
 * Installs the shipped language tables into the program folder. A table is skipped when its
 * installed copy holds records and has the same user_version stamp. An installed file is read
 * through a read-only SQLite open, and a shipped table by loading a copy of its bytes into an
 * in-memory database. Both paths use stateOf, which makes sure TP_ is a table before it reads
 * records and stamp. Writes go through QSaveFile, and the loop stops at the first table that
 * cannot be written.
 */
#include "translation/language_install.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/program_folder.h"

namespace kinovar {

namespace {

// One statement's first integer, or -1 when it cannot be read.
int64_t firstInteger(sqlite3* db, const char* sql) {
  // A failed prepare leaves the statement null, and sqlite3_finalize treats null as a no-op.
  sqlite3_stmt* statement = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

LanguageTableState stateOf(sqlite3* db) {
  LanguageTableState state;
  // A file that is no database fails its first read: it counts as holding nothing.
  if (firstInteger(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'TP_'") != 1) return state;
  state.hasRecords = firstInteger(db, "SELECT EXISTS (SELECT 1 FROM TP_)") == 1;
  // The stamp is read even from an empty table; only the caller weighs it against hasRecords.
  state.stamp = int(firstInteger(db, "PRAGMA user_version"));
  return state;
}

}  // namespace

LanguageTableState languageTableState(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  LanguageTableState state;
  if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) state = stateOf(db);
  // Closed even after a failed open, since sqlite3_open_v2 can still return a handle; a null
  // handle is a no-op.
  sqlite3_close(db);
  return state;
}

LanguageTableState languageTableState(const ShippedFile& file) {
  // Read in memory: the shipped bytes are a whole database.
  sqlite3* db = nullptr;
  LanguageTableState state;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    const auto size = sqlite3_int64(file.size);
    // Taken from SQLite's allocator because FREEONCLOSE hands the buffer to the database, which
    // frees it on close.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(file.size));
    if (copy) {
      std::copy(file.data, file.data + file.size, copy);
      if (sqlite3_deserialize(db, "main", copy, size, size,
                              SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
        state = stateOf(db);
    }
  }
  sqlite3_close(db);
  return state;
}

bool installLanguageTables(const std::vector<ShippedFile>& tables, QString* error) {
  for (const ShippedFile& table : tables) {
    const QString path = ProgramFolder::resolve(QString::fromLatin1(table.declaredName));
    const LanguageTableState installed = languageTableState(path);
    // Example: installed stamp 3 with records and shipped stamp 3 is skipped; stamp 3 but empty,
    // stamp 2, or a missing file (no records) is rewritten.
    if (installed.hasRecords && installed.stamp == languageTableState(table).stamp) continue;
    // If the folder cannot be made, the failure shows up as a failed open of the save file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(table.data), qint64(table.size)) ==
                             qint64(table.size) &&
                         file.commit();
    if (!written) {
      // Tables written before the failing one stay installed.
      if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
      return false;
    }
  }
  return true;
}

bool installLanguageTables(QString* error) { return installLanguageTables(shippedLanguageTables(), error); }

}  // namespace kinovar
