// Table layer against bare SQLite with the same settings: bulk insert, one save, fetch by key,
// numbering, open; reads through a key whose index is damaged against the same reads through it
// sound. Timed on the wall clock, since the syncs are part of the cost.
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace kinovar::tables {
namespace {

constexpr int kRecords = 100000;

// Twenty fields: ten integers, five reals, five texts.
std::vector<TableDecl> benchTables() {
  using namespace decl;
  std::vector<FieldDecl> fields;
  static const char* names[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10",
                                "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20"};
  for (int i = 0; i < 10; ++i) fields.push_back(Long(names[i]));
  for (int i = 10; i < 15; ++i) fields.push_back(SReal(names[i]));
  for (int i = 15; i < 20; ++i) fields.push_back(String(names[i], 20));
  return {TableDecl{.label = "Bench",
                    .prefix = "BEN:",
                    .file = R"(data\Bench.tps)",
                    .recordSize = 10 * 4 + 5 * 4 + 5 * 20,
                    .fields = fields,
                    .keys = {Key("KeyF1", {"F1"}).unique().primary()}},
          // Numbered as persons, groups and test headers are.
          TableDecl{.label = "Numbered",
                    .prefix = "NUM:",
                    .file = R"(data\Numbered.tps)",
                    .recordSize = 4 + 30,
                    .fields = {Long("NO"), String("NAME", 30)},
                    .keys = {Key("KeyNo", {"NO"}).unique().primary().emptyOut().numbered(1), Key("KeyName", {"NAME"})}}};
}

struct Setup {
  QTemporaryDir dir;
  Dictionary dictionary{benchTables()};
  const TableDef& table = *dictionary.table(u"Bench");
  Setup() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
  }
  ~Setup() { Databases::closeAll(); }
};

void fill(Record& r, const TableDef& t, int i) {
  for (int f = 0; f < 10; ++f) r.set(&t.fields[size_t(f)], i + f);
  for (int f = 10; f < 15; ++f) r.set(&t.fields[size_t(f)], i * 0.5);
  const QString text = QStringLiteral("text ") + QString::number(i);
  for (int f = 15; f < 20; ++f) r.setText(&t.fields[size_t(f)], text);
}

// The layer commits with synchronous=FULL (a commit that returned survives a power cut); the
// argument 1 sets NORMAL, as earlier versions committed, to show what the sync costs.
void setSynchronous(const TableDef& table, int64_t mode) {
  Databases::forKind(table.database, {}, nullptr)->exec("PRAGMA synchronous=" + std::to_string(mode));
}

const char* kSynchronous[] = {"OFF", "NORMAL", "FULL"};

// Inserts `count` records in one transaction and checks that they are stored.
bool insertInOneTransaction(TableAccess& access, const TableDef& table, int first, int count) {
  if (!access.beginTransaction(Prompting::Silent)) return false;
  for (int i = first; i < first + count; ++i) {
    fill(access.record(), table, i);
    if (!access.insert(Prompting::Silent)) return false;
  }
  return access.commit();
}

void BM_BulkInsertTableAccess(benchmark::State& state) {
  for (auto _ : state) {
    Setup setup;
    ThreadContext context(QStringLiteral("bench"));
    TableAccess& access = TableAccess::of(setup.table, context);
    access.open();
    setSynchronous(setup.table, state.range(0));
    if (!insertInOneTransaction(access, setup.table, 1, kRecords) || access.records() != kRecords) {
      state.SkipWithError("the records were not stored");
      break;
    }
    access.close();
  }
  state.SetLabel(kSynchronous[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BulkInsertTableAccess)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One save: one record in a transaction of its own, as a test's header is stored.
void BM_SaveOneRecord(benchmark::State& state) {
  Setup setup;
  ThreadContext context(QStringLiteral("bench"));
  TableAccess& access = TableAccess::of(setup.table, context);
  access.open();
  setSynchronous(setup.table, state.range(0));
  int next = 1;
  for (auto _ : state) {
    if (!insertInOneTransaction(access, setup.table, next++, 1)) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  if (access.records() != next - 1) state.SkipWithError("a save is missing");
  state.SetLabel(kSynchronous[state.range(0)]);
  access.close();
}
BENCHMARK(BM_SaveOneRecord)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same rows through one prepared statement, values bound directly.
void BM_BulkInsertBareSqlite(benchmark::State& state) {
  for (auto _ : state) {
    Setup setup;
    sqlite3* db = nullptr;
    sqlite3_open(ProgramFolder::resolve(QStringLiteral("data\\bare.db")).toUtf8().constData(), &db);
    // The layer's own settings: the same log, sync and page cache.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384", nullptr, nullptr,
                 nullptr);
    std::string create = "CREATE TABLE t (_row INTEGER PRIMARY KEY, _rev INTEGER NOT NULL DEFAULT 0";
    std::string insert = "INSERT INTO t VALUES (NULL, 0";
    for (int f = 1; f <= 20; ++f) {
      create += ", F" + std::to_string(f) + (f <= 10 ? " INTEGER" : f <= 15 ? " REAL" : " TEXT");
      insert += ",?";
    }
    sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE UNIQUE INDEX k ON t (F1)", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &stmt, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 1; i <= kRecords; ++i) {
      for (int f = 0; f < 10; ++f) sqlite3_bind_int64(stmt, f + 1, i + f);
      for (int f = 10; f < 15; ++f) sqlite3_bind_double(stmt, f + 1, i * 0.5);
      const std::string text = "text " + std::to_string(i);
      for (int f = 15; f < 20; ++f) sqlite3_bind_text(stmt, f + 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t", -1, &stmt, nullptr);
    const bool stored = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == kRecords;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!stored) {
      state.SkipWithError("the rows were not stored");
      break;
    }
  }
  state.SetLabel("FULL");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BulkInsertBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FetchByKey(benchmark::State& state) {
  Setup setup;
  ThreadContext context(QStringLiteral("bench"));
  TableAccess& access = TableAccess::of(setup.table, context);
  access.open();
  access.beginTransaction(Prompting::Interactive);
  for (int i = 1; i <= kRecords; ++i) {
    fill(access.record(), setup.table, i);
    access.insert(Prompting::Interactive);
  }
  access.commit();
  const KeyDef* key = &setup.table.keys.front();
  const FieldDef* f1 = &setup.table.fields.front();
  int i = 0;
  for (auto _ : state) {
    const int wanted = 1 + (i++ * 7919) % kRecords;
    access.record().set(f1, wanted);
    if (!access.fetch(key) || access.record().get<int>(f1) != wanted) {
      state.SkipWithError("the record was not found");
      break;
    }
  }
  access.close();
}
BENCHMARK(BM_FetchByKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One numbered insert (and its delete, so the table keeps its size) among `rows` records: the
// next number must come off the key's index, as fast at 50,000 records as at 50. The baseline
// inserts with a number it gives.
void insertAmong(benchmark::State& state, TableAccess::Numbering numbering) {
  Setup setup;
  ThreadContext context(QStringLiteral("bench"));
  const TableDef& table = *setup.dictionary.table(u"Numbered");
  TableAccess& access = TableAccess::of(table, context);
  const FieldDef* no = table.field(u"NO");
  const FieldDef* name = table.field(u"NAME");
  const auto rows = int(state.range(0));
  access.open();
  access.beginTransaction(Prompting::Silent);
  for (int i = 1; i <= rows; ++i) {
    access.record().clear();
    access.record().setText(name, QStringLiteral("Person %1").arg(i));
    access.insert(Prompting::Silent);
  }
  for (auto _ : state) {
    access.record().clear();
    access.record().setText(name, QStringLiteral("New person"));
    if (numbering == TableAccess::Numbering::KeepGiven) access.record().set(no, rows + 1);
    if (!access.insert(Prompting::Silent, numbering) || access.record().get<int>(no) != rows + 1) {
      state.SkipWithError("the new record did not get the highest number + 1");
      break;
    }
    access.remove(Prompting::Silent);
  }
  access.rollback();
  access.close();
}

void BM_InsertNumbered(benchmark::State& state) { insertAmong(state, TableAccess::Numbering::Next); }
BENCHMARK(BM_InsertNumbered)->Arg(50)->Arg(50000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_InsertGivenNumber(benchmark::State& state) { insertAmong(state, TableAccess::Numbering::KeepGiven); }
BENCHMARK(BM_InsertGivenNumber)->Arg(50000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// First open of a table on a new context (the database connection already exists).
void BM_OpenTable(benchmark::State& state) {
  Setup setup;
  {
    ThreadContext first(QStringLiteral("first"));
    TableAccess::of(setup.table, first).open();
  }
  for (auto _ : state) {
    ThreadContext context(QStringLiteral("bench"));
    TableAccess& access = TableAccess::of(setup.table, context);
    benchmark::DoNotOptimize(access.open());
    access.close();
  }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// kRecords persons in the numbered table, and (argument 1) the root page of its name key
// overwritten, so that the key cannot be rebuilt and is read without its index.
void fillPersons(Setup& setup, bool damageNameKey) {
  const TableDef& table = *setup.dictionary.table(u"Numbered");
  {
    ThreadContext context(QStringLiteral("fill"));
    TableAccess& access = TableAccess::of(table, context);
    access.open();
    access.beginTransaction(Prompting::Silent);
    for (int i = 1; i <= kRecords; ++i) {
      access.record().clear();
      access.record().setText(table.field(u"NAME"), QStringLiteral("Person %1").arg((i * 7919) % kRecords));
      access.insert(Prompting::Silent);
    }
    access.commit();
    access.close();
  }
  Databases::closeAll();
  if (!damageNameKey) return;
  const QString path = ProgramFolder::resolve(Databases::mainFile());
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name='Numbered__KeyName'", -1, &stmt, nullptr);
  const qint64 page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  QFile file(path);
  if (page > 1 && file.open(QIODevice::ReadWrite) && file.seek((page - 1) * 4096)) file.write(QByteArray(4096, 'Z'));
}

// The person table opened for a silent reader that has met the damage once already.
TableAccess& openPersons(const Setup& setup, ThreadContext& context) {
  TableAccess& access = TableAccess::of(*setup.dictionary.table(u"Numbered"), context);
  access.open();
  access.setReadPrompting(Prompting::Silent);
  access.setOrder(access.key(u"KeyName"));
  access.next();
  return access;
}

// Every person read by next() in name order: sound, the key's index does it; damaged, one sort of
// the table's rows, then each row by its row id.
void BM_ReadAllInNameOrder(benchmark::State& state) {
  Setup setup;
  fillPersons(setup, state.range(0) == 1);
  ThreadContext context(QStringLiteral("bench"));
  TableAccess& access = openPersons(setup, context);
  for (auto _ : state) {
    access.setOrder(access.key(u"KeyName"));
    int read = 0;
    while (access.next()) ++read;
    if (read != kRecords) {
      state.SkipWithError("not every person was read");
      break;
    }
  }
  access.close();
}
BENCHMARK(BM_ReadAllInNameOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A look-up of one person by name: sound through the index, damaged a scan of the table's rows.
void BM_LookUpByName(benchmark::State& state) {
  Setup setup;
  fillPersons(setup, state.range(0) == 1);
  ThreadContext context(QStringLiteral("bench"));
  TableAccess& access = openPersons(setup, context);
  const FieldDef* name = access.field(u"NAME");
  int i = 0;
  for (auto _ : state) {
    access.record().clear();
    access.record().setText(name, QStringLiteral("Person %1").arg((i++ * 104729) % kRecords));
    if (!access.fetch(access.key(u"KeyName"))) {
      state.SkipWithError("the person was not found");
      break;
    }
  }
  access.close();
}
BENCHMARK(BM_LookUpByName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::tables
