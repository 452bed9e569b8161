// The force-platform curve core on a 10-minute test at 1 kHz with both angles and eight EMG
// channels (600,000 samples; 938 load-cell blocks, 9,380 channel blocks). Targets: LoadPlatformTest
// under 0.5 s wall time, beside the bare read of the same blocks in the same run;
// ComputePlatformStatistics over the whole test under 30 ms CPU; CalculateCgMotion over it under
// 20 ms CPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_folder.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/platform_results.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace curve_analysis;
using tables::TableAccess;

constexpr int32_t kPlatformTestNo = 9;
constexpr int kPlatformBlocks = 938;
constexpr int32_t kPlatformSamples = 600000;
constexpr std::array<int16_t, 10> kPlatformChannelCodes{5, 6, 7, 8, 9, 10, 17, 18, 19, 20};

void storePlatformHeader() {
  TableAccess& header = TableAccess::of(u"ForcePlatformTest1");
  header.open();
  tables::Record& r = header.record();
  r.clear();
  const auto set = [&](const char* label, double value, int element = 0) {
    r.set(header.field(QString::fromLatin1(label)), value, element);
  };
  set("FPLT1:TESTNO", kPlatformTestNo);
  set("FPLT1:SAMPLERATE", 1000);
  set("FPLT1:SAMPLES", kPlatformSamples);
  set("FPLT1:WEIGHT", 700);
  set("FPLT1:DIMX", 400);
  set("FPLT1:DIMZ", 600);
  for (int c = 0; c < 4; ++c) set("FPLT1:FPG", 0.1, c);
  for (const char* flag : {"FPLT1:ANGLE1", "FPLT1:ANGLE2", "FPLT1:EMG1", "FPLT1:EMG2", "FPLT1:EMG3", "FPLT1:EMG4",
                           "FPLT1:EMG5", "FPLT1:EMG6", "FPLT1:EMG7", "FPLT1:EMG8"})
    set(flag, 1);
  for (int k = 0; k < 8; ++k) set("FPLT1:EMGMAX", 2000, k);
  header.insert(tables::Prompting::Silent);
  header.close();
}

// A person standing and swaying: about 175 N a cell with a slow shift between them.
void storePlatformBlocks() {
  tables::RawCurveBlocks cells(TableAccess::of(u"ForcePlatformTest2"));
  cells.table().open();
  cells.table().beginTransaction(tables::Prompting::Silent);
  std::vector<uint16_t> words(size_t(tables::kBlockSamples) * 4);
  for (int b = 1; b <= kPlatformBlocks; ++b) {
    for (size_t i = 0; i < size_t(tables::kBlockSamples); ++i) {
      const double seconds = double((b - 1) * tables::kBlockSamples + int(i)) / 1000;
      for (size_t c = 0; c < 4; ++c)
        words[4 * i + c] = uint16_t(1750 + 300 * std::sin(seconds * (0.5 + double(c) * 0.2)) + double((i * 37) % 11));
    }
    cells.append(kPlatformTestNo, b, 11, words);
  }
  cells.table().commit();
  cells.table().close();
  tables::RawCurveBlocks channels(TableAccess::of(u"ForcePlatformTest3"));
  channels.table().open();
  channels.table().beginTransaction(tables::Prompting::Silent);
  words.resize(tables::kBlockSamples);
  for (int b = 1; b <= kPlatformBlocks; ++b)
    for (size_t c = 0; c < kPlatformChannelCodes.size(); ++c) {
      for (size_t i = 0; i < words.size(); ++i) {
        const double seconds = double((b - 1) * tables::kBlockSamples + int(i)) / 1000;
        words[i] = uint16_t(2000 + 1500 * std::sin(seconds * (0.7 + double(c) * 0.1)) + double((i * 37) % 11));
      }
      channels.append(kPlatformTestNo, b, kPlatformChannelCodes[c], words);
    }
  channels.table().commit();
  channels.table().close();
}

struct StoredPlatformTest {
  bench::BenchFolder folder;
  StoredPlatformTest() {
    storePlatformHeader();
    storePlatformBlocks();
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
