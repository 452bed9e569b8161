// One 50 ms tick of a test window at 1,000 frames per second: read what the link queued, decode
// 50 frames, feed eight EMG channels and six single traces to the live graphs, and redraw the
// open graph windows. Targets: the whole tick under 2 ms; reading and decoding alone under 5% of
// one core (2.5 ms per 50 ms). Baseline in the same run: copying the tick's bytes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>

#include "charts/live_graph.h"
#include "charts/live_graph_calls.h"
#include "charts/live_graph_window.h"
#include "link/frames.h"
#include "link/frame_reader.h"

namespace {

using namespace kinovar;
using namespace kinovar::charts;

constexpr size_t kFramesPerTick = 50;

// The bytes of one tick: 50 frames of format F, their words changing from frame to frame.
std::vector<uint8_t> tickBytes(uint32_t tick) {
  std::vector<uint8_t> bytes;
  for (size_t f = 0; f < kFramesPerTick; ++f) {
    bytes.push_back(kUnitSyncByte);
    for (size_t w = 0; w < 15; ++w) {
      const uint16_t v = uint16_t(2000 + 1000 * std::sin(double(tick * kFramesPerTick + f) * 0.01 + double(w)));
      bytes.push_back(uint8_t(v));
      bytes.push_back(uint8_t(v >> 8));
    }
  }
  return bytes;
}

void feed(std::span<const uint8_t> payload) {
  const auto f = decodeFrameF(payload);
  float emg[8];
  for (int c = 0; c < 8; ++c) emg[c] = float(f->emg[size_t(c)]) / 10000.0f;
  EMGsUpdate(emg);
  VelUpdate(float(f->encoder));
  LoadtraceUpdate(float(f->ad[0]));
  GtraceUpdate(float(f->ad[1]));
  F1Update(float(f->ad[2]));
  F2Update(float(f->ad[3]));
  ANG1Update(float(f->ang1) / 10.0f);
}

void BM_CopyTickBaseline(benchmark::State& state) {
  const std::vector<uint8_t> bytes = tickBytes(0);
  std::vector<uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyTickBaseline);

void BM_ReadAndDecodeTick(benchmark::State& state) {
  const std::vector<uint8_t> bytes = tickBytes(0);
  QueuedBytes link;
  FrameReader reader({.format = FrameFormat::F}, link);
  uint32_t sum = 0;
  for (auto _ : state) {
    link.add(bytes);  // what the reader thread queued meanwhile
    const int frames = reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; }).frames;
    if (frames != int(kFramesPerTick)) state.SkipWithError("a tick must give 50 frames");
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadAndDecodeTick)->Unit(benchmark::kMicrosecond);

void BM_WholeTickWithOpenGraphs(benchmark::State& state) {
  QWidget testWindow;
  for (LiveFamily family : {LiveFamily::EMGs, LiveFamily::Vel, LiveFamily::Loadtrace, LiveFamily::Gtrace,
                            LiveFamily::F1, LiveFamily::F2, LiveFamily::ANG1}) {
    LiveGraph& graph = LiveGraph::of(family);
    graph.setSampleRate(1000);
    graph.scaleY(0, 4000);
    graph.putPos({0, 0, family == LiveFamily::EMGs ? 520 : 360, family == LiveFamily::EMGs ? 420 : 240});
    graph.open(&testWindow);
  }
  const std::vector<uint8_t> bytes = tickBytes(0);
  QueuedBytes link;
  FrameReader reader({.format = FrameFormat::F}, link);
  // The graphs hold ten seconds already, as in a running test.
  for (int i = 0; i < 200; ++i) {
    link.add(bytes);
    reader.tick(feed);
  }
  QImage canvas(520, 420, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    link.add(bytes);
    if (reader.tick(feed).frames != int(kFramesPerTick)) state.SkipWithError("a tick must give 50 frames");
    // What refreshAll asks for, painted at once instead of on the next paint event.
    QPainter painter(&canvas);
    for (LiveFamily family : {LiveFamily::EMGs, LiveFamily::Vel, LiveFamily::Loadtrace, LiveFamily::Gtrace,
                              LiveFamily::F1, LiveFamily::F2, LiveFamily::ANG1}) {
      const LiveGraph& graph = LiveGraph::of(family);
      paintLiveGraph(painter, graph, graph.window()->rect());
    }
  }
  LiveGraph::resetAll();
}
BENCHMARK(BM_WholeTickWithOpenGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
