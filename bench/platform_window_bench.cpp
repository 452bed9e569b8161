// The force-platform test window's tick with its six live graphs open and painted, a recording
// running with both angles and eight EMG channels: a 50 ms tick at 100 frames a second (5 frames),
// and a catch-up tick of 1,000 queued frames (a tick that waited ten seconds on a question), each
// followed by the redraw of every graph as the event loop would do it. Target 2 ms CPU each; compare
// with bench_testkit's BM_WholeTickWithOpenGraphs, run after it (the painting is the cost; the
// logic alone is bench_platform's). A tick waits for the pseudo-terminal between iterations, so
// each runs a fixed count.
#include <QApplication>
#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cmath>
#include <thread>

#include "bench_folder.h"
#include "bench_rows.h"
#include "bench_unit.h"
#include "charts/live_graph.h"
#include "charts/live_graph_window.h"
#include "link/frames.h"
#include "multichannel_windows/platform_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "testkit/person_choice.h"

namespace kinovar::multichannel_windows {
namespace {

using bench::storeOne;

// A person, an exercise of a platform, the platform and an angle sensor; both angles in use.
struct PlatformFolder : bench::BenchFolder {
  int32_t person = 0, exercise = 0;
  PlatformFolder() {
    person = storeOne("ATHLETE", [](tables::Record& r) {
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
    });
    exercise = storeOne("MACHINE", [](tables::Record& r) {
      r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Balance"));
      r.set(u"MAC:MACHINETYPE", 6);
    });
    storeOne("Sensor", [](tables::Record& r) {
      r.set(u"SEN:SENSORTYPE", 6);
      r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Plate"));
      r.set(u"SEN:XP", int16_t(600));
      r.set(u"SEN:ZP", int16_t(400));
      for (int c = 0; c < 4; ++c) {
        r.set(u"SEN:OFFSETP", 1000.0F, c);
        r.set(u"SEN:GAINP", 1.0F, c);
      }
    });
    storeOne("Sensor", [](tables::Record& r) {
      r.set(u"SEN:SENSORTYPE", 1);
      r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Goniometer"));
      r.set(u"SEN:GAIN", 0.1F);
    });
    const auto set = [](const char* name, const QString& value) {
      SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QString::fromLatin1(name), value);
    };
    set("TerminateAfter", QStringLiteral("86400"));
    set("PLTSensorDescr", QStringLiteral("Plate"));
    for (const char* n : {"1", "2"}) {
      set(QStringLiteral("UseAngle%1").arg(QLatin1StringView(n)).toLatin1().constData(), QStringLiteral("1"));
      set(QStringLiteral("Angle%1SensorDescr").arg(QLatin1StringView(n)).toLatin1().constData(), QStringLiteral("Goniometer"));
      set(QStringLiteral("Angle%1Descr").arg(QLatin1StringView(n)).toLatin1().constData(), QStringLiteral("Knee"));
    }
  }
};

// Frames of format F: a person of about 800 N swaying on the plate, every other word moving.
std::vector<uint8_t> platformFrames(uint32_t first, int count) {
  std::vector<uint8_t> bytes;
  for (int f = 0; f < count; ++f) {
    const double t = double(first + uint32_t(f)) * 0.01;
    bytes.push_back(kUnitSyncByte);
    for (int w = 0; w < 15; ++w) {
      const bool cell = w >= 9 && w <= 12;
      const double v = cell ? 1200 + 40 * std::sin(t * 1.3 + w) : 2000 + 1000 * std::sin(t + w);
      bytes.push_back(uint8_t(uint16_t(v)));
      bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
  }
  return bytes;
}

struct PlatformSession {
  PlatformFolder folder;
  bench::BenchUnit unit{UnitModel::Q75x};
  ScriptedPrompts prompts;
  std::unique_ptr<testkit::LiveTestWindow> made;
  PlatformTestWindow* window = nullptr;
  std::vector<QWidget*> graphs;
  uint32_t sent = 0;

  PlatformSession() {
    providePlatformWindow();
    made.reset(
        static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestForcePlatform"), nullptr)));
    made->openTest();
    made->show();
    for (int i = 0; i < 10000 && !made->polling(); ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!made->polling()) return;
    auto* w = static_cast<PlatformTestWindow*>(made.get());
    for (int n = 1; n <= 8; ++n) w->findChild<QCheckBox*>(QStringLiteral("USEEMG_%1").arg(n))->setChecked(true);
    w->findChild<QCheckBox*>(QStringLiteral("SKIPBWCALIBRATION"))->setChecked(true);
    w->persons().choosePerson(folder.person);
    w->exercises().chooseExercise(folder.exercise);
    for (int g = 0; g < kPlatformGraphs; ++g) w->openGraph(PlatformGraph(g));
    for (int g = 0; g < kPlatformGraphs; ++g)
      if (QWidget* graph = charts::LiveGraph::of(familyOf(PlatformGraph(g))).window()) graphs.push_back(graph);
    w->pressStartStop();
    if (w->test().recording() && graphs.size() == size_t(kPlatformGraphs)) window = w;
  }

  // Each iteration: `frames` sent (not timed), then the tick and the graphs' redraw.
  void run(benchmark::State& state, int frames) {
    for (auto _ : state) {
      state.PauseTiming();
      unit.send(platformFrames(sent, frames));
      sent += uint32_t(frames);
      state.ResumeTiming();
      window->tick();
      for (QWidget* graph : graphs) graph->repaint();
    }
    if (!window->test().recording()) state.SkipWithError("the recording stopped");
  }
};

void BM_PlatformTickPainted(benchmark::State& state) {
  PlatformSession session;
  if (!session.window) return state.SkipWithError("the window did not start recording with six graphs");
  session.run(state, 5);
}
BENCHMARK(BM_PlatformTickPainted)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_PlatformCatchUpTickPainted(benchmark::State& state) {
  PlatformSession session;
  if (!session.window) return state.SkipWithError("the window did not start recording with six graphs");
  session.run(state, 1000);
}
BENCHMARK(BM_PlatformCatchUpTickPainted)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace kinovar::multichannel_windows
