// What the progress road of the exports costs a small export: the same Excel export of 20 tests
// (a header and 20 rows of 10 cells, a step told per test, the workbook written to its file) run
// bare and under report::runWithProgress, whose steps read the clock and, once a tick, handle the
// events; a loop of 100,000 steps with and without a progress installed; and the copy of a session
// workbook of 10,000 rows that a cancellable run in the session keeps to put back on Cancel.
// Target: the road adds nothing measurable to a small export.
#include <QDir>
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "core/work_progress.h"
#include "platform/prompt.h"
#include "report/progress_run.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"

namespace kinovar {
namespace {

using spreadsheet::ExcelRun;
using spreadsheet::ExcelVariant;

struct Folder : bench::BenchFolder {
  ScriptedPrompts prompts;
  Folder() { QDir(dir.path()).mkpath(QStringLiteral("export")); }
};

Folder& folder() {
  static Folder f;
  return f;
}

// A small export as a report window writes it: a new workbook outside the session.
void smallExport() {
  constexpr int kTests = 20;
  ExcelRun run(ExcelVariant::OutsideSession);
  run.writeHeader(1, {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Power")});
  WorkSteps steps(kTests);
  for (int t = 0; t < kTests && steps.next(); ++t) {
    run.writeText(2 + t, 0, QStringLiteral("Person %1").arg(t));
    run.writeDate(2 + t, 1, 80000 + t);
    for (int k = 2; k < 10; ++k) run.writeNumber(2 + t, k, t * 1.25 + k, 0.01);
  }
  run.finish();
}

void BM_SmallExportBare(benchmark::State& state) {
  folder();
  for (auto _ : state) smallExport();
}
BENCHMARK(BM_SmallExportBare)->Unit(benchmark::kMillisecond);

void BM_SmallExportUnderProgress(benchmark::State& state) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(report::runWithProgress(nullptr, smallExport));
}
BENCHMARK(BM_SmallExportUnderProgress)->Unit(benchmark::kMillisecond);

void BM_StepsWithoutProgress(benchmark::State& state) {
  for (auto _ : state) {
    WorkSteps steps(100000);
    for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(steps.next());
  }
}
BENCHMARK(BM_StepsWithoutProgress)->Unit(benchmark::kMicrosecond);

void BM_StepsUnderProgress(benchmark::State& state) {
  for (auto _ : state)
    report::runWithProgress(nullptr, [] {
      WorkSteps steps(100000);
      for (int i = 0; i < 100000; ++i) benchmark::DoNotOptimize(steps.next());
    });
}
BENCHMARK(BM_StepsUnderProgress)->Unit(benchmark::kMicrosecond);

void BM_CopySessionWorkbook(benchmark::State& state) {
  spreadsheet::Workbook book;
  for (int row = 1; row <= 10000; ++row) {
    book.active().setValue(row, 1, QStringLiteral("Person %1").arg(row % 97));
    for (int c = 2; c <= 20; ++c) book.active().setValue(row, c, row * 1.25 + c);
  }
  for (auto _ : state) {
    spreadsheet::Workbook copy = book;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopySessionWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
