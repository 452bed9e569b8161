/*
 * Keeps one SQLite file whose tables are twins of database tables. create() opens it read-write
 * with a rollback journal. openForeign() opens it read-only and runs schemaAccepted, which checks
 * every schema entry, the column lists and the index shapes, registering each accepted table
 * through useTwin. twins_ maps a twin name to its table definition and generated SQL. add,
 * addUnlessThere and readAll only work on names registered there by createTwin, useTwin or an
 * accepted openForeign. readAll checks each value with fits and reads damaged rows partly through
 * readFitting. errorText joins SQLite's words with the system's reason where one can be found.
 */
#include "exchange/exchange_file.h"

#include "tables/sqlite_database.h"
#include "tables/table_sql.h"

#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <sqlite3.h>

namespace kinovar::exchange {

using tables::FieldDef;
using tables::FieldType;
using tables::Record;
using tables::SqliteDatabase;
using tables::Statement;
using tables::TableDef;
using tables::TableSql;

namespace {

// Resets a cached statement when the function that stepped it returns.
struct Stepping {
  // The destructor resets the statement on every return path, so the next prepare of the same SQL
  // gets it unstepped and unbound.
  Statement* statement;
  ~Stepping() { statement->reset(); }
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
  // the function returns.
  sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Checks that the integer is in the field's range. For Decimal the magnitude must stay below
// 10^length: length 5 takes 99999 and refuses 100000. Types not listed never take an integer.
bool integerFits(FieldType type, sqlite3_int64 v, const FieldDef& f) {
  switch (type) {
    case FieldType::Byte: return v >= 0 && v <= 0xFF;
    case FieldType::Short: return v >= INT16_MIN && v <= INT16_MAX;
    case FieldType::UShort: return v >= 0 && v <= 0xFFFF;
    case FieldType::Long: return v >= INT32_MIN && v <= INT32_MAX;
    case FieldType::ULong: return v >= 0 && v <= UINT32_MAX;
    case FieldType::Decimal: return std::llabs(v) < std::pow(10.0, f.length);
    default: return false;
  }
}

// Whether column `c` of a row holds a value the field can take as it is.
bool fits(sqlite3_stmt* stmt, int c, const FieldDef& f) {
  // An array needs a blob of exactly f.size bytes. A plain Blob takes any blob or NULL.
  const int type = sqlite3_column_type(stmt, c);
  if (f.isArray() || f.type == FieldType::Blob) {
    if (f.type == FieldType::Blob) return type == SQLITE_BLOB || type == SQLITE_NULL;
    return type == SQLITE_BLOB && sqlite3_column_bytes(stmt, c) == f.size;
  }
  switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: {
      // Text must be stored as TEXT, hold at most size (String) or length (Memo) characters, and
      // keep every character at or below 0xFF: "é" fits, "€" does not.
      if (type != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
      const QString value = QString::fromUtf8(text, sqlite3_column_bytes(stmt, c));
      const int most = f.type == FieldType::String ? f.size : f.length;
      return value.size() <= most && std::all_of(value.begin(), value.end(), [](QChar ch) { return ch.unicode() <= 0xFF; });
    }
    case FieldType::SReal:
    case FieldType::Real:
      // A real may be stored as an integer or a float but must be finite; NULL is refused.
      return (type == SQLITE_FLOAT || type == SQLITE_INTEGER) && std::isfinite(sqlite3_column_double(stmt, c));
    // Every other type needs an INTEGER within integerFits.
    default: return type == SQLITE_INTEGER && integerFits(f.type, sqlite3_column_int64(stmt, c), f);
  }
}

// Of a damaged row, the plain numbers and texts that are sound, so the user can be told which
// test it was.
void readFitting(sqlite3_stmt* stmt, Record& record) {
  record.clear();
  // The first two result columns are skipped, as readAll does with i + 2.
  int c = 2;
  for (const FieldDef* f : record.table().columns()) {
    const int column = c++;
    // Arrays, blobs and values that do not fit stay as cleared.
    if (f->isArray() || f->type == FieldType::Blob || !fits(stmt, column, *f)) continue;
    if (f->isText())
      record.setText(f, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    else if (f->type == FieldType::Decimal)
      record.setScaled(f, sqlite3_column_int64(stmt, column));
    else
      record.setNumber(f, sqlite3_column_double(stmt, column));
  }
}

// The defaulted == compares every member, the column order included.
struct IndexShape {
  bool unique = false;
  bool partial = false;
  QStringList columns;
  bool operator==(const IndexShape&) const = default;
};

// Names each key as it is named in the file. A label "ATH:BYNAME" on twin "AthleteEXP" gives
// "AthleteEXP__BYNAME", unique from the key and partial when it excludes empty values.
std::map<QString, IndexShape> declaredIndexes(const TableDef& table, const QString& twin) {
  std::map<QString, IndexShape> shapes;
  for (const tables::KeyDef& key : table.keys) {
    IndexShape shape{key.unique, key.excludeEmpty, {}};
    // A text component is indexed through its folded twin column, as in the database.
    const auto& folded = TableSql::of(table).folded;
    for (const FieldDef* f : key.components)
      shape.columns << (std::find(folded.begin(), folded.end(), f) != folded.end() ? QStringLiteral("_key_") + f->name
                                                                                    : f->name);
    // A second key with the same label part replaces the first.
    shapes[twin + QStringLiteral("__") + key.label.section(u':', 1)] = shape;
  }
  return shapes;
}

}  // namespace

ExchangeFile::ExchangeFile() : db_(std::make_unique<SqliteDatabase>()) {}
ExchangeFile::~ExchangeFile() = default;

bool ExchangeFile::create(const QString& path) {
  // Twins of an earlier file are forgotten; the tables in this file are only known once useTwin or
  // createTwin names them.
  twins_.clear();
  ownError_.clear();
  // A file that travels is one file: no write-ahead log beside it. Opened in that mode from the
  // start, so an export that changes nothing leaves the earlier file byte for byte.
  if (!db_->open(path, SqliteDatabase::Mode::ReadWrite, SqliteDatabase::Journal::Rollback)) return false;
  // A file that opens but refuses writes gets its own message, and errorCode then reports
  // SQLITE_READONLY.
  if (db_->writeRefused()) {
    ownError_ = QStringLiteral("The file %1 is write-protected.").arg(path);
    return false;
  }
  return true;
}

ExchangeFile::Verdict ExchangeFile::openForeign(const QString& path, const ExchangeKind& kind) {
  twins_.clear();
  ownError_.clear();
  if (!db_->open(path, SqliteDatabase::Mode::ReadOnly)) return Verdict::NotOpened;
  // A file that opens but fails the check is closed again, so the two failures are told apart.
  if (!schemaAccepted(kind)) {
    db_->close();
    return Verdict::NotExchangeFile;
  }
  return Verdict::Accepted;
}

bool ExchangeFile::schemaAccepted(const ExchangeKind& kind) {
  Statement* schema = db_->prepare("SELECT type, name, tbl_name FROM sqlite_schema");
  if (!schema) return false;
  std::map<QString, IndexShape> expectedIndexes;
  std::set<QString> tablesFound;
  std::vector<std::pair<QString, QString>> indexesFound;  // index, table
  {
    Stepping s{schema};
    int rc;
    // Every schema entry must be a table or an index; any other type rejects the file.
    while ((rc = schema->step()) == SQLITE_ROW) {
      const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(schema->get(), 0)));
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(schema->get(), 1)));
      const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(schema->get(), 2)));
      if (type == u"table") tablesFound.insert(name);
      else if (type == u"index") indexesFound.emplace_back(name, table);
      else return false;  // views and triggers are code, not data
    }
    // Stepping that stops before SQLITE_DONE rejects the file.
    if (rc != SQLITE_DONE) return false;  // not an SQLite file, or a damaged one
  }
  for (const QString& name : tablesFound) {
    // The twin name is mapped back to its database table through the kind; a table the kind does
    // not name rejects the file.
    const QString label = [&] {
      for (const ExchangeTable& t : kind.tables)
        if (t.twin == name) return t.table;
      return QString();
    }();
    const TableDef* def = label.isEmpty() ? nullptr : tables::Dictionary::instance().table(label);
    if (!def) return false;
    // The stored columns must match exactly and in order: _row, _rev, the declared columns, then a
    // _key_ column for each folded text field.
    QStringList expected{QStringLiteral("_row"), QStringLiteral("_rev")};
    for (const FieldDef* f : def->columns()) expected << f->name;
    for (const FieldDef* f : TableSql::of(*def).folded) expected << QStringLiteral("_key_") + f->name;
    QStringList stored;
    Statement* info = db_->prepare("SELECT name FROM pragma_table_info(?1)");
    if (!info) return false;
    {
      Stepping s{info};
      bindText(info->get(), 1, name);
      while (info->step() == SQLITE_ROW)
        stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info->get(), 0)));
    }
    if (stored != expected) return false;
    // merge keeps an entry already present under the same name.
    expectedIndexes.merge(declaredIndexes(*def, name));
    useTwin(*def, name);
  }
  // Every index in the file must carry an expected name and belong to a table that was found.
  for (const auto& [index, table] : indexesFound) {
    const auto wanted = expectedIndexes.find(index);
    if (wanted == expectedIndexes.end() || !tablesFound.contains(table)) return false;
    IndexShape shape;
    Statement* list = db_->prepare("SELECT \"unique\", partial FROM pragma_index_list(?1) WHERE name=?2");
    Statement* info = db_->prepare("SELECT name FROM pragma_index_info(?1)");
    if (!list || !info) return false;
    {
      Stepping s{list};
      bindText(list->get(), 1, table);
      bindText(list->get(), 2, index);
      if (list->step() != SQLITE_ROW) return false;
      shape.unique = sqlite3_column_int(list->get(), 0) != 0;
      shape.partial = sqlite3_column_int(list->get(), 1) != 0;
    }
    {
      Stepping s{info};
      bindText(info->get(), 1, index);
      while (info->step() == SQLITE_ROW) {
        const auto* column = sqlite3_column_text(info->get(), 0);
        // An index over an expression reports no column name, so it is refused.
        if (!column) return false;  // an expression, not a column
        shape.columns << QString::fromUtf8(reinterpret_cast<const char*>(column));
      }
    }
    if (!(shape == wanted->second)) return false;
  }
  return true;
}

