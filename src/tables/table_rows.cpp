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
  constexpr int notPrepared = -1;
  const int n = key ? std::clamp(rangeComponents, 0, int(key->components.size())) : 0;
  const auto rowsWith = [&](const std::string& statement) {
    rows.clear();
    Statement* s = db_->prepare(statement);
    if (!s) return notPrepared;
    s->reset();
    if (key) bindComponents(s->get(), 1, *record_, *key, n);
    int rc = SQLITE_ROW;
    while ((rc = s->step()) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s->get(), 0));
    s->reset();
    return rc;
  };
  int rc = SQLITE_DONE;
  if (!key) {
    rc = rowsWith(sql.rowsInRecordOrder);
  } else {
    const KeySql& k = sql.keys[size_t(key->index)];
    const bool withoutIndex = readsWithoutIndex(*key);
    rc = rowsWith(withoutIndex ? k.withoutIndex.rowsInOrder[size_t(n)] : k.rowsInOrder[size_t(n)]);
    if (rc != SQLITE_DONE && rc != notPrepared && !withoutIndex && metDamage()) {
      // The key's index alone gives these rows: read again without it.
      const QString cause = db_->errorText();
      rc = rowsWith(k.withoutIndex.rowsInOrder[size_t(n)]);
      if (rc == SQLITE_DONE && !keyFoundDamaged(*key, cause)) return false;
    }
  }
  if (rc == notPrepared) return storageFailure("rows");
  if (rc != SQLITE_DONE) return rowReadFailure("rows");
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
