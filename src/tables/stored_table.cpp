// The stored form of a table on its database: made when it is missing, converted once when an
// earlier version wrote it, given the columns of fields declared since, and its keys checked and
// rebuilt. On a file that cannot be written, a missing table reads as empty and an earlier one is
// read through a converted copy, both kept in the connection's temporary schema, so the data can
// still be shown.
#include "tables/schema_upgrade.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_sql.h"

#include <sqlite3.h>

namespace kinovar::tables {

namespace {

// The same statements made for the connection's temporary schema.
std::string temporary(const std::string& create) {
  return "CREATE TEMP TABLE " + create.substr(std::string("CREATE TABLE ").size());
}

}  // namespace

bool TableAccess::prepareStored() {
  SqliteDatabase::TableState& state = db_->state(table_->storedName());
  if (state.prepared) return true;
  QString createSql;
  switch (db_->table(table_->storedName(), &createSql)) {
    case SqliteDatabase::Presence::Unreadable: return tellOpenFailure(TableMessage::FileAccess, db_->failureText());
    case SqliteDatabase::Presence::Missing:
      if (!createStored(false)) return false;
      break;
    case SqliteDatabase::Presence::Present:
      if (isEarlierSchema(createSql)) {
        if (!convertStored()) return false;
      } else if (!db_->readOnly()) {
        // A field declared since the table was stored gets its column, empty in the stored rows.
        QString why;
        if (!addMissingColumns(*db_, *table_, table_->storedName(), &why))
          return tellOpenFailure(TableMessage::FileAccess, why);
      }
      break;
  }
  state.prepared = true;
  return true;
}

bool TableAccess::createStored(bool copyEarlier) {
  const TableSql& sql = TableSql::of(*table_);
  const bool readOnly = db_->readOnly();
  const std::string quoted = '"' + table_->storedName().toStdString() + '"';
  bool created = db_->begin() && db_->exec(readOnly ? temporary(sql.create) : sql.create);
  if (copyEarlier)
    created = created && db_->exec("INSERT INTO temp." + quoted + " (" + sql.copyColumns + ") SELECT " +
                                   sql.copyValues + " FROM main." + quoted);
  for (const KeySql& key : sql.keys) created = created && db_->exec(key.createIndex);
  if (created && db_->commit()) return true;
  const QString reason = db_->errorText();
  db_->rollback();
  return tellOpenFailure(TableMessage::FileCreation, reason);
}

bool TableAccess::convertStored() {
  if (db_->readOnly()) return createStored(true);
  QString why;
  if (upgradeTable(*db_, *table_, &why)) return true;
  return tellOpenFailure(TableMessage::FileAccess, why);
}

bool TableAccess::tellOpenFailure(TableMessage message, const QString& reason) {
  showMessage(openPrompting_, message, {messageName(), reason});
  db_ = nullptr;
  return fail(error::FileNotFound, reason);
}

}  // namespace kinovar::tables
