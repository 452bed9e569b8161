// A list inside a form over a child table of 1,000,000 rows: opening the reaction form on one
// test reads that test's ten trials through the child key, never the table. Beside it, the
// baseline of reading the whole child table once, which a list that scanned would cost.
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "browse_form/browse_model.h"
#include "browse_form/form_list.h"
#include "browse_form/record_form.h"
#include "stored_tests/stored_rehab_reaction.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kinovar::stored_tests {
namespace {

using namespace browse_form;

constexpr int kTests = 100000;
constexpr int kTrials = 10;
constexpr int kOpenedTest = 54321;

struct Trials {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  ScriptedPrompts prompts;

  Trials() {
    tables::Databases::closeAll();  // the other benchmarks of this program use a folder of their own
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::TableAccess& trials = tables::TableAccess::of(u"React2");
    trials.open();
    trials.beginTransaction(tables::Prompting::Silent);
    // Stored test by test, interleaved the way tests are saved over months of use.
    for (int trial = 1; trial <= kTrials; ++trial) {
      for (int test = 1; test <= kTests; ++test) {
        trials.record().clear();
        trials.record().set(u"REA2:TESTNO", test);
        trials.record().set(u"REA2:TRIALNO", trial);
        trials.record().set(u"REA2:REACTIONTIME", 0.2 + 0.001 * trial);
        trials.insert(tables::Prompting::Silent);
      }
    }
    trials.commit();
    trials.close();
    tables::TableAccess& header = tables::TableAccess::of(u"React1");
    header.open();
    header.primeNewRecord(tables::Prompting::Silent);
    header.record().set(u"REA1:TESTNO", kOpenedTest);
    header.record().set(u"REA1:DOMINANTSIDE", 2);
    header.update(tables::Prompting::Silent);
  }
  ~Trials() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

Trials& shared() {
  static Trials t;
  return t;
}

void BM_OpenFormListOfOneTestIn1MRows(benchmark::State& state) {
  shared();
  const FormLayout definition = reactionForm();
  for (auto _ : state) {
    WindowController controller(definition.procedure);
    controller.openTable(controller.table(definition.primary));
    RecordForm form(definition, controller);
    form.display();
    const BrowseModel& list = form.lists().front()->model();
    for (int r = 0; r < list.rowCount(); ++r)
      for (int c = 0; c < list.columnCount(); ++c) benchmark::DoNotOptimize(list.index(r, c).data());
    if (list.rowCount() != kTrials) state.SkipWithError("the list does not show the test's ten trials");
  }
}
BENCHMARK(BM_OpenFormListOfOneTestIn1MRows)->Unit(benchmark::kMillisecond);

void BM_BaselineReadWholeChildTable(benchmark::State& state) {
  shared();
  tables::TableAccess& trials = tables::TableAccess::of(u"React2");
  trials.open();
  for (auto _ : state) {
    int64_t rows = 0;
    trials.scan([&](tables::Record&) { return ++rows > 0; });
    if (rows != int64_t(kTests) * kTrials) state.SkipWithError("rows missing");
  }
  trials.close();
}
BENCHMARK(BM_BaselineReadWholeChildTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kinovar::stored_tests
