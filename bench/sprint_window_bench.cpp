// The sprint test's tick on the serial unit. Target: a tick that takes 100 Hz velocity-meter samples
// (five in 50 ms) and a photocell passage, lists the new split and paints the list and the chart,
// under 2 ms of CPU; beside it the run's logic alone on the same frames, and the bare read of them.
// Each run checks that a split came with every tick.
#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <thread>

#include "bench_folder.h"
#include "field_test/sprint_reader.h"
#include "field_test/sprint_run.h"
#include "field_windows/sprint_test_window.h"
#include "link/frame_rules.h"
#include "link/frame_reader.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "simulated_unit.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

using field_test::SprintEventKind;

constexpr int kCells = 18;
constexpr uint32_t kTickStamps = 153600 / 20;  // 50 ms of the serial unit's clock

void put(std::vector<uint8_t>& bytes, uint8_t code, uint32_t stamp, uint16_t count) {
  bytes.push_back(kUnitSyncByte);
  bytes.push_back(code);
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(stamp >> (8 * i)));
  bytes.push_back(uint8_t(count));
  bytes.push_back(uint8_t(count >> 8));
  bytes.resize(bytes.size() + kPayloadCom - 7, 0);
}

// One tick of the serial unit: five meter samples 10 ms apart and a passage.
std::vector<uint8_t> sprintTick(uint32_t& stamp, uint16_t& count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 5; ++i) put(bytes, 4, stamp += kTickStamps / 5, count += 9);
  put(bytes, 3, stamp, 0);
  return bytes;
}

std::vector<uint8_t> contactAt(uint32_t stamp) {
  std::vector<uint8_t> bytes;
  put(bytes, 1, stamp, 0);
  return bytes;
}

// A split with every tick but the one a new run starts in (its passage waits for the next frame).
bool nearlyEveryTick(int64_t splits, int64_t ticks) { return splits + ticks / kCells + 1 >= ticks; }

// A run of 18 cells a passage apart, started at a contact, with the meter recording.
struct Run {
  field_test::SprintSetup setup;
  field_test::SprintRun run{setup};
  Run() {
    setup.startMode = 1;
    setup.cells = kCells;
    setup.useVelocityMeter = 1;
    setup.measuringDistance = 1000000;
    setup.intervalFilter = 0.01F;
    run.setUnit(EventClock::Serial);
  }
};

void BM_SprintTickBareRead(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::SprintEvents, true), source);
  uint32_t stamp = 0, sum = 0;
  uint16_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<uint8_t> tick = sprintTick(stamp, count);
    source.add(tick);
    state.ResumeTiming();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeComEvent(p)->stamp; });
  }
  benchmark::DoNotOptimize(sum);
  if (reader.framesRead() + 1 < uint64_t(state.iterations()) * 6) state.SkipWithError("frames missing");
}
BENCHMARK(BM_SprintTickBareRead)->Unit(benchmark::kMicrosecond);

void BM_SprintTickLogic(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::SprintEvents, true), source);
  Run r;
  uint32_t stamp = 0;
  uint16_t count = 0;
  int64_t splits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (r.run.rows().size() >= size_t(kCells) || !r.run.runStarted()) {
      splits += int64_t(r.run.rows().size());
      r.run.ResetRun();
      source.add(contactAt(stamp));
    }
    const std::vector<uint8_t> tick = sprintTick(stamp, count);
    source.add(tick);
    state.ResumeTiming();
    field_test::ReadSprintEvents(r.run, reader);
  }
  splits += int64_t(r.run.rows().size());
  if (!nearlyEveryTick(splits, state.iterations())) state.SkipWithError("splits missing");
  state.counters["splits"] = double(splits);
}
BENCHMARK(BM_SprintTickLogic)->Unit(benchmark::kMicrosecond);

// The serial unit, simulated: it sends only the frames it is given.
struct SerialUnit {
  unitsim::SimulatedUnit unit{[] {
    unitsim::Options options;
    options.personality = unitsim::Personality::Serial;
    options.fast = true;
    options.script.setDuration(0.01);
    return options;
  }()};
  SerialUnit() {
    unit.start();
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), QString::fromStdString(unit.devicePath()));
    unitLink().kvType = int32_t(UnitModel::Q62x);
    unitLink().comPort = 1;
  }
  void send(const std::vector<uint8_t>& frames) {
    const uint32_t before = ClearUnitError();
    unit.inject(frames);
    while (ClearUnitError() < before + frames.size()) std::this_thread::yield();
  }
};

int32_t storePerson() {
  tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
  persons.open();
  persons.primeNewRecord(tables::Prompting::Silent);
  persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
  persons.update(tables::Prompting::Silent);
  const int32_t id = persons.record().get<int32_t>(u"ATH:ATHID");
  persons.close();
  return id;
}

void BM_SprintWindowTickWithSplitAndChart(benchmark::State& state) {
  bench::BenchFolder folder;
  QDir(folder.dir.path()).mkpath(QStringLiteral("lang"));
  fixedTexts().fill({});
  const int32_t person = storePerson();
  for (auto [name, value] : {std::pair{"UseVelocityMeter", "1"}, {"MeasuringDistance", "1000000"}, {"NoOfPhotoCells", "18"},
                             {"TestTypePos", "1"}})
    SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  SerialUnit unit;
  ScriptedPrompts prompts;
  provideFieldWindows();
  std::unique_ptr<testkit::LiveTestWindow> window(
      static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestSprint"), nullptr)));
  window->openTest();
  window->show();
  auto& w = static_cast<SprintTestWindow&>(*window);
  w.persons().choosePerson(person);
  w.setup().intervalFilter = 0.01F;
  for (int i = 0; i < 10000 && !window->polling(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!window->polling()) return state.SkipWithError("the window did not start");
  const QList<QWidget*> painted{window->findChild<QWidget*>(QStringLiteral("LIST1")),
                                window->findChild<QWidget*>(QStringLiteral("GRAPHSPR1"))};
  if (painted.contains(nullptr)) return state.SkipWithError("no list or chart");
  uint32_t stamp = 0;
  uint16_t count = 0;
  int64_t splits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint8_t> frames;
    if (w.run().rows().size() >= size_t(kCells) || !w.run().runStarted()) {
      splits += int64_t(w.run().rows().size());
      w.run().ResetRun();
      frames = contactAt(stamp);
    }
    const std::vector<uint8_t> tick = sprintTick(stamp, count);
    frames.insert(frames.end(), tick.begin(), tick.end());
    unit.send(frames);
    state.ResumeTiming();
    window->tick();
    for (QWidget* changed : painted) changed->repaint();
  }
  splits += int64_t(w.run().rows().size());
  if (!nearlyEveryTick(splits, state.iterations()) || w.chart().bars.count() != int(w.run().rows().size()))
    state.SkipWithError("splits or chart missing");
  state.counters["splits"] = double(splits);
  window->close();
  CloseUnitLink();  // the next run's unit is another pseudo-terminal
}
BENCHMARK(BM_SprintWindowTickWithSplitAndChart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar::field_windows
