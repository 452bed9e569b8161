// The curve analysis of a 10-minute test at 1 kHz with all fifteen channels (600,000 samples,
// 14,070 raw curve blocks). Targets: LoadTestCurves under 0.5 s wall time, beside the bare read of
// the same blocks in the same run; SetDisplayRange under 5 ms; ComputeIntervalStatistics over the
// whole test under 30 ms CPU (every cursor move runs it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "long_advanced_test.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/test_curves.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace curve_analysis;
using tables::TableAccess;

constexpr int32_t kTestNo = bench::kLongTestNo;
constexpr int32_t kSamples = bench::kLongTestSamples;

void storedTest() { bench::longAdvancedTest(); }

// Arg 0: the blocks read per channel code and nothing more; arg 1: LoadTestCurves.
void BM_LoadTenMinutesAt1kHz(benchmark::State& state) {
  storedTest();
  const bool bare = state.range(0) == 0;
  size_t samples = 0;
  for (auto _ : state) {
    if (bare) {
      const tables::RawCurves curves = tables::RawCurveBlocks(TableAccess::of(u"Advanced2")).read(kTestNo);
      samples = curves.empty() ? 0 : curves.begin()->second.size();
    } else {
      const LoadOutcome outcome = LoadTestCurves({.testNo = kTestNo, .calcPower = 1});
      samples = outcome.test ? outcome.test->curves.size() : 0;
    }
  }
  if (samples < size_t(kSamples)) state.SkipWithError("samples missing");
  state.SetLabel(bare ? "bare block read" : "LoadTestCurves");
}
BENCHMARK(BM_LoadTenMinutesAt1kHz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stored test loaded once, with the graph state and cursors of a window that shows it.
struct ShownTest {
  const LoadedTest& test;
  GraphParameters graphs;
  const DisplayChoices choices{.calcPower = 1};
  CursorState cursors;

  ShownTest() : test(loadedTest()) { InitAdvancedGraphKinds(graphs); }

  static const LoadedTest& loadedTest() {
    storedTest();
    static const LoadedTest loaded = *LoadTestCurves({.testNo = kTestNo, .calcPower = 1}).test;
    return loaded;
  }
};

// Arg 0: one pass over every column the graphs show, their least and greatest value and nothing
// more (reading the data alone); arg 1: SetDisplayRange.
void BM_SetDisplayRange(benchmark::State& state) {
  ShownTest shown;
  auto& [test, graphs, choices, cursors] = shown;
  const SampleQueue& q = test.curves;
  std::vector<const std::vector<float>*> columns{&q.velocity, &q.position, &q.power[0]};
  const auto add = [&columns](const auto& family) {
    for (const std::vector<float>& column : family) columns.push_back(&column);
  };
  add(q.ad);
  add(q.angle);
  add(q.angularVelocity);
  add(q.emg);
  const bool bare = state.range(0) == 0;
  float sum = 0;
  for (auto _ : state) {
    if (bare) {
      for (const std::vector<float>* column : columns) {
        const auto [low, high] = std::minmax_element(column->begin(), column->end());
        sum += *low + *high;
      }
    } else {
      SetDisplayRange(test, choices, cursors, graphs);
    }
  }
  benchmark::DoNotOptimize(sum);
  if (!bare && (graphs.kind(kEmgGraph).curves.size() != 8 || graphs.rows.size() < size_t(kMostDisplayPoints) - 10))
    state.SkipWithError("graphs incomplete");
  state.SetLabel(bare ? "least and greatest of every column" : "SetDisplayRange");
}
BENCHMARK(BM_SetDisplayRange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IntervalStatisticsOverTheWholeTest(benchmark::State& state) {
  ShownTest shown;
  auto& [test, graphs, choices, cursors] = shown;
  cursors.cursors = {0.001, 600, 1, kSamples};
  SetDisplayRange(test, choices, cursors, graphs);
  size_t rows = 0;
  for (auto _ : state) rows = ComputeIntervalStatistics(test, choices, graphs, cursors).size();
  if (rows != 19) state.SkipWithError("rows missing");
}
BENCHMARK(BM_IntervalStatisticsOverTheWholeTest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
