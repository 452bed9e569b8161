// The report engine against its targets: a 1,000-row report with groups and page figures, read
// from a table, laid out under its progress window and written to PDF in under 1 s; the same
// rows in 100 groups with a chart each in under 1.5 s; a 50-page preview open in under 1 s; a
// PDF of 50 pages with a 12-megapixel photograph each under 5 MB. Beside each, a baseline: the
// same texts drawn straight into a PDF by QPainter, one page painted into an image, one such
// photograph drawn whole into a PDF.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "report/report_builder.h"
#include "report/report_painter.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "report/report_run.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::report {
namespace {

constexpr int kRows = 1000;

// A calibration log of 1,000 rows over seven sensor types.
struct Log {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};

  Log() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::TableAccess& log = tables::TableAccess::of(u"SensorLog");
    log.open();
    log.beginTransaction(tables::Prompting::Silent);
    for (int i = 0; i < kRows; ++i) {
      log.record().clear();
      log.record().set(u"SEL:DATE", 80000 + i / 10);
      log.record().set(u"SEL:TIME", 360000 + i * 100);
      log.record().setText(log.field(u"SEL:SENSORTYPE"), QString::number(1 + i % 7));
      log.record().setText(log.field(u"SEL:SENSORDESCR"), QStringLiteral("Sensor %1").arg(i % 7));
      log.record().set(u"SEL:GAIN", 0.01 + i * 1e-5);
      log.record().set(u"SEL:OFFSET", 1000 + i);
      log.record().set(u"SEL:ENCODERTICKSREV", i % 3 ? 0 : 2000 + i);
      log.insert(tables::Prompting::Silent);
    }
    log.commit();
    log.close();
  }
  ~Log() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

Log& sharedLog() {
  static Log log;
  return log;
}

ReportLayout logLayout() {
  ReportLayout layout;
  layout.title = QStringLiteral("Sensor calibration history");
  layout.page.size = QPageSize(QPageSize::A4);
  layout.pageHeader = band(20, {text({0, 0, 120, 8}, QStringLiteral("Sensor calibration history")).withFont(boldFont(14)),
                                pageNumber({140, 0, 40, 8}, QStringLiteral("Page %1 of %2")).aligned(Align::Right),
                                text({0, 12, 30, 6}, QStringLiteral("Date")), text({30, 12, 30, 6}, QStringLiteral("Time")),
                                text({60, 12, 30, 6}, QStringLiteral("Gain")), text({90, 12, 30, 6}, QStringLiteral("Offset"))});
  layout.groups.push_back(group(QStringLiteral("SEL:SENSORTYPE"),
                                      band(8, {text({0, 0, 20, 6}, QStringLiteral("Type:")), field({20, 0, 20, 6}, QStringLiteral("SEL:SENSORTYPE"))}),
                                      band(8, {text({0, 0, 20, 6}, QStringLiteral("Average")),
                                               figure({60, 0, 30, 6}, FigureFunction::Average, QStringLiteral("SEL:GAIN"), QStringLiteral("@n12.5")).overScope(FigureScope::Group)})));
  layout.detail = band(5, {field({0, 0, 30, 5}, QStringLiteral("SEL:DATE"), QStringLiteral("@D6")),
                           field({30, 0, 30, 5}, QStringLiteral("SEL:TIME"), QStringLiteral("@T4")),
                           field({60, 0, 30, 5}, QStringLiteral("SEL:GAIN"), QStringLiteral("@n12.5")),
                           field({90, 0, 30, 5}, QStringLiteral("SEL:OFFSET"), QStringLiteral("@n12.2"))});
  layout.pageFooter = band(12, {figure({60, 0, 30, 5}, FigureFunction::Average, QStringLiteral("SEL:GAIN"), QStringLiteral("@n12.5")),
                                figure({60, 5, 30, 5}, FigureFunction::Maximum, QStringLiteral("SEL:GAIN"), QStringLiteral("@n12.2")),
                                figure({90, 0, 30, 5}, FigureFunction::Sum, QStringLiteral("SEL:OFFSET"), QStringLiteral("@n12.2")).overScope(FigureScope::Page)});
  return layout;
}

