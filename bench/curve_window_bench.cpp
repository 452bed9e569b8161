// The advanced curve window with a 10-minute test at 1 kHz of fifteen channels (600,000 samples):
// marking the test (load, display range, statistics, every region drawn offscreen) under 1 s wall
// time, beside LoadTestCurves alone in the same run; a cursor move (statistics, every region
// redrawn and drawn) under 100 ms.
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include "charts/chart_view.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/test_curves.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/graph_region_set.h"
#include "long_advanced_test.h"
#include "platform/prompt.h"
#include "testkit/person_choice.h"
#include "widgets/chart_region.h"

namespace kinovar::curve_windows {
namespace {

constexpr int32_t kOtherTestNo = 8;

int32_t storeExercise(const char* name) {
  tables::TableAccess& machines = tables::TableAccess::of(u"MACHINE");
  machines.open();
  machines.record().clear();
  machines.record().setText(machines.field(u"MAC:MACHINE"), QString::fromLatin1(name));
  machines.record().set(u"MAC:MACHINETYPE", 1);
  machines.insert(tables::Prompting::Silent);
  const int32_t id = machines.record().get<int32_t>(machines.field(u"MAC:MACHINEID"));
  machines.close();
  return id;
}

void setExercise(int32_t testNo, int32_t exercise) {
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  header.open();
  header.record().clear();
  header.record().set(header.field(u"ADV1:TESTNO"), testNo);
  if (header.fetch(header.key(u"KeyTestNo"))) {
    header.record().set(u"ADV1:EXERCISENO", exercise);
    header.update(tables::Prompting::Silent);
  }
  header.close();
}

// Two copies of the long test under two exercises, so that each marking loads one afresh; the
// window opened offscreen at its default size.
struct ShownWindow {
  int32_t first = 0, second = 0;
  std::unique_ptr<AdvancedReportWindow> window;
  ShownWindow() {
    bench::longAdvancedTest();
    bench::storeLongAdvancedTest(kOtherTestNo);
    first = storeExercise("Squat");
    second = storeExercise("Lunge");
    setExercise(bench::kLongTestNo, first);
    setExercise(kOtherTestNo, second);
    provideCurveWindows();
    window.reset(static_cast<AdvancedReportWindow*>(testkit::makeTestWindow(QStringLiteral("AdvancedReportR2"), nullptr)));
    window->openTest();
    window->show();
    QApplication::processEvents();
    // The first reads after the stores run slower (the database's pages still to settle): both
    // tests are marked once before anything is timed.
    mark(first);
    mark(second);
  }
  // Chooses the exercise and marks its one test, as a click would; then draws every region.
  void mark(int32_t exercise) {
    window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"))
        ->setCurrentIndex(window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"))->findData(exercise));
    window->marks().markAll();
    window->TestSelectionChanged();
    drawRegions();
  }
  void drawRegions() {
    for (int r = 1; r <= window->regions().count(); ++r) benchmark::DoNotOptimize(window->regions().region(r)->grab());
  }
};

ShownWindow& shownWindow() {
  static ShownWindow shown;
  return shown;
}

// Arg 0: LoadTestCurves alone; arg 1: the marking of the test in the window.
void BM_MarkTenMinuteTest(benchmark::State& state) {
  ShownWindow& shown = shownWindow();
  const bool bare = state.range(0) == 0;
  bool flip = false;
  int wrong = 0;
  for (auto _ : state) {
    flip = !flip;
    if (bare) {
      benchmark::DoNotOptimize(curve_analysis::LoadTestCurves({.testNo = bench::kLongTestNo, .calcPower = 1}));
    } else {
      shown.mark(flip ? shown.first : shown.second);
      const auto& loaded = shown.window->loadedTest();
      wrong += !loaded || loaded->testNo != (flip ? bench::kLongTestNo : kOtherTestNo);
    }
  }
  if (wrong) state.SkipWithError("a marking loaded another test");
  if (!bare && (!shown.window->loadedTest() || shown.window->regions().count() < 8))
    state.SkipWithError("the test was not shown");
  state.SetLabel(bare ? "LoadTestCurves alone" : "marked, every region drawn");
}
BENCHMARK(BM_MarkTenMinuteTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// A click in the first region moves t1: the statistics over the interval and every region drawn.
void BM_CursorMove(benchmark::State& state) {
  ShownWindow& shown = shownWindow();
  if (!shown.window->loadedTest()) shown.mark(shown.first);
  charts::ChartView* view = shown.window->regions().view(1);
  const QRectF plot = view->frame().plot;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const double x = plot.left() + plot.width() * (flip ? 0.25 : 0.3);
    ChartRegionEvent click(kCursorT1Event, 1, QPointF(x, plot.center().y()));
    QApplication::sendEvent(shown.window.get(), &click);
    QApplication::processEvents();
    shown.drawRegions();
  }
  state.SetLabel("statistics and every region drawn");
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::curve_windows
