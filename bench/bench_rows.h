// Rows a benchmark stores before it measures: `n` records of one table in one transaction, each
// filled by `fill(record, i)` for i = 1 .. n on a cleared buffer.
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

}  // namespace kinovar::bench
