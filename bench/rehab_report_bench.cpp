// The rehab report window's work without the window. Targets: a refresh with 1,000 listed rows
// and eight marked tests of 640 samples (values, curves read and aligned, comparison, the graph's
// model and the graph painted offscreen) under 50 ms of CPU, beside the bare model build and paint
// of the same curves; BuildRehabRep over 1,000 marked tests under 1 s of wall time. Each run checks
// that the work was done.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "bench_folder.h"
#include "charts/chart_output.h"
#include "reports_field_rehab/rehab_report_build.h"
#include "reports_field_rehab/rehab_report_refresh.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {
namespace {

// The number of stored tests, and also the list length that the refresh and BuildRehabRep checks
// expect after the list is read.
constexpr int kTests = 1000;

// `count` stored dynamic tests of 640 samples, every other one with an eccentric phase.
void storeTests(int count) {
  tables::TableAccess& table = tables::TableAccess::of(u"Rehab1");
  table.open();
  // All inserts run inside one transaction that is committed only after the last test, so the
  // table is written once rather than per row.
  table.beginTransaction(tables::Prompting::Silent);
  const tables::FieldDef* data = table.field(u"REH1:DATA");
  for (int t = 0; t < count; ++t) {
    tables::Record& r = table.record();
    r.clear();
    r.set(u"REH1:TESTNO", int32_t(t + 1));
    r.set(u"REH1:TESTTYPE", int32_t(1));
    r.set(u"REH1:SUBTYPE", int32_t(t % 2 ? 13 : 12));
    // Subject codes cycle through 1 to 40, so each subject holds 25 of the 1,000 tests.
    r.set(u"REH1:SUBJECTIDCODE", int32_t(1 + t % 40));
    r.set(u"REH1:EXERCISENO", int32_t(3));
    r.set(u"REH1:DATE", int32_t(80000 + t));
    r.set(u"REH1:SIDE", int16_t(1 + t % 3));
    r.set(u"REH1:MAXCON", float(900 + t % 300));
    // Even tests get shift point 0; odd tests get 20 plus t modulo 600. For example, t = 601 gives
    // 21, and the largest value, 619, stays inside the 640 samples.
    r.set(u"REH1:SHIFTPOINT", int32_t(t % 2 ? 20 + t % 600 : 0));
    r.set(u"REH1:SAMPLES", int32_t(640));
    r.set(u"REH1:USEANGLE1", int16_t(t % 2));
    for (int i = 0; i < 640; ++i) {
      // DATA holds interleaved pairs: slot 2i gets a sine between 100 and 900, and slot 2i+1 gets
      // 0.001·i. The 640 samples therefore fill 1,280 slots.
      r.set(data, 500.0f + 400.0f * float(std::sin(i * 0.01)), 2 * i);
      r.set(data, float(i) * 0.001f, 2 * i + 1);
    }
    table.insert(tables::Prompting::Silent);
  }
  table.commit();
  table.close();
}

// Each benchmark builds its own folder, so every run starts from freshly stored tests. The fixed
// texts are filled before the tests are stored, and the list is read only after storing.
struct RehabReportFolder : bench::BenchFolder {
  std::vector<RehabListRow> rows;
  RehabReportFolder() {
    fixedTexts().fill({});
    storeTests(kTests);
    // The list is read once here; the benchmarks only change the marks on its rows.
    rows = FillRehabTestList({.type = RehabTestType::Dynamic, .exercise = 3}, RehabParameter::PeakConcentricPower, 1);
  }
};

// Marks rows whose index is a multiple of step until count rows are marked, and clears every other
// mark. With step 125 and count 8 over 1,000 rows, it marks 0, 125, …, 875; with step 1 and count
// 8, it marks rows 0 to 7.
void markEvery(std::vector<RehabListRow>& rows, size_t step, size_t count) {
  for (size_t r = 0, marked = 0; r < rows.size(); ++r) {
    rows[r].marked = r % step == 0 && marked < count;
    marked += rows[r].marked;
  }
}

void paint(const charts::ChartModel& model, QImage& picture) {
  QPainter painter(&picture);
  charts::paintChartOnce(painter, model, QRectF(picture.rect()));
}

void BM_RefreshWith1000RowsAndEightCurves(benchmark::State& state) {
  RehabReportFolder folder;
  markEvery(folder.rows, 125, 8);
  RehabCurves curves;
  charts::ChartModel model;
  // The picture is allocated once, outside the loop, so its allocation is not timed.
  QImage picture(800, 500, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    RefreshRehabComparison(folder.rows, RehabParameter::PeakConcentricPower, RehabColourMode::BySide, curves);
    model = rehabGraphModel(curves, RehabTestType::Dynamic, RehabXAxis::Time);
    paint(model, picture);
  }
  // The checks read the last iteration's results: 1,000 listed rows, eight curves in the model,
  // and at least 640 aligned points.
  if (folder.rows.size() != size_t(kTests) || model.curves.size() != 8 || curves.points < 640)
    state.SkipWithError("the refresh did not draw eight curves over the whole list");
}
BENCHMARK(BM_RefreshWith1000RowsAndEightCurves)->Unit(benchmark::kMillisecond);

// The floor: the graph's model built from curves already aligned, and painted.
void BM_BareGraphModelAndPaint(benchmark::State& state) {
  RehabReportFolder folder;
  markEvery(folder.rows, 125, 8);
  RehabCurves curves;
  // The comparison is refreshed once before the loop, so only the model build and the paint are
  // timed.
  RefreshRehabComparison(folder.rows, RehabParameter::PeakConcentricPower, RehabColourMode::BySide, curves);
  charts::ChartModel model;
  QImage picture(800, 500, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    model = rehabGraphModel(curves, RehabTestType::Dynamic, RehabXAxis::Time);
    paint(model, picture);
  }
  if (model.curves.size() != 8) state.SkipWithError("the model lacks its curves");
}
BENCHMARK(BM_BareGraphModelAndPaint)->Unit(benchmark::kMillisecond);

void BM_BuildRehabRep1000Marked(benchmark::State& state) {
  RehabReportFolder folder;
  // All 1,000 rows are marked, so the report covers every test.
  markEvery(folder.rows, 1, kTests);
  RehabCurves curves;
  charts::ChartModel graph;
  {
    // The graph is built from a copy marked on its first eight rows, while folder.rows keeps all
    // 1,000 marks for the report.
    std::vector<RehabListRow> firstEight = folder.rows;
    markEvery(firstEight, 1, 8);
    RefreshRehabComparison(firstEight, RehabParameter::PeakConcentricPower, RehabColourMode::BySide, curves);
    graph = rehabGraphModel(curves, RehabTestType::Dynamic, RehabXAxis::Time);
  }
  RehabRepOutcome outcome;
  const RehabRepChoices choices{.testTypeText = QStringLiteral("Dynamic with Load"),
                                .parameterText = QStringLiteral("Peak concentric power"),
                                .loadUnit = 1};
  for (auto _ : state) outcome = BuildRehabRep(folder.rows, choices, graph, QSize(800, 500));
  // Counts RehabRep's rows after every iteration has run; the check demands exactly kTests,
  // however many builds ran.
  tables::TableAccess& rep = tables::TableAccess::of(u"RehabRep");
  rep.open();
  int64_t written = 0;
  rep.scan([&](tables::Record&) {
    ++written;
    // Returning true keeps the scan going to the last row.
    return true;
  });
  rep.close();
  if (!outcome.written || written != kTests) state.SkipWithError("RehabRep does not hold the 1,000 rows");
}
// UseRealTime because this target is wall time, not CPU.
BENCHMARK(BM_BuildRehabRep1000Marked)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_field_rehab
