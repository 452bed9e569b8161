// Benchmarks run inside a headless application, like the program's windows, with the program's
// presenters (message box, help window, a language load's progress window) installed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "presenters/presenters.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("KINOVAR_SILENT", "1");
  QApplication app(argc, argv);
  kinovar::installPresenters();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
