#include "records/framework/record_store.h"

#include "core/tables/table_access.h"

namespace kinovar::records {

// The relation layer takes these over when it lands; until then a write touches its own table.

bool insertRecord(tables::TableAccess& table) {
  // A numbered table stored the record when it was prepared: what is left is to write it.
  return table.record().rowId != 0 ? table.update() : table.insert();
}

bool updateRecord(tables::TableAccess& table) { return table.update(); }

bool deleteRecord(tables::TableAccess& table, bool confirm) { return table.remove(confirm); }

}  // namespace kinovar::records
