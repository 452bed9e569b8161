/*
 * Gives each thread context one TableAccess per declared table and serves it from either a
 * line-oriented QFile or the SQLite statements that TableSql builds for the table. The record
 * buffer belongs to the object, or is one Record on the TableDef that every context shares when
 * the table asks for that. Almost every public operation starts with ensureOpen(), which finds the
 * database again after the connections were replaced and repairs noted keys. Each ends in
 * succeed() or fail(), which copy the outcome into the context's error status. Reads that meet a
 * damaged index retry without it or take the damage detour. Writes go by row id and revision, so a
 * row changed elsewhere is refused.
 */
#include "tables/table_access.h"

#include <cerrno>

#include "tables/sqlite_database.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QFileInfo>
#include <limits>
#include <map>
#include <sqlite3.h>

namespace kinovar::tables {

namespace {

// Lives in each context's slot, keyed by TableDef address, so a table has exactly one object per
// context; of() fills it, releaseAll() empties it.
struct ContextTables {
  std::map<const TableDef*, std::unique_ptr<TableAccess>> byTable;
};

// Buffers of tables that every context reads through one record (a shared reference table).
Record& processWideRecord(const TableDef& table) {
  // Made on first request and kept on the TableDef itself, so every context's object of that table
  // points at this one buffer.
  if (!table.sharedRecord) table.sharedRecord = std::make_shared<Record>(table);
  return *table.sharedRecord;
}

// Steps a statement that returns at most one row, then resets it.
class OneRow {
 public:
  explicit OneRow(Statement* statement) : statement_(statement) {}
  // Resetting in the destructor readies the statement for its next bind and step on every return
  // path, early returns included.
  ~OneRow() { statement_->reset(); }
  sqlite3_stmt* get() const { return statement_->get(); }
  int step() { return statement_->step(); }

