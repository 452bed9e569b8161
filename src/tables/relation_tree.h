// RelationTree: one declared table with the tables joined to it by relations, as one context
// sees them. It opens a table together with every related table, and it updates and deletes a
// record together with its children, following the relations' actions in one transaction.
//
//   RelationTree& persons = RelationTree::of(u"ATHLETE");
//   if (!persons.open()) return;             // ATHLETE and every table related to it
//   TableAccess& athlete = persons.access(); // the buffer, keys and reading order as usual
//   ...
//   persons.update(Prompting::Interactive);  // a changed ATH:ATHID reaches every linked record
//   persons.remove(Prompting::Confirm);      // asks first; the person's tests go with it
//   persons.close();                         // closes what open() opened
//
// Child entries (this table as parent) and lookup entries (this table as child) are added in
// declared order on first need and kept until the context ends. A failed operation returns false
// and leaves its code and text in access() and the context's ErrorStatus, as TableAccess does;
// whether the user hears of it is the caller's choice (Prompting, tables/table_messages.h).
#pragma once
#include "tables/dictionary.h"
#include "tables/table_messages.h"

#include <vector>

namespace kinovar {
class ThreadContext;
}

namespace kinovar::tables {

class Record;
class TableAccess;

class RelationTree {
 public:
  RelationTree(const TableDef& table, ThreadContext& context);
  ~RelationTree();
  RelationTree(const RelationTree&) = delete;
  RelationTree& operator=(const RelationTree&) = delete;

  // The tree of `table` on the current context (or on `context`), created on first use.
  static RelationTree& of(const TableDef& table);
  static RelationTree& of(const TableDef& table, ThreadContext& context);
  // By label, from the dictionary of every catalogue; the label must be declared.
  static RelationTree& of(QStringView label);
  // Frees every tree of `context` (the end of a logical thread), closing what they opened.
  static void releaseAll(ThreadContext& context);

  const TableDef& table() const { return *table_; }
  TableAccess& access() { return *access_; }
  // A second declaration on another table's rows (own buffer and position) is an alias of that
  // table's tree; null otherwise.
  RelationTree* aliasOf();

  // Adds the relation entries in declared order; later calls do nothing.
  void registerRelations();
  // This table as parent: one entry per child relation. As child: one per parent relation.
  const std::vector<const RelationDef*>& children();
  const std::vector<const RelationDef*>& lookups();

  // Opens the table, then the tables of its entries, each of which opens the tables of its own
  // entries; a table already reached is skipped. The first failure stops and undoes the opening.
  bool open();
  // Closes again what the matching open() opened.
  void close();

  // Writes the buffer over its record; where a relation cascades and its link fields changed,
  // the new values go into every child (and on into the children's own children), all in one
  // transaction that waits at most 2 seconds for its locks.
  bool update(Prompting prompting);
  // Deletes the buffer's record with its children as the relations say, in one transaction
  // (Prompting::Confirm asks first). A failure undoes everything; Interactive offers to try again.
  bool remove(Prompting prompting);

  // Positions the child table of `relation` (one of children()) at the first child of the
  // buffer's record in the child key's order; the child's next() then reads the children, and
  // isChild() tells where they end. False when the link values cannot be held by the child.
  bool positionChildren(const RelationDef& relation);
  // Whether the child table's buffer holds a child of this buffer's record.
  bool isChild(const RelationDef& relation);

 private:
  friend class Cascade;

  bool openInto(std::vector<RelationTree*>& reached);
  bool removeOnce(Prompting prompting, bool& mayRetry);

  const TableDef* table_;
  ThreadContext* context_;
  TableAccess* access_;
  bool registered_ = false;
  std::vector<const RelationDef*> children_;
  std::vector<const RelationDef*> lookups_;
  std::vector<std::vector<TableAccess*>> openings_;  // what each open() opened, last on top
};

// Copies the parent's link values into the child record's link fields, each converted into the
// child field's own type. False when a value does not fit that type (it would name another
// parent), for example a negative number in an unsigned field.
bool copyLinkValues(const RelationDef& relation, const Record& parent, Record& child);

// Thread start and end: every table's TableAccess and RelationTree objects for `context`
// (the current one by default), created before any window opens and released when it ends.
void StartThreadTables();
void StartThreadTables(const Dictionary& dictionary, ThreadContext& context);
void EndThreadTables();
void EndThreadTables(ThreadContext& context);

}  // namespace kinovar::tables
