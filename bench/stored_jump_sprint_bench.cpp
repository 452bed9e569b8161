// The person tab of the stored jump tests over 100,000 headers of 1,000 persons: reading one
// person's tests through the window's ranged key order, beside the ranged key order alone; and
// the rows of a sprint test's velocity-meter curve (1,500 samples with their three texts),
// beside a plain copy of the curve's bytes.
#include "bench_rows.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "stored_tests/stored_jump_tests.h"
#include "stored_tests/stored_sprint_tests.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace kinovar::stored_tests {
namespace {

using namespace browse_form;

constexpr int kTests = 100000;
constexpr int kPersons = 1000;

struct JumpTests {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  ScriptedPrompts prompts;
  std::vector<int> testsOf = std::vector<int>(kPersons + 1);

  JumpTests() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    bench::insertRows("ATHLETE", kPersons, [](tables::Record& r, int i) {
      r.set(u"ATH:ATHID", i);
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(i));
    });
    std::mt19937 random(3);
    bench::insertRows("JumpTest1", kTests, [&](tables::Record& r, int i) {
      const int person = int(random() % kPersons) + 1;
      ++testsOf[size_t(person)];
      r.set(u"JUMP1:TESTNO", i);
      r.set(u"JUMP1:ATHID", person);
      r.set(u"JUMP1:JUMPTYPE", int(random() % 7) + 1);
      r.set(u"JUMP1:DATE", 80000 + i / 50);
    });
  }
  ~JumpTests() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

JumpTests& shared() {
  static JumpTests tests;
  return tests;
}

void choosePerson(int person) { tables::TableAccess::of(u"ATHLETE").record().set(u"ATH:ATHID", person); }

// Baseline: the person's rows in key order alone, without a window.
void BM_RangedKeyOrderOfOnePerson(benchmark::State& state) {
  JumpTests& tests = shared();
  tables::TableAccess& headers = tables::TableAccess::of(u"JumpTest1");
  headers.open();
  const tables::KeyDef* key = headers.key(u"JUMP1:KeyAthId");
  std::vector<int64_t> rows;
  int person = 0;
  for (auto _ : state) {
    person = person % kPersons + 1;
    headers.record().set(u"JUMP1:ATHID", person);
    headers.rowsInOrder(key, 1, rows);
    if (rows.size() != size_t(tests.testsOf[size_t(person)])) state.SkipWithError("wrong rows");
  }
  headers.close();
}
BENCHMARK(BM_RangedKeyOrderOfOnePerson)->Unit(benchmark::kMillisecond);

// The tab "Sort on Athlete Id" read again for another person, with its first screen of rows.
void BM_JumpPersonTabOf100kTests(benchmark::State& state) {
  JumpTests& tests = shared();
  BrowseWindow browse(jumpBrowse());
  choosePerson(1);
  browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"))->setCurrentIndex(1);
  int person = 1;
  for (auto _ : state) {
    person = person % kPersons + 1;
    choosePerson(person);
    browse.refresh(0);
    for (int r = 0; r < 30 && r < browse.model().rowCount(); ++r)
      for (int c = 0; c < browse.model().columnCount(); ++c) benchmark::DoNotOptimize(browse.model().index(r, c).data());
    if (browse.model().rowCount() != tests.testsOf[size_t(person)]) state.SkipWithError("wrong rows");
  }
  state.counters["target ms"] = 20;
}
BENCHMARK(BM_JumpPersonTabOf100kTests)->Unit(benchmark::kMillisecond);

tables::Record& curveRecord() {
  shared();
  static tables::Record curve = [] {
    tables::TableAccess& table = tables::TableAccess::of(u"SprintTest3");
    tables::Record record = table.record();
    for (int i = 0; i < 2 * kVelocitySamples; ++i) record.set(u"SPRT3:VELDATA", float(i) / 100, i);
    return record;
  }();
  return curve;
}

// Baseline: the curve's bytes copied as they are.
void BM_CopyVelocityCurve(benchmark::State& state) {
  tables::Record& curve = curveRecord();
  const tables::FieldDef* data = curve.table().field(u"SPRT3:VELDATA");
  for (auto _ : state) benchmark::DoNotOptimize(curve.bytes(data));
}
BENCHMARK(BM_CopyVelocityCurve)->Unit(benchmark::kMicrosecond);

// The velocity form's 1,500 rows, each with the three texts the list shows.
void BM_VelocityCurveRows(benchmark::State& state) {
  tables::Record& curve = curveRecord();
  for (auto _ : state) {
    const std::vector<VelocitySample> rows = velocitySamples(curve);
    for (const VelocitySample& row : rows) {
      benchmark::DoNotOptimize(QString::number(row.time, 'f', 2));
      benchmark::DoNotOptimize(QString::number(row.distance, 'f', 2));
      benchmark::DoNotOptimize(QString::number(row.velocity, 'f', 2));
    }
    if (rows.size() != size_t(kVelocitySamples) || rows.back().velocity != float(2 * kVelocitySamples - 2) / 100)
      state.SkipWithError("wrong rows");
  }
  state.counters["target ms"] = 20;
}
BENCHMARK(BM_VelocityCurveRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar::stored_tests
