// The force plate curve window with a 10-minute test at 1 kHz, both angles and eight EMG channels
// (600,000 samples): marking the test (load, display range, statistics, all ten regions drawn
// offscreen) under 1 s wall time, beside LoadPlatformTest alone in the same run; a cursor move
// (statistics, every region redrawn and drawn) under 100 ms; scrolling the sample list ?LIST3 over
// the whole test, which reads only the rows it paints (counted, never the whole queue).
#include <QApplication>
#include <QComboBox>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "charts/chart_view.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/platform_curves.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/platform_report_window.h"
#include "bench_rows.h"
#include "long_platform_test.h"
#include "testkit/person_choice.h"
#include "widgets/chart_region.h"

namespace kinovar::curve_windows {
namespace {

constexpr int32_t kSecondTestNo = 10;

int32_t storePlatformExercise(const char* name) {
  return bench::storeOne("MACHINE", [name](tables::Record& r) {
    r.setText(r.table().field(u"MAC:MACHINE"), QString::fromLatin1(name));
    r.set(u"MAC:MACHINETYPE", 6);
  });
}

void setPlatformExercise(int32_t testNo, int32_t exercise) {
  bench::updateOne("ForcePlatformTest1", "FPLT1:TESTNO", "KeyTestNo", testNo,
                   [exercise](tables::Record& r) { r.set(u"FPLT1:EXERCISENO", exercise); });
}

// The rows of the sample list the view asked for.
class CountingProxy : public QIdentityProxyModel {
 public:
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) ++reads;
    return QIdentityProxyModel::data(index, role);
  }
  mutable int64_t reads = 0;
};

// Two copies of the long test under two exercises, so that each marking loads one afresh; the
// window opened offscreen at its default size.
struct ShownPlatformWindow {
  bench::BenchFolder folder;
  int32_t first = 0, second = 0;
  std::unique_ptr<PlatformReportWindow> window;
  CountingProxy samples;
  ShownPlatformWindow() {
    bench::storeLongPlatformTest(bench::kLongPlatformTestNo);
    bench::storeLongPlatformTest(kSecondTestNo);
    first = storePlatformExercise("Stance");
    second = storePlatformExercise("Single leg");
    setPlatformExercise(bench::kLongPlatformTestNo, first);
    setPlatformExercise(kSecondTestNo, second);
    providePlatformReportWindow();
    window.reset(static_cast<PlatformReportWindow*>(
        testkit::makeTestWindow(QStringLiteral("ForcePlatformReportR2"), nullptr)));
    window->openTest();
    window->show();
    samples.setSourceModel(&window->sampleModel());
    window->findChild<QTableView*>(QStringLiteral("LIST3"))->setModel(&samples);
    QApplication::processEvents();
    mark(first);
    mark(second);
  }
  void mark(int32_t exercise) {
    auto* list = window->findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
    list->setCurrentIndex(list->findData(exercise));
    window->marks().markAll();
    window->SelectPlatformTest();
    drawRegions();
  }
  void drawRegions() {
    for (int r = 1; r <= window->regions().count(); ++r) benchmark::DoNotOptimize(window->regions().region(r)->grab());
  }
};

ShownPlatformWindow& shownPlatformWindow() {
  static ShownPlatformWindow shown;
  return shown;
}

// Arg 0: LoadPlatformTest alone; arg 1: the marking of the test in the window.
void BM_MarkTenMinutePlatformTest(benchmark::State& state) {
  ShownPlatformWindow& shown = shownPlatformWindow();
  const bool bare = state.range(0) == 0;
  bool flip = false;
  int wrong = 0;
  for (auto _ : state) {
    flip = !flip;
    if (bare) {
      benchmark::DoNotOptimize(curve_analysis::LoadPlatformTest(bench::kLongPlatformTestNo));
    } else {
      shown.mark(flip ? shown.first : shown.second);
      const auto& loaded = shown.window->loadedTest();
      wrong += !loaded || loaded->testNo != (flip ? bench::kLongPlatformTestNo : kSecondTestNo);
    }
  }
  if (wrong) state.SkipWithError("a marking loaded another test");
  if (!bare && shown.window->regions().count() != 10) state.SkipWithError("not every region was shown");
  state.SetLabel(bare ? "LoadPlatformTest alone" : "marked, all ten regions drawn");
}
BENCHMARK(BM_MarkTenMinutePlatformTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

// A click in the force region moves t1: the statistics over the interval and every region drawn.
void BM_PlatformCursorMove(benchmark::State& state) {
  ShownPlatformWindow& shown = shownPlatformWindow();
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
BENCHMARK(BM_PlatformCursorMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// ?LIST3 scrolled from the first to the last of its 600,000 rows in twenty steps, painted at each.
void BM_ScrollSampleList(benchmark::State& state) {
  ShownPlatformWindow& shown = shownPlatformWindow();
  if (!shown.window->loadedTest()) shown.mark(shown.first);
  auto* view = shown.window->findChild<QTableView*>(QStringLiteral("LIST3"));
  view->resize(320, 400);
  QScrollBar* bar = view->verticalScrollBar();
  int64_t readsPerPass = 0;
  for (auto _ : state) {
    shown.samples.reads = 0;
    for (int step = 0; step <= 20; ++step) {
      bar->setValue(bar->maximum() / 20 * step);
      benchmark::DoNotOptimize(view->viewport()->grab());
    }
    readsPerPass = shown.samples.reads;
  }
  state.counters["cells read a pass"] = double(readsPerPass);
  if (shown.samples.rowCount() != bench::kLongPlatformSamples) state.SkipWithError("the list lacks rows");
  if (readsPerPass >= bench::kLongPlatformSamples) state.SkipWithError("the scroll read the whole queue");
}
BENCHMARK(BM_ScrollSampleList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::curve_windows
