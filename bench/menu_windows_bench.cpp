// Opening a window from the main menu on a program folder that holds a test of every kind, until it
// shows, and closing it again: the five slowest windows of the walk over the menu (target 300 ms
// each).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <set>

#include "app/provided_windows.h"
#include "bench_folder.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "support/full_program_folder.h"

namespace kinovar::bench {
namespace {

struct MenuBench {
  BenchFolder folder;
  ScriptedPrompts prompts;
  MainFrame frame;

  MenuBench() {
    SettingsStore::writeText(QStringLiteral("Globals"), QStringLiteral("KVType"), QStringLiteral("2"));
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
    provideShellWindows();
    provideWindows();
    if (!testing::fillProgramFolder().isEmpty()) std::abort();
    frame.show();
    setMainWindow(&frame);
  }
  ~MenuBench() { setMainWindow(nullptr); }

  // Chooses the item and closes its window as soon as it shows.
  void open(int control) {
    const QWidgetList before = QApplication::topLevelWidgets();
    const std::set<QWidget*> old(before.begin(), before.end());
    auto closeNew = [&old] {
      bool closed = false;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (!old.count(window) && window->isVisible()) {
          window->close();
          closed = true;
        }
      return closed;
    };
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, closeNew);
    watch.start();
    frame.menuAction(control)->trigger();
    // A window of a logical thread of its own is open still.
    closeNew();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

MenuBench& menuBench() {
  static MenuBench bench;
  return bench;
}

void BM_OpenFromMenu(benchmark::State& state, int control) {
  MenuBench& bench = menuBench();
  for (auto _ : state) bench.open(control);
}

BENCHMARK_CAPTURE(BM_OpenFromMenu, jump_report, -30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFromMenu, advanced_curve_window, -29)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFromMenu, rehab_report, -28)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFromMenu, communication_monitor, -58)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenFromMenu, data_import, -8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar::bench