void ExchangeFile::close() {
  twins_.clear();
  db_->close();
}

void ExchangeFile::useTwin(const TableDef& table, const QString& name) {
  // Replaces any earlier entry of that name with SQL generated for the table under the twin name.
  twins_[name] = Twin{&table, std::make_shared<const TableSql>(TableSql::twin(table, name))};
}

bool ExchangeFile::hasTwin(const QString& name) const { return twins_.contains(name); }

const ExchangeFile::Twin* ExchangeFile::twin(const QString& name) const {
  const auto found = twins_.find(name);
  return found == twins_.end() ? nullptr : &found->second;
}

bool ExchangeFile::createTwin(const TableDef& table, const QString& name) {
  // The twin is registered first so its SQL can be used, and erased again if a statement fails.
  useTwin(table, name);
  const TableSql& sql = *twins_[name].sql;
  const std::string quoted = '"' + name.toStdString() + '"';
  // Any table already holding the name is dropped before the twin is created.
  if (!db_->exec("DROP TABLE IF EXISTS " + quoted) || !db_->exec(sql.create)) {
    twins_.erase(name);
    return false;
  }
  for (const tables::KeySql& key : sql.keys)
    if (!db_->exec(key.createIndex)) {
      twins_.erase(name);
      return false;
    }
  return true;
}

