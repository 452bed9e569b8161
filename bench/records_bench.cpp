// A register browse over 100,000 records: opening it (the row order and the first screen of
// rows) and scrolling to any place, which reads one page, never the whole table.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "records/jump_test_descriptions.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace kinovar::records {
namespace {

constexpr int kRecords = 100000;
constexpr int kScreenRows = 30;

struct Register {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  ScriptedPrompts prompts;

  Register() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::TableAccess& jtd = tables::TableAccess::of(u"JumpTestDescr");
    jtd.open();
    jtd.beginTransaction(tables::Prompting::Interactive);
    const auto* name = jtd.field(u"JTD:JUMPTESTDESCRIPTION");
    std::mt19937 random(7);
    for (int i = 0; i < kRecords; ++i) {
      jtd.record().clear();
      jtd.record().setText(name, QStringLiteral("Series %1 %2").arg(random() % 100000, 5, 10, QLatin1Char('0')).arg(i));
      jtd.insert(tables::Prompting::Silent);
    }
    jtd.commit();
    jtd.close();
  }
  ~Register() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

Register& shared() {
  static Register r;
  return r;
}

void readScreen(BrowseModel& model, int first) {
  for (int r = first; r < first + kScreenRows && r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
}

void BM_OpenBrowseOf100kRecords(benchmark::State& state) {
  Register& reg = shared();
  for (auto _ : state) {
    BrowseWindow browse(jumpTestDescriptionBrowse());
    readScreen(browse.model(), 0);
    benchmark::DoNotOptimize(browse.model().rowCount());
  }
  (void)reg;
}
BENCHMARK(BM_OpenBrowseOf100kRecords)->Unit(benchmark::kMillisecond);

void BM_ScrollBrowseOf100kRecords(benchmark::State& state) {
  shared();
  BrowseWindow browse(jumpTestDescriptionBrowse());
  std::mt19937 random(11);
  for (auto _ : state) readScreen(browse.model(), int(random() % (kRecords - kScreenRows)));
  state.counters["pages read"] = double(browse.model().pagesRead());
}
BENCHMARK(BM_ScrollBrowseOf100kRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar::records
