// The start road from nothing to a shown, ready main frame (target: under 300 ms on a warm
// machine), without the event loop. The unit link is left out: its time is the unit's.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "shell/main_frame.h"
#include "shell/shell.h"
#include "shell/shell_services.h"
#include "shell/window_entry_points.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"

namespace {

void BM_StartToShownFrame(benchmark::State& state) {
  QTemporaryDir home;
  kinovar::ProgramFolder::select(home.path());
  kinovar::SettingsStore::redirect(home.filePath(QStringLiteral("settings.ini")));
  kinovar::SettingsStore::writeText(QStringLiteral("Globals"), QStringLiteral("KVType"), QStringLiteral("2"));
  kinovar::SettingsStore::writeText(QStringLiteral("Globals"), QStringLiteral("Version"), QStringLiteral("8.31"));
  kinovar::ShellServices& services = kinovar::shellServices();
  services.openUsbUnit = [] { return kinovar::LinkTicket::finished(kinovar::LinkOutcome::Done); };
  services.resetUnit = [] { return kinovar::LinkTicket::finished(kinovar::LinkOutcome::Done); };
  for (auto _ : state) {
    kinovar::Shell shell;
    shell.setServiceName(home.filePath(QStringLiteral("KINOVAR")));
    if (shell.start() != kinovar::StartOutcome::Running) state.SkipWithError("the frame did not open");
    benchmark::DoNotOptimize(shell.frame());
    state.PauseTiming();
    shell.frame()->close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToShownFrame)->Unit(benchmark::kMillisecond);

}  // namespace
