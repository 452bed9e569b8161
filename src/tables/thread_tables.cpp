// The table objects of a logical thread: made for every declared table when the thread starts,
// so that no window finds one missing, and released together when it ends.
#include "tables/relation_tree.h"
#include "tables/table_access.h"
#include "core/thread_context.h"

namespace kinovar::tables {

void StartThreadTables() { StartThreadTables(Dictionary::instance(), ThreadContext::current()); }

void StartThreadTables(const Dictionary& dictionary, ThreadContext& context) {
  // Every access object first, then the trees that stand on them; relation entries wait for
  // their first need.
  for (const auto& table : dictionary.tables()) TableAccess::of(*table, context);
  for (const auto& table : dictionary.tables()) RelationTree::of(*table, context);
}

void EndThreadTables() { EndThreadTables(ThreadContext::current()); }

void EndThreadTables(ThreadContext& context) {
  RelationTree::releaseAll(context);
  TableAccess::releaseAll(context);
}

}  // namespace kinovar::tables
