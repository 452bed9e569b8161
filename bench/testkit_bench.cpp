// One 50 ms tick of a test window at 1,000 frames per second: read what the link queued, decode
// 50 frames, feed eight EMG channels and seven single values to the live graphs, and bring the
// eight open graph windows up to date. Targets: the whole tick under 0.7 ms and at least three
// times below the same tick drawing every graph whole (the road before the graphs kept their
// pictures, measured beside it); reading and decoding alone under 5% of one core (2.5 ms per
// 50 ms). Baseline in the same run: copying the tick's bytes.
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
  PlatformUpdate(float(f->ad[0] + f->ad[1]));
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

constexpr LiveFamily kOpenGraphs[] = {LiveFamily::EMGs,     LiveFamily::Vel, LiveFamily::Loadtrace,
                                      LiveFamily::Gtrace,   LiveFamily::Platform, LiveFamily::F1,
                                      LiveFamily::F2,       LiveFamily::ANG1};

// The eight graphs open over a test window, holding ten seconds already, as in a running test.
class OpenGraphs {
 public:
  OpenGraphs() : reader_({.format = FrameFormat::F}, link_) {
    for (LiveFamily family : kOpenGraphs) {
      LiveGraph& graph = LiveGraph::of(family);
      graph.setSampleRate(1000);
      graph.scaleY(0, 4000);
      const bool emg = family == LiveFamily::EMGs;
      graph.putPos({0, 0, emg ? 520 : 360, emg ? 420 : 240});
      graph.open(&testWindow_);
    }
    for (int i = 0; i < 200; ++i) tick();
    LiveGraph::refreshAll();
  }
  ~OpenGraphs() { LiveGraph::resetAll(); }

  // Reads and decodes one tick's frames into the graphs.
  bool tick() {
    link_.add(bytes_);
    return reader_.tick(feed).frames == int(kFramesPerTick);
  }

 private:
  QWidget testWindow_;
  const std::vector<uint8_t> bytes_ = tickBytes(0);
  QueuedBytes link_;
  FrameReader reader_;
};

// The road before: every open graph drawn whole at every tick.
void BM_WholeTickFullRedrawBaseline(benchmark::State& state) {
  OpenGraphs graphs;
  QImage canvas(520, 420, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    if (!graphs.tick()) state.SkipWithError("a tick must give 50 frames");
    QPainter painter(&canvas);
    for (LiveFamily family : kOpenGraphs) {
      const LiveGraph& graph = LiveGraph::of(family);
      paintLiveGraph(painter, graph, graph.window()->rect());
    }
  }
}
BENCHMARK(BM_WholeTickFullRedrawBaseline)->Unit(benchmark::kMillisecond);

// What refreshAll and the paint events that follow it do, at once: each window takes in the
// tick's samples (a trace draws its new columns, shifted once it scrolls), and what changed is
// painted on the screen (here a canvas): a trace's changed part from its picture, the other
// shapes whole.
void BM_WholeTickWithOpenGraphs(benchmark::State& state) {
  OpenGraphs graphs;
  QImage canvas(520, 420, QImage::Format_ARGB32_Premultiplied);
  int64_t painted = 0;
  for (auto _ : state) {
    if (!graphs.tick()) state.SkipWithError("a tick must give 50 frames");
    QPainter painter(&canvas);
    for (LiveFamily family : kOpenGraphs) {
      const LiveGraph& graph = LiveGraph::of(family);
      LiveGraphWindow& window = *graph.window();
      const QRect changed = window.advance();
      if (graph.shape() == LiveShape::Trace || graph.shape() == LiveShape::Emg) {
        painter.drawImage(changed, window.trace().image(), changed);
        painted += changed.width() * changed.height();
      } else {
        paintLiveGraph(painter, graph, changed);
      }
    }
  }
  if (painted == 0) state.SkipWithError("the traces drew nothing");
}
BENCHMARK(BM_WholeTickWithOpenGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
