// Row-id access for lists that show a table page by page: the order of a whole key is read as row
// ids only (the key's index covers it), and each page then reads its records one by one.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"

#include <sqlite3.h>

namespace kinovar::tables {

bool TableAccess::rowsInOrder(const KeyDef* key, int rangeComponents, std::vector<int64_t>& rows) {
  rows.clear();
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return fail(error::NoMoreRecords, QStringLiteral("No Records"));
  const TableSql& sql = TableSql::of(*table_);
  Statement* s = nullptr;
  if (key) {
    const int n = std::clamp(rangeComponents, 0, int(key->components.size()));
    s = db_->prepare(sql.keys[size_t(key->index)].rowsInOrder[size_t(n)]);
    if (!s) return storageFailure("rows");
    s->reset();
    bindComponents(s->get(), 1, *record_, *key, n);
  } else {
    s = db_->prepare(sql.rowsInRecordOrder);
    if (!s) return storageFailure("rows");
    s->reset();
  }
  int rc = SQLITE_ROW;
  while ((rc = s->step()) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s->get(), 0));
  s->reset();
  if (rc != SQLITE_DONE) return storageFailure("rows");
  succeed();
  return true;
}

bool TableAccess::fetchRow(int64_t rowId) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return fail(error::RecordNotFound, QStringLiteral("No key"));
  Statement* s = db_->prepare(TableSql::of(*table_).fetchRow);
  if (!s) return storageFailure("fetch");
  s->reset();
  sqlite3_bind_int64(s->get(), 1, rowId);
  const int rc = s->step();
  if (rc == SQLITE_ROW) readRow(s->get(), *record_);
  s->reset();
  if (rc == SQLITE_ROW) {
    succeed();
    return true;
  }
  if (rc != SQLITE_DONE) return rowReadFailure("fetch");
  record_->clear();
  return fail(error::RecordNotFound, QStringLiteral("Record Not Found"));
}

}  // namespace kinovar::tables
