// New records and automatic numbering: the next number is the highest stored value plus 1 (within
// the group of the leading key components), taken inside a write transaction and stored at once,
// so no other context or program can take the same number.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"

#include <sqlite3.h>

namespace kinovar::tables {

namespace {

// Each round tries the begin, number, insert and commit sequence this many times before the user
// is asked whether to go on.
constexpr int kAttempts = 3;

// A table needs the transactional insert in primeNewRecord only when one of its keys has a
// numbered component.
bool hasNumberedKey(const TableDef& table) {
  return std::any_of(table.keys.begin(), table.keys.end(), [](const KeyDef& k) { return k.numbered > 0; });
}

}  // namespace

// For each numbered key, binds the key's first numbered-1 components from the record, reads the
// highest stored number in that group and writes highest+1. For example, with numbered 2 and a
// first component of 7, a stored maximum of 41 for group 7 gives 42. KeepGiven leaves a nonzero
// value the caller set.
bool TableAccess::numberKeys(Numbering numbering) {
  const TableSql& sql = TableSql::of(*table_);
  for (const KeyDef& key : table_->keys) {
    if (!key.numbered) continue;
    if (numbering == Numbering::KeepGiven && record_->get<int64_t>(key.numberedField()) != 0) continue;
    Statement* s = db_->prepare(sql.keys[size_t(key.index)].maxNumbered);
    if (!s) return storageFailure("numbering");
    s->reset();
    bindComponents(s->get(), 1, *record_, key, key.numbered - 1);
    const int rc = s->step();
    // The value is read before the reset because column values are only available while the
    // statement stands on the row.
    const sqlite3_int64 highest = rc == SQLITE_ROW ? sqlite3_column_int64(s->get(), 0) : 0;
    s->reset();
    // The check comes after the reset so that the statement is released on failure as well.
    if (rc != SQLITE_ROW) return storageFailure("numbering");
    record_->set(key.numberedField(), highest + 1);
  }
  return true;
}

// Clears the buffer, applies the declared defaults and the caller's seed. For a numbered database
// table it then inserts the record at once, so the number is taken before any other writer can
// take it.
bool TableAccess::primeNewRecord(Prompting prompting, const std::function<void(Record&)>& seed) {
  if (!ensureOpen()) return false;
  record_->clear();
  for (const DefaultDef& d : table_->defaults) {
    if (const double* number = std::get_if<double>(&d.value)) {
      for (int e = 0; e < d.field->elements; ++e) record_->setNumber(d.field, *number, e);
    } else {
      record_->setText(d.field, std::get<QString>(d.value));
    }
  }
  if (seed) seed(*record_);
  if (!hasNumberedKey(*table_) || table_->storage == Storage::TextLines) {
    succeed();
    return true;
  }
  if (db_->readOnly()) return refuseWrite(prompting, TableMessage::RecordInsert);
  // When a round fails, the user is asked; Yes starts another full round of attempts, and any
  // other answer returns false.
  for (;;) {
    QString reason;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (db_->begin()) {
        // Numbering and insert share one transaction, so the max+1 read cannot be taken by another
        // writer before the commit.
        if (numberKeys() && insertRow() && db_->commit()) {
          succeed();
          return true;
        }
        reason = db_->errorText();
        db_->rollback();
      } else {
        reason = db_->errorText();
      }
    }
    // The row id is cleared because the failed insert was rolled back.
    record_->rowId = 0;
    const KeyDef* numbered = nullptr;
    for (const KeyDef& key : table_->keys)
      if (key.numbered && !numbered) numbered = &key;
    fail(error::NumberingFailed, reason);
    if (showMessage(prompting, TableMessage::AutoIncrement, {messageName(), reason, numbered->description}) != ButtonYes)
      return false;
  }
}

}  // namespace kinovar::tables
