// The SQL text of one declared table, made once from its declaration: one row per record with
// "_row" (the record's place in record order) and "_rev" (counts the writes, so a write over a
// record that another context changed meanwhile is noticed), then one column per field. Every
// name in it comes from the dictionary; every value is bound.
#pragma once
#include "tables/dictionary.h"

#include <string>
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
};

struct TableSql {
  std::string create;
  std::string insert;
  std::string update;        // ... WHERE _row = ? AND _rev = ?
  std::string remove;        // ... WHERE _row = ? AND _rev = ?
  std::string count;
  std::string nextInRecordOrder;
  std::string previousInRecordOrder;
  std::string allInRecordOrder;  // one statement for a whole pass (TableAccess::scan)
  std::string revisionOf;    // _rev of a _row
  std::string fetchRow;      // the row with a given _row
  std::string rowsInRecordOrder;
  std::string reindex;       // rebuilds every index of the table
  std::vector<KeySql> keys;  // by key index

  static const TableSql& of(const TableDef& table);
  // The same table stored under another name (an exchange file's twin of a database table):
  // the same columns, types and keys, its own table and index names.
  static TableSql twin(const TableDef& table, const QString& storedName);
};

// Statements over the rows of `key` whose first `count` components equal the bound values (the
// children of one parent), for the cascades of the relation tree. Parameters 1..count are those
// values; updateLinked sets the first `count` components to parameters count+1..2*count.
std::string selectLinked(const TableDef& table, const KeyDef& key, int count);
std::string deleteLinked(const TableDef& table, const KeyDef& key, int count);
std::string updateLinked(const TableDef& table, const KeyDef& key, int count);

// Binds the record's columns to parameters first, first+1, ... in column order.
void bindColumns(sqlite3_stmt* stmt, int first, const Record& record);
// Binds a key's components from the record to parameters first, first+1, ...
void bindComponents(sqlite3_stmt* stmt, int first, const Record& record, const KeyDef& key, int count);
// Reads a selected row (_row, _rev, columns...) into the record.
void readRow(sqlite3_stmt* stmt, Record& record);

}  // namespace kinovar::tables
