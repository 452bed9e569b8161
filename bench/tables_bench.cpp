// Table layer against bare SQLite: bulk insert, fetch by key, open.
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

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

void BM_BulkInsertTableAccess(benchmark::State& state) {
  for (auto _ : state) {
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
    access.close();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BulkInsertTableAccess)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows through one prepared statement, values bound directly.
void BM_BulkInsertBareSqlite(benchmark::State& state) {
  for (auto _ : state) {
    Setup setup;
    sqlite3* db = nullptr;
    sqlite3_open(ProgramFolder::resolve(QStringLiteral("data\\bare.db")).toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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
    sqlite3_close(db);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_BulkInsertBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    access.record().set(f1, 1 + (i++ * 7919) % kRecords);
    benchmark::DoNotOptimize(access.fetch(key));
  }
  access.close();
}
BENCHMARK(BM_FetchByKey)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_InsertNumbered)->Arg(50)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_InsertGivenNumber(benchmark::State& state) { insertAmong(state, TableAccess::Numbering::KeepGiven); }
BENCHMARK(BM_InsertGivenNumber)->Arg(50000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar::tables
