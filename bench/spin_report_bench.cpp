// The flywheel report window's reading and drawing. Targets: LoadSpinSets and CreateSpinLog over
// 1,000 tests of 10 repetitions under 1 s of wall time each, beside a bare TableAccess::scan of
// the same tests and repetitions; a redraw of 500 bars painted into an offscreen image under
// 20 ms of CPU. Each run checks what it read or wrote.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "charts/chart_output.h"
#include "field_windows/spin_chart.h"
#include "platform/prompt.h"
#include "reports_field_rehab/spin_report_log.h"
#include "reports_field_rehab/spin_report_sets.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {
namespace {

using tables::Prompting;
using tables::TableAccess;

// Every check below counts against these: 1,000 test rows, and 1,000 × 10 = 10,000 repetition
// rows.
constexpr int kTests = 1000;
constexpr int kRepsPerTest = 10;
// All tests share one person and one exercise, so the loads and the log below take in every stored
// test; kFirstDay is also the date they read from.
constexpr int32_t kPerson = 1, kExercise = 1, kFirstDay = 80000;

// Fills VuVeSpin1 with the tests and VuVeSpin2 with their repetitions, inside the bench folder the
// member holds; the writes run in one transaction begun and committed on the tests table.
struct StoredSets {
  bench::BenchFolder folder;

  StoredSets() {
    TableAccess& tests = TableAccess::of(u"VuVeSpin1");
    TableAccess& reps = TableAccess::of(u"VuVeSpin2");
    tests.open();
    reps.open();
    tests.beginTransaction(Prompting::Silent);
    for (int32_t testNo = 1; testNo <= kTests; ++testNo) {
      tests.record().clear();
      tests.record().set(u"YOSP1:TESTNO", testNo);
      tests.record().set(u"YOSP1:PERSONID", kPerson);
      tests.record().set(u"YOSP1:EXERCISEID", kExercise);
      tests.record().set(u"YOSP1:SIDE", int16_t(1));
      // Integer division puts tests 1–2 on day 80000, tests 3–5 on 80001, and so on up to test
      // 1000 on 80333: 334 days in all, which the log check relies on.
      tests.record().set(u"YOSP1:DATE", kFirstDay + testNo / 3);  // three sets a day
      tests.insert(Prompting::Silent);
      for (int32_t rep = 1; rep <= kRepsPerTest; ++rep) {
        reps.record().clear();
        reps.record().set(u"YOSP2:TESTNO", testNo);
        reps.record().set(u"YOSP2:REPNO", rep);
        reps.record().set(u"YOSP2:WORK", float(50 + rep));
        // Power stays between 200 and 259 and shifts with the test number, so the repetitions are
        // not all equal.
        reps.record().set(u"YOSP2:POWER", float(200 + (rep * 37 + testNo) % 60));
        reps.insert(Prompting::Silent);
      }
    }
    tests.commit();
    tests.close();
    reps.close();
  }
};

// The static is built on the first call, which each benchmark makes before its timed loop, so the
// tables are filled once and shared by all runs.
StoredSets& storedSets() {
  static StoredSets sets;
  return sets;
}

void BM_ScanSpinTablesAlone(benchmark::State& state) {
  ContextActivation active(storedSets().folder.context);
  int64_t read = 0;
  for (auto _ : state) {
    for (const char16_t* label : {u"VuVeSpin1", u"VuVeSpin2"}) {
      TableAccess& table = TableAccess::of(label);
      table.open();
      table.scan([&](tables::Record&) {
        ++read;
        return true;
      });
      table.close();
    }
  }
  // Each iteration scans both tables in full: 1,000 + 10,000 = 11,000 rows, times the iteration
  // count.
  if (read != int64_t(state.iterations()) * kTests * (1 + kRepsPerTest)) state.SkipWithError("rows missing");
}
BENCHMARK(BM_ScanSpinTablesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSpinSets(benchmark::State& state) {
  ContextActivation active(storedSets().folder.context);
  size_t reps = 0;
  // Only the last load's repetition count is kept; it must equal all 10,000 stored repetitions.
  for (auto _ : state) reps = LoadSpinSets({kPerson, kExercise, 1}, kFirstDay).reps.size();
  if (reps != size_t(kTests) * kRepsPerTest) state.SkipWithError("repetitions missing");
}
BENCHMARK(BM_LoadSpinSets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateSpinLog(benchmark::State& state) {
  ContextActivation active(storedSets().folder.context);
  ScriptedPrompts quiet;
  int added = 0;
  for (auto _ : state) {
    if (CreateSpinLog({kPerson, kExercise, 1}, kFirstDay, {}, &added) != field_test::SpinLogResult::Done)
      state.SkipWithError("not created");
    // The log records are deleted outside the timing, so every timed call creates the whole log
    // again rather than finding it done.
    state.PauseTiming();
    field_test::DeleteSpinLogRecords({kPerson, kExercise, 1});
    state.ResumeTiming();
  }
  // One log day per test date: 1000 / 3 + 1 = 334, matching the dates written above.
  if (added != kTests / 3 + 1) state.SkipWithError("days missing");
}
BENCHMARK(BM_CreateSpinLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The History chart of 500 days, made and painted as the window's view paints it.
void BM_Redraw500Bars(benchmark::State& state) {
  std::vector<field_test::SpinLogDay> days;
  // Work cycles through 0–39 and power through 200–289, so the 500 bars differ in height.
  for (int d = 0; d < 500; ++d) days.push_back({kFirstDay + d, float(d % 40), float(200 + d % 90)});
  const std::vector<field_test::SpinRepetition> none;
  QImage image(1000, 420, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const charts::ChartModel model = field_windows::spinChartModel(
        {.kind = field_windows::SpinGraph::History, .rows = none, .days = days, .referenceLevel = 250.0F});
    QPainter painter(&image);
    charts::paintChartOnce(painter, model, QRectF(0, 0, 1000, 420));
    // Checked after painting, so a model short of bars still has its paint timed.
    if (model.bars.count() != 500) state.SkipWithError("bars missing");
  }
}
BENCHMARK(BM_Redraw500Bars)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar::reports_field_rehab
