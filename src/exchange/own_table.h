// A database table read and written through a table object of the caller's own on the current
// context, so the buffers and positions of the windows that hold the same table stay put.
// Closed when it goes.
#pragma once
#include "core/thread_context.h"
#include "tables/table_access.h"

namespace kinovar::exchange {

class OwnTable {
 public:
  explicit OwnTable(QStringView label)
      : access_(*tables::Dictionary::instance().table(label), ThreadContext::current()) {}
  ~OwnTable() { access_.close(); }
  OwnTable(const OwnTable&) = delete;
  OwnTable& operator=(const OwnTable&) = delete;

  tables::TableAccess* operator->() { return &access_; }
  tables::TableAccess& access() { return access_; }
  tables::Record& record() { return access_.record(); }
  const tables::FieldDef* field(QStringView label) const { return access_.field(label); }
  const tables::KeyDef* key(QStringView label) const { return access_.key(label); }

  // The record whose `key` (a unique key of one component) holds `value`; false when none.
  bool fetchBy(const tables::KeyDef* key, qint64 value) {
    access_.record().clear();
    access_.record().set(key->components.front(), value);
    return access_.fetch(key);
  }
  // The row ids of the records whose `key` begins with `value`, in key order.
  std::vector<int64_t> rowsWith(const tables::KeyDef* key, qint64 value) {
    std::vector<int64_t> rows;
    access_.record().clear();
    access_.record().set(key->components.front(), value);
    access_.rowsInOrder(key, 1, rows);
    return rows;
  }

 private:
  tables::TableAccess access_;
};

}  // namespace kinovar::exchange