 private:
  Statement* statement_;
};

}  // namespace

// position_ is always a Record of this object, even when the buffer is shared, so each context
// keeps its own reading position.
TableAccess::TableAccess(const TableDef& table, ThreadContext& context)
    : table_(&table), context_(&context), position_(std::make_unique<Record>(table)) {
  if (table.processWideBuffer) {
    record_ = &processWideRecord(table);
  } else {
    ownRecord_ = std::make_unique<Record>(table);
    record_ = ownRecord_.get();
  }
}

TableAccess::~TableAccess() = default;

TableAccess& TableAccess::of(const TableDef& table) { return of(table, ThreadContext::current()); }

TableAccess& TableAccess::of(const TableDef& table, ThreadContext& context) {
  // operator[] inserts an empty slot on the first lookup; the object then lives until releaseAll()
  // clears the map, so the returned reference stays valid until then.
  auto& slot = context.slot<ContextTables>().byTable[&table];
  if (!slot) slot = std::make_unique<TableAccess>(table, context);
  return *slot;
}

TableAccess& TableAccess::of(QStringView label) {
  if (const TableDef* table = Dictionary::instance().table(label)) return of(*table);
  // A label that no catalogue declares (a slip in the calling code) must not stop the program:
  // it gets a stand-in whose every operation fails with "not declared".
  static std::map<QString, std::unique_ptr<TableDef>, std::less<>> standIns;
  // Keyed upper-cased, so "stairrep1" and "StairRep1" share one TableDef in standIns and hence one
  // TableAccess per context.
  auto& standIn = standIns[label.toString().toUpper()];
  if (!standIn) {
    standIn = std::make_unique<TableDef>();
    standIn->label = label.toString();
    standIn->declaredFile = standIn->label;
  }
  TableAccess& access = of(*standIn);
  // Set on every lookup, not only the first, so each call by an undeclared label leaves
  // NotDeclared in the context's error status again.
  access.declared_ = false;
  access.fail(error::NotDeclared, access.notDeclaredText());
  return access;
}

QString TableAccess::notDeclaredText() const {
  return QStringLiteral("Table %1 is not declared").arg(table_->label);
}

void TableAccess::releaseAll(ThreadContext& context) {
  if (context.hasSlot<ContextTables>()) context.slot<ContextTables>().byTable.clear();
}

QString TableAccess::messageName() const {
  return table_->fileNameVariable ? table_->fileName() : table_->label;
}

// Writes the failure to the object and to the context's shared status, with the file name; always
// false so callers can write return fail(...).
bool TableAccess::fail(int code, const QString& text) {
  errorCode_ = code;
  errorText_ = text;
  context_->error.code = code;
  context_->error.text = text;
  context_->error.file = table_->fileName();
  return false;
}

bool TableAccess::failAndTell(Prompting prompting, int code, const QString& text, TableMessage message,
                              const MessageFill& fill) {
  fail(code, text);
  showMessage(prompting, message, fill);
  return false;
}

void TableAccess::succeed() {
  errorCode_ = 0;
  errorText_.clear();
  // The context's status is cleared only when it holds a failure.
  if (context_->error.failed()) context_->error.clear();
}

bool TableAccess::storageFailure(const char* what) {
  noteDamage();
  // The operation name prefixes the database's text, e.g. "insert: " followed by the SQLite error.
  return fail(error::StorageFailed, QStringLiteral("%1: %2").arg(QLatin1StringView(what), db_->errorText()));
}

bool TableAccess::isReadOnly() const { return db_ && db_->readOnly(); }

bool TableAccess::refuseWrite(Prompting prompting, TableMessage message) {
  const QString text = QStringLiteral("Access Denied: %1 is open for reading only").arg(messageName());
  return failAndTell(prompting, error::AccessDenied, text, message, {messageName(), text});
}

bool TableAccess::rowReadFailure(const char* what) {
  const QString cause = db_->errorText();
  // A damaged page is handed to the damage handling, which tells it once; otherwise the failure
  // reads "what: cause" like storageFailure, but without noting damage for key rebuilds.
  if (metDamage()) {
    rowsFoundDamaged(cause);
    return false;
  }
  return fail(error::StorageFailed, QStringLiteral("%1: %2").arg(QLatin1StringView(what), cause));
}

bool TableAccess::exists() {
  if (!declared_) return fail(error::NotDeclared, notDeclaredText());
  if (table_->storage == Storage::TextLines) {
    if (QFileInfo::exists(ProgramFolder::resolve(table_->fileName()))) return true;
  } else {
    QString why;
    // Lang tables have a database file named after the table; Main and Scratch use their shared
    // files, and every other kind the module file.
    const QString path = ProgramFolder::resolve(table_->database == Database::Lang
                                                    ? table_->fileName()
                                                    : table_->database == Database::Main    ? Databases::mainFile()
                                                      : table_->database == Database::Scratch ? Databases::scratchFile()
                                                                                              : Databases::moduleFile());
    // A database file that is not there holds no table; opening it would create it.
    if (QFileInfo::exists(path)) {
      SqliteDatabase* db = Databases::forKind(table_->database, table_->fileName(), &why);
      if (!db) return fail(error::StorageFailed, why);
      // Present succeeds without touching the error status; Unreadable reports the database's
      // failure text; Missing falls through to FileNotFound.
      switch (db->table(table_->storedName())) {
        case SqliteDatabase::Presence::Present: return true;
        case SqliteDatabase::Presence::Unreadable: return fail(error::StorageFailed, db->failureText());
        case SqliteDatabase::Presence::Missing: break;
      }
    }
  }
  return fail(error::FileNotFound, QStringLiteral("File Not Found"));
}

bool TableAccess::open(Prompting prompting) {
  // An already open table only counts another use, and only while ensureOpen() still confirms the
  // connection; otherwise the count drops to 0 and the table is opened afresh.
  if (useCount_ > 0 && ensureOpen()) {
    ++useCount_;
    return true;
  }
  useCount_ = 0;
  // Kept for openText() and prepareStored(), which show their own failures after this call.
  openPrompting_ = prompting;
  if (!declared_) {
    showMessage(prompting, TableMessage::FileAccess, {messageName(), notDeclaredText()});
    return fail(error::NotDeclared, notDeclaredText());
  }
  if (table_->storage == Storage::TextLines) return openText(QIODevice::ReadWrite);

  QString why;
  db_ = Databases::forKind(table_->database, table_->fileName(), &why);
  if (!db_) {
    showMessage(prompting, TableMessage::FileAccess, {messageName(), why});
    return fail(error::FileNotFound, why);
  }
  // prepareStored() has already shown and set its failure.
  if (!prepareStored()) return false;
  // Told once per file: every table on it reads only. A silent open leaves the telling to the
  // next open that talks.
  if (db_->writeRefused() && !db_->toldReadOnly && prompting != Prompting::Silent) {
    db_->toldReadOnly = true;
    showMessage(TableMessage::AccessDenied, {messageName()});
  }
  // The connection pointer is dropped and useCount_ stays 0, so later calls fail with NotOpen and
  // isReadOnly() reports false.
  if (!checkKeys()) {
    db_ = nullptr;
    return false;
  }
  // generation_ lets ensureOpen() notice replaced connections; every fresh open starts reading
  // from the start in record order.
  generation_ = Databases::generation();
  useCount_ = 1;
  order_ = nullptr;
  detour_.reset();
  place_ = Place::Start;
  succeed();
  return true;
}

bool TableAccess::create(Prompting prompting) {
  if (!declared_) return fail(error::NotDeclared, notDeclaredText());
  if (table_->storage != Storage::TextLines) return fail(error::StorageFailed, QStringLiteral("Not a text table"));
  openPrompting_ = prompting;
  // Any earlier file and use count are dropped, so create() always leaves exactly one use, even on
  // a table opened several times.
  textFile_.reset();
  useCount_ = 0;
  return openText(QIODevice::ReadWrite | QIODevice::Truncate);
}

bool TableAccess::openText(QIODevice::OpenMode mode) {
  const QString path = ProgramFolder::resolve(table_->fileName());
  textFile_ = std::make_unique<QFile>(path);
  if (!textFile_->open(mode)) {
    const QString reason = textFile_->errorString();
    // No file object is kept on failure; the use count stays as open() or create() set it, 0.
    textFile_.reset();
    showMessage(openPrompting_, TableMessage::FileCreation, {messageName(), reason});
    return fail(error::FileNotFound, reason);
  }
  // Reading starts again at the beginning of the file.
  textPos_ = 0;
  useCount_ = 1;
  succeed();
  return true;
}

void TableAccess::close() {
  // Closing an unopened table does nothing; only the last close drops the file and this object's
  // connection pointer.
  if (useCount_ == 0) return;
  if (--useCount_ > 0) return;
  textFile_.reset();
  db_ = nullptr;
}

bool TableAccess::ensureOpen() {
  if (!declared_) return fail(error::NotDeclared, notDeclaredText());
  if (useCount_ == 0) return fail(error::NotOpen, QStringLiteral("File Not Open"));
  // For text tables, open means a file object is held; there are no keys to repair.
  if (table_->storage == Storage::TextLines) return textFile_ != nullptr;
  if (generation_ != Databases::generation()) {
    // The connections were closed under us (a new program folder, or the scratch tables were
    // deleted): find the database again.
    QString why;
    db_ = Databases::forKind(table_->database, table_->fileName(), &why);
    // The table must still exist in the new database; if not, the object is closed outright and
    // every later call fails with NotOpen until open() runs again.
    if (!db_ || !db_->tableExists(table_->storedName())) {
      useCount_ = 0;
      db_ = nullptr;
      return fail(error::NotOpen, QStringLiteral("File Not Open"));
    }
    generation_ = Databases::generation();
  }
  return repairKeys();
}

bool TableAccess::fetch(const KeyDef* key) {
  if (!ensureOpen()) return false;
  // Text tables have no keys, so they cannot fetch.
  if (!key || table_->storage == Storage::TextLines) return fail(error::RecordNotFound, QStringLiteral("No key"));
  const KeySql& k = TableSql::of(*table_).keys[size_t(key->index)];
  // SQLite result codes are never negative, so -1 cannot be mistaken for one.
  constexpr int notPrepared = -1;
  // Binds all the key's components from the buffer and, on a hit, reads the row into the same
  // buffer; OneRow resets the statement before the code is returned.
  const auto fetchWith = [&](const std::string& sql) {
    Statement* s = db_->prepare(sql);
    if (!s) return notPrepared;
    OneRow row(s);
    bindComponents(row.get(), 1, *record_, *key, int(key->components.size()));
    const int rc = row.step();
    if (rc == SQLITE_ROW) readRow(row.get(), *record_);
    return rc;
  };
  const bool withoutIndex = readsWithoutIndex(*key);
  int rc = fetchWith(withoutIndex ? k.withoutIndex.fetch : k.fetch);
  // Only a real step error on the indexed statement, with damage met, gets the retry; a hit, a
  // miss or an unprepared statement is taken as it is.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != notPrepared && !withoutIndex && metDamage()) {
    // Read again without the key's index: when that goes through, the index was at fault.
    const QString cause = db_->errorText();
    rc = fetchWith(k.withoutIndex.fetch);
    // keyFoundDamaged() answering true lets the retry's hit or miss stand; false (a silent reader)
    // ends the fetch with its DamageFound status.
    if ((rc == SQLITE_ROW || rc == SQLITE_DONE) && !keyFoundDamaged(*key, cause)) return false;
  }
  if (rc == SQLITE_ROW) {
    succeed();
    return true;
  }
  if (rc == notPrepared) return storageFailure("fetch");
  if (rc != SQLITE_DONE) return rowReadFailure("fetch");
  // Only a clean miss clears the buffer; a failed step leaves the bound values in place.
  record_->clear();
  return fail(error::RecordNotFound, QStringLiteral("Record Not Found"));
}

