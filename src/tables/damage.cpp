// Keys and pages that SQLite reports damaged ("database disk image is malformed"). A read that
// meets damage through a key is read again without the key's index: when that goes through, the
// index is at fault; it is rebuilt once, or else read without for the rest of the run (SQLite
// then reads the table's rows and sorts them, so the order stays the key's). When the read fails
// without the index too, a page of the table's own rows is at fault: a pass in a key's order goes
// on through the key's row ids past the rows it cannot read. Each damage is told once per key (or
// table) and run, at the read that meets it; nothing is written but a rebuild that works.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace kinovar::tables {

bool TableAccess::metDamage() const { return db_ && (db_->errorCode() & 0xff) == SQLITE_CORRUPT; }

bool TableAccess::readsWithoutIndex(const KeyDef& key) const {
  return db_ && db_->state(table_->storedName()).keysWithoutIndex.count(key.index) > 0;
}

void TableAccess::noteDamage() {
  if (metDamage()) db_->state(table_->storedName()).keysDamaged = true;
}

bool TableAccess::checkKeys() {
  SqliteDatabase::TableState& state = db_->state(table_->storedName());
  if (!state.keysChecked && !db_->readOnly()) {
    state.keysChecked = true;
    for (const KeySql& key : TableSql::of(*table_).keys)
      if (!db_->indexExists(key.indexName)) state.keysDamaged = true;
  }
  return repairKeys();
}

bool TableAccess::rebuildKey(const KeyDef& key, QString* why) {
  // Outside a transaction only, so that a caller's rollback cannot undo the repair; a read-only
  // connection cannot repair.
  if (db_->readOnly() || db_->depth() > 0) return false;
  const KeySql& k = TableSql::of(*table_).keys[size_t(key.index)];
  if (db_->begin() && db_->exec(k.createIndex) && db_->exec("REINDEX \"" + k.indexName + '"') && db_->commit())
    return true;
  *why = db_->errorText();
  db_->rollback();
  return false;
}

bool TableAccess::repairKeys() {
  SqliteDatabase::TableState& state = db_->state(table_->storedName());
  if (!state.keysDamaged || db_->depth() > 0 || db_->readOnly()) return true;
  state.keysDamaged = false;
  // Key by key, so one key that cannot be built leaves the others built; a key that could not
  // be built is not tried again in this run.
  QString reason;
  QStringList notBuilt;
  for (const KeyDef& key : table_->keys) {
    if (readsWithoutIndex(key)) continue;
    QString why;
    if (rebuildKey(key, &why)) continue;
    // A rebuild reads every row: when the table's own pages cannot be read, no key can be
    // rebuilt (each would fail on the same page), and the keys still give the order of the rows
    // that can be read.
    Statement* count = db_->prepare(TableSql::of(*table_).countWithoutIndex);
    const int rc = count ? count->step() : SQLITE_ERROR;
    if (count) count->reset();
    if (rc != SQLITE_ROW) {
      rowsFoundDamaged(db_->errorText());
      return true;
    }
    if (reason.isEmpty()) reason = why;
    notBuilt << key.description;
    state.keysWithoutIndex.insert(key.index);
  }
  // One message, whatever the outcome: the table stays open with its rows untouched.
  if (notBuilt.isEmpty())
    showMessage(TableMessage::InvalidKey, {messageName()});
  else
    showMessage(TableMessage::KeyNotBuilt, {messageName(), reason, notBuilt.join(QStringLiteral(", "))});
  return true;
}

bool TableAccess::keyFoundDamaged(const KeyDef& key, const QString& cause) {
  QString why = cause;
  const bool rebuilt = rebuildKey(key, &why);
  if (!rebuilt) db_->state(table_->storedName()).keysWithoutIndex.insert(key.index);
  const TableMessage message = rebuilt ? TableMessage::KeyRebuilt : TableMessage::KeyNotBuilt;
  return damageFound(message, {messageName(), rebuilt ? cause : why, key.description});
}

