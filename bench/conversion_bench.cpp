// The data check on a large older-version data set: 10,000 persons of the oldest register and
// 50,000 jump tests of the older jump table, through both person steps, the jump step and the
// group links. Target: well under 10 s.
#include "conversion/conversion_chain.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kinovar::conversion {
namespace {

constexpr int kPersons = 10000;
constexpr int kTests = 50000;

// Accepts the conversion's messages and counts and shows none of them, so the run needs no window.
class QuietView : public ConversionView {
 public:
  void showInfo(const QString&) override {}
  void showCounts(qint64, qint64, int) override {}
};

// Stores `count` rows of the table labelled `label` in one transaction, each from a cleared record
// filled by `set(record, i)` for i = 1 .. count.
void fill(const char* label, int count, const std::function<void(tables::Record&, int)>& set) {
  tables::TableAccess& t = tables::TableAccess::of(QString::fromLatin1(label));
  t.open();
  t.beginTransaction(tables::Prompting::Interactive);
  for (int i = 1; i <= count; ++i) {
    t.record().clear();
    set(t.record(), i);
    t.add();
  }
  t.commit();
  t.close();
}

void BM_ConvertPersonsAndTests(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // A new folder each iteration, so each run starts from an empty data folder holding only the
    // older tables filled below.
    QTemporaryDir dir;
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    ThreadContext context(QStringLiteral("bench"));
    ContextActivation active(context);
    fill("ATHLETEOLD", kPersons, [](tables::Record& r, int i) {
      r.set(u"ATHO:ATHID", i);
      r.setText(r.table().field(u"ATHO:ATHNAME"), QStringLiteral("Person %1").arg(i));
      r.set(u"ATHO:BODYWEIGHT", 60 + i % 40);
      r.setText(r.table().field(u"ATHO:ATHMEMO"), QStringLiteral("notes"));
    });
    fill("JumpTest1V1", kTests, [](tables::Record& r, int i) {
      r.set(u"JUMP1V1:TESTNO", i);
      // Cycles through persons 1 .. kPersons: i = 9,999 gives 10,000 and i = 10,000 gives 1, so
      // each test names a stored person.
      r.set(u"JUMP1V1:ATHID", 1 + i % kPersons);
      r.set(u"JUMP1V1:GROUPNO", 1 + i % 20);
      r.set(u"JUMP1V1:HCG", 0.3 + (i % 10) * 0.01);
    });
    QuietView view;
    state.ResumeTiming();

    const ConversionOutcome outcome = runConversionChain(view);

    // The outcome check and the closing of the tables stay out of the timing.
    state.PauseTiming();
    if (!outcome.succeeded()) state.SkipWithError("conversion reported problems");
    // Closed here, before `dir` is destroyed at the end of the iteration, since `dir` was declared
    // first.
    context.releaseSlots();
    tables::Databases::closeAll();
    state.ResumeTiming();
  }
  // Each person counts twice, once per person step: 2 × 10,000 + 50,000 = 70,000 items per
  // iteration.
  state.SetItemsProcessed(state.iterations() * (2 * kPersons + kTests));
}
// A single iteration, since its setup alone stores 60,000 rows.
BENCHMARK(BM_ConvertPersonsAndTests)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kinovar::conversion