bool TableAccess::readStored(Record& into) {
  // The row id always comes from record_, even when into is another record, so a caller can read
  // the stored row beside the buffer; a row that is gone counts as changed elsewhere.
  Statement* s = db_->prepare(TableSql::of(*table_).fetchRow);
  if (!s) return storageFailure("read");
  OneRow row(s);
  sqlite3_bind_int64(row.get(), 1, record_->rowId);
  const int rc = row.step();
  if (rc == SQLITE_ROW) {
    readRow(row.get(), into);
    return true;
  }
  // A write's own read: its caller tells the failure.
  if (rc != SQLITE_DONE) return fail(error::StorageFailed, QStringLiteral("read: %1").arg(db_->errorText()));
  return fail(error::RecordChanged, QStringLiteral("Record Changed By Another Window"));
}

void TableAccess::setOrder(const KeyDef* key) {
  order_ = key;
  detour_.reset();
  place_ = Place::Start;
  textPos_ = 0;
}

void TableAccess::setPosition(const KeyDef* key) {
  order_ = key;
  detour_.reset();
  *position_ = *record_;
  place_ = key ? Place::AtValues : Place::Start;
  textPos_ = 0;
}

bool TableAccess::next() { return step(true); }
bool TableAccess::previous() { return step(false); }

bool TableAccess::step(bool forward) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) {
    if (!forward) return fail(error::NoMoreRecords, QStringLiteral("No Records"));
    return stepText();
  }
  // A detour under way, or a key that is read without its index, goes through stepAround().
  if (order_ && (detour_ || readsWithoutIndex(*order_))) return stepAround(forward);
  const TableSql& sql = TableSql::of(*table_);
  constexpr auto lowest = std::numeric_limits<sqlite3_int64>::min();
  constexpr auto highest = std::numeric_limits<sqlite3_int64>::max();
  Statement* s = nullptr;
  // The starting bound is the int64 minimum going forward and the maximum going back; after
  // setPosition() forward, the minimum lets records whose key values equal the position's come
  // first, which gives "at or after".
  sqlite3_int64 row = forward ? lowest : highest;
  if (place_ == Place::AtRecord) row = position_->rowId;
  if (!order_) {
    s = db_->prepare(forward ? sql.nextInRecordOrder : sql.previousInRecordOrder);
    if (!s) return storageFailure("next");
    sqlite3_bind_int64(s->get(), 1, row);
  } else {
    const KeySql& k = sql.keys[size_t(order_->index)];
    const int n = int(order_->components.size());
    // From the start the key's first or last statement needs no bound values.
    if (place_ == Place::Start) {
      s = db_->prepare(forward ? k.first : k.last);
      if (!s) return storageFailure("next");
    } else {
      s = db_->prepare(forward ? k.next : k.previous);
      if (!s) return storageFailure("next");
      bindComponents(s->get(), 1, *position_, *order_, n);
      sqlite3_bind_int64(s->get(), n + 1, row);
    }
  }
  int rc = SQLITE_DONE;
  {
    OneRow one(s);
    rc = one.step();
    if (rc == SQLITE_ROW) {
      readRow(one.get(), *record_);
      *position_ = *record_;
      place_ = Place::AtRecord;
      succeed();
      return true;
    }
  }
  // The statement is reset: going around the damage may rebuild the key.
  if (rc != SQLITE_DONE) return order_ && metDamage() ? stepAfterDamage(forward) : rowReadFailure("next");
  return fail(error::NoMoreRecords, QStringLiteral("No More Records"));
}

