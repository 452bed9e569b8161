// The flywheel test's tick on a USB unit. Target: a 100 ms tick of ten encoder frames that ends
// a repetition, lists it and paints what it changed (the list, the counters, a chart of 500 bars),
// under 2 ms of CPU; beside it the repetition detection alone on the same frames, and the bare
// read of them. Each run checks that every tick ended a repetition and painted the chart.
#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <thread>

#include "bench_folder.h"
#include "bench_unit.h"
#include "charts/chart_view.h"
#include "field_test/spin_detector.h"
#include "field_test/spin_reader.h"
#include "field_windows/spin_test_window.h"
#include "link/frame_rules.h"
#include "link/frame_reader.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

constexpr int32_t kTicksPerRev = 200;
// One pull in ten frames: a rest that arms it, up to 16 rev/s, and down below 80 % of that.
constexpr int kPull[10] = {0, 8, 16, 24, 32, 20, 10, 6, 2, 0};

// `strength` in fifths of the full pull, so that bars differ in height.
std::vector<uint8_t> pullTick(uint16_t& word, int strength = 5) {
  std::vector<uint8_t> bytes;
  for (int step : kPull) {
    word = uint16_t(word + step * strength / 5);
    bytes.push_back(kUnitSyncByte);
    bytes.push_back(uint8_t(word));
    bytes.push_back(uint8_t(word >> 8));
    bytes.resize(bytes.size() + kPayloadF - 2, 0);
  }
  return bytes;
}

void BM_SpinTickBareRead(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false), source);
  uint16_t word = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source.add(pullTick(word));
    state.ResumeTiming();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
  }
  benchmark::DoNotOptimize(sum);
  if (reader.framesRead() + 1 < uint64_t(state.iterations()) * 10) state.SkipWithError("frames missing");
}
BENCHMARK(BM_SpinTickBareRead)->Unit(benchmark::kMicrosecond);

// Argument 1: the reader keeps its bytes' arrivals, as the window's does (AutoSave stamps a set
// with the arrival of the frame that ended it); 0 the bare reading beside it. The source tells when
// it was heard, as the port's does (it reads the clock at every take, stamped or not).
void BM_SpinTickLogic(benchmark::State& state) {
  QueuedBytes source;
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false), source);
  if (state.range(0) != 0) reader.stampFrames();
  field_test::SpinDetector detector;
  detector.setup = {.ticksPerRevolution = kTicksPerRev, .inertia = 0.05F, .spinFilter = 3.0F, .setPause = 60};
  uint16_t word = 0;
  int64_t repetitions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source.add(pullTick(word));
    source.setNow(ArrivalClock::now());
    if (detector.rows().size() > 400) {
      repetitions += int64_t(detector.rows().size());
      detector.resetSet();
    }
    state.ResumeTiming();
    field_test::ReadSpinFrames(detector, reader, false, [](const field_test::SpinFrameEvents&) {});
  }
  repetitions += int64_t(detector.rows().size());
  if (repetitions + 1 < state.iterations()) state.SkipWithError("repetitions missing");
  state.counters["repetitions"] = double(repetitions);
}
BENCHMARK(BM_SpinTickLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int32_t storeRecord(const char* table, const std::function<void(tables::Record&)>& fill, const char* idField) {
  tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(table));
  access.open();
  access.primeNewRecord(tables::Prompting::Silent);
  fill(access.record());
  // A numbered table stored the primed record already; any other gets its first write here.
  if (access.record().rowId) access.update(tables::Prompting::Silent);
  else access.insert(tables::Prompting::Silent);
  const int32_t id = idField ? access.record().get<int32_t>(QString::fromLatin1(idField)) : 0;
  access.close();
  return id;
}

void BM_SpinWindowTickWithRepetitionAndChart(benchmark::State& state) {
  bench::BenchFolder folder;
  QDir(folder.dir.path()).mkpath(QStringLiteral("lang"));
  fixedTexts().fill({});
  const int32_t person = storeRecord(
      "ATHLETE", [](tables::Record& r) { r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo")); },
      "ATH:ATHID");
  const int32_t exercise = storeRecord(
      "MACHINE",
      [](tables::Record& r) {
        r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Wheel"));
        r.set(u"MAC:MACHINETYPE", int16_t(3));
        r.set(u"MAC:ENCODERNO", int16_t(1));
        r.set(u"MAC:INERTIAOFWHEEL", 0.05F);
      },
      "MAC:MACHINEID");
  storeRecord(
      "Sensor",
      [](tables::Record& r) {
        r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Wheel encoder"));
        r.set(u"SEN:SENSORTYPE", 3);
        r.set(u"SEN:ENCODERTICKSREV", kTicksPerRev);
      },
      nullptr);
  SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("Sensor"), QStringLiteral("Wheel encoder"));
  bench::BenchUnit unit(UnitModel::Q73);
  ScriptedPrompts prompts;
  provideSpinWindows();
  std::unique_ptr<testkit::LiveTestWindow> window(
      static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestVuVeSpin"), nullptr)));
  window->openTest();
  window->show();
  auto& w = static_cast<SpinTestWindow&>(*window);
  w.persons().choosePerson(person);
  w.exercises().chooseExercise(exercise);
  for (int i = 0; i < 10000 && !w.streaming(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!w.streaming()) return state.SkipWithError(("the window did not start: " + w.status().toStdString()).c_str());
  const QList<QWidget*> painted{window->findChild<QWidget*>(QStringLiteral("LIST1")),
                                window->findChild<QWidget*>(QStringLiteral("SPINGRAPH1"))};
  if (painted.contains(nullptr)) return state.SkipWithError("no list or chart");
  uint16_t word = 0;
  // A list of 500 repetitions of four strengths in turn first, so that the chart shows its most
  // bars, of differing heights.
  int pulls = 0;
  const auto nextPull = [&] { return pullTick(word, 2 + pulls++ % 4); };
  for (int i = 0; i < 501; ++i) {
    unit.send(nextPull());
    window->tick();
  }
  auto* chartView = window->findChild<charts::ChartView*>();
  if (chartView == nullptr) return state.SkipWithError("no chart view");
  const size_t before = w.detector().rows().size();
  const int paintsBefore = chartView->paints();
  const bool wholeRepaint = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    unit.send(nextPull());
    state.ResumeTiming();
    window->tick();
    if (wholeRepaint) {
      for (QWidget* changed : painted) changed->repaint();
    } else {
      // What the event loop does next: the window paints what the tick changed.
      QCoreApplication::sendPostedEvents(window.get(), QEvent::UpdateRequest);
    }
  }
  const int64_t repetitions = int64_t(w.detector().rows().size() - before);
  if (repetitions + 1 < state.iterations() || w.chart().bars.count() != int(kMostSpinBars) ||
      chartView->paints() - paintsBefore < state.iterations())
    state.SkipWithError("repetitions, bars or paints missing");
  state.counters["repetitions"] = double(repetitions);
  state.counters["chart paints"] = double(chartView->paints() - paintsBefore);
  window->close();
  CloseUnitLink();  // the next run's unit is another pseudo-terminal
}
// Arg 0: the tick and the paint it leaves to the event loop (the list's rows, the counters, the
// chart); arg 1: the tick with the whole list (headers and scroll bar too) and chart repainted.
BENCHMARK(BM_SpinWindowTickWithRepetitionAndChart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar::field_windows
