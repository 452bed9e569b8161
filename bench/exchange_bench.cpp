// Exchange files under the load of a large export: the writer exporting 1,000 jump tests of 10
// jumps each (beside bare SQLite writing the same rows into a file), and the import of that file
// into a database that already holds 1,000 persons and 1,000 tests (beside bare SQLite reading
// the file whole). Targets: each under 2 s.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/thread_context.h"
#include "exchange_bench_support.h"
#include "exchange/exchange_import.h"
#include "exchange/exchange_writer.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::exchange {
namespace {

using tables::Prompting;
using tables::TableAccess;

// One thousand persons, each with one jump test, in both the source and the target folders; this
// is also the count an import must report.
constexpr int kTests = 1000;
// Jumps stored per test are numbered 0 to 9, so each folder holds 10,000 jump rows.
constexpr int kJumps = 10;

using bench::NewEverything;

// Inserts silently and asks to keep the numbers set in the values instead of assigning new ones.
void store(TableAccess& table, std::initializer_list<std::pair<const char*, double>> values) {
  bench::setValues(table, values);
  table.insert(Prompting::Silent, TableAccess::Numbering::KeepGiven);
}

// A program folder with `persons` persons and one jump test of `kJumps` jumps for each, the
// persons born from day `born`.
void fill(int persons, int born) {
  TableAccess& athletes = TableAccess::of(u"ATHLETE");
  TableAccess& tests = TableAccess::of(u"JumpTest1");
  TableAccess& jumps = TableAccess::of(u"JumpTest2");
  athletes.open();
  tests.open();
  jumps.open();
  // One transaction is begun on the athletes table before any row and committed after the loop.
  athletes.beginTransaction(Prompting::Silent);
  for (int p = 1; p <= persons; ++p) {
    // Birth days run from born + 1, so the source's persons (from 40001) and the target's (from
    // 20001) never share a birth day.
    store(athletes, {{"ATH:ATHID", p}, {"ATH:BIRTH", born + p}, {"ATH:SEX", 1}});
    store(tests, {{"JUMP1:TESTNO", p}, {"JUMP1:ATHID", p}, {"JUMP1:JUMPTYPE", 4}, {"JUMP1:DATE", born + p}});
    for (int j = 0; j < kJumps; ++j)
      store(jumps, {{"JUMP2:TESTNO", p}, {"JUMP2:JUMPNO", j}, {"JUMP2:HCG", 20 + j}, {"JUMP2:TC", 180}});
  }
  athletes.commit();
  athletes.close();
  tests.close();
  jumps.close();
}

// Two program folders are filled alike except for birth days. The target's database is copied
// aside to .orig so that each import can start from the target as it was filled.
struct Folders {
  QTemporaryDir source, target;
  QString file, targetDatabase;
  ScriptedPrompts prompts;
  ThreadContext context{QStringLiteral("bench")};
  Folders() {
    ContextActivation active(context);
    for (QTemporaryDir* dir : {&source, &target}) {
      ProgramFolder::select(dir->path());
      QDir(dir->path()).mkpath(QStringLiteral("data"));
      QDir(dir->path()).mkpath(QStringLiteral("export"));
      fill(kTests, dir == &source ? 40000 : 20000);
      tables::Databases::closeAll();
    }
    targetDatabase = target.filePath(QStringLiteral("data/kinovar.db"));
    QFile::copy(targetDatabase, targetDatabase + QStringLiteral(".orig"));
    // The path the writer produces for export\Bench as a JM5 file. The import and the bare read
    // both open it, and it exists only after a write has run.
    file = source.filePath(QStringLiteral("export/Bench.JM5"));
  }
};

Folders& folders() {
  static Folders f;
  return f;
}

// Test numbers 1 to kTests, the numbers that fill gave.
std::vector<int32_t> allTests() {
  std::vector<int32_t> tests(kTests);
  for (int i = 0; i < kTests; ++i) tests[size_t(i)] = i + 1;
  return tests;
}

void BM_WriteJumpTests(benchmark::State& state) {
  Folders& f = folders();
  ContextActivation active(f.context);
  ProgramFolder::select(f.source.path());
  for (auto _ : state) {
    const WriteOutcome outcome = writeExchangeFile(*kindOfExtension(QStringLiteral("JM5")),
                                                   QStringLiteral("export\\Bench"), allTests());
    if (!outcome.complete) state.SkipWithError("the file is not complete");
  }
}

// The same rows written by bare SQLite into a file of two plain tables.
void BM_BaselineWriteRows(benchmark::State& state) {
  // Baseline: a header table of 35 columns and a row table of 7, filled with 1,000 and 10,000
  // integer rows inside the transaction that the setup statement opens with BEGIN.
  QTemporaryDir dir;
  const QByteArray path = dir.filePath(QStringLiteral("bare.db")).toUtf8();
  for (auto _ : state) {
    QFile::remove(QString::fromUtf8(path));
    sqlite3* db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t(a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t2,u,v,w,x,y,z,aa,bb,cc,dd,ee,ff,gg,hh,ii);"
                     "CREATE TABLE d(a,b,c,d2,e,f,g); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* header = nullptr;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &header, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO d VALUES (?,?,?,?,?,?,?)", -1, &row, nullptr);
    for (int t = 1; t <= kTests; ++t) {
      // Parameters bind from 1, and each value is the test number plus the column.
      for (int c = 1; c <= 35; ++c) sqlite3_bind_int(header, c, t + c);
      sqlite3_step(header);
      sqlite3_reset(header);
      for (int j = 0; j < kJumps; ++j) {
        for (int c = 1; c <= 7; ++c) sqlite3_bind_int(row, c, t + j + c);
        sqlite3_step(row);
        sqlite3_reset(row);
      }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(row);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

void BM_ImportJumpTests(benchmark::State& state) {
  Folders& f = folders();
  ContextActivation active(f.context);
  for (auto _ : state) {
    state.PauseTiming();
    ProgramFolder::select(f.source.path());
    writeExchangeFile(*kindOfExtension(QStringLiteral("JM5")), QStringLiteral("export\\Bench"), allTests());
    // Closed before switching folders and before the target's database file is replaced.
    tables::Databases::closeAll();
    ProgramFolder::select(f.target.path());
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(f.targetDatabase);
    QFile::copy(f.targetDatabase + QStringLiteral(".orig"), f.targetDatabase);
    state.ResumeTiming();
    NewEverything dialogue;
    const ImportOutcome outcome = ExchangeImport(dialogue).run(f.file);
    state.PauseTiming();
    // Every one of the 1,000 tests must come in, since the dialogue answers that no person is the
    // same as an existing one.
    if (outcome.imported != kTests) state.SkipWithError("not every test was imported");
    // Closing here lets the next iteration replace the database file.
    tables::Databases::closeAll();
    state.ResumeTiming();
  }
}

// Reading every row of the file with bare SQLite.
void BM_BaselineReadFile(benchmark::State& state) {
  Folders& f = folders();
  const QByteArray path = f.file.toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int64_t values = 0;
    // Every column of the three export tables is visited; the type codes are summed only so that
    // the reads are not dropped.
    for (const char* sql : {"SELECT * FROM JumpTest1EXP", "SELECT * FROM JumpTest2EXP", "SELECT * FROM AthleteEXP"}) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) values += sqlite3_column_type(stmt, c);
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(values);
  }
}

// Registration order is run order: the write creates the file before BM_BaselineReadFile opens it.
BENCHMARK(BM_WriteJumpTests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaselineWriteRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportJumpTests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaselineReadFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kinovar::exchange