bool TableAccess::last(const KeyDef* key) {
  // From Start, previous() runs the key's last statement, so the result is the final record in
  // that order.
  setOrder(key);
  return previous();
}

qint64 TableAccess::records() {
  if (!ensureOpen()) return 0;
  if (table_->storage == Storage::TextLines) {
    // Counting lines moves the file position, which does no harm: stepText() seeks to textPos_
    // before each read.
    textFile_->seek(0);
    qint64 lines = 0;
    while (!textFile_->atEnd()) {
      textFile_->readLine();
      ++lines;
    }
    return lines;
  }
  // SQLite may count through any index; a damaged one does not stop the count (the key is told
  // when a read goes through it).
  for (const std::string* sql : {&TableSql::of(*table_).count, &TableSql::of(*table_).countWithoutIndex}) {
    Statement* s = db_->prepare(*sql);
    // The comma expression sets the storage failure and returns 0 as the count.
    if (!s) return storageFailure("count"), 0;
    OneRow one(s);
    if (one.step() == SQLITE_ROW) {
      succeed();
      return sqlite3_column_int64(one.get(), 0);
    }
    if (!metDamage()) break;
  }
  return rowReadFailure("count"), 0;
}

bool TableAccess::stepText() {
  textFile_->seek(textPos_);
  if (textFile_->atEnd()) return fail(error::NoMoreRecords, QStringLiteral("No More Records"));
  QByteArray line = textFile_->readLine();
  textPos_ = textFile_->pos();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  record_->clear();
  // The whole line goes to the first column, decoded as Latin-1; a table without columns yields a
  // cleared buffer.
  if (!table_->columns().empty()) record_->setText(table_->columns().front(), QString::fromLatin1(line));
  succeed();
  return true;
}

