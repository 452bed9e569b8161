// The load test window's own costs. Targets: a tick of TestLoadBasic that reads 10 frames (100 Hz),
// closes a lift, lists it and redraws the chart, list and chart painted, under 2 ms, beside the
// bare read of the same 10 frames off the same link; saving 50 lifts (TESTDATA) or a set of 200 repetitions (TRAIN1 and
// TRAIN2) under 50 ms each, beside the same records stored through the table layer alone; the list
// of stored endurance sets (BrowseTRAIN1) over 1,000 sets opened with its first screen under
// 100 ms, beside the row order alone. Each run checks that the work was done.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <thread>

#include "bench_rows.h"
#include "bench_unit.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "charts/chart_model.h"
#include "core/last_test_numbers.h"
#include "core/thread_context.h"
#include "link/frame_rules.h"
#include "link/frame_reader.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "load_windows/load_test_window.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "stored_tests/endurance_sets.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "simulated_unit.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "load_test/load_reader.h"
#include "load_test/load_save.h"
#include "trials/test_numbers.h"

namespace kinovar::load_windows {
namespace {

using load_test::LoadTestType;

using bench::storeOne;

// A program folder with a person in a group, an exercise and the default linear encoder.
struct Folder {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  int32_t person = 0, exercise = 0, group = 0;

  Folder() {
    ProgramFolder::select(dir.path());
    SettingsStore::redirect(dir.filePath(QStringLiteral("settings.ini")));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
    person = storeOne("ATHLETE", [](tables::Record& r) {
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
      r.set(u"ATH:BODYWEIGHT", 80.0);
    });
    exercise = storeOne("MACHINE", [](tables::Record& r) {
      r.setText(r.table().field(u"MAC:MACHINE"), QStringLiteral("Squat"));
      r.set(u"MAC:MACHINETYPE", 1);
      r.set(u"MAC:ENCODERNO", 1);
    });
    group = storeOne("Group", [](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), QStringLiteral("Squad")); });
    storeOne("Group2", [this](tables::Record& r) {
      r.set(u"GRO2:GROUPNO", group);
      r.set(u"GRO2:ATHID", person);
    });
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    sensors.open();
    sensors.record().clear();
    sensors.record().set(u"SEN:SENSORTYPE", 4);
    sensors.record().setText(sensors.field(u"SEN:SENSORDESCR"), QStringLiteral("Encoder A"));
    sensors.record().set(u"SEN:DEFAULT", uint8_t(1));
    sensors.record().set(u"SEN:ENCODERTICKSMETER", uint32_t(5000));
    sensors.add();
    sensors.close();
  }
  ~Folder() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

// The USB unit, simulated.
struct Unit : bench::BenchUnit {
  Unit() : BenchUnit(UnitModel::Q73) {}
};

// One tick's frames: the bar still, lifted 40 cm in eight frames (fastest in the middle), still
// again: one lift closes in every tick, wherever the reader's waiting frame falls.
std::vector<uint8_t> liftTick(uint16_t& word) {
  static constexpr int kSteps[10] = {0, 100, 200, 300, 400, 400, 300, 200, 100, 0};
  std::vector<uint8_t> bytes;
  for (int step : kSteps) {
    word = uint16_t(word + step);
    bytes.push_back(kUnitSyncByte);
    bytes.push_back(uint8_t(word));
    bytes.push_back(uint8_t(word >> 8));
    bytes.resize(bytes.size() + kPayloadF - 2, 0);
  }
  return bytes;
}

// The window opened from its entry point, the person, the exercise, 40 kg and the concentric test
// chosen, the link started.
std::unique_ptr<testkit::LiveTestWindow> openWindow(const Folder& folder) {
  provideLoadWindows();
  std::unique_ptr<testkit::LiveTestWindow> window(
      static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestLoadBasic"), nullptr)));
  window->openTest();
  window->show();
  auto& w = static_cast<LoadTestWindow&>(*window);
  w.persons().chooseGroup(folder.group);
  w.persons().choosePerson(folder.person);
  w.exercises().chooseExercise(folder.exercise);
  w.setExternalLoad(40);
  w.chooseTestType(int(LoadTestType::Concentric));
  for (int i = 0; i < 10000 && !window->polling(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return window;
}

void BM_LoadWindowTickBareFrames(benchmark::State& state) {
  Folder folder;
  Unit unit;
  ScriptedPrompts prompts;
  const std::unique_ptr<testkit::LiveTestWindow> window = openWindow(folder);  // the same link, started
  const testkit::LiveTestWindow::TickHold held = window->holdTicks();
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false));
  uint16_t word = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    unit.send(liftTick(word));
    state.ResumeTiming();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
  }
  benchmark::DoNotOptimize(sum);
  if (reader.framesRead() + 1 < uint64_t(state.iterations()) * 10) state.SkipWithError("frames missing");
}
BENCHMARK(BM_LoadWindowTickBareFrames)->Unit(benchmark::kMicrosecond);

void BM_LoadWindowTickWithNewLiftAndChart(benchmark::State& state) {
  Folder folder;
  Unit unit;
  ScriptedPrompts prompts;
  const std::unique_ptr<testkit::LiveTestWindow> window = openWindow(folder);
  auto& w = static_cast<LoadTestWindow&>(*window);
  if (!window->polling()) return state.SkipWithError("the window did not start");
  const QList<QWidget*> painted{window->findChild<QWidget*>(QStringLiteral("LIST1")),
                                window->findChild<QWidget*>(QStringLiteral("GRAPHBASIC1"))};
  if (painted.contains(nullptr)) return state.SkipWithError("no list or chart");
  uint16_t word = 0;
  int64_t lifts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (w.test().concentric.size() >= 50) {  // the chart is drawn up to 50 lifts
      lifts += int64_t(w.test().concentric.size());
      w.test().concentric.reset();
    }
    unit.send(liftTick(word));
    state.ResumeTiming();
    window->tick();
    // What the event loop paints after the tick: the list with its new row, and the chart.
    for (QWidget* changed : painted) changed->repaint();
  }
  lifts += int64_t(w.test().concentric.size());
  // The first tick's lift closes in the second: one lift less than ticks.
  if (lifts + 1 < state.iterations() || (lifts > 0 && w.chart().bars.count() == 0)) {
    qWarning("%lld lifts in %lld ticks, %d bars, %llu frames read", static_cast<long long>(lifts),
             static_cast<long long>(state.iterations()), int(w.chart().bars.count()),
             static_cast<unsigned long long>(window->reader().framesRead()));
    state.SkipWithError("lifts or chart missing");
  }
  state.counters["lifts"] = double(lifts);
}
BENCHMARK(BM_LoadWindowTickWithNewLiftAndChart)->Unit(benchmark::kMicrosecond);

