// The shuttle run's tick with 15 runners. Target: a tick that ends a shuttle (the clock read, the
// history moved on, every runner's row and its colours refreshed, the list painted) under 0.5 ms of
// CPU, so that pacing on a 50 ms timer stays within one tick of the table; beside it the pacing
// logic alone. Each measured tick ends a shuttle, and a runner is warned in each shuttle (before
// its end time), so the tick clears a mark.
#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "field_test/shuttle_pacing.h"
#include "field_windows/shuttle_test_window.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::field_windows {
namespace {

constexpr int kRunners = field_test::ShuttleTest::kMaxRunners;

// A shuttle every 10 hundredths, a new level every 8 shuttles: on a 5-hundredth tick every second
// tick ends a shuttle.
std::vector<field_test::PaceRow> quickLevels() {
  std::vector<field_test::PaceRow> rows;
  for (int i = 0; i < 1'000'000; ++i) rows.push_back({1 + i / 8, 10 * (i + 1), 20.0F + float(i / 8)});
  return rows;
}

int32_t storePerson(int i) {
  tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
  persons.open();
  persons.primeNewRecord(tables::Prompting::Silent);
  persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Runner %1, R").arg(i, 2, 10, QLatin1Char('0')));
  persons.update(tables::Prompting::Silent);
  const int32_t id = persons.record().get<int32_t>(u"ATH:ATHID");
  persons.close();
  return id;
}

void BM_ShuttleEndLogic(benchmark::State& state) {
  int64_t now = 0;
  field_test::ShuttleTest test([&] { return now; });
  test.setLevels(quickLevels());
  for (int i = 1; i <= kRunners; ++i) test.addRunner(i, QStringLiteral("R"));
  test.warningCue = false;
  test.start();
  now += 5;
  test.pace();  // the first shuttle's first tick: from here every second tick ends a shuttle
  int64_t shuttles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test.warn(int(shuttles % kRunners));  // before the end: a warning after it would end the shuttle
    now += 5;
    test.pace();  // the tick nearest the end
    now += 5;
    const int32_t before = test.shuttle() + 100 * test.level();
    state.ResumeTiming();
    test.pace();
    state.PauseTiming();
    shuttles += (test.shuttle() + 100 * test.level()) != before ? 1 : 0;
    state.ResumeTiming();
  }
  if (shuttles != state.iterations()) state.SkipWithError("a tick ended no shuttle");
}
BENCHMARK(BM_ShuttleEndLogic)->Unit(benchmark::kMicrosecond);

void BM_ShuttleWindowTickAtShuttleEnd(benchmark::State& state) {
  bench::BenchFolder folder;
  QDir(folder.dir.path()).mkpath(QStringLiteral("lang"));
  fixedTexts().fill({});
  std::vector<int32_t> persons;
  for (int i = 0; i < kRunners; ++i) persons.push_back(storePerson(i));
  ScriptedPrompts prompts;
  provideShuttleWindow();
  std::unique_ptr<testkit::LiveTestWindow> window(
      static_cast<testkit::LiveTestWindow*>(testkit::makeTestWindow(QStringLiteral("TestShuttle"), nullptr)));
  auto& w = static_cast<ShuttleTestWindow&>(*window);
  int64_t now = 0;
  w.useClocks([&] { return now; }, trials::TestClock::system());
  window->openTest();
  window->show();
  for (int32_t person : persons) w.persons().choosePerson(person);
  if (w.test().runners().size() != size_t(kRunners)) return state.SkipWithError("runners missing");
  w.test().setLevels(quickLevels());
  w.test().warningCue = false;
  w.startTest();
  now += 5;
  window->tick();  // the first shuttle's first tick: from here every second tick ends a shuttle
  QWidget* list = window->findChild<QWidget*>(QStringLiteral("LIST1"));
  int64_t shuttles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.warnRow(int(shuttles % kRunners));  // before the end: a warning after it would end the shuttle
    now += 5;
    window->tick();
    list->repaint();
    now += 5;
    const int32_t before = w.test().shuttle() + 100 * w.test().level();
    state.ResumeTiming();
    window->tick();
    list->repaint();
    state.PauseTiming();
    shuttles += (w.test().shuttle() + 100 * w.test().level()) != before ? 1 : 0;
    state.ResumeTiming();
  }
  if (shuttles != state.iterations()) state.SkipWithError("a tick ended no shuttle");
  w.test().clearRunners();
  window->close();
}
BENCHMARK(BM_ShuttleWindowTickAtShuttleEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar::field_windows