bool ExchangeFile::add(const QString& name, const Record& record) {
  const Twin* t = twin(name);
  if (!t) return false;
  Statement* insert = db_->prepare(t->sql->insert);
  if (!insert) return false;
  Stepping s{insert};
  // Parameters start at 1 and take the record's columns.
  tables::bindColumns(insert->get(), 1, record);
  return insert->step() == SQLITE_DONE;
}

// Returns AlreadyThere at the first unique key with a matching row. Written comes only when no key
// matches and the insert succeeds.
ExchangeFile::Added ExchangeFile::addUnlessThere(const QString& name, const Record& record) {
  const Twin* t = twin(name);
  if (!t) return Added::Failed;
  for (const tables::KeyDef& key : t->table->keys) {
    if (!key.unique) continue;
    // A key that excludes empty values is skipped when all its components are empty, since such a
    // record is outside that index.
    const bool outOfKey = key.excludeEmpty && std::all_of(key.components.begin(), key.components.end(),
                                                          [&](const FieldDef* f) { return record.isEmpty(f); });
    if (outOfKey) continue;
    Statement* count = db_->prepare(t->sql->keys[size_t(key.index)].countEqual);
    if (!count) return Added::Failed;
    Stepping s{count};
    const int n = int(key.components.size());
    tables::bindComponents(count->get(), 1, record, key, n);
    // The parameter after the components is bound to -1.
    sqlite3_bind_int64(count->get(), n + 1, -1);
    if (count->step() != SQLITE_ROW) return Added::Failed;
    if (sqlite3_column_int64(count->get(), 0) > 0) return Added::AlreadyThere;
  }
  return add(name, record) ? Added::Written : Added::Failed;
}

