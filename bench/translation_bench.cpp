// Every window is translated when it opens and every text shown passes through TPStr: a window of
// 200 controls must be translated in well under a millisecond.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "translation/tp_str.h"
#include "translation/window_translator.h"

namespace {

// About as many texts as the program passes to the translation service.
constexpr int kTableSize = 2400;

QString sourceText(int i) { return QStringLiteral("Source text number %1").arg(i); }

void loadTable(kinovar::TPStr& tp) {
  tp.TPStrInit(0);
  for (int i = 0; i < kTableSize; ++i) tp.AddTranslation(sourceText(i), QStringLiteral("Ersatztext %1").arg(i));
}

// 200 controls, a quarter of each kind; every second text is in the table.
std::unique_ptr<QWidget> buildWindow() {
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(sourceText(0));
  auto* layout = new QVBoxLayout(window.get());
  for (int i = 0; i < 200; ++i) {
    const QString text = i % 2 ? sourceText(i * 7) : QStringLiteral("Not in the table %1").arg(i);
    QWidget* control = nullptr;
    switch (i % 4) {
      case 0: control = new QLabel(text); break;
      case 1: control = new QPushButton(text); break;
      case 2: control = new QCheckBox(text); break;
      default:
        control = new QLineEdit(QStringLiteral("value"));
        control->setProperty(kinovar::kPictureProperty, QStringLiteral("@s20"));
        break;
    }
    control->setToolTip(text);
    control->setStatusTip(text);
    layout->addWidget(control);
  }
  return window;
}

void BM_TranslateWindowOf200Controls(benchmark::State& state) {
  kinovar::TPStr& tp = kinovar::TPStr::instance();
  loadTable(tp);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QWidget> window = buildWindow();
    state.ResumeTiming();
    kinovar::TranslateWindow(window.get());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  tp.TPStrKill();
}
BENCHMARK(BM_TranslateWindowOf200Controls)->Unit(benchmark::kMicrosecond);

void BM_TranslateString(benchmark::State& state) {
  kinovar::TPStr tp;
  loadTable(tp);
  const QString found = sourceText(1234);
  const QString missing = QStringLiteral("A text that has no translation   ");
  bool hit = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(tp.TranslateString(hit ? found : missing));
}
BENCHMARK(BM_TranslateString)->Arg(1)->Arg(0);

}  // namespace
