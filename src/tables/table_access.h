// TableAccess: one declared table as one context sees it: its record buffer, its position in a
// key's order, its use count. Every context (core/thread_context.h) has its own objects, so two
// register windows never share a buffer or a position; the stored rows are shared through the
// process-wide database connections.
//
//   TableAccess& stair = TableAccess::of(u"StairRep1");
//   if (!stair.open()) return;                        // creates a missing table, counts the use
//   stair.primeNewRecord(Prompting::Interactive);    // defaults, then the next STRREP1:TESTNO
//   stair.record().setText(name, u"Smith"_s);
//   stair.update(Prompting::Interactive);
//   stair.setPosition(key); while (stair.next()) ...  // key order from the buffer's values
//   stair.close();
//
// A failed operation returns false and leaves its code and text in the context's ErrorStatus
// (and in errorCode()/errorText()). Every write says whether it talks to the user (Prompting):
// a window the user drives writes Interactive and the layer shows its messages; a save, export,
// import or any batch of writes runs Silent and reports the failure once itself.
//
// Reads go around damage (tables/damage.cpp): a key whose index SQLite reports malformed is
// rebuilt once or else read without its index, in its order; a pass in a key's order goes on
// past the rows it cannot read. The first read that meets the damage tells it once per key (or
// table) and run; an object set to read silently returns it instead (error::DamageFound).
#pragma once
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_messages.h"

#include <QFile>
#include <functional>
#include <memory>
#include <optional>

namespace kinovar {
class ThreadContext;
}

namespace kinovar::tables {

class SqliteDatabase;


class TableAccess {
 public:
  TableAccess(const TableDef& table, ThreadContext& context);
  ~TableAccess();
  TableAccess(const TableAccess&) = delete;
  TableAccess& operator=(const TableAccess&) = delete;

  // The object of `table` on the current context, created on first use.
  static TableAccess& of(const TableDef& table);
  static TableAccess& of(const TableDef& table, ThreadContext& context);
  // By label, from the dictionary of every catalogue. A label that is not declared gives a
  // stand-in whose every operation fails with error::NotDeclared (open() also shows why).
  static TableAccess& of(QStringView label);
  // Frees every table object of `context` (the end of a logical thread); open tables close.
  static void releaseAll(ThreadContext& context);

  const TableDef& table() const { return *table_; }
  ThreadContext& context() const { return *context_; }
  Record& record() { return *record_; }
  const FieldDef* field(QStringView label) const { return table_->field(label); }
  const KeyDef* key(QStringView label) const { return table_->key(label); }

  // Opens the table (the name variable is read now); a missing table is created empty with its
  // keys. Opening an open table only counts the use. Silent: a failure, and a file opened for
  // reading only, are not shown (nor counted as told): the caller tells the user, once, what it
  // could not do (the parking of unsaved trials, which must not talk, least of all from a
  // window's destructor).
  bool open(Prompting prompting = Prompting::Interactive);
  // A text table only: creates its file anew, empty (an existing file is emptied), and opens it
  // for one use. A failure is shown as open() shows it, or, Silent, left to the caller to tell.
  bool create(Prompting prompting = Prompting::Interactive);
  // Counts a use down; the table closes when no use is left.
  void close();
  bool isOpen() const { return useCount_ > 0; }
  int useCount() const { return useCount_; }
  // A file (or data folder) that cannot be written is opened for reading only (the user is told
  // once per file); writes are then refused with error::AccessDenied.
  bool isReadOnly() const;
  // Whether the table's stored file exists, without creating it; a missing table sets
  // error::FileNotFound ("missing" and "empty" stay apart), a file that cannot tell (damaged,
  // unreadable) error::StorageFailed.
  bool exists();

  // The record whose key components equal the buffer's; a miss clears the buffer.
  bool fetch(const KeyDef* key);
  // Reading order for next()/previous(): a key's order, or record order for null. Positions
  // before the first record (next) and after the last (previous).
  void setOrder(const KeyDef* key);
  // Positions in `key`'s order at the buffer's component values: next() gives the first record
  // at or after them, previous() the last at or before them.
  void setPosition(const KeyDef* key);
  bool next();
  bool previous();
  // The last record in `key`'s order (record order for null) into the buffer.
  bool last(const KeyDef* key);
  qint64 records();
  // Reads every record in record order through one statement (a whole pass at a fraction of the
  // cost of next() per record), each into the buffer before `each` sees it; `each` answers false
  // to stop. Afterwards next() goes on after the last record read. `each` must not scan this
  // table again.
  bool scan(const std::function<bool(Record&)>& each);
  // The same in `key`'s order over the records whose first `rangeComponents` key components equal
  // the buffer's (a test's blocks, say): one statement instead of a read per record. Afterwards
  // next() starts again at the first record.
  bool scanInOrder(const KeyDef* key, int rangeComponents, const std::function<bool(Record&)>& each);

