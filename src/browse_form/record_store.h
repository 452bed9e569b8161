// The writes and deletes that windows make of their primary record. Every browse and form goes
// through these three functions, so the relations of the dictionary (children renumbered or
// removed with their parent, in one transaction) apply to every window alike, and a write over
// a record that another window changed meanwhile is refused with the table layer's message.
#pragma once
#include "tables/table_messages.h"

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::browse_form {

// Stores the buffer as a new record (or writes the record that numbering already stored).
bool insertRecord(tables::TableAccess& table);
bool updateRecord(tables::TableAccess& table);
// Deletes the record the buffer was read from, with its children (Prompting::Confirm asks first).
bool deleteRecord(tables::TableAccess& table, tables::Prompting prompting);

}  // namespace kinovar::browse_form
