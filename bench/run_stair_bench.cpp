// The running analysis's and the stair test's ticks without their windows: a stair tick of ten
// contact frames that ends a swing with a step row and moves the indicators, and a running tick of
// one event frame that adds a contact or flight row, each beside the bare read of the same frames.
// Targets: each tick under 1 ms of CPU.
#include <benchmark/benchmark.h>

#include <vector>

#include "field_test/run_analysis.h"
#include "field_test/stair_steps.h"
#include "jump_test/jump_reader.h"
#include "link/frame_rules.h"
#include "link/frame_reader.h"
#include "link/frames.h"

namespace kinovar {
namespace {


std::vector<uint8_t> stairFrame(bool left, bool right) {
  std::vector<uint8_t> frame(kPayloadCom + 1, 0);
  frame[0] = kUnitSyncByte;
  frame[1] = left ? 1 : 0;
  frame[2] = right ? 1 : 0;
  return frame;
}

// Tick n of a climb: ten frames, the foot of the tick's side set for nine and lifted in the tenth,
// so every tick ends a swing of 0.09 s and, from the second on, a step.
std::vector<uint8_t> stairTick(int n) {
  std::vector<uint8_t> bytes;
  const bool left = n % 2 == 0;
  for (int i = 0; i < 10; ++i) {
    const std::vector<uint8_t> f = stairFrame(i < 9 && left, i < 9 && !left);
    bytes.insert(bytes.end(), f.begin(), f.end());
  }
  return bytes;
}

void BM_StairTickBareRead(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::Stair, true), source);
  int n = 0, sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source.add(stairTick(n++));
    state.ResumeTiming();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeStairFrame(p)->left ? 1 : 0; });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StairTickBareRead)->Unit(benchmark::kMicrosecond);

void BM_StairTickLogic(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::Stair, true), source);
  field_test::StairDetector detector;
  const field_test::StairSettings settings{1, 30000, 170, 5};
  detector.clear(settings);
  detector.arm();
  int n = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (detector.state() == 0 || detector.steps().size() > 10000) {
      steps += int64_t(detector.steps().size());
      detector.clear(settings);
      detector.arm();
    }
    source.add(stairTick(n++));
    state.ResumeTiming();
    field_test::ReadStairFrames(detector, reader);
    benchmark::DoNotOptimize(detector.leftShown());
  }
  steps += int64_t(detector.steps().size());
  state.counters["events"] = double(detector.events().size());
  // A climb starts with two swings that lift no step.
  if (state.iterations() >= 1000 && double(steps) < 0.99 * double(state.iterations()))
    state.SkipWithError("steps missing");
  state.counters["steps"] = double(steps);
}
BENCHMARK(BM_StairTickLogic)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> usbEvent(uint8_t channel, uint8_t event, uint32_t stamp) {
  std::vector<uint8_t> frame(kPayloadF + 1, 0);
  frame[0] = kUnitSyncByte;
  frame[1] = channel;
  frame[2] = event;
  for (int i = 0; i < 4; ++i) frame[size_t(3 + i)] = uint8_t(stamp >> (8 * i));
  return frame;
}

// Tick n: a landing or a take-off, 0.2 s after the one before.
std::vector<uint8_t> runTick(int n) { return usbEvent(0, n % 2 == 0 ? 0 : 1, uint32_t(n) * 2880); }

void BM_RunTickBareRead(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::MatEvents, false), source);
  int n = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source.add(runTick(n++));
    state.ResumeTiming();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeEventF(p)->stamp; });
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunTickBareRead)->Unit(benchmark::kMicrosecond);

void BM_RunTickLogic(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::MatEvents, false), source);
  field_test::RunAnalysisSetup setup;
  field_test::RunAnalysis run(setup);
  run.clear();
  run.arm();
  int n = 0;
  uint64_t ignored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (run.rows().size() > 10000) {
      run.clear();
      run.arm();
    }
    source.add(runTick(n++));
    state.ResumeTiming();
    field_test::ReadRunEvent(run, reader, EventClock::Usb, ignored);
  }
  state.counters["rows"] = double(run.rows().size());
}
BENCHMARK(BM_RunTickLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar
