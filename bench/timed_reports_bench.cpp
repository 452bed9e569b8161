// The reaction time, shuttle run and stair reports over 1,000 stored tests each (reaction tests of
// 12 trials, stair tests of 20 steps), all marked: each list, each build of the work tables with
// its printed report to PDF (target under 1 s), and each Excel export with its build (target under
// 2 s), beside a bare TableAccess::scan of the rows they read in the same run.
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "report/report_run.h"
#include "reports_field_rehab/reaction_report_tables.h"
#include "reports_field_rehab/reaction_reports.h"
#include "reports_field_rehab/shuttle_report_tables.h"
#include "reports_field_rehab/shuttle_reports.h"
#include "reports_field_rehab/stair_report_tables.h"
#include "reports_field_rehab/stair_reports.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"

namespace kinovar::reports_field_rehab {
namespace {

using tables::Prompting;
using tables::TableAccess;

// With 37 and 100 sharing no factor, the person formula below gives every person exactly ten of
// the 1,000 tests, one in each run of 100 test numbers.
constexpr int kPersons = 100;
constexpr int kTests = 1000;
// Detail rows per test: the register holds 12,000 reaction trials and 20,000 stair steps in all.
constexpr int kTrials = 12;
constexpr int kSteps = 20;

// Fills the bench folder with persons and five test tables, built once through timedRegister
// before any timed loop.
struct TimedRegister {
  bench::BenchFolder folder;

  TimedRegister() {
    fixedTexts().fill({});
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    // The order matters: t[0] to t[4] are used below as reaction headers, reaction trials, shuttle
    // runs, stair headers and stair steps.
    const char16_t* labels[] = {u"React1", u"React2", u"ShuttleRun", u"StairTest1", u"StairTest2"};
    std::vector<TableAccess*> t;
    for (const char16_t* label : labels) t.push_back(&TableAccess::of(label));
    persons.open();
    for (TableAccess* table : t) table->open();
    // One transaction is begun on persons here and committed only after every test table has been
    // filled.
    persons.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(i));
      // Persons get no id set by hand; insertion asks for Numbering::Next, while the test tables
      // set TESTNO themselves.
      persons.insert(Prompting::Silent, TableAccess::Numbering::Next);
    }
    for (int32_t testNo = 1; testNo <= kTests; ++testNo) {
      // Maps test numbers to persons 1 to 100; for example, testNo 3 gives 111 % 100 = 11, so
      // person 12.
      const int32_t person = 1 + (testNo * 37) % kPersons;
      TableAccess& react = *t[0];
      react.record().clear();
      react.record().set(u"REA1:TESTNO", testNo);
      react.record().set(u"REA1:ATHLETEID", person);
      // Dates cycle through 90 values, 80000 to 80089, so many tests share a day.
      react.record().set(u"REA1:DATE", 80000 + testNo % 90);
      react.record().set(u"REA1:TIME", 3600000 + testNo);
      react.record().set(u"REA1:SIDE", int16_t(1 + testNo % 3));
      react.record().set(u"REA1:DOMINANTSIDE", int16_t(2));
      // VISUAL alternates 0 and 1 with the test number's parity, while AUDIBLE is always 1.
      react.record().set(u"REA1:VISUAL", testNo % 2);
      react.record().set(u"REA1:AUDIBLE", 1);
      react.insert(Prompting::Silent);
      for (int n = 1; n <= kTrials; ++n) {
        t[1]->record().clear();
        t[1]->record().set(u"REA2:TESTNO", testNo);
        t[1]->record().set(u"REA2:TRIALNO", n);
        // Ranges from 0.18 to 0.26; for example, trial 2 of test 5 gives 10 % 9 = 1, so 0.19.
        t[1]->record().set(u"REA2:REACTIONTIME", 0.18 + 0.01 * ((n * testNo) % 9));
        t[1]->insert(Prompting::Silent);
      }
      TableAccess& shuttle = *t[2];
      shuttle.record().clear();
      shuttle.record().set(u"SHUT:TESTNO", testNo);
      shuttle.record().set(u"SHUT:ATHLETEID", person);
      shuttle.record().set(u"SHUT:DATE", 80000 + testNo % 90);
      shuttle.record().setText(shuttle.field(u"SHUT:DESCRIPTION"), QStringLiteral("Hall run %1").arg(testNo));
      // LEVEL runs 5 to 12, SHUTTLE 0 to 9 and VO2 35 to 54.
      shuttle.record().set(u"SHUT:LEVEL", 5 + testNo % 8);
      shuttle.record().set(u"SHUT:SHUTTLE", testNo % 10);
      shuttle.record().set(u"SHUT:VO2", 35.0 + testNo % 20);
      shuttle.insert(Prompting::Silent);
      TableAccess& stair = *t[3];
      stair.record().clear();
      stair.record().set(u"STAIR1:TESTNO", testNo);
      stair.record().set(u"STAIR1:PERSONID", person);
      stair.record().set(u"STAIR1:DATE", 80000 + testNo % 90);
      stair.record().set(u"STAIR1:TESTTYPE", int16_t(1 + testNo % 3));
      // NOOFSTEPS equals the number of step rows inserted just below for this test.
      stair.record().set(u"STAIR1:NOOFSTEPS", int16_t(kSteps));
      stair.record().set(u"STAIR1:STEPHIGHT", int16_t(170));
      stair.insert(Prompting::Silent);
      for (int n = 1; n <= kSteps; ++n) {
        t[4]->record().clear();
        t[4]->record().set(u"STAIR2:TESTNO", testNo);
        t[4]->record().set(u"STAIR2:STEPNO", int16_t(n));
        t[4]->record().set(u"STAIR2:SIDE", int16_t(1 + n % 3));
        // STEPTIME runs 0.40 to 0.49, and SIDE cycles 2, 3, 1 as n goes 1, 2, 3.
        t[4]->record().set(u"STAIR2:STEPTIME", 0.4 + 0.01 * (n % 10));
        t[4]->insert(Prompting::Silent);
      }
    }
    persons.commit();
    persons.close();
    for (TableAccess* table : t) table->close();
    // Set last, after every table is closed, so it is in force before any report benchmark's first
    // iteration.
    report::ReportRun::writePdfInstead(folder.dir.filePath(QStringLiteral("pdf")));
  }
};