// For each unique key, countEqual is bound with the buffer's component values and then its row id;
// the first key counting above zero is returned through which. Other keys, and statements that
// cannot be prepared, are skipped.
bool TableAccess::duplicateKey(const KeyDef** which) {
  const TableSql& sql = TableSql::of(*table_);
  for (const KeyDef& key : table_->keys) {
    if (!key.unique) continue;
    Statement* s = db_->prepare(sql.keys[size_t(key.index)].countEqual);
    if (!s) continue;
    OneRow one(s);
    const int n = int(key.components.size());
    bindComponents(one.get(), 1, *record_, key, n);
    sqlite3_bind_int64(one.get(), n + 1, record_->rowId);
    if (one.step() == SQLITE_ROW && sqlite3_column_int64(one.get(), 0) > 0) {
      *which = &key;
      return true;
    }
  }
  return false;
}

bool TableAccess::insertRow() {
  Statement* s = db_->prepare(TableSql::of(*table_).insert);
  if (!s) return storageFailure("insert");
  OneRow one(s);
  bindColumns(one.get(), 1, *record_);
  if (one.step() != SQLITE_DONE) {
    noteDamage();
    return fail(error::StorageFailed, db_->errorText());
  }
  // The new record starts at revision 0, which later update() and deleteRow() calls bind in their
  // row match.
  record_->rowId = sqlite3_last_insert_rowid(db_->handle());
  record_->revision = 0;
  return true;
}

bool TableAccess::insertLine(Prompting prompting) {
  return appendLine(table_->columns().empty() ? QString() : record_->text(table_->columns().front()), prompting);
}

bool TableAccess::insert(Prompting prompting, Numbering numbering) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return insertLine(prompting);
  if (db_->readOnly()) return refuseWrite(prompting, TableMessage::RecordInsert);
  // One INSERT is atomic by itself; numbering (highest + 1, then the insert) needs the write
  // lock around both, unless a transaction of the caller already holds it.
  const bool numbered = std::any_of(table_->keys.begin(), table_->keys.end(), [](const KeyDef& k) { return k.numbered > 0; });
  // Example: a numbered key and no open transaction gives own = true; a caller's transaction
  // (depth 1) gives false and leaves commit and rollback to the caller.
  const bool own = numbered && db_->depth() == 0;
  if (own && !db_->begin()) {
    const QString reason = db_->errorText();
    return failAndTell(prompting, error::AccessDenied, reason, TableMessage::TransactionCancelled, {messageName(), reason});
  }
  // Short-circuit: a failed numbering never inserts.
  const bool rowAdded = numberKeys(numbering) && insertRow();
  if (rowAdded && (!own || db_->commit())) {
    succeed();
    return true;
  }
  // A failed commit has its reason in the database; a failed numbering or insert has already put
  // its reason in errorText_.
  const QString reason = rowAdded ? db_->errorText() : errorText_;
  const KeyDef* duplicate = nullptr;
  // The duplicate check runs before the rollback, inside the same transaction.
  const bool isDuplicate = !rowAdded && duplicateKey(&duplicate);
  if (own) db_->rollback();
  // A row id of 0 makes update() and remove() refuse the unsaved buffer.
  record_->rowId = 0;
  if (isDuplicate)
    return failAndTell(prompting, error::DuplicateKey, QStringLiteral("Creates Duplicate Key"), TableMessage::DuplicateKey,
                       {messageName(), reason, {}, {}, duplicate->description});
  return failAndTell(prompting, error::StorageFailed, reason, TableMessage::RecordInsert, {messageName(), reason});
}

