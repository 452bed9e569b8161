// The SQL text of one declared table, made once from its declaration: one row per record with
// "_row" (the record's place in record order) and "_rev" (counts the writes, so a write over a
// record that another context changed meanwhile is noticed), then one column per field, then
// for each text field that a key compares its folded twin "_key_<field>", which the layer writes
// with the row and the key's index holds (case-insensitive for all of Latin-1, in SQLite's own
// order: no collation of ours is named in the schema, so any SQLite tool reads the file). Every
// name in it comes from the dictionary; every value is bound.
#pragma once
#include "tables/dictionary.h"

#include <string>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace kinovar::tables {

class Record;

struct KeySql {
  std::string indexName;     // as stored in the schema (unquoted)
  std::string createIndex;
  std::string fetch;         // WHERE every component = ?
  std::string next;          // after (components, _row)
  std::string previous;      // before (components, _row)
  std::string first;
  std::string last;
  std::string maxNumbered;   // highest numbered value within the group of the leading components
  std::string countEqual;    // rows with the same component values (duplicate check)
  // Row ids in key order; element n limits them to the first n components equal to the bound values.
  std::vector<std::string> rowsInOrder;
  // The same rows read whole, for a pass over them through one statement.
  std::vector<std::string> recordsInOrder;
  // Row ids in key order after (components, _row), and before it last first: the rest of a pass
  // that goes on past rows it cannot read (TableAccess's detour).
  std::string rowsAfter;
  std::string rowsBefore;
  // The same reads with SQLite told to use no index of the table, for a key whose index is
  // damaged and could not be rebuilt: SQLite reads the table's rows and sorts them, so the
  // order stays the key's, only slower.
  struct WithoutIndex {
    std::string fetch;
    std::string rowsAfter;
    std::string rowsBefore;
    std::vector<std::string> rowsInOrder;
    std::vector<std::string> recordsInOrder;
  } withoutIndex;
};

// The name of the function our connections give SQL to fold a text as a key compares it (for
// statements that copy rows of an earlier form; never named in a schema).
inline constexpr const char* kFoldFunction = "kinovar_fold";

struct TableSql {
  std::string create;
  // Every column of a row ("_row", "_rev", the fields, the folded twins) and, in the same order,
  // what a copy from a table of the same fields selects for them (the twins folded from their
  // fields): INSERT INTO t (copyColumns) SELECT copyValues FROM earlier.
  std::string copyColumns;
  std::string copyValues;
  // Each field's column and each folded twin, with its definition as CREATE gives it ("NAME" type
  // DEFAULT ...), unquoted name first: what a stored table that lacks the column is given.
  std::vector<std::pair<QString, std::string>> columnDefinitions;
  std::string insert;
  std::string update;        // ... WHERE _row = ? AND _rev = ?
  std::string remove;        // ... WHERE _row = ? AND _rev = ?
  std::string removeAll;     // every row
  std::string count;
  std::string countWithoutIndex;  // SQLite may count through any index, a damaged one too
  std::string nextInRecordOrder;
  std::string previousInRecordOrder;
  std::string allInRecordOrder;  // one statement for a whole pass (TableAccess::scan)
  std::string revisionOf;    // _rev of a _row
  std::string fetchRow;      // the row with a given _row
  std::string rowsInRecordOrder;
  std::string reindex;       // rebuilds every index of the table
  std::vector<KeySql> keys;  // by key index
  std::vector<const FieldDef*> folded;  // the text fields with a folded twin, in column order

  static const TableSql& of(const TableDef& table);
  // The same table stored under another name (an exchange file's twin of a database table):
  // the same columns, types and keys, its own table and index names.
  static TableSql twin(const TableDef& table, const QString& storedName);
};

// A table, column or index name as an SQL identifier: in double quotes (dictionary names only).
std::string quoted(const QString& name);

// Statements over the rows of `key` whose first `count` components equal the bound values (the
// children of one parent), for the cascades of the relation tree. Parameters 1..count are those
// values; updateLinked sets the first `count` components to new values, bound with
// bindLinkedUpdate().
std::string selectLinked(const TableDef& table, const KeyDef& key, int count);
std::string deleteLinked(const TableDef& table, const KeyDef& key, int count);
std::string updateLinked(const TableDef& table, const KeyDef& key, int count);

// The condition "`relation`'s child rows linked to a parent row that `parentRows` selects" (a
// condition on the parent table, whose parameters it keeps), so a whole level of a cascade is one
// statement. Exact only where linksCompareInSql(): every link joins fields that store a value
// alike (whole numbers with whole numbers, texts with texts) and leads the child key.
bool linksCompareInSql(const RelationDef& relation);
std::string linkedToRows(const RelationDef& relation, const std::string& parentRows);
// The condition "the first `count` components of `key` equal parameters 1..count" (as compared).
std::string linkedCondition(const KeyDef& key, int count);

// Binds the record's columns to parameters first, first+1, ... in column order, then the folded
// twins; returns the next parameter.
int bindColumns(sqlite3_stmt* stmt, int first, const Record& record);
// Binds updateLinked(): the children of `from` get the link values of `to`.
void bindLinkedUpdate(sqlite3_stmt* stmt, const Record& from, const Record& to, const KeyDef& key, int count);
// Binds a key's components from the record to parameters first, first+1, ... as the key compares
// them (texts folded), for conditions on the key.
void bindComponents(sqlite3_stmt* stmt, int first, const Record& record, const KeyDef& key, int count);
// Reads a selected row (_row, _rev, columns...) into the record.
void readRow(sqlite3_stmt* stmt, Record& record);

}  // namespace kinovar::tables
