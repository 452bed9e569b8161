// The rehab test's store and tick. Targets: StoreRehabTrial of a 640-sample concentric trial
// (smoothing with a half-window of 160 over 2,048 points, analysis, insert into Rehab1D) under
// 2 ms of CPU, as it runs inside the tick; a tick at 100 frames a second (5 frames) under 0.5 ms.
// Baselines in the same run: the smoothing alone, the same record inserted by the table layer
// alone, and the bare read of the same frames.
#include <benchmark/benchmark.h>
#include <array>
#include <cmath>
#include <numbers>

#include "bench_folder.h"
#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "multichannel_test/rehab_reader.h"
#include "multichannel_test/rehab_smoothing.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace multichannel_test;

using Folder = bench::BenchFolder;

// A list that takes every trial and keeps none, so it never fills.
class EndlessList final : public RehabTrialList {
 public:
  int rowCount() const override { return 0; }
  int32_t trialNumber(int) const override { return 0; }
  void AddRehabTrialRow(const tables::Record&) override { ++added; }
  void removeRow(int) override {}
  void RefreshRehabResults() override {}
  int added = 0;
};

// One rise of 640 samples: a power hump and the displacement climbing to 0.64 m.
RehabTrial longRise() {
  RehabTrial trial;
  for (int i = 0; i < kRehabSamples; ++i) {
    trial.values[size_t(i)] = float(400 * std::sin(std::numbers::pi * (i + 0.5) / kRehabSamples));
    trial.positions[size_t(i)] = 0.001f * float(i + 1);
  }
  trial.length = kRehabSamples;
  return trial;
}

RehabChoices concentricChoices(bool ready) {
  return RehabChoices{.type = RehabType::Dynamic, .variant = RehabVariant::Concentric, .useAd = true,
                      .ticksPerMetre = 1000, .totalLoad = 20, .ready = ready};
}

void BM_RehabSmoothingAlone(benchmark::State& state) {
  const RehabTrial prepared = longRise();
  for (auto _ : state) {
    RehabTrial trial = prepared;
    SmoothRehabTrial(std::span(trial.values.data(), size_t(trial.length)), RehabVariant::Concentric,
                     RehabCurve::Power, 20);
    benchmark::DoNotOptimize(trial.values[100]);
  }
}
BENCHMARK(BM_RehabSmoothingAlone)->Unit(benchmark::kMicrosecond);

void BM_Rehab1DInsertTableLayerAlone(benchmark::State& state) {
  Folder folder;
  tables::TableAccess& table = tables::TableAccess::of(u"Rehab1D");
  table.open();
  const tables::FieldDef* data = table.field(u"REH1D:DATA");
  for (auto _ : state) {
    table.record().clear();
    for (int i = 0; i < 2 * kRehabSamples; ++i) table.record().set(data, 0.5f * float(i), i);
    table.insert(tables::Prompting::Silent, tables::TableAccess::Numbering::Next);
  }
  table.close();
}
BENCHMARK(BM_Rehab1DInsertTableLayerAlone)->Unit(benchmark::kMicrosecond);

void BM_StoreRehabTrial640(benchmark::State& state) {
  Folder folder;
  const RehabTrial prepared = longRise();
  const RehabChoices choices = concentricChoices(true);
  const RehabHeader header;
  const trials::TestClock clock{.today = [] { return 81234; }, .now = [] { return 4000; }};
  EndlessList list;
  for (auto _ : state) {
    state.PauseTiming();
    RehabTrial trial = prepared;
    state.ResumeTiming();
    if (StoreRehabTrial(trial, choices, header, clock, list) != RehabStored::Stored) state.SkipWithError("not stored");
  }
  if (list.added != state.iterations()) state.SkipWithError("trials missing");
}
BENCHMARK(BM_StoreRehabTrial640)->Unit(benchmark::kMicrosecond);

// USB frames of rises and lowerings with a force on ad1 (word 9), over and over.
std::vector<uint8_t> rehabFrames(size_t frames) {
  std::vector<uint8_t> bytes;
  uint16_t word = 0;
  for (size_t k = 0; k < frames; ++k) {
    const size_t phase = k % 100;
    word = uint16_t(word + (phase < 40 ? 8 : phase < 50 ? 0 : phase < 90 ? -8 : 0));
    std::array<uint16_t, kPayloadF / 2> words{};
    words[0] = word;
    words[9] = uint16_t(2000 + 5 * phase);
    bytes.push_back(kUnitSyncByte);
    for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
  }
  return bytes;
}

constexpr size_t kFramesPerTick = 5;  // 100 frames a second, a tick every 50 ms

void BM_RehabTickBareFrames(benchmark::State& state) {
  const std::vector<uint8_t> stream = rehabFrames(100 * kFramesPerTick);
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Rehab, false), queue);
  size_t at = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    queue.add(std::span(stream.data() + at, kFramesPerTick * (1 + kPayloadF)));
    at = (at + kFramesPerTick * (1 + kPayloadF)) % stream.size();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RehabTickBareFrames)->Unit(benchmark::kMicrosecond);

// The same frames through the concentric variant and the four live graph hooks; the rises are
// followed but not stored (the store is measured above).
void BM_RehabTick(benchmark::State& state) {
  const std::vector<uint8_t> stream = rehabFrames(100 * kFramesPerTick);
  unitLink().kvType = int32_t(UnitModel::Q73);
  RehabTest rehab;
  rehab.choices = concentricChoices(false);
  rehab.calibration.channel1 = {.gain = 1, .sensorOffset = 2000};
  float graphs = 0;
  rehab.hooks.velocityUpdate = [&graphs](float v) { graphs += v; };
  rehab.hooks.loadTraceUpdate = [&graphs](float f) { graphs += f; };
  rehab.hooks.forceUpdate = [&graphs](float f) { graphs += f; };
  rehab.hooks.angleUpdate = [&graphs](float a) { graphs += a; };
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Rehab, false), queue);
  size_t at = 0;
  for (auto _ : state) {
    queue.add(std::span(stream.data() + at, kFramesPerTick * (1 + kPayloadF)));
    at = (at + kFramesPerTick * (1 + kPayloadF)) % stream.size();
    ReadRehabFrames(rehab, reader);
  }
  benchmark::DoNotOptimize(graphs);
  if (reader.framesRead() + 1 < uint64_t(state.iterations()) * kFramesPerTick) state.SkipWithError("frames missing");
}
BENCHMARK(BM_RehabTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar
