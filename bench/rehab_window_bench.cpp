// The rehab window's list and chart. Targets: RefreshRehabResults over 20 listed trials of 640
// points (best marks, the chart data read from Rehab1D, the chart model, and the chart painted)
// under 10 ms of CPU; ReloadRehabTrials over a Rehab1D of 1,000 trials under 100 ms of wall time,
// beside bare SQLite reading every row of the same table in the same file. Each run checks that
// the work was done.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_folder.h"
#include "charts/chart_output.h"
#include "multichannel_windows/rehab_chart.h"
#include "multichannel_windows/rehab_trial_rows.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_windows {
namespace {

constexpr int32_t kPerson = 7;
constexpr int32_t kExercise = 3;

// `count` trials in Rehab1D, every `every`-th of them the person's on the exercise.
void fillWaiting(int count, int every) {
  tables::TableAccess& table = tables::TableAccess::of(u"Rehab1D");
  table.open();
  table.beginTransaction(tables::Prompting::Silent);
  const tables::FieldDef* data = table.field(u"REH1D:DATA");
  for (int t = 0; t < count; ++t) {
    tables::Record& r = table.record();
    r.clear();
    r.set(u"REH1D:TESTNO", int32_t(t + 1));
    r.set(u"REH1D:TESTTYPE", int32_t(1));
    r.set(u"REH1D:SUBTYPE", int32_t(t % 2 ? 13 : 12));
    r.set(u"REH1D:SUBJECTIDCODE", t % every == 0 ? kPerson : kPerson + 1);
    r.set(u"REH1D:EXERCISENO", kExercise);
    r.set(u"REH1D:SIDE", int16_t(1 + t % 3));
    r.set(u"REH1D:AVGCON", float(100 + t % 17));
    r.set(u"REH1D:SHIFTPOINT", int32_t(t % 2 ? 200 : 0));
    r.set(u"REH1D:SAMPLES", int32_t(640));
    for (int i = 0; i < 640; ++i) {
      r.set(data, float(i % 50) * 3.0f, 2 * i);
      r.set(data, float(i) * 0.001f, 2 * i + 1);
    }
    table.insert(tables::Prompting::Silent);
  }
  table.commit();
  table.close();
}

struct RehabFolder : bench::BenchFolder {
  RehabFolder(int count, int every) {
    fixedTexts().fill({});
    fillWaiting(count, every);
  }
};

void BM_RefreshRehabResults20Trials(benchmark::State& state) {
  RehabFolder folder(20, 1);
  RehabTrialRows list;
  charts::ChartModel model;
  QImage picture(800, 500, QImage::Format_ARGB32_Premultiplied);
  list.refreshed = [&] {
    const RehabChartData data = rehabChartData(list.rows.rows(), readChartTrials(list.rows.rows()));
    model = rehabChartModel(data, multichannel_test::RehabType::Dynamic, RehabXAxis::Time);
    QPainter painter(&picture);
    charts::paintChartOnce(painter, model, QRectF(picture.rect()));
  };
  ReloadRehabTrials(list, 1, kPerson, kExercise);
  for (auto _ : state) {
    list.RefreshRehabResults();
    benchmark::DoNotOptimize(model);
  }
  if (model.curves.size() != 20 || model.sharedX.size() != 640) state.SkipWithError("the chart lacks its curves");
}
BENCHMARK(BM_RefreshRehabResults20Trials)->Unit(benchmark::kMillisecond);

void BM_ReloadRehabTrials1000(benchmark::State& state) {
  RehabFolder folder(1000, 50);
  RehabTrialRows list;
  for (auto _ : state) ReloadRehabTrials(list, 1, kPerson, kExercise);
  if (list.rows.size() != 20) state.SkipWithError("the person's 20 trials were not listed");
}
BENCHMARK(BM_ReloadRehabTrials1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows read by bare SQLite: every column of every row, the three that choose a trial
// compared.
void BM_BareSqliteReadsRehab1D1000(benchmark::State& state) {
  RehabFolder folder(1000, 50);
  tables::TableAccess& table = tables::TableAccess::of(u"Rehab1D");
  table.open();
  const std::string name = table.table().storedName().toStdString();
  table.close();
  tables::Databases::closeAll();
  sqlite3* db = nullptr;
  sqlite3_open_v2(folder.dir.filePath(QStringLiteral("data/dmodules.db")).toLocal8Bit().constData(), &db,
                  SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\"").c_str(), -1, &read, nullptr);
  const int columns = sqlite3_column_count(read);
  int type = -1, person = -1, exercise = -1;
  for (int c = 0; c < columns; ++c) {
    const std::string column = sqlite3_column_name(read, c);
    if (column == "TESTTYPE") type = c;
    if (column == "SUBJECTIDCODE") person = c;
    if (column == "EXERCISENO") exercise = c;
  }
  int matched = 0;
  for (auto _ : state) {
    matched = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(read, c)) {
          case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(read, c)); break;
          case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(read, c)); break;
          case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(read, c)); break;
          default: benchmark::DoNotOptimize(sqlite3_column_blob(read, c));
        }
      }
      if (sqlite3_column_int(read, type) == 1 && sqlite3_column_int(read, person) == kPerson &&
          sqlite3_column_int(read, exercise) == kExercise)
        ++matched;
    }
    sqlite3_reset(read);
  }
  sqlite3_finalize(read);
  sqlite3_close(db);
  if (matched != 20) state.SkipWithError("bare SQLite did not find the 20 trials");
}
BENCHMARK(BM_BareSqliteReadsRehab1D1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::multichannel_windows
