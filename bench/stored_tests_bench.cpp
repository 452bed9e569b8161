// The list of stored advanced tests over 100,000 headers with its three joins (person, exercise,
// standard exercise): opening it and paging to any place, beside the bare row order every list
// needs; and deleting an advanced test of 10 minutes of twelve 100 Hz channels (1,128 raw curve
// blocks) through the window's delete, beside deleting a test that has no blocks.
#include "bench_rows.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_store.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "stored_tests/advanced_tests.h"
#include "tables/catalogue/catalogue.h"
#include "tables/name_variables.h"
#include "tables/reference_files.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace kinovar::stored_tests {
namespace {

using namespace browse_form;

constexpr int kHeaders = 100000;
constexpr int kPersons = 1000;
constexpr int kExercises = 40;
constexpr int kScreenRows = 30;
// 10 minutes at 100 Hz is 60,000 samples a channel, 94 blocks of 640; twelve channels.
constexpr int kBlocksPerChannel = (10 * 60 * 100 + 639) / 640;
constexpr int kChannels = 12;

using bench::insertRows;

struct StoredTests {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  ScriptedPrompts prompts;

  StoredTests() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    std::vector<tables::TableDecl> standards;
    for (const tables::TableDecl& decl : tables::catalogue::all())
      if (QLatin1StringView(decl.label) == u"STDMachine") standards.push_back(decl);
    tables::installReferenceTables(standards, nullptr);
    insertRows("ATHLETE", kPersons, [](tables::Record& r, int i) {
      r.set(u"ATH:ATHID", i);
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(i, 4, 10, QLatin1Char('0')));
    });
    insertRows("MACHINE", kExercises, [](tables::Record& r, int i) {
      r.set(u"MAC:MACHINEID", i);
      r.set(u"MAC:STDMACHINEID", i % 8);  // most stand for a standard exercise
      r.set(u"MAC:ENCODERNO", 1);
      r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Exercise %1").arg(i));
    });
    std::mt19937 random(5);
    insertRows("Advanced1", kHeaders, [&random](tables::Record& r, int i) {
      r.set(u"ADV1:TESTNO", i);
      r.set(u"ADV1:SUBJECTIDCODE", int(random() % kPersons) + 1);
      r.set(u"ADV1:EXERCISENO", int(random() % kExercises) + 1);
      r.set(u"ADV1:DATE", 80000 + i / 50);
      r.set(u"ADV1:TIME", (i % 8640000));
      r.set(u"ADV1:SIDE", 1);
    });
  }
  ~StoredTests() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

StoredTests& shared() {
  static StoredTests tests;
  return tests;
}

void readScreen(BrowseModel& model, int first) {
  for (int r = first; r < first + kScreenRows && r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
}

// Baseline: the row order alone, which every list reads before it shows anything.
void BM_RowOrderOf100kHeaders(benchmark::State& state) {
  shared();
  tables::TableAccess& headers = tables::TableAccess::of(u"Advanced1");
  headers.open();
  std::vector<int64_t> rows;
  for (auto _ : state) headers.rowsInOrder(nullptr, 0, rows);
  if (rows.size() != size_t(kHeaders)) state.SkipWithError("rows missing");
  headers.close();
}
BENCHMARK(BM_RowOrderOf100kHeaders)->Unit(benchmark::kMillisecond);

void BM_OpenAdvancedBrowseOf100kHeaders(benchmark::State& state) {
  shared();
  for (auto _ : state) {
    BrowseWindow browse(advancedBrowse());
    readScreen(browse.model(), 0);
    if (browse.model().rowCount() != kHeaders ||
        browse.model().index(0, 0).data().toString() != QStringLiteral("1") ||
        browse.model().index(0, 1).data().toString().isEmpty())
      state.SkipWithError("wrong first screen");
  }
}
BENCHMARK(BM_OpenAdvancedBrowseOf100kHeaders)->Unit(benchmark::kMillisecond);

void BM_PageAdvancedBrowseOf100kHeaders(benchmark::State& state) {
  shared();
  BrowseWindow browse(advancedBrowse());
  std::mt19937 random(11);
  for (auto _ : state) readScreen(browse.model(), int(random() % (kHeaders - kScreenRows)));
  state.counters["pages read"] = double(browse.model().pagesRead());
}
BENCHMARK(BM_PageAdvancedBrowseOf100kHeaders)->Unit(benchmark::kMillisecond);

// Deletes one advanced test through the window's delete; the argument is its raw curve blocks
// (0, the baseline, or ten minutes of twelve channels).
void BM_DeleteAdvancedTest(benchmark::State& state) {
  shared();
  const int blocks = int(state.range(0));
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  header.open();
  const QByteArray samples(640 * 2, '\x11');
  int testNo = kHeaders;
  for (auto _ : state) {
    state.PauseTiming();
    ++testNo;
    insertRows("Advanced2", blocks, [&](tables::Record& r, int i) {
      r.set(u"ADV2:TESTNO", testNo);
      r.set(u"ADV2:SUBTESTNO", (i - 1) / kChannels + 1);
      r.set(u"ADV2:DATACODE", (i - 1) % kChannels + 1);
      r.setBytes(r.table().field(u"ADV2:DATA"), samples);
    });
    header.record().clear();
    header.record().set(u"ADV1:TESTNO", testNo);
    header.record().set(u"ADV1:SIDE", 1);
    header.insert(tables::Prompting::Silent);
    state.ResumeTiming();
    if (!deleteRecord(header, tables::Prompting::Silent)) state.SkipWithError("delete failed");
  }
  tables::TableAccess& rawBlocks = tables::TableAccess::of(u"Advanced2");
  rawBlocks.open();
  if (rawBlocks.records() != 0) state.SkipWithError("raw curve blocks left");
  rawBlocks.close();
  header.close();
}
BENCHMARK(BM_DeleteAdvancedTest)->Arg(0)->Arg(kBlocksPerChannel * kChannels)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace kinovar::stored_tests