bool ExchangeFile::readAll(const QString& name, std::vector<TwinRow>& rows) {
  rows.clear();
  const Twin* t = twin(name);
  // An unregistered twin is not an error: the list stays empty.
  if (!t) return true;
  Statement* all = db_->prepare(t->sql->allInRecordOrder);
  if (!all) return false;
  Stepping s{all};
  const auto& columns = t->table->columns();
  int rc;
  while ((rc = all->step()) == SQLITE_ROW) {
    TwinRow row{Record(*t->table), false};
    for (size_t i = 0; i < columns.size() && !row.damaged; ++i)
      row.damaged = !fits(all->get(), int(i) + 2, *columns[i]);
    if (row.damaged) readFitting(all->get(), row.record);
    else tables::readRow(all->get(), row.record);
    rows.push_back(std::move(row));
  }
  // Rows read before a failed step stay in `rows`, but the result is false.
  return rc == SQLITE_DONE;
}

bool ExchangeFile::begin() { return db_->begin(); }
bool ExchangeFile::commit() { return db_->commit(); }
void ExchangeFile::rollback() { db_->rollback(); }

// The write-protection message from create() is reported as SQLITE_READONLY.
int ExchangeFile::errorCode() const { return ownError_.isEmpty() ? db_->errorCode() : SQLITE_READONLY; }

namespace {

// Why the system refuses a change in the folder of `file` now (a folder made read-only or moved
// away since the file was opened): what a new file there is told; 0 when one can be made.
int folderRefusal(const QString& file) {
  // Creates a temporary file in the folder part of the path, up to and including the last '/'.
  // QTemporaryFile removes it again when it goes out of scope.
  QTemporaryFile probe(file.left(file.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("XXXXXX"));
  // errno is cleared first, so a failure that sets no errno reports 0.
  errno = 0;
  return probe.open() ? 0 : errno;
}

}  // namespace

QString ExchangeFile::errorText() const {
  if (!ownError_.isEmpty()) return ownError_;
  // SQLite's words name its step; where the system refused (a full disk, a folder that takes
  // nothing) its reason is the one the user can act on.
  const int code = db_->errorCode();
  // The low 8 bits of an extended code give its primary code; for example, SQLITE_IOERR_DELETE
  // gives SQLITE_IOERR.
  const int primary = code & 0xff;
  int error = 0;
  // SQLite keeps the system's errno only for I/O and open failures, and only while a handle
  // exists.
  if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) error = db_->handle() ? sqlite3_system_errno(db_->handle()) : 0;
  if (error == 0 && primary == SQLITE_FULL) error = ENOSPC;
  if (error == 0 && code == SQLITE_IOERR_DELETE_NOENT) error = ENOENT;
  // The journal beside the file could not be removed, and SQLite keeps no reason for it.
  if (error == 0 && code == SQLITE_IOERR_DELETE) error = folderRefusal(db_->path());
  // With a system reason the text reads "SQLite text (system text)"; otherwise SQLite's text
  // alone.
  return error != 0 ? QStringLiteral("%1 (%2)").arg(db_->errorText(), qt_error_string(error)) : db_->errorText();
}

}  // namespace kinovar::exchange
