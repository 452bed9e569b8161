// The advanced test window's tick at 1,000 frames a second with every channel in use and a
// recording running: each 50 ms tick reads 50 frames, scales fifteen channels, cuts them into raw
// curve blocks (a block of every channel written to the twin at each 640th frame) and feeds the
// eight live graphs. Targets: the tick's own work (graphs fed but closed, so nothing is drawn)
// under 5 % of one core, 2.5 ms per 50 ms; the same tick with the eight graphs open and painted
// against 2 ms. Beside them the bare read and decode of the same frames off the same link; compare
// with bench_testkit's BM_WholeTickWithOpenGraphs, run after it. A tick waits for the pseudo-terminal
// between iterations, so each runs a fixed count.
#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <thread>

#include "bench_rows.h"
#include "bench_unit.h"
#include "bench_folder.h"
#include "charts/live_graph.h"
#include "charts/live_graph_window.h"
#include "link/frame_rules.h"
#include "link/frame_reader.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "multichannel_test/advanced_reader.h"
#include "multichannel_windows/advanced_test_window.h"
#include "platform/prompt.h"
#include "simulated_unit.h"
#include "shell/global_data.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::multichannel_windows {
namespace {

constexpr int kFramesPerTick = 50;

using bench::storeOne;

// A person, an exercise and a force sensor; every channel of the window in use.
struct Folder : bench::BenchFolder {
  int32_t person = 0, exercise = 0;
  Folder() {
    person = storeOne("ATHLETE", [](tables::Record& r) {
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
      r.set(u"ATH:BODYWEIGHT", 80.0F);
    });
    exercise = storeOne("MACHINE", [](tables::Record& r) {
      r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Squat"));
      r.set(u"MAC:MACHINETYPE", 1);
    });
    storeOne("Sensor", [](tables::Record& r) {
      r.set(u"SEN:SENSORTYPE", 2);
      r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Force A"));
      r.set(u"SEN:GAIN", 2.0F);
    });
    const auto set = [](const QString& name, const QString& value) {
      SettingsStore::writeText(QStringLiteral("AdvancedSetup"), name, value);
    };
    set(QStringLiteral("TerminateAfter"), QStringLiteral("86400"));
    set(QStringLiteral("UseEncoder"), QStringLiteral("1"));
    set(QStringLiteral("EncoderType"), QStringLiteral("1"));
    for (int n = 1; n <= 4; ++n) {
      set(QStringLiteral("UseAD%1").arg(n), QStringLiteral("1"));
      set(QStringLiteral("Force%1SensorDescr").arg(n), QStringLiteral("Force A"));
    }
    glo().loadUnit = 1;
  }
};

// The USB unit, simulated: model 5 takes every channel.
struct Unit : bench::BenchUnit {
  Unit() : BenchUnit(UnitModel::Q75x) {}
};

// 50 frames of format F, every word moving.
std::vector<uint8_t> tickBytes(uint32_t tick) {
  std::vector<uint8_t> bytes;
  for (int f = 0; f < kFramesPerTick; ++f) {
    bytes.push_back(kUnitSyncByte);
    for (int w = 0; w < 15; ++w) {
      const uint16_t v = uint16_t(2000 + 1000 * std::sin(double(tick * kFramesPerTick + uint32_t(f)) * 0.01 + w));
      bytes.push_back(uint8_t(v));
      bytes.push_back(uint8_t(v >> 8));
    }
  }
  return bytes;
}

// The window from its entry point at 1 kHz, every EMG channel ticked, recording.
std::unique_ptr<AdvancedTestWindow> openRecording(const Folder& folder, bool graphs) {
  provideAdvancedWindows();
  std::unique_ptr<testkit::LiveTestWindow> made(
      static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestAdvanced"), nullptr)));
  std::unique_ptr<AdvancedTestWindow> window(static_cast<AdvancedTestWindow*>(made.release()));
  window->openTest();
  window->show();
  const auto fail = [](const char* why) {
    qWarning("advanced window bench: %s", why);
    return std::unique_ptr<AdvancedTestWindow>();
  };
  const auto waitFor = [](auto done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  if (!waitFor([&] { return window->polling(); })) return fail("no link");
  window->chooseRate(1000);
  if (!waitFor([&] { return window->test().settings.rate == 1000; })) return fail("no 1 kHz");
  for (int n = 1; n <= 8; ++n) window->findChild<QCheckBox*>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(true);
  window->persons().choosePerson(folder.person);
  window->exercises().chooseExercise(folder.exercise);
  if (graphs)
    for (int g = 0; g < kAdvancedGraphs; ++g) window->openGraph(AdvancedGraph(g));
  window->pressStartStop();
  if (!window->test().measuring()) return fail("no start");
  return window;
}

// A folder, the unit and the window recording at 1 kHz (none when it did not start).
struct Session {
  Folder folder;
  Unit unit;
  ScriptedPrompts prompts;
  std::unique_ptr<AdvancedTestWindow> window;
  explicit Session(bool graphs) : window(openRecording(folder, graphs)) {}

  // Each iteration: a tick's frames sent (not timed), then `work`.
  template <class Work>
  void run(benchmark::State& state, Work work) {
    uint32_t tick = 0;
    for (auto _ : state) {
      state.PauseTiming();
      unit.send(tickBytes(tick++));
      state.ResumeTiming();
      work();
    }
  }
};

void BM_AdvancedTickBareFrames(benchmark::State& state) {
  Session session(false);  // the same link, started
  if (!session.window) return state.SkipWithError("the window did not start");
  const testkit::LiveTestWindow::TickHold held = session.window->holdTicks();
  FrameReader reader(frameRuleOf(FrameFamily::Advanced, false));
  uint32_t sum = 0;
  session.run(state, [&] { reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; }); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AdvancedTickBareFrames)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Read, scale, cut into blocks and feed the graphs, which are closed.
void BM_AdvancedTickOwnWork(benchmark::State& state) {
  Session session(false);
  AdvancedTestWindow* window = session.window.get();
  if (!window) return state.SkipWithError("the window did not start");
  const uint64_t before = window->reader().framesRead();
  session.run(state, [window] { window->tick(); });
  if (window->reader().framesRead() - before + 2 < uint64_t(state.iterations()) * kFramesPerTick)
    state.SkipWithError("frames missing");
  if (!window->test().measuring() || (window->test().block() == 0 && state.iterations() > 20))
    state.SkipWithError("the recording did not run");
}
BENCHMARK(BM_AdvancedTickOwnWork)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same with the eight graphs open, each painted after the tick as the event loop would.
void BM_AdvancedTickPainted(benchmark::State& state) {
  Session session(true);
  AdvancedTestWindow* window = session.window.get();
  if (!window) return state.SkipWithError("the window did not start");
  std::vector<QWidget*> graphs;
  for (int g = 0; g < kAdvancedGraphs; ++g)
    if (QWidget* w = charts::LiveGraph::of(familyOf(AdvancedGraph(g))).window()) graphs.push_back(w);
  if (graphs.size() != size_t(kAdvancedGraphs)) return state.SkipWithError("a graph did not open");
  session.run(state, [window, &graphs] {
    window->tick();
    for (QWidget* graph : graphs) graph->repaint();
  });
}
BENCHMARK(BM_AdvancedTickPainted)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace
}  // namespace kinovar::multichannel_windows