// A function-local static: the first benchmark to call this pays for the build, always before its
// timed loop, since every caller evaluates it ahead of iterating.
TimedRegister& timedRegister() {
  static TimedRegister reg;
  return reg;
}

// Takes the rows by value and sets mark to 1 on each copy, so every listed test is chosen for the
// build or export.
template <class Row>
std::vector<Row> marked(std::vector<Row> rows) {
  for (Row& row : rows) row.mark = 1;
  return rows;
}

// Baselines that read a detail table alone, to set against the lists and builds that read the same
// rows.
void BM_ScanReactionTrialsAlone(benchmark::State& state) {
  bench::scanTableAlone(state, timedRegister().folder.context, u"React2");
}
BENCHMARK(BM_ScanReactionTrialsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanStairStepsAlone(benchmark::State& state) {
  bench::scanTableAlone(state, timedRegister().folder.context, u"StairTest2");
}
BENCHMARK(BM_ScanStairStepsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillReactionList(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  // The list is rebuilt in full each iteration with empty arguments; DoNotOptimize on its size
  // keeps the call from being dropped.
  for (auto _ : state) benchmark::DoNotOptimize(FillReactionTestList({}, {}).size());
}
BENCHMARK(BM_FillReactionList)->Unit(benchmark::kMillisecond)->UseRealTime();

// The work tables built, then `output` run over them, on the register's context.
template <class Build, class Output>
void buildThen(benchmark::State& state, Build build, Output output) {
  // A build that is not written marks the benchmark skipped, but the output step still runs in
  // that iteration.
  for (auto _ : state) {
    if (!build().written) state.SkipWithError("not written");
    output();
    spreadsheet::ExcelSession::instance().end();  // every export starts a workbook of its own
  }
}

void BM_ReactionDetailedReport(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  // Rows are listed and marked once, outside the timed loop; the lambda captures them by
  // reference, so each build reads the same vector.
  const auto rows = marked(FillReactionTestList({}, {}));
  buildThen(state, [&] { return BuildReactionReports(rows); }, [] { ReactReport(); });
}
BENCHMARK(BM_ReactionDetailedReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReactionCompactReport(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillReactionTestList({}, {}));
  buildThen(state, [&] { return BuildReactionReports(rows); }, [] { ReactReport2(); });
}
BENCHMARK(BM_ReactionCompactReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReactionDetailToExcel(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillReactionTestList({}, {}));
  buildThen(state, [&] { return BuildReactionReports(rows); }, [] { ReactionDetailToExcel(); });
}
BENCHMARK(BM_ReactionDetailToExcel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReactionCompactToExcel(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillReactionTestList({}, {}));
  buildThen(state, [&] { return BuildReactionReports(rows); }, [] { ReactionCompactToExcel(); });
}
BENCHMARK(BM_ReactionCompactToExcel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShuttleReport(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillShuttleTestList({}));
  buildThen(state, [&] { return BuildShuttleReport(rows); }, [] { ShuttleTestReport(); });
}
BENCHMARK(BM_ShuttleReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShuttleToExcel(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillShuttleTestList({}));
  buildThen(state, [&] { return BuildShuttleReport(rows); }, [] { ShuttleReportToExcel(); });
}
BENCHMARK(BM_ShuttleToExcel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StairBuildAlone(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillStairTestList({}));
  // An empty output step times the build alone, to compare with BM_StairReport, which also prints.
  buildThen(state, [&] { return BuildStairReports(rows); }, [] {});
}
BENCHMARK(BM_StairBuildAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReactionBuildAlone(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillReactionTestList({}, {}));
  buildThen(state, [&] { return BuildReactionReports(rows); }, [] {});
}
BENCHMARK(BM_ReactionBuildAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StairReport(benchmark::State& state) {
  ContextActivation active(timedRegister().folder.context);
  const auto rows = marked(FillStairTestList({}));
  buildThen(state, [&] { return BuildStairReports(rows); }, [] { StairTestReport(); });
}
BENCHMARK(BM_StairReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_field_rehab