bool TableAccess::appendLine(const QString& line, Prompting prompting) {
  if (!ensureOpen()) return false;
  if (table_->storage != Storage::TextLines) return fail(error::StorageFailed, QStringLiteral("Not a text table"));
  const QByteArray bytes = line.toLatin1() + '\n';
  errno = 0;
  // Sequential devices cannot seek and write at their end anyway.
  const bool atEnd = textFile_->isSequential() || textFile_->seek(textFile_->size());
  if (!atEnd || textFile_->write(bytes) != bytes.size() || !textFile_->flush()) {
    // Qt gives no reason for a write cut short (a disk that filled up on the way); the system's
    // reason is the one of the write that failed.
    const QString reason = errno != 0 ? qt_error_string(errno) : textFile_->errorString();
    return failAndTell(prompting, error::StorageFailed, reason, TableMessage::RecordInsert, {messageName(), reason});
  }
  succeed();
  return true;
}

// Unlike insert(), the numbered components are not renumbered and no transaction is opened.
bool TableAccess::add() {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return insertLine(Prompting::Silent);
  if (db_->readOnly()) return refuseWrite(Prompting::Silent, TableMessage::RecordInsert);
  if (insertRow()) {
    succeed();
    return true;
  }
  const QString reason = errorText_;
  const KeyDef* duplicate = nullptr;
  // Reset before duplicateKey(), which binds the buffer's row id after the key components.
  record_->rowId = 0;
  if (duplicateKey(&duplicate)) return fail(error::DuplicateKey, QStringLiteral("Creates Duplicate Key"));
  return fail(error::StorageFailed, reason);
}

bool TableAccess::update(Prompting prompting) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines || record_->rowId == 0)
    return fail(error::RecordNotFound, QStringLiteral("No record to write"));
  if (db_->readOnly()) return refuseWrite(prompting, TableMessage::RecordUpdate);
  Statement* s = db_->prepare(TableSql::of(*table_).update);
  if (!s) return storageFailure("update");
  OneRow one(s);
  // bindColumns() returns the next parameter index; the row id and the revision read follow it.
  const int next = bindColumns(one.get(), 1, *record_);
  sqlite3_bind_int64(one.get(), next, record_->rowId);
  sqlite3_bind_int64(one.get(), next + 1, record_->revision);
  const int rc = one.step();
  // Example: a buffer read at revision 3 changes one row, and the buffer's revision becomes 4. If
  // another writer got there first, no row matches and the update is refused as changed.
  if (rc == SQLITE_DONE && sqlite3_changes(db_->handle()) == 1) {
    ++record_->revision;
    succeed();
    return true;
  }
  if (rc == SQLITE_DONE)
    return failAndTell(prompting, error::RecordChanged, QStringLiteral("Record Changed By Another Window"),
                       TableMessage::RecordChanged, {messageName()});
  const QString reason = db_->errorText();
  noteDamage();
  const KeyDef* duplicate = nullptr;
  if (duplicateKey(&duplicate))
    return failAndTell(prompting, error::DuplicateKey, QStringLiteral("Creates Duplicate Key"), TableMessage::DuplicateKey,
                       {messageName(), reason, {}, {}, duplicate->description});
  return failAndTell(prompting, error::StorageFailed, reason, TableMessage::RecordUpdate, {messageName(), reason});
}

bool TableAccess::deleteRow() {
  Statement* s = db_->prepare(TableSql::of(*table_).remove);
  if (!s) return storageFailure("delete");
  OneRow one(s);
  sqlite3_bind_int64(one.get(), 1, record_->rowId);
  sqlite3_bind_int64(one.get(), 2, record_->revision);
  // Zero rows changed means the row was deleted or its revision moved since it was read.
  if (one.step() != SQLITE_DONE) return storageFailure("delete");
  if (sqlite3_changes(db_->handle()) != 1)
    return fail(error::RecordChanged, QStringLiteral("Record Changed By Another Window"));
  return true;
}