  // How an insert treats numbered key components.
  enum class Numbering {
    // A number the caller gave is kept (a test window numbers its header from LastTestNumbers
    // and its detail rows with the same number, so the two must never disagree); a component
    // left at 0 gets the next number.
    KeepGiven,
    // Every numbered component gets the next number, whatever the buffer held (records brought
    // in from elsewhere, whose own numbers mean nothing here).
    Next,
  };
  // Stores the buffer as a new record, numbering it as `numbering` says.
  bool insert(Prompting prompting, Numbering numbering = Numbering::KeepGiven);
  // A text table only: appends `line` whole as one record. The record buffer holds the declared
  // width and would cut a longer line.
  bool appendLine(const QString& line, Prompting prompting);
  // Stores the buffer as a new record exactly as it is, numbered key components included, and
  // shows no message: for code that moves stored records between tables (the version conversion)
  // and must keep their numbers, since other tables refer to them. A duplicate key refuses it.
  bool add();
  // Writes the buffer over the record it was read from; refused when another context or program
  // changed or deleted that record since it was read.
  bool update(Prompting prompting);
  // Deletes the record the buffer was read from (its children stay: RelationTree::remove
  // follows the relations).
  bool remove(Prompting prompting);
  // Deletes every record of the table (a scratch twin emptied for a new recording); the table
  // stays, with its keys.
  bool removeAll(Prompting prompting);
  // A new record: cleared, the declared defaults, `seed` (the values a browse's range gives a
  // new record, which numbering within a group needs), then automatic numbering, which stores
  // the record at once (a later update() saves it, remove() cancels it).
  bool primeNewRecord(Prompting prompting, const std::function<void(Record&)>& seed = {});

  // For lists that page through a table without reading it whole (browses): the row ids of the
  // records in `key`'s order (record order for null), limited to the records whose first
  // `rangeComponents` key components equal the buffer's; and the record of one row id.
  bool rowsInOrder(const KeyDef* key, int rangeComponents, std::vector<int64_t>& rows);
  bool fetchRow(int64_t rowId);

  // The declared check of one field; with `report` a failure is shown.
  bool checkField(const FieldDef* field, bool report);

  // A transaction over this table's database (others of the same database join it); waits at
  // most 2 seconds for the write lock.
  bool beginTransaction(Prompting prompting);
  bool commit();
  void rollback();

  int errorCode() const { return errorCode_; }
  const QString& errorText() const { return errorText_; }

  // Whether a read that meets a damaged key or page shows the message (Interactive, the
  // default) or returns it to the caller, who tells it once (Silent): the read then fails with
  // error::DamageFound and the message as errorText(); the next read goes around the damage.
  void setReadPrompting(Prompting prompting) { readPrompting_ = prompting; }
  // Shows the damage that a silent read returned (error::DamageFound) as the layer would have.
  void tellDamageFound() const;

  // The name %File stands for in messages: the label, or the name variable's current value.
  QString messageName() const;

 private:
  // The relation tree and its cascades work on the same storage below the buffer.
  friend class RelationTree;
  friend class Cascade;

  enum class Place { Start, End, AtRecord, AtValues };

