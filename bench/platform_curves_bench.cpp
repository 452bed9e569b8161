// The force-platform curve core on a 10-minute test at 1 kHz with both angles and eight EMG
// channels (600,000 samples; 938 load-cell blocks, 9,380 channel blocks). Targets: LoadPlatformTest
// under 0.5 s wall time, beside the bare read of the same blocks in the same run;
// ComputePlatformStatistics over the whole test under 30 ms CPU; CalculateCgMotion over it under
// 20 ms CPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "long_platform_test.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/platform_results.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace curve_analysis;
using tables::TableAccess;

constexpr int32_t kPlatformTestNo = bench::kLongPlatformTestNo;
constexpr int32_t kPlatformSamples = bench::kLongPlatformSamples;

struct StoredPlatformTest {
  bench::BenchFolder folder;
  StoredPlatformTest() {
    bench::storeLongPlatformTest(kPlatformTestNo);
  }
};

StoredPlatformTest& storedPlatformTest() {
  static StoredPlatformTest test;
  return test;
}

// Arg 0: the blocks of both tables read per channel code and nothing more; arg 1: LoadPlatformTest.
void BM_LoadPlatformTenMinutesAt1kHz(benchmark::State& state) {
  storedPlatformTest();
  const bool bare = state.range(0) == 0;
  size_t samples = 0;
  for (auto _ : state) {
    if (bare) {
      const tables::RawCurves cells = tables::RawCurveBlocks(TableAccess::of(u"ForcePlatformTest2")).read(kPlatformTestNo);
      const tables::RawCurves channels =
          tables::RawCurveBlocks(TableAccess::of(u"ForcePlatformTest3")).read(kPlatformTestNo);
      samples = cells.empty() || channels.size() != 10 ? 0 : cells.begin()->second.size() / 4;
    } else {
      const PlatformLoadOutcome outcome = LoadPlatformTest(kPlatformTestNo);
      samples = outcome.test ? outcome.test->curves.size() : 0;
    }
  }
  if (samples < size_t(kPlatformSamples)) state.SkipWithError("samples missing");
  state.SetLabel(bare ? "bare block read" : "LoadPlatformTest");
}
BENCHMARK(BM_LoadPlatformTenMinutesAt1kHz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const PlatformTest& loadedPlatformTest() {
  storedPlatformTest();
  static const PlatformTest loaded = *LoadPlatformTest(kPlatformTestNo).test;
  return loaded;
}

void BM_PlatformStatisticsOverTheWholeTest(benchmark::State& state) {
  const PlatformTest& test = loadedPlatformTest();
  GraphParameters graphs;
  InitPlatformGraphKinds(graphs);
  CursorState cursors;
  cursors.cursors = {0.001, 600, 1, kPlatformSamples};
  SetPlatformDisplayRange(test, {}, {}, cursors, graphs);
  size_t rows = 0;
  for (auto _ : state) rows = ComputePlatformStatistics(test, {}, {}, graphs, cursors).size();
  if (rows != 19) state.SkipWithError("rows missing");
}
BENCHMARK(BM_PlatformStatisticsOverTheWholeTest)->Unit(benchmark::kMillisecond);

void BM_CgMotionOverTheWholeTest(benchmark::State& state) {
  PlatformTest test = loadedPlatformTest();
  double mean = 0;
  for (float f : test.curves.force) mean += f;
  mean /= double(test.curves.size());
  test.calculation = {.startIndex = 1, .endIndex = kPlatformSamples, .startForce = float(mean),
                      .endForce = float(mean), .meanForce = mean};
  bool done = false;
  for (auto _ : state) done = CalculateCgMotion(test, float(mean));
  if (!done) state.SkipWithError("refused");
}
BENCHMARK(BM_CgMotionOverTheWholeTest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