qint64 recordsOf(const char* label) {
  tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
  table.open();
  const qint64 n = table.records();
  table.close();
  return n;
}

// `count` records of `label` in one transaction, numbered from `first`, through the table layer
// alone.
void storeAlone(const char* label, int count, const std::function<void(tables::Record&, int)>& fill) {
  tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
  table.open();
  table.beginTransaction(tables::Prompting::Silent);
  for (int i = 0; i < count; ++i) {
    table.record().clear();
    fill(table.record(), i);
    table.insert(tables::Prompting::Silent);
  }
  table.commit();
  table.close();
}

// Baseline of the saves: 50 TESTDATA records, or a TRAIN1 record and 200 TRAIN2 rows.
void BM_SaveTableLayerAlone(benchmark::State& state) {
  Folder folder;
  const bool set = state.range(0) == 1;
  int32_t testNo = 0;
  for (auto _ : state) {
    if (set) {
      ++testNo;
      storeAlone("TRAIN1", 1, [&](tables::Record& r, int) { r.set(u"TR1:TESTNO", testNo); });
      storeAlone("TRAIN2", 200, [&](tables::Record& r, int i) {
        r.set(u"TR2:TESTNO", testNo);
        r.set(u"TR2:REPNO", i + 1);
        r.set(u"TR2:AVGP", 300.0);
      });
    } else {
      storeAlone("TESTDATA", 50, [&](tables::Record& r, int) {
        r.set(u"TES:TESTNO", ++testNo);
        r.set(u"TES:AVGP", 300.0);
      });
    }
  }
  if (recordsOf(set ? "TRAIN2" : "TESTDATA") != state.iterations() * (set ? 200 : 50)) state.SkipWithError("rows missing");
  state.SetLabel(set ? "1 + 200 set rows" : "50 lifts");
}
BENCHMARK(BM_SaveTableLayerAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A load test with the folder's person and exercise chosen, its counters read, ready to save.
struct Saving {
  Folder folder;
  ScriptedPrompts prompts;
  load_test::LoadTest load;
  Saving() {
    LastTestNumbers::clear();
    load.personId = folder.person;
    load.exerciseId = folder.exercise;
    trials::setLastTestNumbers({{TestFamily::TESTDATA, QStringLiteral("TESTDATA"), QStringLiteral("TES:TESTNO")},
                                {TestFamily::TRAIN1, QStringLiteral("TRAIN1"), QStringLiteral("TR1:TESTNO")}});
  }
};

void BM_SaveLiftList50(benchmark::State& state) {
  Saving saving;
  load_test::LoadTest& load = saving.load;
  for (auto _ : state) {
    state.PauseTiming();
    for (uint16_t i = 1; i <= 50; ++i)
      load.concentric.add(load_test::LiftRow{.trialNo = i, .load = 40, .side = QStringLiteral("Both"),
                                                   .avgPower = 700.0F + i, .avgForce = 560, .avgVelocity = 1.29F,
                                                   .displacement = 40, .sideCode = 1, .externalLoad = 40});
    saving.prompts.then(ButtonYes);
    state.ResumeTiming();
    load_test::SaveLiftList(load, LoadTestType::Concentric);
  }
  if (recordsOf("TESTDATA") != state.iterations() * 50) state.SkipWithError("lifts missing");
}
BENCHMARK(BM_SaveLiftList50)->Unit(benchmark::kMillisecond);

void BM_SaveEnduranceSet200(benchmark::State& state) {
  Saving saving;
  load_test::LoadTest& load = saving.load;
  for (auto _ : state) {
    state.PauseTiming();
    for (uint16_t i = 1; i <= 200; ++i)
      load.endurance.add(load_test::EnduranceRow{.time = i * 1.5F, .repNo = i, .avgPower = 300, .avgForce = 500,
                                                       .avgVelocity = 0.6, .displacement = 50, .timeCon = 0.8F});
    load.set.summary.repNo = 200;
    load.set.summary.loadUsed = 40;
    load.set.state = load_test::SetState::Terminated;
    saving.prompts.then(ButtonYes);
    state.ResumeTiming();
    load_test::SaveEnduranceSet(load);
  }
  if (recordsOf("TRAIN2") != state.iterations() * 200 || recordsOf("TRAIN1") != state.iterations())
    state.SkipWithError("set or repetitions missing");
}
BENCHMARK(BM_SaveEnduranceSet200)->Unit(benchmark::kMillisecond);

// 1,000 stored sets of the one person and exercise.
struct StoredSets {
  Folder folder;
  ScriptedPrompts prompts;
  StoredSets() {
    int32_t testNo = 0;
    storeAlone("TRAIN1", 1000, [&](tables::Record& r, int i) {
      r.set(u"TR1:TESTNO", ++testNo);
      r.set(u"TR1:ATHLETEID", folder.person);
      r.set(u"TR1:MACHINEID", folder.exercise);
      r.set(u"TR1:DATE", 80000 + i);
      r.set(u"TR1:LOAD", 40.0);
      r.set(u"TR1:SIDE", 1);
    });
  }
};

StoredSets& storedSets() {
  static StoredSets sets;
  return sets;
}

void BM_RowOrderOf1000Sets(benchmark::State& state) {
  storedSets();
  tables::TableAccess& sets = tables::TableAccess::of(u"TRAIN1");
  sets.open();
  std::vector<int64_t> rows;
  for (auto _ : state) sets.rowsInOrder(sets.key(u"TR1:TestNoKey"), 0, rows);
  if (rows.size() != 1000u) state.SkipWithError("rows missing");
  sets.close();
}
BENCHMARK(BM_RowOrderOf1000Sets)->Unit(benchmark::kMillisecond);

void BM_OpenEnduranceSetBrowseOf1000Sets(benchmark::State& state) {
  storedSets();
  for (auto _ : state) {
    browse_form::BrowseWindow browse(stored_tests::enduranceSetBrowse());
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < browse.model().columnCount(); ++c) benchmark::DoNotOptimize(browse.model().index(r, c).data());
    if (browse.model().rowCount() != 1000 || browse.model().index(0, 1).data().toString().trimmed() != QStringLiteral("Bench, Bo"))
      state.SkipWithError("wrong first screen");
  }
}
BENCHMARK(BM_OpenEnduranceSetBrowseOf1000Sets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar::load_windows
