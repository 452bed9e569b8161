// The advanced tests' exchange file of a large export: 1,000 marked tests, each of 6,000 samples
// on four channels (the encoder, one force and two EMG channels: 10 blocks each, 40,000 blocks in
// all), written by the one writer (beside bare SQLite copying the same rows into a file).
// Target: under 2 s.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/thread_context.h"
#include "exchange_bench_support.h"
#include "exchange/exchange_writer.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "tables/raw_curve_blocks.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::exchange {
namespace {

using tables::Prompting;
using tables::TableAccess;

constexpr int kTests = 1000;
constexpr int kSamples = 6000;
constexpr int16_t kChannels[] = {1, 5, 7, 8};  // encoder, force 1, EMG 1, EMG 2

void add(TableAccess& table, std::initializer_list<std::pair<const char*, double>> values) {
  bench::setValues(table, values);
  table.add();
}

// One exercise, `kTests` persons with an advanced test each and its raw curve blocks.
void fill() {
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  TableAccess& exercises = TableAccess::of(u"MACHINE");
  TableAccess& tests = TableAccess::of(u"Advanced1");
  TableAccess& blocks = TableAccess::of(u"Advanced2");
  for (TableAccess* t : {&persons, &exercises, &tests, &blocks}) t->open();
  persons.beginTransaction(Prompting::Silent);
  add(exercises, {{"MAC:MACHINEID", 1}, {"MAC:MACHINETYPE", 2}});
  tables::RawCurveBlocks curves(blocks);
  std::vector<uint16_t> words(tables::kBlockSamples);
  for (int p = 1; p <= kTests; ++p) {
    add(persons, {{"ATH:ATHID", p}, {"ATH:BIRTH", 30000 + p}, {"ATH:SEX", 1}});
    add(tests, {{"ADV1:TESTNO", p}, {"ADV1:SUBJECTIDCODE", p}, {"ADV1:EXERCISENO", 1}, {"ADV1:DATE", 80000 + p}});
    for (int16_t code : kChannels)
      for (int b = 0; b * tables::kBlockSamples < kSamples; ++b) {
        for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t((p * 7 + code * 131 + b * 17 + i) % 4096);
        const int left = std::min<int>(tables::kBlockSamples, kSamples - b * tables::kBlockSamples);
        curves.append(p, b + 1, code, std::span(words).first(size_t(left)));
      }
  }
  persons.commit();
  for (TableAccess* t : {&persons, &exercises, &tests, &blocks}) t->close();
}

struct Folder {
  QTemporaryDir dir;
  ScriptedPrompts prompts;
  ThreadContext context{QStringLiteral("bench")};
  std::vector<int32_t> marked;
  Folder() {
    ContextActivation active(context);
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("export"));
    fill();
    tables::Databases::closeAll();
    for (int t = 1; t <= kTests; ++t) marked.push_back(t);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

void BM_WriteAdvancedTests(benchmark::State& state) {
  Folder& f = folder();
  ContextActivation active(f.context);
  ProgramFolder::select(f.dir.path());
  for (auto _ : state) {
    const WriteOutcome outcome =
        writeExchangeFile(*kindOfExtension(QStringLiteral("AD5")), QStringLiteral("export\\Bench"), f.marked);
    if (!outcome.complete) state.SkipWithError("the file is not complete");
  }
  state.counters["blocks"] = double(kTests * std::size(kChannels) * ((kSamples + tables::kBlockSamples - 1) / tables::kBlockSamples));
}

// The same headers and blocks copied by bare SQLite from the database into a file of its own.
void BM_BaselineCopyAdvancedRows(benchmark::State& state) {
  Folder& f = folder();
  const QByteArray database = QDir(f.dir.path()).filePath(QStringLiteral("data/kinovar.db")).toUtf8();
  const QByteArray path = QDir(f.dir.path()).filePath(QStringLiteral("export/bare.db")).toUtf8();
  const QByteArray attach = "ATTACH DATABASE '" + database + "' AS source";
  for (auto _ : state) {
    QFile::remove(QString::fromUtf8(path));
    sqlite3* db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    char* error = nullptr;
    sqlite3_exec(db,
                 "BEGIN;"
                 "CREATE TABLE a1 AS SELECT * FROM source.Advanced1;"
                 "CREATE TABLE a2 AS SELECT * FROM source.Advanced2;"
                 "CREATE TABLE ath AS SELECT * FROM source.ATHLETE;"
                 "COMMIT",
                 nullptr, nullptr, &error);
    if (error) {
      state.SkipWithError(error);
      sqlite3_free(error);
    }
    sqlite3_close(db);
  }
}

BENCHMARK(BM_WriteAdvancedTests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BaselineCopyAdvancedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kinovar::exchange