  bool ensureOpen();
  bool openText(QIODevice::OpenMode mode);
  bool fail(int code, const QString& text);
  // Fails with `code` and `text` and, unless `prompting` is Silent, shows `message`.
  bool failAndTell(Prompting prompting, int code, const QString& text, TableMessage message,
                   const MessageFill& fill);
  void succeed();
  bool step(bool forward);
  bool stepText();
  bool numberKeys(Numbering numbering = Numbering::Next);
  bool insertRow();
  bool insertLine(Prompting prompting);
  bool deleteRow();
  // The delete road of remove() here and in the relation tree: refused on a read-only file,
  // confirmed first when asked, then `once` until it succeeds or the user declines to try again
  // (`once` sets mayRetry when trying again could help).
  bool deleteRecord(Prompting prompting, const std::function<bool(bool& mayRetry)>& once);
  bool duplicateKey(const KeyDef** which);
  // A failed write (or a statement that could not be made); a damaged page may be in a key,
  // which is then rebuilt at the next use.
  bool storageFailure(const char* what);
  // A failed read of the table's own pages (in record order, or of a row by its row id): a
  // damaged page there is told once and is no reason to rebuild the keys (which would only fail
  // on the same page).
  bool rowReadFailure(const char* what);
  // The stored row of the buffer's record (by its row) into `into`; false when it is gone.
  bool readStored(Record& into);
  bool refuseWrite(Prompting prompting, TableMessage message);
  QString notDeclaredText() const;
  // The stored table (tables/stored_table.cpp): made when missing, converted once when an
  // earlier version wrote it; a failure is shown and leaves the table closed.
  bool prepareStored();
  bool createStored(bool copyEarlier);
  bool convertStored();
  bool tellOpenFailure(TableMessage message, const QString& reason);
  // Keys and pages that SQLite reports damaged (tables/damage.cpp). A missing index, or keys
  // that a write found damaged, are rebuilt before the next use.
  void noteDamage();
  bool checkKeys();
  bool repairKeys();
  // Whether the last statement failed on a damaged page.
  bool metDamage() const;
  bool readsWithoutIndex(const KeyDef& key) const;
  // A read through `key` met damage (`cause`) and the same read without the key's index went
  // through: the index is rebuilt once, or read without for the rest of the run; told once.
  // False when the read must stop here (a silent reader, who tells it).
  bool keyFoundDamaged(const KeyDef& key, const QString& cause);
  // A read met a damaged page of the table's own rows; told once. False when the read must stop
  // here: always for the first meeting of a silent reader.
  bool rowsFoundDamaged(const QString& cause);
  // Leaves error::DamageFound with `message` and shows it unless reads are silent; false when silent.
  bool damageFound(TableMessage message, const MessageFill& fill);
  // step() in a key's order past damage: through the detour's row ids, read one by one.
  bool stepAfterDamage(bool forward);
  bool stepAround(bool forward);
  bool startDetour(bool forward, bool withoutIndex);
  bool rebuildKey(const KeyDef& key, QString* why);

  const TableDef* table_;
  ThreadContext* context_;
  std::unique_ptr<Record> ownRecord_;
  Record* record_;
  SqliteDatabase* db_ = nullptr;
  int generation_ = 0;  // of the database connections db_ belongs to
  qint64 textPos_ = 0;  // reading position in the text file
  std::unique_ptr<QFile> textFile_;  // the line-oriented text file
  int useCount_ = 0;
  bool declared_ = true;

  const KeyDef* order_ = nullptr;
  Place place_ = Place::Start;
  std::unique_ptr<Record> position_;  // key values (and row) the reading order stands on

  // A pass in a key's order that goes around damage: the row ids still to read, in the pass's
  // direction; dropped when the reading order or position is set again.
  struct Detour {
    bool forward = true;
    std::vector<int64_t> rows;
    size_t next = 0;
  };
  std::optional<Detour> detour_;
  Prompting readPrompting_ = Prompting::Interactive;
  // How the open under way tells what it could not do (open()).
  Prompting openPrompting_ = Prompting::Interactive;
  // The message of the damage a read met first (error::DamageFound).
  TableMessage damageMessage_ = TableMessage::RecordsUnreadable;
  MessageFill damageFill_;

  int errorCode_ = 0;
  QString errorText_;
};

// A read through a table object of its own, so that no window's record buffer or reading position
// moves: `use` on the table `label` opened in the current context; false when it could not be opened.
bool withOwnTable(QStringView label, const std::function<void(TableAccess&)>& use);
// The record of `key` whose fields `prepare` set, read through a table object of its own; `take`
// reads it. False when there is none or the table could not be opened.
bool readOwnRecord(QStringView label, QStringView key, const std::function<void(Record&)>& prepare,
                   const std::function<void(const Record&)>& take);

// Deletes the scratch database that holds the report work and curve scratch tables, as start-up
// does before any window opens; a missing file is no error.
void deleteScratchTables();

}  // namespace kinovar::tables
