// Rows a benchmark stores before it measures: `n` records of one table in one transaction, each
// filled by `fill(record, i)` for i = 1 .. n on a cleared buffer; or one record, numbered as the
// table numbers a new one.
#pragma once
#include <QString>
#include <functional>

#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::bench {

inline void insertRows(const char* label, int n, const std::function<void(tables::Record&, int)>& fill) {
  tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
  table.open();
  table.beginTransaction(tables::Prompting::Silent);
  for (int i = 1; i <= n; ++i) {
    table.record().clear();
    fill(table.record(), i);
    table.insert(tables::Prompting::Silent);
  }
  table.commit();
  table.close();
}

// One new record filled by `fill`; its number when the table numbers its records, else 0.
inline int32_t storeOne(const char* label, const std::function<void(tables::Record&)>& fill) {
  tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
  table.open();
  table.primeNewRecord(tables::Prompting::Silent);
  fill(table.record());
  // A numbered table stored the primed record already; any other gets its first write here.
  if (table.record().rowId) table.update(tables::Prompting::Silent);
  else table.insert(tables::Prompting::Silent);
  const tables::KeyDef* primary = table.table().primaryKey();
  const int32_t id = primary && primary->numberedField() ? table.record().get<int32_t>(primary->numberedField()) : 0;
  table.close();
  return id;
}

// The record whose key `key` holds `number` changed by `change` and written back; nothing when
// there is none.
inline void updateOne(const char* label, const char* field, const char* key, int32_t number,
                      const std::function<void(tables::Record&)>& change) {
  tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
  table.open();
  table.record().clear();
  table.record().set(table.field(QString::fromLatin1(field)), number);
  if (table.fetch(table.key(QString::fromLatin1(key)))) {
    change(table.record());
    table.update(tables::Prompting::Silent);
  }
  table.close();
}

}  // namespace kinovar::bench
