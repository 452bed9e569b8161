#include "trials/trial_parking.h"

#include <QString>
#include <sqlite3.h>
#include <algorithm>
#include <cassert>
#include <optional>

#include "core/day_time.h"
#include "platform/prompt.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::trials {

using tables::FieldDef;
using tables::KeyDef;
using tables::Prompting;
using tables::Record;
using tables::TableAccess;
using tables::TableDef;

namespace {

// Rebuilds the tables' file without its free pages, when it has any and nothing holds it: a
// transaction under way, or a read another window left open, refuses the rebuild (SQLite says
// so), and another program's lock makes it wait at most the busy timeout.
void compact(tables::SqliteDatabase& db) {
  if (db.readOnly() || db.depth() > 0) return;
  tables::Statement* count = db.prepare("PRAGMA freelist_count");
  if (!count) return;
  const bool read = count->step() == SQLITE_ROW;
  const int64_t freePages = read ? sqlite3_column_int64(count->get(), 0) : 0;
  count->reset();
  if (freePages == 0 || !db.exec("VACUUM")) return;
  // The rebuilt pages went through the log: its space goes back to the file system too.
  db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The tables of one park or restore, opened once and inside one transaction each (savepoints of
// the one module database). Whatever is not committed is rolled back when it ends.
class ParkSession {
 public:
  ~ParkSession() {
    for (auto it = begun_.rbegin(); it != begun_.rend(); ++it) (*it)->rollback();
    for (TableAccess* table : opened_) table->close();
  }

  TableAccess* take(const TableDef* def) {
    TableAccess& table = TableAccess::of(*def);
    if (std::find(opened_.begin(), opened_.end(), &table) != opened_.end()) return &table;
    if (!table.open()) return nullptr;
    opened_.push_back(&table);
    if (!table.beginTransaction(Prompting::Silent)) return nullptr;
    begun_.push_back(&table);
    return &table;
  }

  bool commit() {
    while (!begun_.empty()) {
      TableAccess* table = begun_.back();
      begun_.pop_back();
      if (!table->commit()) return false;
    }
    return true;
  }

 private:
  std::vector<TableAccess*> opened_;
  std::vector<TableAccess*> begun_;
};

const FieldDef* fieldOf(const TableAccess& table, const char* name) {
  return table.field(QString::fromLatin1(name));
}

// The key whose leading components are `fields`, in order; null when the table has none.
const KeyDef* keyStartingWith(const TableDef& table, const std::vector<const FieldDef*>& fields) {
  for (const KeyDef& key : table.keys) {
    if (key.components.size() < fields.size()) continue;
    if (std::equal(fields.begin(), fields.end(), key.components.begin())) return &key;
  }
  return nullptr;
}

struct Owner {
  const FieldDef* person = nullptr;
  const FieldDef* exercise = nullptr;
};

// Every parked table names its person: without that field every row would be anyone's.
Owner ownerFields(const TableAccess& table) {
  const Owner owner{fieldOf(table, "PERSONID"), fieldOf(table, "EXERCISEID")};
  assert(owner.person && "a parked table has a PERSONID field");
  return owner;
}

void setOwner(Record& record, const Owner& fields, const ParkOwner& owner) {
  if (fields.person) record.set(fields.person, owner.person);
  if (fields.exercise) record.set(fields.exercise, owner.exercise);
}

bool isOwner(const Record& record, const Owner& fields, const ParkOwner& owner) {
  return fields.person && record.get<int32_t>(fields.person) == owner.person &&
         (!fields.exercise || record.get<int32_t>(fields.exercise) == owner.exercise);
}

// The records whose `fields` equal what `match` puts in the buffer, in key order (record order
// within equal keys, i.e. the order they were stored in); at most `limit` of them.
std::vector<Record> recordsWhere(TableAccess& table, const std::vector<const FieldDef*>& fields,
                                 const std::function<void(Record&)>& match,
                                 const std::function<bool(const Record&)>& matches, size_t limit = SIZE_MAX) {
  std::vector<Record> found;
  Record& buffer = table.record();
  buffer.clear();
  match(buffer);
  const KeyDef* key = keyStartingWith(table.table(), fields);
  if (key) table.setPosition(key);
  else table.setOrder(nullptr);
  while (found.size() < limit && table.next()) {
    if (matches(buffer)) found.push_back(buffer);
    else if (key) break;  // past the owner's records in key order
  }
  return found;
}

std::vector<Record> ownersRecords(TableAccess& table, const ParkOwner& owner, size_t limit = SIZE_MAX) {
  const Owner fields = ownerFields(table);
  std::vector<const FieldDef*> components{fields.person};
  if (fields.exercise) components.push_back(fields.exercise);
  return recordsWhere(
      table, components, [&](Record& r) { setOwner(r, fields, owner); },
      [&](const Record& r) { return isOwner(r, fields, owner); }, limit);
}

std::vector<Record> recordsWithId(TableAccess& table, int32_t id, size_t limit = SIZE_MAX) {
  const FieldDef* dumpId = fieldOf(table, "DUMPID");
  return recordsWhere(
      table, {dumpId}, [&](Record& r) { r.set(dumpId, id); },
      [&](const Record& r) { return r.get<int32_t>(dumpId) == id; }, limit);
}

// The smallest id from `base` on that neither table uses: the head's id must be unique, and
// rows left behind under an id must never join another set.
int32_t freeParkId(TableAccess& head, TableAccess& rows, int32_t base) {
  int32_t id = base;
  while (!recordsWithId(head, id, 1).empty() || !recordsWithId(rows, id, 1).empty()) ++id;
  return id;
}

bool addRecord(TableAccess& table) { return table.add(); }

bool removeAll(TableAccess& table, const std::vector<Record>& records) {
  for (const Record& record : records) {
    table.record() = record;
    if (!table.remove(Prompting::Silent)) return false;
  }
  return true;
}

bool parkList(ParkSession& session, const ParkedList& list, const ParkOwner& owner) {
  if (list.rowCount <= 0) return true;
  TableAccess* table = session.take(list.table);
  if (!table) return false;
  const Owner fields = ownerFields(*table);
  for (int row = 0; row < list.rowCount; ++row) {
    table->record().clear();
    setOwner(table->record(), fields, owner);
    list.writeRow(table->record(), row);
    if (!addRecord(*table)) return false;
  }
  return true;
}

bool parkSet(ParkSession& session, const ParkedSet& set, const ParkOwner& owner) {
  if (!set.present) return true;
  TableAccess* head = session.take(set.head);
  TableAccess* rows = session.take(set.rows);
  if (!head || !rows) return false;
  const int32_t id = freeParkId(*head, *rows, TrialParking::idBase() + set.idOffset);
  head->record().clear();
  setOwner(head->record(), ownerFields(*head), owner);
  head->record().set(fieldOf(*head, "DUMPID"), id);
  if (set.writeHead) set.writeHead(head->record());
  if (!addRecord(*head)) return false;
  const FieldDef* rowId = fieldOf(*rows, "DUMPID");
  for (int row = 0; row < set.rowCount; ++row) {
    rows->record().clear();
    rows->record().set(rowId, id);
    set.writeRow(rows->record(), row);
    if (!addRecord(*rows)) return false;
  }
  return true;
}

void tellFailure(const char* text) { PromptService::tell(QString::fromLatin1(text)); }

}  // namespace

TrialParking& TrialParking::list(ParkedList list) {
  lists_.push_back(std::move(list));
  return *this;
}

TrialParking& TrialParking::set(ParkedSet set) {
  sets_.push_back(std::move(set));
  return *this;
}

int32_t TrialParking::idBase() { return daytime::today() + daytime::now() / 100; }

void TrialParking::pack() const {
  std::vector<const TableDef*> tables;
  for (const ParkedList& l : lists_) tables.push_back(l.table);
  for (const ParkedSet& s : sets_) tables.insert(tables.end(), {s.head, s.rows});
  std::vector<tables::SqliteDatabase*> packed;
  for (const TableDef* def : tables) {
    QString why;
    tables::SqliteDatabase* db = def ? tables::Databases::forKind(def->database, def->fileName(), &why) : nullptr;
    if (!db || std::find(packed.begin(), packed.end(), db) != packed.end()) continue;
    packed.push_back(db);
    compact(*db);
  }
}

bool TrialParking::park(const ParkOwner& owner) const {
  const bool anything = std::any_of(lists_.begin(), lists_.end(), [](const ParkedList& l) { return l.rowCount > 0; }) ||
                        std::any_of(sets_.begin(), sets_.end(), [](const ParkedSet& s) { return s.present; });
  if (!anything) return true;
  bool stored = false;
  {
    ParkSession session;
    stored = std::all_of(lists_.begin(), lists_.end(), [&](const ParkedList& l) { return parkList(session, l, owner); }) &&
             std::all_of(sets_.begin(), sets_.end(), [&](const ParkedSet& s) { return parkSet(session, s, owner); }) &&
             session.commit();
  }
  if (!stored) tellFailure("The unsaved trials could not be parked. They stay in the window.");
  return stored;
}

TrialParking::Swap TrialParking::swap(const ParkOwner& current, const ParkOwner& chosen, bool closing,
                                      const std::function<void()>& emptied) const {
  if (!park(current)) return Swap::NotParked;
  emptied();
  if (closing) return Swap::Closed;
  if (restore(chosen)) return Swap::Restored;
  restore(current);
  return Swap::Kept;
}

bool TrialParking::restore(const ParkOwner& owner) const {
  struct Taken {
    std::vector<Record> heads;
    std::vector<Record> rows;
  };
  std::vector<Taken> lists(lists_.size());
  std::vector<Taken> sets(sets_.size());
  bool done = false;
  {
    ParkSession session;
    done = true;
    for (size_t i = 0; done && i < lists_.size(); ++i) {
      TableAccess* table = session.take(lists_[i].table);
      if (!table) { done = false; break; }
      lists[i].rows = ownersRecords(*table, owner);
      done = removeAll(*table, lists[i].rows);
    }
    for (size_t i = 0; done && i < sets_.size(); ++i) {
      TableAccess* head = session.take(sets_[i].head);
      TableAccess* rows = session.take(sets_[i].rows);
      if (!head || !rows) { done = false; break; }
      sets[i].heads = ownersRecords(*head, owner, 1);
      if (sets[i].heads.empty()) continue;
      const int32_t id = sets[i].heads.front().get<int32_t>(fieldOf(*head, "DUMPID"));
      sets[i].rows = recordsWithId(*rows, id);
      done = removeAll(*head, sets[i].heads) && removeAll(*rows, sets[i].rows);
    }
    done = done && session.commit();
  }
  if (!done) {
    tellFailure("The parked trials could not be brought back. They stay parked.");
    return false;
  }
  for (size_t i = 0; i < lists_.size(); ++i)
    for (const Record& row : lists[i].rows) lists_[i].takeRow(row);
  for (size_t i = 0; i < sets_.size(); ++i) {
    if (sets[i].heads.empty()) continue;
    if (sets_[i].takeHead) sets_[i].takeHead(sets[i].heads.front());
    for (const Record& row : sets[i].rows) sets_[i].takeRow(row);
  }
  return true;
}

}  // namespace kinovar::trials
