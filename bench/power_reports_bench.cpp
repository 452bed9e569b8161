// The power and endurance report window's work over a large register: the list refill over 10,000
// TESTDATA rows (target under 100 ms, beside one TableAccess::scan of the table alone), the
// force-velocity analysis and the bio-feedback program of 1,000 marked lifts in 250 sets (target
// under 1 s CPU each), and BuildTrainReports of 100 endurance sets of 300 repetitions (target under
// 1 s wall, beside a bare copy of the same repetitions into TRAIN2Rep). The printed max power
// summary of 1,000 tests to PDF (target under 1 s wall, beside bench_report's bare PDF baseline);
// the force-velocity graph window with five sets opened and drawn offscreen (target under 300 ms);
// the bar graph of 1,000 bars drawn (target under 200 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_folder.h"
#include "report/report_run.h"
#include "report_selection/bar_graph_window.h"
#include "reports_strength_jump/fv_graph_window.h"
#include "reports_strength_jump/power_reports.h"
#include "core/thread_context.h"
#include "reports_strength_jump/biofeedback.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/power_report_build.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {
namespace {

using tables::Prompting;
using tables::TableAccess;

constexpr int kPersons = 250;
constexpr int kLifts = 10000;  // sets of four lifts: one person, one day
constexpr int kSets = 100;
constexpr int kRepetitions = 300;
constexpr int32_t kExercise = 1;

struct Register {
  // Builds the whole register once: 250 persons, 10,000 TESTDATA lifts, 100 TRAIN1 sets and 300
  // TRAIN2 repetitions under each set (30,000 rows), then closes every table so each benchmark
  // opens what it needs under its own context activation.
  bench::BenchFolder folder;

  Register() {
    fixedTexts().fill({});
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    TableAccess& lifts = TableAccess::of(u"TESTDATA");
    TableAccess& sets = TableAccess::of(u"TRAIN1");
    TableAccess& repetitions = TableAccess::of(u"TRAIN2");
    for (TableAccess* t : {&persons, &lifts, &sets, &repetitions}) t->open();
    persons.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(i, 3, 10, QChar(u'0')));
      persons.insert(Prompting::Silent, TableAccess::Numbering::Next);
    }
    // Step i % 4 picks the load and base velocity. AVGV adds (set % 7) / 100, so set 9 at step 2
    // gives 0.61 + 0.02 = 0.63. AVGF is load times (12.81 − step): 40 × 12.81 = 512.4 at step 0,
    // 100 × 9.81 = 981 at step 3.
    const float loads[] = {40, 60, 80, 100}, velocities[] = {1.2f, 0.92f, 0.61f, 0.33f};
    for (int i = 0; i < kLifts; ++i) {
      const int set = i / 4, step = i % 4;
      tables::Record& r = lifts.record();
      r.clear();
      r.set(u"TES:TESTNO", i + 1);
      // The persons take sets in turn, so set 260 belongs to person 1 + 10 = 11.
      r.set(u"TES:ATHLETEID", 1 + set % kPersons);
      r.set(u"TES:MACHINEID", kExercise);
      // Each person gets one set a day: sets 0 to 249 fall on 80000, set 600 on 80002, and the
      // last set (2,499) on 80009.
      r.set(u"TES:DATE", 80000 + set / kPersons);
      r.set(u"TES:SIDE", int16_t(1));
      r.set(u"TES:TESTTYPE", int16_t(1));
      r.set(u"TES:LOAD", loads[step]);
      r.set(u"TES:BODYWEIGHT", 80.0f);
      r.set(u"TES:AVGV", velocities[step] + float(set % 7) / 100);
      r.set(u"TES:AVGF", loads[step] * (9.81f + 3 - float(step)));
      lifts.insert(Prompting::Silent);
    }
    for (int s = 0; s < kSets; ++s) {
      sets.record().clear();
      sets.record().set(u"TR1:TESTNO", s + 1);
      sets.record().set(u"TR1:ATHLETEID", 1 + s % kPersons);
      sets.record().set(u"TR1:MACHINEID", kExercise);
      sets.record().set(u"TR1:LOAD", 50.0f);
      sets.insert(Prompting::Silent);
      for (int n = 1; n <= kRepetitions; ++n) {
        tables::Record& r = repetitions.record();
        r.clear();
        r.set(u"TR2:TESTNO", s + 1);
        r.set(u"TR2:REPNO", uint16_t(n));
        // Repetitions are 1.5 s apart (rep 300 at 448.5 s), and their power falls by one per
        // repetition, from 599 down to 300.
        r.set(u"TR2:TIME", 1.5f * float(n - 1));
        r.set(u"TR2:TIMECON", 0.6f);
        r.set(u"TR2:AVGP", 600.0f - float(n));
        r.set(u"TR2:DISPLACEMENT", 40.0f);
        repetitions.insert(Prompting::Silent);
      }
    }
    persons.commit();
    for (TableAccess* t : {&persons, &lifts, &sets, &repetitions}) t->close();
  }
};

// Function-local static, so the register is filled on the first call, before that benchmark's
// timed loop, and every later benchmark reuses the same files.
Register& sharedRegister() {
  static Register reg;
  return reg;
}

// Lists the lifts of kExercise for one kind, keeps at most `count` rows (all of them if fewer come
// back) and marks every kept row, as the analyses work on marked rows.
std::vector<PowerListRow> marked(PowerTestKind kind, size_t count) {
  std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = kExercise, .kind = kind});
  rows.resize(std::min(rows.size(), count));
  for (PowerListRow& row : rows) row.mark = 1;
  return rows;
}