bool TableAccess::damageFound(TableMessage message, const MessageFill& fill) {
  damageMessage_ = message;
  damageFill_ = fill;
  fail(error::DamageFound, messageText(message, fill));
  if (readPrompting_ == Prompting::Silent) return false;
  showMessage(message, fill);
  return true;
}

void TableAccess::tellDamageFound() const {
  if (errorCode_ == error::DamageFound) showMessage(damageMessage_, damageFill_);
}

bool TableAccess::rowsFoundDamaged(const QString& cause) {
  SqliteDatabase::TableState& state = db_->state(table_->storedName());
  if (state.rowsDamaged) {
    fail(error::StorageFailed, cause);
    return true;
  }
  state.rowsDamaged = true;
  return damageFound(TableMessage::RecordsUnreadable, {messageName(), cause});
}

bool TableAccess::stepAfterDamage(bool forward) {
  const QString cause = db_->errorText();
  // Read again without the key's index: when that goes through, the index was at fault.
  if (startDetour(forward, true)) return keyFoundDamaged(*order_, cause) && stepAround(forward);
  // The table's own pages: the key's index still gives the order, past the rows that cannot be read.
  if (!startDetour(forward, false)) return rowReadFailure("next");
  return rowsFoundDamaged(cause) && stepAround(forward);
}

bool TableAccess::startDetour(bool forward, bool withoutIndex) {
  const KeySql& k = TableSql::of(*table_).keys[size_t(order_->index)];
  const std::string* sql = nullptr;
  if (place_ == Place::Start)
    sql = withoutIndex ? &k.withoutIndex.rowsInOrder.front() : &k.rowsInOrder.front();
  else if (forward)
    sql = withoutIndex ? &k.withoutIndex.rowsAfter : &k.rowsAfter;
  else
    sql = withoutIndex ? &k.withoutIndex.rowsBefore : &k.rowsBefore;
  Statement* s = db_->prepare(*sql);
  if (!s) return false;
  s->reset();
  if (place_ != Place::Start) {
    const int n = int(order_->components.size());
    bindComponents(s->get(), 1, *position_, *order_, n);
    const sqlite3_int64 row = place_ == Place::AtRecord ? position_->rowId
                              : forward                 ? std::numeric_limits<sqlite3_int64>::min()
                                                        : std::numeric_limits<sqlite3_int64>::max();
    sqlite3_bind_int64(s->get(), n + 1, row);
  }
  Detour detour{forward, {}, 0};
  int rc = SQLITE_ROW;
  while ((rc = s->step()) == SQLITE_ROW) detour.rows.push_back(sqlite3_column_int64(s->get(), 0));
  s->reset();
  if (rc != SQLITE_DONE) return false;
  if (place_ == Place::Start && !forward) std::reverse(detour.rows.begin(), detour.rows.end());
  detour_ = std::move(detour);
  return true;
}

bool TableAccess::stepAround(bool forward) {
  if ((!detour_ || detour_->forward != forward) && !startDetour(forward, readsWithoutIndex(*order_)))
    return rowReadFailure("next");
  Statement* s = db_->prepare(TableSql::of(*table_).fetchRow);
  if (!s) return storageFailure("next");
  while (detour_->next < detour_->rows.size()) {
    s->reset();
    sqlite3_bind_int64(s->get(), 1, detour_->rows[detour_->next++]);
    const int rc = s->step();
    if (rc == SQLITE_ROW) {
      readRow(s->get(), *record_);
      s->reset();
      *position_ = *record_;
      place_ = Place::AtRecord;
      succeed();
      return true;
    }
    s->reset();
    if (rc == SQLITE_DONE) continue;  // deleted since the pass began
    if (!metDamage()) return rowReadFailure("next");
    if (!rowsFoundDamaged(db_->errorText())) return false;
  }
  return fail(error::NoMoreRecords, QStringLiteral("No More Records"));
}

}  // namespace kinovar::tables
