// Every window is translated when it opens and every text shown passes through TPStr: a window of
// 200 controls must be translated in well under a millisecond.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "translation/language_install.h"
#include "translation/language_table.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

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

// The largest shipped language table, written to a scratch file as the start installs it.
class LargestTable {
 public:
  LargestTable() {
    const kinovar::ShippedFile* largest = nullptr;
    for (const kinovar::ShippedFile& file : kinovar::shippedLanguageTables())
      if (!largest || file.size > largest->size) largest = &file;
    path_ = dir_.filePath(QStringLiteral("largest.tps"));
    QFile out(path_);
    if (largest && out.open(QIODevice::WriteOnly))
      out.write(reinterpret_cast<const char*>(largest->data), qint64(largest->size));
  }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// The start's load of a language: the table opened, read in its own order and kept for lookups,
// under its progress window (target 50 ms, wall time).
void BM_LoadLargestLanguageTable(benchmark::State& state) {
  const LargestTable table;
  kinovar::TPStr tp;
  for (auto _ : state) {
    tp.TPStrInit(0);
    tp.SetLanguageFile(table.path());
    tp.LoadTranslations();
    if (tp.size() == 0) state.SkipWithError("nothing loaded");
  }
  state.counters["texts"] = tp.size();
}
BENCHMARK(BM_LoadLargestLanguageTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: bare SQLite reading the same rows into strings.
void BM_BareSqliteReadingTheSameRows(benchmark::State& state) {
  const LargestTable table;
  int rows = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(table.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT SOURCE, REPLACEMENT FROM TP_ ORDER BY rowid", -1, &statement, nullptr);
    QHash<QString, QString> texts;
    while (sqlite3_step(statement) == SQLITE_ROW)
      texts.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    rows = int(texts.size());
  }
  state.counters["texts"] = rows;
}
BENCHMARK(BM_BareSqliteReadingTheSameRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