void BM_ScanTestDataAlone(benchmark::State& state) {
  bench::scanTableAlone(state, sharedRegister().folder.context, u"TESTDATA");
}
// Wall time, to match the header's targets for the list refill and its table scan.
BENCHMARK(BM_ScanTestDataAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillPowerList(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  size_t rows = 0;
  // The counter keeps the row count of the last iteration only.
  for (auto _ : state) rows = FillPowerList({}, {.exerciseId = kExercise}).size();
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FillPowerList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForceVelocityOfThousandLifts(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  const std::vector<PowerListRow> rows = marked(PowerTestKind::MaxPower, 1000);
  size_t sets = 0;
  for (auto _ : state) {
    const ForceVelocitySetQueue queue = BuildForceVelocitySets(rows);
    if (!ForceVelocityAnalysis(queue).written) state.SkipWithError("not written");
    // Reports the set number of the last queued set, or 0 when the queue is empty.
    sets = queue.empty() ? 0 : size_t(queue.back().setNo);
  }
  state.counters["sets"] = double(sets);
}
BENCHMARK(BM_ForceVelocityOfThousandLifts)->Unit(benchmark::kMillisecond);

void BM_BioFeedbackProgramOfThousandLifts(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The force-velocity analysis runs once outside the timed loop, so each iteration times only
  // BuildBioFeedbackProgram(5).
  ForceVelocityAnalysis(BuildForceVelocitySets(marked(PowerTestKind::MaxPower, 1000)));
  for (auto _ : state)
    if (!BuildBioFeedbackProgram(5).written) state.SkipWithError("not written");
}
BENCHMARK(BM_BioFeedbackProgramOfThousandLifts)->Unit(benchmark::kMillisecond);

void BM_BuildTrainReports(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // One endurance row per TRAIN1 set; each set carries 300 repetitions.
  const std::vector<PowerListRow> rows = marked(PowerTestKind::Endurance, kSets);
  for (auto _ : state)
    if (!BuildTrainReports(rows, QStringLiteral("Squat")).written) state.SkipWithError("not written");
}
BENCHMARK(BM_BuildTrainReports)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under BuildTrainReports: the same repetitions copied into TRAIN2Rep in one transaction.
void BM_CopyRepetitionsBare(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  for (auto _ : state) {
    // out[0] is the TRAIN2Rep table handed over by rewriteWorkTables. A false return from the
    // callback, such as when TRAIN2 will not open, leaves `written` unset and skips the benchmark.
    const WorkTableOutcome copied = rewriteWorkTables({"TRAIN2Rep"}, [](std::vector<TableAccess*>& out) {
      TableAccess& repetitions = TableAccess::of(u"TRAIN2");
      if (!repetitions.open()) return false;
      bool ok = true;
      repetitions.scan([&](tables::Record& r) {
        tables::Record& copy = out[0]->record();
        copy.clear();
        copy.set(u"TR2REP:TESTNO", r.get<int32_t>(u"TR2:TESTNO"));
        copy.set(u"TR2REP:REPNO", r.get<uint16_t>(u"TR2:REPNO"));
        copy.set(u"TR2REP:TIME", r.get<float>(u"TR2:TIME"));
        copy.set(u"TR2REP:AVGP", r.get<float>(u"TR2:AVGP"));
        // Returns each insert's result to the scan and keeps it in `ok`, which the callback then
        // returns.
        return ok = out[0]->insert(Prompting::Silent);
      });
      repetitions.close();
      return ok;
    });
    if (!copied.written) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_CopyRepetitionsBare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandTestMaxPowerSummaryToPdf(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The TEST report is built once outside the timed loop; each iteration times only the printing
  // of the summary.
  BuildTESTReport(marked(PowerTestKind::MaxPower, 1000), QStringLiteral("Squat"));
  // Output goes to a PDF in the bench folder for as long as this benchmark runs, and an empty path
  // switches it off again afterwards.
  report::ReportRun::writePdfInstead(reg.folder.dir.filePath(QStringLiteral("pdf")));
  for (auto _ : state) benchmark::DoNotOptimize(MaxPowReportText({}).pages);
  report::ReportRun::writePdfInstead({});
}
BENCHMARK(BM_ThousandTestMaxPowerSummaryToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForceVelocityGraphOfFiveSetsOpensAndDraws(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // 20 marked lifts make five sets at four lifts a set, matching the benchmark's name.
  ForceVelocityAnalysis(BuildForceVelocitySets(marked(PowerTestKind::MaxPower, 20)));
  for (auto _ : state) {
    // The window is built inside the loop so that opening it is timed. grab() renders it
    // offscreen, and the width is kept so the draw is not optimised away.
    ForceVelocityGraphWindow window;
    window.show();
    benchmark::DoNotOptimize(window.grab().width());
  }
}
BENCHMARK(BM_ForceVelocityGraphOfFiveSetsOpensAndDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandBarsDraw(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  TableAccess& jumps = TableAccess::of(u"JumpRep3b");
  jumps.open();
  // Each run of this benchmark adds 1,000 jump rows with HCG between 20 and 29 (jump 13 gives 23).
  for (int j = 0; j < 1000; ++j) {
    jumps.record().clear();
    jumps.record().set(u"JMPR3B:JUMPNO", j);
    jumps.record().set(u"JMPR3B:HCG", 20.0 + j % 10);
    jumps.insert(Prompting::Silent);
  }
  jumps.close();
  // Built and shown once; each iteration times only redraw() and the offscreen grab.
  report_selection::BarGraphWindow window(report_selection::BarGraphMode::JumpSeries);
  window.show();
  for (auto _ : state) {
    window.redraw();
    benchmark::DoNotOptimize(window.grab().width());
  }
}
BENCHMARK(BM_ThousandBarsDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_strength_jump
