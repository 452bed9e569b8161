/*
 * Keeps one RelationTree per declared table and thread context, owned by a slot of that context
 * and made on first request. Each tree copies its child and parent relation lists from the table
 * declaration on first need. open() walks child relations, then parent relations, depth first,
 * opening each table's access once, and records exactly those accesses so close() shuts the same
 * set, newest opening first. Positioning on children and testing whether a buffer is a child both
 * copy the parent's link values into a child record, which fails when a child field cannot hold
 * the value.
 */
#include "tables/relation_tree.h"

#include "tables/table_access.h"
#include "core/thread_context.h"

#include <algorithm>
#include <map>

namespace kinovar::tables {

namespace {

struct ContextTrees {
  // Clearing this map destroys every tree of the context, and each destructor closes what its
  // open() calls left open.
  std::map<const TableDef*, std::unique_ptr<RelationTree>> byTable;
};

}  // namespace

RelationTree::RelationTree(const TableDef& table, ThreadContext& context)
    : table_(&table), context_(&context), access_(&TableAccess::of(table, context)) {}

RelationTree::~RelationTree() {
  while (!openings_.empty()) close();
}

RelationTree& RelationTree::of(const TableDef& table) { return of(table, ThreadContext::current()); }

RelationTree& RelationTree::of(const TableDef& table, ThreadContext& context) {
  // The table objects exist before the trees, so the trees are released first.
  TableAccess::of(table, context);
  auto& slot = context.slot<ContextTrees>().byTable[&table];
  if (!slot) slot = std::make_unique<RelationTree>(table, context);
  return *slot;
}

RelationTree& RelationTree::of(QStringView label) {
  return of(Dictionary::instance().requireTable(label));
}

void RelationTree::releaseAll(ThreadContext& context) {
  if (context.hasSlot<ContextTrees>()) context.slot<ContextTrees>().byTable.clear();
}

// An alias gets its own tree, built on the same context as this one.
RelationTree* RelationTree::aliasOf() { return table_->aliasOf ? &of(*table_->aliasOf, *context_) : nullptr; }

void RelationTree::registerRelations() {
  if (registered_) return;
  registered_ = true;
  children_ = table_->children;
  lookups_ = table_->parents;
}

const std::vector<const RelationDef*>& RelationTree::children() {
  registerRelations();
  return children_;
}

const std::vector<const RelationDef*>& RelationTree::lookups() {
  registerRelations();
  return lookups_;
}

bool RelationTree::open() {
  std::vector<RelationTree*> reached;
  if (!openInto(reached)) {
    // Only tables whose open succeeded are in `reached`, so the failing table is not closed here.
    for (RelationTree* tree : reached) tree->access().close();
    return false;
  }
  std::vector<TableAccess*> opened;
  for (RelationTree* tree : reached) opened.push_back(tree->access_);
  openings_.push_back(std::move(opened));
  return true;
}

bool RelationTree::openInto(std::vector<RelationTree*>& reached) {
  // Reaching a table a second time counts as success; this ends cycles, e.g. A opens child B, B's
  // lookup back to A finds A already reached.
  if (std::find(reached.begin(), reached.end(), this) != reached.end()) return true;
  if (!access_->open()) return false;
  reached.push_back(this);
  registerRelations();
  for (const RelationDef* child : children_)
    if (!of(*child->child, *context_).openInto(reached)) return false;
  for (const RelationDef* parent : lookups_)
    if (!of(*parent->parent, *context_).openInto(reached)) return false;
  return true;
}

void RelationTree::close() {
  if (openings_.empty()) return;
  // Moved out before pop_back, which would otherwise destroy the list before its tables are
  // closed.
  const std::vector<TableAccess*> opened = std::move(openings_.back());
  openings_.pop_back();
  for (TableAccess* table : opened) table->close();
}

bool RelationTree::positionChildren(const RelationDef& relation) {
  TableAccess& child = of(*relation.child, *context_).access();
  child.record().clear();
  if (!copyLinkValues(relation, access_->record(), child.record())) {
    // On failure the child is left ordered by the child key but not positioned.
    child.setOrder(relation.childKey);
    return false;
  }
  child.setPosition(relation.childKey);
  return true;
}

bool RelationTree::isChild(const RelationDef& relation) {
  const Record& child = of(*relation.child, *context_).access().record();
  Record expected(*relation.child);
  // Expected values pass through the same conversion as the child field, so numbers compare in the
  // child's own type and text ignores case.
  if (!copyLinkValues(relation, access_->record(), expected)) return false;
  for (const auto& [parentField, childField] : relation.links) {
    const bool same = childField->isText()
                          ? child.text(childField).compare(expected.text(childField), Qt::CaseInsensitive) == 0
                          : child.number(childField) == expected.number(childField);
    if (!same) return false;
  }
  return true;
}

bool copyLinkValues(const RelationDef& relation, const Record& parent, Record& child) {
  for (const auto& [from, to] : relation.links) {
    if (from->isText() || to->isText()) {
      const QString value = parent.text(from);
      child.setText(to, value);
      // Reading the value back catches a conversion by the child field: any difference means the
      // link cannot be held.
      if (child.text(to) != value) return false;
    } else {
      const double value = parent.number(from);
      child.setNumber(to, value);
      if (child.number(to) != value) return false;
    }
  }
  return true;
}

}  // namespace kinovar::tables