bool TableAccess::remove(Prompting prompting) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines || record_->rowId == 0)
    return fail(error::RecordNotFound, QStringLiteral("No record to delete"));
  return deleteRecord(prompting, [this](bool& mayRetry) {
    // Any failure of deleteRow() may be tried again; deleteRecord() still stops at RecordChanged.
    if (deleteRow()) return true;
    mayRetry = true;
    return false;
  });
}

bool TableAccess::removeAll(Prompting prompting) {
  if (!ensureOpen()) return false;
  if (table_->storage == Storage::TextLines) return fail(error::StorageFailed, QStringLiteral("Not a database table"));
  if (db_->readOnly()) return refuseWrite(prompting, TableMessage::RecordNotDeleted);
  Statement* s = db_->prepare(TableSql::of(*table_).removeAll);
  if (!s) return storageFailure("delete");
  OneRow one(s);
  if (one.step() != SQLITE_DONE) {
    // Run for its error text, which the message then shows.
    storageFailure("delete");
    showMessage(prompting, TableMessage::RecordNotDeleted, {messageName(), errorText_});
    return false;
  }
  record_->rowId = 0;
  succeed();
  return true;
}

bool TableAccess::deleteRecord(Prompting prompting, const std::function<bool(bool& mayRetry)>& once) {
  if (db_->readOnly()) return refuseWrite(prompting, TableMessage::RecordNotDeleted);
  // Anything but Yes to the confirmation returns false and leaves the error status as it was.
  if (prompting == Prompting::Confirm && showMessage(TableMessage::ConfirmDelete, {messageName()}) != ButtonYes)
    return false;
  for (;;) {
    bool mayRetry = false;
    if (once(mayRetry)) {
      record_->rowId = 0;
      succeed();
      return true;
    }
    // Trying again cannot bring back a record that another window changed.
    if (errorCode_ == error::RecordChanged) {
      showMessage(prompting, TableMessage::RecordChanged, {messageName()});
      return false;
    }
    // Each retry needs the user's Yes to a message that shows the last failure's text.
    if (!mayRetry || showMessage(prompting, TableMessage::RecordDelete, {messageName(), errorText_}) != ButtonYes)
      return false;
  }
}

bool TableAccess::beginTransaction(Prompting prompting) {
  if (!ensureOpen()) return false;
  // Without a connection (a text table) there is nothing to lock, and beginning counts as success.
  if (!db_ || db_->begin()) return true;
  const QString reason = db_->errorText();
  return failAndTell(prompting, error::AccessDenied, reason, TableMessage::TransactionCancelled, {messageName(), reason});
}

bool TableAccess::commit() {
  if (!db_) return false;
  if (db_->commit()) return true;
  const QString reason = db_->errorText();
  // Rolled back so that no transaction is left open after a failed commit.
  db_->rollback();
  return fail(error::StorageFailed, reason);
}

void TableAccess::rollback() {
  if (db_) db_->rollback();
}

bool withOwnTable(QStringView label, const std::function<void(TableAccess&)>& use) {
  const TableDef* def = Dictionary::instance().table(label);
  if (!def) return false;
  // A new object outside the context's slot, destroyed on return, so the shared object's use count
  // and reading position stay untouched; a label the dictionary does not know returns false
  // without touching the error status.
  TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  use(table);
  table.close();
  return true;
}

bool readOwnRecord(QStringView label, QStringView key, const std::function<void(Record&)>& prepare,
                   const std::function<void(const Record&)>& take) {
  bool found = false;
  withOwnTable(label, [&](TableAccess& table) {
    // Cleared first so fields that prepare leaves alone hold no older values.
    table.record().clear();
    prepare(table.record());
    // A key label the table does not declare gives a null key, and fetch() fails with
    // RecordNotFound.
    found = table.fetch(table.key(key));
    if (found) take(table.record());
  });
  return found;
}

void deleteScratchTables() {
  // The connections are closed first; the database file and its SQLite -wal and -shm companions
  // are then removed, and a failed removal is ignored.
  Databases::closeAll();
  const QString path = ProgramFolder::resolve(Databases::scratchFile());
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
}

}  // namespace kinovar::tables
