// A whole pass over a table through one statement: in record order for the fillers and lists that
// read every record, or in a key's order over a range of it.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"

#include <sqlite3.h>

#include <algorithm>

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

bool TableAccess::scanInOrder(const KeyDef* key, int rangeComponents, const std::function<bool(Record&)>& each) {
  if (!key) return scan(each);
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return fail(error::NoMoreRecords, QStringLiteral("No Records"));
  const KeySql& k = TableSql::of(*table_).keys[size_t(key->index)];
  const size_t n = size_t(std::clamp(rangeComponents, 0, int(key->components.size())));
  constexpr int notPrepared = -1;
  const Record bounds = *record_;
  bool stopped = false;
  int64_t delivered = 0;
  const auto pass = [&](const std::string& statement) {
    Statement* s = db_->prepare(statement);
    if (!s) return notPrepared;
    s->reset();
    bindComponents(s->get(), 1, bounds, *key, int(n));
    int rc = SQLITE_ROW;
    int64_t seen = 0;
    while ((rc = s->step()) == SQLITE_ROW) {
      // A second pass (without the damaged index) skips what the first one already handed out.
      if (seen++ < delivered) continue;
      ++delivered;
      readRow(s->get(), *record_);
      if (!each(*record_)) {
        stopped = true;
        rc = SQLITE_DONE;
        break;
      }
    }
    s->reset();
    return rc;
  };
  order_ = nullptr;
  detour_.reset();
  place_ = Place::Start;
  const bool withoutIndex = readsWithoutIndex(*key);
  int rc = pass(withoutIndex ? k.withoutIndex.recordsInOrder[n] : k.recordsInOrder[n]);
  if (rc != SQLITE_DONE && rc != notPrepared && !stopped && !withoutIndex && metDamage()) {
    // The key's index alone gives these rows: read on without it.
    const QString cause = db_->errorText();
    rc = pass(k.withoutIndex.recordsInOrder[n]);
    if (rc == SQLITE_DONE && !keyFoundDamaged(*key, cause)) return false;
  }
  if (rc == notPrepared) return storageFailure("scan");
  if (rc != SQLITE_DONE) return rowReadFailure("scan");
  succeed();
  return true;
}

}  // namespace kinovar::tables
