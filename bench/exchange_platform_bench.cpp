// The import of a force-platform exchange file: 100 tests, each with 10 blocks of the four load
// cells and 10 angle and EMG channel rows, into a database that holds 100 tests already (beside
// bare SQLite reading the file whole). Target: under 2 s.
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

// One hundred persons, each with one force-platform test, in source and target alike; this is also
// the count the import must report.
constexpr int kTests = 100;
// Blocks per test, numbered 1 to 10.
constexpr int kBlocks = 10;

// With a nonzero curve, every element e of the DATA field gets (e × curve) mod 4000, so curve 12
// gives 60 at element 5. A curve of 0 leaves DATA as clear() left it.
void add(TableAccess& table, std::initializer_list<std::pair<const char*, double>> values, int curve = 0) {
  bench::setValues(table, values);
  if (curve) {
    const tables::FieldDef* data = table.field(u"DATA");
    for (int e = 0; e < data->elements; ++e) table.record().setNumber(data, (e * curve) % 4000, e);
  }
  table.add();
}

// A program folder with one exercise, `kTests` persons and a force-platform test of each, with
// its load-cell blocks and channel rows; persons born from day `born`.
void fill(int born) {
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  TableAccess& exercises = TableAccess::of(u"MACHINE");
  TableAccess& tests = TableAccess::of(u"ForcePlatformTest1");
  TableAccess& cells = TableAccess::of(u"ForcePlatformTest2");
  TableAccess& channels = TableAccess::of(u"ForcePlatformTest3");
  for (TableAccess* t : {&persons, &exercises, &tests, &cells, &channels}) t->open();
  // One transaction is begun on the persons table and committed after every row is added.
  persons.beginTransaction(Prompting::Silent);
  add(exercises, {{"MAC:MACHINEID", 1}, {"MAC:MACHINETYPE", 5}});
  for (int p = 1; p <= kTests; ++p) {
    add(persons, {{"ATH:ATHID", p}, {"ATH:BIRTH", born + p}, {"ATH:SEX", 1}});
    add(tests, {{"FPLT1:TESTNO", p}, {"FPLT1:SUBJECTIDCODE", p}, {"FPLT1:EXERCISENO", 1}, {"FPLT1:DATE", born + p}});
    for (int b = 1; b <= kBlocks; ++b) {
      // Load-cell rows: one per block, with data code 1 and curve p + b.
      add(cells, {{"FPLT2:TESTNO", p}, {"FPLT2:SUBTESTNO", b}, {"FPLT2:DATACODE", 1}}, p + b);
      // Channel rows: (b + 1) / 2 pairs blocks 1–2, 3–4 and so on into sub-tests 1 to 5. b % 2 + 1
      // gives code 2 to odd b and code 1 to even b, so each sub-test holds one row of each code.
      add(channels, {{"FPLT3:TESTNO", p}, {"FPLT3:SUBTESTNO", (b + 1) / 2}, {"FPLT3:DATACODE", b % 2 + 1}}, p + b);
    }
  }
  persons.commit();
  for (TableAccess* t : {&persons, &exercises, &tests, &cells, &channels}) t->close();
}

// Two program folders are filled alike except for birth days. The exchange file is written once
// from the source, and the target's database is copied aside to .orig.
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
      fill(dir == &source ? 40000 : 20000);
      tables::Databases::closeAll();
    }
    ProgramFolder::select(source.path());
    std::vector<int32_t> tests(kTests);
    for (int i = 0; i < kTests; ++i) tests[size_t(i)] = i + 1;
    // The path comes from the writer's outcome and is kept for both benchmarks.
    file = writeExchangeFile(*kindOfExtension(QStringLiteral("PL5")), QStringLiteral("export\\Bench"), tests).path;
    tables::Databases::closeAll();
    targetDatabase = target.filePath(QStringLiteral("data/kinovar.db"));
    QFile::copy(targetDatabase, targetDatabase + QStringLiteral(".orig"));
  }
};

Folders& folders() {
  static Folders f;
  return f;
}

// Each iteration restores the target from .orig untimed and times only the import.
void BM_ImportForcePlatformTests(benchmark::State& state) {
  Folders& f = folders();
  ContextActivation active(f.context);
  ProgramFolder::select(f.target.path());
  for (auto _ : state) {
    state.PauseTiming();
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(f.targetDatabase);
    QFile::copy(f.targetDatabase + QStringLiteral(".orig"), f.targetDatabase);
    state.ResumeTiming();
    bench::NewEverything dialogue;
    const ImportOutcome outcome = ExchangeImport(dialogue).run(f.file);
    state.PauseTiming();
    // NewEverything treats every person and exercise as new, so all 100 tests must be imported.
    if (outcome.imported != kTests) state.SkipWithError("not every test was imported");
    // Closed so that the next iteration can replace the database file.
    tables::Databases::closeAll();
    state.ResumeTiming();
  }
}

// Reading every row of the same file with bare SQLite.
void BM_BaselineReadPlatformFile(benchmark::State& state) {
  const QByteArray path = folders().file.toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    int64_t bytes = 0;
    for (const char* sql : {"SELECT * FROM ForcePlatformTest1EXP", "SELECT * FROM ForcePlatformTest2EXP",
                            "SELECT * FROM ForcePlatformTest3EXP", "SELECT * FROM AthleteEXP"}) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) bytes += sqlite3_column_bytes(stmt, c);
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (bytes == 0) state.SkipWithError("the file is empty");
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK(BM_ImportForcePlatformTests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaselineReadPlatformFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kinovar::exchange
