// A whole pass over a table in record order through one statement, for the fillers and lists
// that read every record.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"

#include <sqlite3.h>

namespace kinovar::tables {

bool TableAccess::scan(const std::function<bool(Record&)>& each) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) {
    setOrder(nullptr);
    while (next())
      if (!each(*record_)) break;
    succeed();
    return true;
  }
  Statement* s = db_->prepare(TableSql::of(*table_).allInRecordOrder);
  if (!s) return storageFailure("scan");
  s->reset();
  int rc = SQLITE_ROW;
  order_ = nullptr;
  detour_.reset();
  place_ = Place::Start;
  while ((rc = s->step()) == SQLITE_ROW) {
    readRow(s->get(), *record_);
    *position_ = *record_;
    place_ = Place::AtRecord;
    if (!each(*record_)) {
      rc = SQLITE_DONE;
      break;
    }
  }
  s->reset();
  if (rc != SQLITE_DONE) return rowReadFailure("scan");
  succeed();
  return true;
}

}  // namespace kinovar::tables
