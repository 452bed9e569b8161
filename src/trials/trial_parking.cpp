#include "trials/trial_parking.h"

#include <QString>
#include <sqlite3.h>
#include <algorithm>
#include <cassert>
#include <optional>

#include "core/day_time.h"
#include "platform/shown_text.h"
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
    // Silent: a read-only or locked file is the window's to tell, once (failureText).
    if (!table.open(Prompting::Silent)) return nullptr;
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

bool parkAll(ParkSession& session, const std::vector<ParkedList>& lists, const std::vector<ParkedSet>& sets,
             const ParkOwner& owner) {
  return std::all_of(lists.begin(), lists.end(), [&](const ParkedList& l) { return parkList(session, l, owner); }) &&
         std::all_of(sets.begin(), sets.end(), [&](const ParkedSet& s) { return parkSet(session, s, owner); });
}

// What a restore took out of the tables, handed to the take functions once it committed.
struct Taken {
  std::vector<Record> heads;
  std::vector<Record> rows;
};
struct TakenRows {
  std::vector<Taken> lists;
  std::vector<Taken> sets;
};

// Deletes the owner's parked rows inside the session and keeps them in `taken`.
bool takeOut(ParkSession& session, const std::vector<ParkedList>& lists, const std::vector<ParkedSet>& sets,
             const ParkOwner& owner, TakenRows& taken) {
  taken.lists.assign(lists.size(), {});
  taken.sets.assign(sets.size(), {});
  for (size_t i = 0; i < lists.size(); ++i) {
    TableAccess* table = session.take(lists[i].table);
    if (!table) return false;
    taken.lists[i].rows = ownersRecords(*table, owner);
    if (!removeAll(*table, taken.lists[i].rows)) return false;
  }
  for (size_t i = 0; i < sets.size(); ++i) {
    TableAccess* head = session.take(sets[i].head);
    TableAccess* rows = session.take(sets[i].rows);
    if (!head || !rows) return false;
    Taken& set = taken.sets[i];
    set.heads = ownersRecords(*head, owner, 1);
    if (set.heads.empty()) continue;
    set.rows = recordsWithId(*rows, set.heads.front().get<int32_t>(fieldOf(*head, "DUMPID")));
    if (!removeAll(*head, set.heads) || !removeAll(*rows, set.rows)) return false;
  }
  return true;
}

void handOver(const std::vector<ParkedList>& lists, const std::vector<ParkedSet>& sets, const TakenRows& taken) {
  for (size_t i = 0; i < lists.size(); ++i)
    for (const Record& row : taken.lists[i].rows) lists[i].takeRow(row);
  for (size_t i = 0; i < sets.size(); ++i) {
    if (taken.sets[i].heads.empty()) continue;
    if (sets[i].takeHead) sets[i].takeHead(taken.sets[i].heads.front());
    for (const Record& row : taken.sets[i].rows) sets[i].takeRow(row);
  }
}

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
  ParkSession session;
  return parkAll(session, lists_, sets_, owner) && session.commit();
}

bool TrialParking::restore(const ParkOwner& owner) const {
  TakenRows taken;
  {
    ParkSession session;
    if (!takeOut(session, lists_, sets_, owner, taken) || !session.commit()) return false;
  }
  handOver(lists_, sets_, taken);
  return true;
}

TrialParking::Swap TrialParking::swap(const ParkOwner& current, const ParkOwner& chosen, bool closing,
                                      const std::function<void()>& emptied) const {
  TakenRows taken;
  {
    // The park and the restore commit together: until the window holds the chosen owner's rows
    // they stay parked, and the current owner's rows stay in the window.
    ParkSession session;
    if (!parkAll(session, lists_, sets_, current)) return Swap::NotParked;
    if (!closing && !takeOut(session, lists_, sets_, chosen, taken)) return Swap::NotRestored;
    if (!session.commit()) return Swap::NotParked;
  }
  emptied();
  if (closing) return Swap::Closed;
  handOver(lists_, sets_, taken);
  return Swap::Restored;
}

bool TrialParking::canWrite() {
  QString why;
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Module, QString(), &why);
  if (!db || db->readOnly() || !db->begin()) return false;
  db->rollback();
  return true;
}

const char* TrialParking::failureText(Swap swap) {
  switch (swap) {
    case Swap::NotParked: return shownText("The unsaved trials could not be parked. They stay in the window.");
    case Swap::NotRestored: return shownText("The parked trials could not be brought back. They stay parked.");
    case Swap::Closed:
    case Swap::Restored: return nullptr;
  }
  return nullptr;
}

}  // namespace kinovar::trials