// The whole road: rows from the table, the progress window, the layout, the PDF file.
void BM_ThousandRowReportToPdf(benchmark::State& state) {
  Log& log = sharedLog();
  ContextActivation active(log.context);
  ReportRun::writePdfInstead(log.dir.filePath(QStringLiteral("pdf")));
  int pages = 0;
  for (auto _ : state) {
    const ReportOutcome outcome =
        ReportRun(QStringLiteral("ReportSensorLog"), logLayout(),
                  std::make_unique<TableRows>(TableOrder{QStringLiteral("SensorLog"), QStringLiteral("SEL:SensorTypeKey")}))
            .run();
    if (outcome.pdfFile.isEmpty() || outcome.pages < 10) state.SkipWithError("no PDF of the report");
    pages = outcome.pages;
  }
  ReportRun::writePdfInstead({});
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ThousandRowReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// A curve of 500 points for a group, shaped by its first row's gain.
charts::ChartModel gainChart(const QVariantList& values) {
  charts::ChartModel model;
  model.title = QStringLiteral("Calibration of day %1").arg(values.value(0).toInt());
  model.x.title = QStringLiteral("Time (s)");
  model.y.title = QStringLiteral("Gain");
  charts::ChartCurve curve;
  const double gain = values.value(1).toDouble();
  for (int i = 0; i < 500; ++i) {
    curve.x.push_back(i / 100.0);
    curve.y.push_back(gain * (1 + std::sin(i / 20.0)));
  }
  model.curves.push_back(curve);
  return model;
}

// The whole road with a chart of 500 points in the header of each group: the report above (7
// groups, one per sensor type; argument 0), and the same rows grouped by day (100 groups, 100
// charts; argument 1).
void BM_ThousandRowReportWithChartsToPdf(benchmark::State& state) {
  Log& log = sharedLog();
  ContextActivation active(log.context);
  ReportRun::writePdfInstead(log.dir.filePath(QStringLiteral("pdf")));
  const bool byDay = state.range(0) == 1;
  const QString groupField = byDay ? QStringLiteral("SEL:DATE") : QStringLiteral("SEL:SENSORTYPE");
  ReportLayout layout = logLayout();
  layout.groups.front() = group(groupField,
                                band(56, {field({0, 0, 40, 6}, groupField),
                                          chart({0, 6, 150, 48}, {QStringLiteral("SEL:DATE"), QStringLiteral("SEL:GAIN")}, gainChart)}),
                                layout.groups.front().footer);
  const QString key = byDay ? QStringLiteral("SEL:DateKey") : QStringLiteral("SEL:SensorTypeKey");
  int pages = 0;
  for (auto _ : state) {
    const ReportOutcome outcome =
        ReportRun(QStringLiteral("ReportSensorCharts"), layout, std::make_unique<TableRows>(TableOrder{QStringLiteral("SensorLog"), key})).run();
    if (outcome.pdfFile.isEmpty() || outcome.pages < 20) state.SkipWithError("no PDF of the report");
    pages = outcome.pages;
  }
  ReportRun::writePdfInstead({});
  state.counters["pages"] = pages;
  state.counters["charts"] = byDay ? 100 : 7;
}
BENCHMARK(BM_ThousandRowReportWithChartsToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same 4,000 texts drawn by QPainter into a PDF, 50 lines a page.
void BM_BaselineTextsToPdf(benchmark::State& state) {
  Log& log = sharedLog();
  const QString file = log.dir.filePath(QStringLiteral("baseline.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setResolution(300);
    QPainter painter(&writer);
    painter.setFont(qtFont(ReportFont{}));
    for (int i = 0; i < kRows; ++i) {
      if (i && i % 50 == 0) writer.newPage();
      const int y = 200 + (i % 50) * 60;
      for (int c = 0; c < 4; ++c) painter.drawText(QRect(100 + c * 350, y, 340, 60), Qt::AlignRight, QString::number(i * 1.234 + c, 'f', 2));
    }
    painter.end();
  }
  if (QFileInfo(file).size() == 0) state.SkipWithError("no baseline PDF");
}
BENCHMARK(BM_BaselineTextsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

ReportDocument fiftyPages() {
  ReportLayout layout = logLayout();
  layout.groups.clear();
  Log& log = sharedLog();
  ContextActivation active(log.context);
  TableRows rows(TableOrder{QStringLiteral("SensorLog"), QStringLiteral("SEL:DateKey")});
  layout.detail.height = 12;  // 1,000 rows, 20 a page
  return ReportBuilder::build(layout, rows, printerPage());
}

// The preview of a 50-page report opens: the window is built, shown and its first page drawn.
void BM_FiftyPagePreviewOpens(benchmark::State& state) {
  const ReportDocument document = fiftyPages();
  if (document.pages.size() != 50) state.SkipWithError("not 50 pages");
  for (auto _ : state) {
    ReportPreview preview(document);
    preview.show();
    QApplication::processEvents();
    if (preview.renderedPage().isNull()) state.SkipWithError("nothing drawn");
  }
}
BENCHMARK(BM_FiftyPagePreviewOpens)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: one page painted into an image of the preview's size.
void BM_BaselineOnePageImage(benchmark::State& state) {
  const ReportDocument document = fiftyPages();
  for (auto _ : state) {
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document.pages.front());
  }
}
BENCHMARK(BM_BaselineOnePageImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Five 12-megapixel photographs (4,000 x 3,000, JPEG), a gradient with rings like a picture of a
// person rather than a flat colour that packs into nothing.
const std::vector<QByteArray>& photographs() {
  static const std::vector<QByteArray> photos = [] {
    std::vector<QByteArray> made;
    for (int p = 0; p < 5; ++p) {
      QImage image(4000, 3000, QImage::Format_RGB32);
      QPainter painter(&image);
      QLinearGradient gradient(0, 0, 4000, 3000);
      gradient.setColorAt(0, QColor::fromHsv(p * 60, 120, 230));
      gradient.setColorAt(1, QColor::fromHsv(p * 60 + 30, 200, 90));
      painter.fillRect(image.rect(), gradient);
      for (int ring = 0; ring < 40; ++ring) {
        painter.setPen(QPen(QColor::fromHsv((ring * 17 + p * 50) % 360, 180, 200), 12));
        painter.drawEllipse(QPoint(2000, 1500), 60 * ring, 45 * ring);
      }
      painter.end();
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "JPG", 90);
      made.push_back(bytes);
    }
    return made;
  }();
  return photos;
}

// 50 pages, each with one photograph in a 60 x 45 mm box: each is decoded, placed at its box's
// size and written to the PDF.
void BM_FiftyPhotographPagesToPdf(benchmark::State& state) {
  const std::vector<QByteArray>& photos = photographs();
  ReportLayout layout;
  layout.page.size = QPageSize(QPageSize::A4);
  layout.detail = band(250, {field({0, 0, 40, 6}, QStringLiteral("NAME")), imageBlob({0, 8, 60, 45}, QStringLiteral("PHOTO"))});
  const QString file = sharedLog().dir.filePath(QStringLiteral("photos.pdf"));
  qint64 bytes = 0;
  for (auto _ : state) {
    CallbackRows rows([&photos, n = 0](RowWriter& row) mutable {
      if (n == 50) return false;
      row.set(QStringLiteral("NAME"), QStringLiteral("Person %1").arg(n + 1));
      row.set(QStringLiteral("PHOTO"), photos[std::size_t(n++) % photos.size()]);
      return true;
    });
    const ReportDocument document = ReportBuilder::build(layout, rows, printerPage());
    if (document.pages.size() != 50 || !writePdf(document, file)) state.SkipWithError("no 50-page PDF");
    bytes = QFileInfo(file).size();
  }
  state.counters["pdf_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_FiftyPhotographPagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: one photograph decoded whole and drawn into a one-page PDF, as a report placed
// it before pictures were scaled to their boxes.
void BM_BaselineOnePhotographWholeToPdf(benchmark::State& state) {
  const QString file = sharedLog().dir.filePath(QStringLiteral("whole.pdf"));
  for (auto _ : state) {
    const QImage photo = QImage::fromData(photographs().front());
    QPdfWriter writer(file);
    writer.setResolution(kOutputDpi);
    QPainter painter(&writer);
    painter.drawImage(QRectF(0, 0, 709, 531), photo);
    painter.end();
  }
  state.counters["pdf_MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_BaselineOnePhotographWholeToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::report
