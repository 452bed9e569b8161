#include "browse_form/record_store.h"

#include "tables/relation_tree.h"
#include "tables/table_access.h"

namespace kinovar::browse_form {

namespace {

// The relation tree that works on the same buffer as `table`, so children follow their parent.
tables::RelationTree& treeOf(tables::TableAccess& table) {
  return tables::RelationTree::of(table.table(), table.context());
}

}  // namespace

bool insertRecord(tables::TableAccess& table) {
  // A numbered table stored the record when it was prepared: what is left is to write it, and a
  // new record has no children yet whose links could change.
  using tables::Prompting;
  return table.record().rowId != 0 ? treeOf(table).update(Prompting::Interactive) : table.insert(Prompting::Interactive);
}

bool updateRecord(tables::TableAccess& table) { return treeOf(table).update(tables::Prompting::Interactive); }

bool deleteRecord(tables::TableAccess& table, tables::Prompting prompting) { return treeOf(table).remove(prompting); }

}  // namespace kinovar::browse_form
