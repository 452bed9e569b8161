/*
 * Builds, once per table, the SQL text the table layer runs against SQLite, and provides the
 * functions that bind record values to it and read rows back. Each table has a "_row" integer
 * primary key, a "_rev" write counter, one column per field, and a folded "_key_" twin column for
 * each text field that a key uses. Keys compare and index through these twins. Statements list the
 * plain columns first and then the twins, and bindColumns and readRow follow that same order.
 * Update and delete match both _row and _rev. The relation helpers build conditions, and
 * numbered-parameter statements, that cascade through a parent's rows to its child rows.
 */
#include "tables/table_sql.h"

#include "tables/record.h"
#include "tables/sqlite_database.h"

#include <sqlite3.h>

namespace kinovar::tables {

// Double quotes make the name an SQL identifier, so a field named like a keyword still works.
std::string quoted(const QString& name) { return '"' + name.toStdString() + '"'; }

namespace {

// A text key component is compared and indexed through its folded twin column.
bool isFolded(const FieldDef& f) { return f.type == FieldType::String && !f.isArray(); }

// For example, field Name gets the twin column "_key_Name".
std::string foldedName(const FieldDef& f) { return quoted(QStringLiteral("_key_") + f.name); }

// The column a key compares and sorts by.
std::string compared(const FieldDef& f) { return isFolded(f) ? foldedName(f) : quoted(f.name); }

// The folded twin of a text key column: the layer writes it with every row (as
// foldKeyText() gives it), so its index sorts in SQLite's built-in order.
std::string foldedColumn(const FieldDef& f) { return foldedName(f) + " TEXT NOT NULL DEFAULT ''"; }

// The text fields that some key compares, in column order, each once.
std::vector<const FieldDef*> foldedFields(const TableDef& table) {
  // Walks the columns in order, so each field is added at most once even if several keys use it.
  std::vector<const FieldDef*> fields;
  for (const FieldDef* f : table.columns()) {
    const bool inKey = std::any_of(table.keys.begin(), table.keys.end(), [f](const KeyDef& key) {
      return std::find(key.components.begin(), key.components.end(), f) != key.components.end();
    });
    if (inKey && isFolded(*f)) fields.push_back(f);
  }
  return fields;
}

// An array of any type is stored as raw bytes. Decimal, like every other type not listed, gets
// INTEGER because it is bound as a scaled int64.
const char* columnType(const FieldDef& f) {
  if (f.isArray() || f.type == FieldType::Blob) return "BLOB";
  switch (f.type) {
    case FieldType::String: return "TEXT NOT NULL DEFAULT ''";
    case FieldType::Memo: return "TEXT NOT NULL DEFAULT ''";
    case FieldType::SReal:
    case FieldType::Real: return "REAL NOT NULL DEFAULT 0";
    default: return "INTEGER NOT NULL DEFAULT 0";
  }
}

// "_row" closes the list as a last tie-breaker, so the order is total even for a non-unique key.
// For example, a key (Name, Id) with " DESC" gives "_key_Name" DESC,"Id" DESC,"_row" DESC.
std::string componentList(const KeyDef& key, const char* order = "") {
  std::string list;
  for (const FieldDef* f : key.components) list += compared(*f) + order + ",";
  return list + "\"_row\"" + order;
}

// The condition a record must meet to be in an "exclude empty" key: not every component empty.
std::string inKey(const KeyDef& key) {
  // "1" is always true, so every caller can AND the filter in without a special case.
  if (!key.excludeEmpty) return "1";
  std::string all;
  for (const FieldDef* f : key.components) {
    if (!all.empty()) all += " AND ";
    // Tests the stored column, not the folded twin. A String is empty when it equals '' and any
    // other type when it equals 0, e.g. NOT ("A"='' AND "B"=0).
    all += quoted(f->name) + (f->type == FieldType::String ? "=''" : "=0");
  }
  return "NOT (" + all + ")";
}

// For example, 3 gives "?,?,?" and 0 gives "".
std::string placeholders(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += i ? ",?" : "?";
  return text;
}

TableSql build(const TableDef& table, const QString& storedName) {
  TableSql sql;
  const std::string name = quoted(storedName);
  std::string columns;
  // An INTEGER PRIMARY KEY column is SQLite's rowid. "_rev" starts at 0 and each update raises it.
  std::string definitions = "\"_row\" INTEGER PRIMARY KEY, \"_rev\" INTEGER NOT NULL DEFAULT 0";
  std::string assignments;
  for (const FieldDef* f : table.columns()) {
    columns += (columns.empty() ? "" : ",") + quoted(f->name);
    definitions += ", " + quoted(f->name) + " " + columnType(*f);
    sql.columnDefinitions.emplace_back(f->name, quoted(f->name) + " " + columnType(*f));
    // The trailing comma is intended: the update statement appends the "_rev" assignment after it.
    assignments += quoted(f->name) + "=?,";
  }
  // The twins come after all the plain columns in insert, update and copy. bindColumns binds them
  // in that same order, so the insert needs columns().size() + folded.size() placeholders.
  sql.folded = foldedFields(table);
  std::string written = columns;
  std::string copied = columns;
  for (const FieldDef* f : sql.folded) {
    definitions += ", " + foldedColumn(*f);
    sql.columnDefinitions.emplace_back(QStringLiteral("_key_") + f->name, foldedColumn(*f));
    written += (written.empty() ? "" : ",") + foldedName(*f);
    // The copy recomputes each twin from its source column through kFoldFunction. copyColumns
    // names the target columns in the same order.
    copied += (copied.empty() ? "" : ",") + std::string(kFoldFunction) + "(" + quoted(f->name) + ")";
    assignments += foldedName(*f) + "=?,";
  }
  const std::string select = "SELECT \"_row\",\"_rev\"" + (columns.empty() ? "" : "," + columns) + " FROM " + name;
  sql.create = "CREATE TABLE " + name + " (" + definitions + ")";
  sql.copyColumns = "\"_row\",\"_rev\"" + (written.empty() ? "" : "," + written);
  sql.copyValues = "\"_row\",\"_rev\"" + (copied.empty() ? "" : "," + copied);
  sql.insert = "INSERT INTO " + name + " (" + written + ") VALUES (" +
               placeholders(table.columns().size() + sql.folded.size()) + ")";
  // Parameters run as the plain values, then the folded values, then _row, then the _rev that was
  // read. If another writer has raised _rev, no row matches and the write changes nothing.
  sql.update = "UPDATE " + name + " SET " + assignments + "\"_rev\"=\"_rev\"+1 WHERE \"_row\"=? AND \"_rev\"=?";
  sql.remove = "DELETE FROM " + name + " WHERE \"_row\"=? AND \"_rev\"=?";
  sql.removeAll = "DELETE FROM " + name;
  sql.count = "SELECT COUNT(*) FROM " + name;
  // Record order is _row order alone, with the current row id bound as the single parameter.
  sql.nextInRecordOrder = select + " WHERE \"_row\">? ORDER BY \"_row\" LIMIT 1";
  sql.previousInRecordOrder = select + " WHERE \"_row\"<? ORDER BY \"_row\" DESC LIMIT 1";
  sql.allInRecordOrder = select + " ORDER BY \"_row\"";
  sql.revisionOf = "SELECT \"_rev\" FROM " + name + " WHERE \"_row\"=?";
  sql.fetchRow = select + " WHERE \"_row\"=?";
  sql.rowsInRecordOrder = "SELECT \"_row\" FROM " + name + " ORDER BY \"_row\"";
  sql.reindex = "REINDEX " + name;

  // NOT INDEXED makes SQLite ignore every index of the table. These variants let a read go on when
  // a key's index is damaged, as rowsInOrder does after metDamage().
  const std::string unindexed = name + " NOT INDEXED";
  const std::string selectUnindexed =
      "SELECT \"_row\",\"_rev\"" + (columns.empty() ? "" : "," + columns) + " FROM " + unindexed;
  sql.countWithoutIndex = "SELECT COUNT(*) FROM " + unindexed;
  for (const KeyDef& key : table.keys) {
    KeySql k;
    const std::string filter = inKey(key);
    const std::string tuple = "(" + componentList(key) + ")";
    // There is one more placeholder than components because the tuple ends with "_row". The
    // row-value comparison (a,b,_row)>(?,?,?) finds the strict successor in the full order, so
    // records with equal keys are neither skipped nor repeated.
    const std::string holders = "(" + placeholders(key.components.size() + 1) + ")";
    std::string equal;
    for (const FieldDef* f : key.components) equal += " AND " + compared(*f) + "=?";
    std::string keyColumns;
    for (const FieldDef* f : key.components) keyColumns += (keyColumns.empty() ? "" : ",") + compared(*f);
    // The name is the part of the label after its first ':'. For example, stored name Orders with
    // label ORD:ByDate gives index Orders__ByDate.
    const QString indexName = storedName + QStringLiteral("__") + key.label.section(u':', 1);
    k.indexName = indexName.toStdString();
    // The index is built on the twin columns, so a unique key treats "ABC" and "abc" as equal.
    // With excludeEmpty, the index is partial with the same filter the queries use, so all-empty
    // records stay outside it and may repeat.
    k.createIndex = std::string("CREATE ") + (key.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                    quoted(indexName) + " ON " + name + " (" + keyColumns + ")" +
                    (key.excludeEmpty ? " WHERE " + filter : "");
    // Every component equal: a unique key has at most one such record, which needs no sorting.
    const std::string firstOfEqual = key.unique ? "" : " ORDER BY " + componentList(key);
    // The parameters are the key's components, bound folded by bindComponents.
    k.fetch = select + " WHERE " + filter + equal + firstOfEqual + " LIMIT 1";
    k.withoutIndex.fetch = selectUnindexed + " WHERE " + filter + equal + firstOfEqual + " LIMIT 1";
    k.next = select + " WHERE " + filter + " AND " + tuple + ">" + holders + " ORDER BY " + componentList(key) +
             " LIMIT 1";
    k.previous = select + " WHERE " + filter + " AND " + tuple + "<" + holders + " ORDER BY " +
                 componentList(key, " DESC") + " LIMIT 1";
    k.first = select + " WHERE " + filter + " ORDER BY " + componentList(key) + " LIMIT 1";
    k.last = select + " WHERE " + filter + " ORDER BY " + componentList(key, " DESC") + " LIMIT 1";
    // The indexed and NOT INDEXED variants share this text and differ only in the FROM clause.
    const auto rowsAfter = [&](const std::string& from) {
      return "SELECT \"_row\" FROM " + from + " WHERE " + filter + " AND " + tuple + ">" + holders + " ORDER BY " +
             componentList(key);
    };
    const auto rowsBefore = [&](const std::string& from) {
      return "SELECT \"_row\" FROM " + from + " WHERE " + filter + " AND " + tuple + "<" + holders + " ORDER BY " +
             componentList(key, " DESC");
    };
    k.rowsAfter = rowsAfter(name);
    k.rowsBefore = rowsBefore(name);
    k.withoutIndex.rowsAfter = rowsAfter(unindexed);
    k.withoutIndex.rowsBefore = rowsBefore(unindexed);
    // The group compares the components before the numbered one. For example, with numbered = 3,
    // two equality conditions are bound from the first two components, and MAX reads the stored
    // third column.
    if (const FieldDef* numbered = key.numberedField()) {
      std::string group;
      for (int i = 0; i < key.numbered - 1; ++i) group += " AND " + compared(*key.components[size_t(i)]) + "=?";
      // With the key's own condition, so that SQLite reads the highest value off the key's
      // (partial) index instead of scanning the table.
      k.maxNumbered = "SELECT MAX(" + quoted(numbered->name) + ") FROM " + name + " WHERE " + filter + group;
    }
    // Counts other records with the same key values. The parameters are the components and then
    // the record's own _row, so the record itself is not counted.
    k.countEqual = "SELECT COUNT(*) FROM " + name + " WHERE " + filter + equal + " AND \"_row\"<>?";
    std::string leading;
    // Entry n filters on the first n components, from 0 (the whole key) up to all of them, so each
    // vector holds components.size() + 1 statements. rowsInOrder indexes it by its clamped range
    // count.
    for (size_t n = 0; n <= key.components.size(); ++n) {
      if (n > 0) leading += " AND " + compared(*key.components[n - 1]) + "=?";
      const bool single = n == key.components.size() && key.unique;
      const std::string rest = " WHERE " + filter + leading + (single ? "" : " ORDER BY " + componentList(key));
      k.rowsInOrder.push_back("SELECT \"_row\" FROM " + name + rest);
      k.withoutIndex.rowsInOrder.push_back("SELECT \"_row\" FROM " + unindexed + rest);
      k.recordsInOrder.push_back(select + rest);
      k.withoutIndex.recordsInOrder.push_back(selectUnindexed + rest);
    }
    sql.keys.push_back(std::move(k));
  }
  return sql;
}

// The rows of `key` whose first `count` components equal parameters `first`, first+1, ...
std::string linkedRows(const KeyDef& key, int count, int first) {
  // Numbered parameters (?1, ?2 ...) let updateLinked place the new values after the old ones in
  // one statement.
  std::string where = inKey(key);
  for (int i = 0; i < count; ++i)
    where += " AND " + compared(*key.components[size_t(i)]) + "=?" + std::to_string(first + i);
  return where;
}

// Binds a text field as it is stored or, `folded`, as its key column compares it.
void bindText(sqlite3_stmt* stmt, int index, const Record& record, const FieldDef* f, bool folded) {
  // Trailing spaces and NULs of the fixed-size field are not bound. For example, "Smith" padded to
  // 8 bytes binds as "Smith".
  const unsigned char* p = record.raw().data() + f->offset;
  int n = f->size;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  // Plain ASCII is the same in Latin-1 and UTF-8: bind the record's bytes as they are.
  if (std::all_of(p, p + n, [](unsigned char c) { return c < 0x80; })) {
    if (!folded) {
      sqlite3_bind_text(stmt, index, reinterpret_cast<const char*>(p), n, SQLITE_TRANSIENT);
      return;
    }
    // Folding here lowers only A–Z. Any text with a byte of 0x80 or above goes through foldKeyText
    // instead.
    std::string small(reinterpret_cast<const char*>(p), size_t(n));
    for (char& c : small)
      if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    sqlite3_bind_text(stmt, index, small.data(), int(small.size()), SQLITE_TRANSIENT);
    return;
  }
  const QByteArray utf8 = (folded ? foldKeyText(record.text(f)) : record.text(f)).toUtf8();
  sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindField(sqlite3_stmt* stmt, int index, const Record& record, const FieldDef* f, bool folded) {
  if (f->isArray()) {
    const auto& raw = record.raw();
    // An array is bound as all of its raw bytes, with no trimming.
    sqlite3_bind_blob(stmt, index, raw.data() + f->offset, f->size, SQLITE_TRANSIENT);
    return;
  }
  switch (f->type) {
    case FieldType::String: bindText(stmt, index, record, f, folded); break;
    case FieldType::Memo: {
      const QByteArray utf8 = record.text(f).toUtf8();
      sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      break;
    }
    case FieldType::Blob: {
      const QByteArray bytes = record.blob(f);
      sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
      break;
    }
    // A 4-byte real goes in as kept, so a key of one compares with the rows stored before.
    case FieldType::SReal: sqlite3_bind_double(stmt, index, double(record.storedReal(f))); break;
    case FieldType::Real: sqlite3_bind_double(stmt, index, record.number(f)); break;
    // A Decimal goes in as its scaled integer, which matches its INTEGER column.
    case FieldType::Decimal: sqlite3_bind_int64(stmt, index, record.scaled(f)); break;
    // Every other numeric type passes through a double and is truncated to int64.
    default: sqlite3_bind_int64(stmt, index, sqlite3_int64(record.number(f))); break;
  }
}

bool isIntegral(FieldType type) {
  return type == FieldType::Byte || type == FieldType::Short || type == FieldType::UShort || type == FieldType::Long ||
         type == FieldType::ULong;
}

// Two fields whose stored values are equal exactly when copying one into the other keeps it.
bool storedAlike(const FieldDef& parent, const FieldDef& child) {
  // Only text with text, or integer with integer, counts as alike. Reals, decimals, memos, blobs
  // and arrays never do.
  if (parent.isArray() || child.isArray()) return false;
  return (isFolded(parent) && isFolded(child)) || (isIntegral(parent.type) && isIntegral(child.type));
}

const FieldDef* parentFieldOf(const RelationDef& relation, const FieldDef* child) {
  for (const auto& [from, to] : relation.links)
    if (to == child) return from;
  return nullptr;
}

}  // namespace

// Holds only when there is at least one link and each of the child key's leading links.size()
// components is linked from a parent field stored alike. Otherwise it returns false, including
// when the child key is shorter than the link list.
bool linksCompareInSql(const RelationDef& relation) {
  const auto n = relation.links.size();
  if (n == 0 || relation.childKey->components.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    const FieldDef* parent = parentFieldOf(relation, relation.childKey->components[i]);
    if (!parent || !storedAlike(*parent, *relation.childKey->components[i])) return false;
  }
  return true;
}

// The parent is dereferenced without a check, so each of the leading components must have a parent
// field, as linksCompareInSql ensures. Parent text is folded through kFoldFunction so that it
// compares with the child's twin column.
std::string linkedToRows(const RelationDef& relation, const std::string& parentRows) {
  const KeyDef& key = *relation.childKey;
  std::string columns;
  std::string sources;
  for (size_t i = 0; i < relation.links.size(); ++i) {
    const FieldDef* child = key.components[i];
    const FieldDef* parent = parentFieldOf(relation, child);
    const std::string source =
        isFolded(*parent) ? std::string(kFoldFunction) + "(" + quoted(parent->name) + ")" : quoted(parent->name);
    columns += (i ? "," : "") + compared(*child);
    sources += (i ? "," : "") + source;
  }
  return inKey(key) + " AND (" + columns + ") IN (SELECT " + sources + " FROM " +
         quoted(relation.parent->storedName()) + " WHERE " + parentRows + ")";
}

std::string linkedCondition(const KeyDef& key, int count) { return linkedRows(key, count, 1); }

std::string selectLinked(const TableDef& table, const KeyDef& key, int count) {
  std::string columns;
  for (const FieldDef* f : table.columns()) columns += "," + quoted(f->name);
  return "SELECT \"_row\",\"_rev\"" + columns + " FROM " + quoted(table.storedName()) + " WHERE " +
         linkedRows(key, count, 1) + " ORDER BY " + componentList(key);
}

std::string deleteLinked(const TableDef& table, const KeyDef& key, int count) {
  return "DELETE FROM " + quoted(table.storedName()) + " WHERE " + linkedRows(key, count, 1);
}

std::string updateLinked(const TableDef& table, const KeyDef& key, int count) {
  std::string assignments;
  for (int i = 0; i < count; ++i) {
    const FieldDef& f = *key.components[size_t(i)];
    // Parameter layout: ?1..?count hold the old key values in the WHERE, ?count+1..?2count the new
    // plain values, and ?2count+1.. the new folded values. For example, with count 2 and A folded:
    // A=?3, "_key_A"=?5, B=?4.
    assignments += quoted(f.name) + "=?" + std::to_string(count + 1 + i) + ",";
    if (isFolded(f)) assignments += foldedName(f) + "=?" + std::to_string(2 * count + 1 + i) + ",";
  }
  // The write counter moves on, so a buffer read before the cascade cannot overwrite it.
  return "UPDATE " + quoted(table.storedName()) + " SET " + assignments + "\"_rev\"=\"_rev\"+1 WHERE " +
         linkedRows(key, count, 1);
}

void bindLinkedUpdate(sqlite3_stmt* stmt, const Record& from, const Record& to, const KeyDef& key, int count) {
  // The old values are bound folded because the WHERE compares the twin columns. The new values
  // are bound both plain and folded to match updateLinked.
  bindComponents(stmt, 1, from, key, count);
  for (int i = 0; i < count; ++i) {
    const FieldDef* f = key.components[size_t(i)];
    bindField(stmt, count + 1 + i, to, f, false);
    if (isFolded(*f)) bindField(stmt, 2 * count + 1 + i, to, f, true);
  }
}

const TableSql& TableSql::of(const TableDef& table) {
  // Built on first use and kept in table.sql. Every later call returns the cached statements, even
  // if the definition has changed since.
  if (!table.sql) table.sql = std::make_shared<const TableSql>(build(table, table.storedName()));
  return *table.sql;
}

// The same SQL text for another stored name. It is not cached.
TableSql TableSql::twin(const TableDef& table, const QString& storedName) { return build(table, storedName); }

// Returns the next free parameter index so that the caller can bind _row and _rev after it. For
// example, 3 columns and 1 twin starting at 1 returns 5.
int bindColumns(sqlite3_stmt* stmt, int first, const Record& record) {
  for (const FieldDef* f : record.table().columns()) bindField(stmt, first++, record, f, false);
  for (const FieldDef* f : TableSql::of(record.table()).folded) bindField(stmt, first++, record, f, true);
  return first;
}

void bindComponents(sqlite3_stmt* stmt, int first, const Record& record, const KeyDef& key, int count) {
  for (int i = 0; i < count; ++i) bindField(stmt, first + i, record, key.components[size_t(i)], true);
}

// Expects the select's column order: _row, _rev, then the fields in columns() order. The twin
// columns are never read back.
void readRow(sqlite3_stmt* stmt, Record& record) {
  record.clear();
  record.rowId = sqlite3_column_int64(stmt, 0);
  record.revision = sqlite3_column_int64(stmt, 1);
  int column = 2;
  for (const FieldDef* f : record.table().columns()) {
    const int c = column++;
    if (f->isArray()) {
      // The stored bytes are cut to the field size. A NULL or empty value leaves the cleared field
      // as it is.
      const int n = std::min(sqlite3_column_bytes(stmt, c), f->size);
      const void* data = sqlite3_column_blob(stmt, c);
      if (data && n > 0) record.setBytes(f, QByteArray(static_cast<const char*>(data), n));
      continue;
    }
    switch (f->type) {
      case FieldType::String: {
        const auto* text = sqlite3_column_text(stmt, c);
        const int n = sqlite3_column_bytes(stmt, c);
        // ASCII text that fits the field is set as raw bytes. Any other text is decoded from UTF-8
        // and goes through setText.
        if (n <= f->size && std::all_of(text, text + n, [](unsigned char ch) { return ch < 0x80; })) {
          record.setBytes(f, QByteArray::fromRawData(reinterpret_cast<const char*>(text), n));
          break;
        }
        record.setText(f, QString::fromUtf8(reinterpret_cast<const char*>(text), n));
        break;
      }
      case FieldType::Memo: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        record.setText(f, QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
        break;
      }
      case FieldType::Blob: {
        const void* data = sqlite3_column_blob(stmt, c);
        record.setBlob(f, data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, c))
                               : QByteArray());
        break;
      }
      case FieldType::SReal:
      case FieldType::Real: record.setNumber(f, sqlite3_column_double(stmt, c)); break;
      case FieldType::Decimal: record.setScaled(f, sqlite3_column_int64(stmt, c)); break;
      // Integer types are read as int64 and handed to setNumber as a double.
      default: record.setNumber(f, double(sqlite3_column_int64(stmt, c))); break;
    }
  }
}

}  // namespace kinovar::tables
