// A whole report run: translation of the constant texts, the progress window and its Cancel,
// and the pages as they reach a PDF file (read back with pdftotext and pdfimages).
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProgressBar>
#include <cmath>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "core/thread_context.h"
#include "core/work_progress.h"
#include "platform/prompt.h"
#include "report/picture_fit.h"
#include "report/report_builder.h"
#include "report/report_painter.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "report/progress_run.h"
#include "report/report_run.h"
#include "report_fixture.h"
#include "support/screenshots.h"
#include "support/temp_home.h"
#include "translation/tp_str.h"

namespace kinovar::report::testing {
namespace {

// Returns only the program's standard output; a program that cannot start or runs past 30 s yields
// a marker text instead, so the tests' contains checks fail with a readable message rather than
// hang.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) return QStringLiteral("<%1 did not finish>").arg(program);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text with the layout kept, so the words of one printed line stay on one line.
QString pdfText(const QString& file) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}); }

// pdftotext ends every page with a form feed; SkipEmptyParts drops the empty piece after the last
// one, so the list has one entry per page.
QStringList pdfPages(const QString& file) { return pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts); }

// The pictures embedded in the PDF, one line each (pdfimages' two heading lines dropped).
int pdfImageCount(const QString& file) {
  // Counts output lines minus the two heading lines of pdfimages -list; an empty listing therefore
  // gives -2, not 0.
  return int(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

// A solid picture encoded in memory; Format_RGB32 has no alpha channel, so the same image also
// saves as JPG. The result of save is not checked.
QByteArray pictureBytes(int width, int height, QColor colour, const char* format = "PNG") {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Each test writes its PDFs into a folder under the current directory named after the test,
// emptied first so files from an earlier run cannot satisfy its checks. The observer keeps the
// last document built in seen_, and both hooks are cleared again in the destructor.
class ReportRunTest : public ::testing::Test {
 protected:
  ReportRunTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = QDir::current().filePath(QStringLiteral("report-pdf/") + QString::fromLatin1(info->name()));
    QDir(folder_).removeRecursively();
    ReportRun::writePdfInstead(folder_);
    // Every built document overwrites seen_, so a test reads it only after its run, and it holds
    // the last report run.
    ReportRun::setObserver([this](const QString&, const ReportDocument& document) { seen_ = document; });
    // Called in both constructor and destructor, around the translations a test adds, so one
    // test's AddTranslation calls do not reach the next test.
    tp_.TPStrInit(0);
  }
  ~ReportRunTest() override {
    ReportRun::writePdfInstead({});
    ReportRun::setObserver({});
    tp_.TPStrInit(0);
  }

  kinovar::testing::TempHome home_;
  // Declaration order matters: active_ is built from context_, so context_ must come first; the
  // reverse destruction order ends the activation before the context goes.
  ThreadContext context_{QStringLiteral("report test")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
  TPStr& tp_ = TPStr::instance();
  QString folder_;
  ReportDocument seen_;
};

// Texts written into the layout are translated; values read from rows are not, even when a value
// matches a translated text.
TEST_F(ReportRunTest, ConstantTextsAreTranslatedAndValuesNever) {
  tp_.AddTranslation(QStringLiteral("Weight list"), QStringLiteral("Gewichtsliste"));
  tp_.AddTranslation(QStringLiteral("Page %1 of %2"), QStringLiteral("Seite %1 von %2"));
  tp_.AddTranslation(QStringLiteral("Weight"), QStringLiteral("Gewicht"));
  ReportLayout layout = a4Layout();
  layout.title = QStringLiteral("Weight list");
  layout.pageHeader = band(12, {text({0, 0, 60, 6}, QStringLiteral("Weight list")),
                                pageNumber({140, 0, 50, 6}, QStringLiteral("Page %1 of %2")).aligned(Align::Right)});
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME")), checkBox({50, 0, 40, 5}, QStringLiteral("VALUE"), QStringLiteral("Weight"))});
  const ReportOutcome outcome =
      ReportRun(QStringLiteral("WeightList"), layout, rowsOf({{{}, QStringLiteral("Weight"), 1}})).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  // The observed document carries the translated title, not the layout's own.
  EXPECT_EQ(seen_.title, QStringLiteral("Gewichtsliste"));
  // The name "Weight" is a value of the row and stays; the check box's label is translated.
  EXPECT_EQ(seen_.pages.at(0).texts(), (QStringList{QStringLiteral("Gewichtsliste"), QStringLiteral("Seite 1 von 1"),
                                                     QStringLiteral("Weight"), QStringLiteral("Gewicht")}));
  const QString text = pdfText(outcome.pdfFile);
  EXPECT_TRUE(text.contains(QStringLiteral("Seite 1 von 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Weight"))) << text.toStdString();
}

TEST_F(ReportRunTest, PagesGroupsAndFootersReachThePdf) {
  ReportLayout layout = a4Layout();
  layout.font.family = QStringLiteral("Impact");  // not on this machine: the default face stands in
  layout.pageHeader = band(14, {text({0, 0, 80, 7}, QStringLiteral("Calibration history")).withFont(boldFont(14)),
                                pageNumber({150, 0, 40, 7}, QStringLiteral("Page %1 of %2")).aligned(Align::Right)});
  layout.groups.push_back(group(QStringLiteral("GROUP"), band(8, {text({0, 0, 20, 6}, QStringLiteral("Type:")), field({20, 0, 40, 6}, QStringLiteral("GROUP"))})));
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME")), field({60, 0, 30, 5}, QStringLiteral("VALUE"), QStringLiteral("@n_9.2"))});
  layout.pageFooter = band(8, {text({0, 0, 30, 6}, QStringLiteral("Average")),
                               figure({40, 0, 30, 6}, FigureFunction::Average, QStringLiteral("VALUE"), QStringLiteral("@n_9.3"))});
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("Angle"), 40, 2);
  addRows(rows, QStringLiteral("Force"), 30, 3);
  const ReportOutcome outcome = ReportRun(QStringLiteral("History"), layout, rowsOf(rows)).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  // The face named in the layout and a name that matches no face resolve to the same family, which
  // shows the missing face fell back to the default.
  EXPECT_EQ(resolvedFamily(QStringLiteral("Impact")), resolvedFamily(QStringLiteral("No such face")));

  const QStringList pages = pdfPages(outcome.pdfFile);
  ASSERT_EQ(pages.size(), outcome.pages);
  // Worked out: 70 rows × 6 mm = 420 mm plus two group headers of 8 mm gives 436 mm, more than one
  // 255 mm body and less than two.
  ASSERT_EQ(pages.size(), 2);
  // 70 rows, 8 mm of group header each, 6 mm a row on 297 - 20 - 14 - 8 = 255 mm.
  const QRegularExpression detail(QStringLiteral("^\\s*((Angle|Force)\\d+)\\s+(\\S+)\\s*$"));
  double sum = 0;
  int row = 0;
  for (int p = 0; p < pages.size(); ++p) {
    EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of 2").arg(p + 1))) << pages[p].toStdString();
    for (const QString& line : pages[p].split(u'\n')) {
      const QRegularExpressionMatch match = detail.match(line);
      if (!match.hasMatch()) continue;
      // Sums the values as they read in the PDF, so the expected average is built from the printed
      // text alone.
      sum += match.captured(3).toDouble();
      ++row;
    }
    // The average at the foot of each page is over every row printed so far.
    EXPECT_TRUE(pages[p].simplified().contains(QStringLiteral("Average %1").arg(sum / row, 0, 'f', 3))) << pages[p].toStdString();
  }
  EXPECT_EQ(row, 70);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Type:"))) << pages[0].toStdString();
}

TEST_F(ReportRunTest, PicturesFromFilesAndBlobs) {
  QFile picture(home_.path(QStringLiteral("lang/logo.png")));
  // The folder is made before open(), which would fail on a missing directory.
  QDir(home_.root()).mkpath(QStringLiteral("lang"));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write(pictureBytes(40, 20, Qt::red));
  picture.close();
  ReportLayout layout = a4Layout();
  // The file on disk is "lang/logo.png" while the layout names "lang\Logo.png"; the 40×20 size
  // checked below shows the lookup still finds it.
  layout.pageHeader = band(30, {imageFile({0, 0, 40, 20}, QStringLiteral("lang\\Logo.png")),
                                imageFile({50, 0, 40, 20}, QStringLiteral("lang\\gone.png"))});
  layout.detail = band(25, {field({0, 0, 20, 5}, QStringLiteral("NAME")), imageBlob({30, 0, 40, 20}, QStringLiteral("BLOB"))});
  const QByteArray goodBlob = pictureBytes(10, 10, Qt::blue);
  // Two rows: the first carries a valid PNG blob, the second bytes that decode as no picture,
  // which leaves no placed image for that row. goodBlob is captured by reference, so it must
  // outlive the run below.
  auto rows = std::make_unique<CallbackRows>([&, n = 0](RowWriter& row) mutable {
    if (++n > 2) return false;
    row.set(QStringLiteral("NAME"), QStringLiteral("row%1").arg(n));
    row.set(QStringLiteral("BLOB"), n == 1 ? goodBlob : QByteArray("no picture at all"));
    return true;
  });
  const ReportOutcome outcome = ReportRun(QStringLiteral("Pictures"), layout, std::move(rows)).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  const auto images = seen_.pages.at(0).all<PlacedImage>();
  // Three placed images: the file, the missing file's frame and the first row's blob; the second
  // row's undecodable blob adds none.
  ASSERT_EQ(images.size(), 3u);  // the file, the missing file's frame, the first row's blob
  EXPECT_EQ(images[0]->image.size(), QSize(40, 20));
  EXPECT_TRUE(images[1]->image.isNull());
  EXPECT_EQ(images[1]->missingName, QStringLiteral("lang\\gone.png"));
  EXPECT_EQ(images[2]->image.size(), QSize(10, 10));
  // Only the two images with content reach the PDF; the missing file's frame has a null image, and
  // its name is printed as text instead.
  EXPECT_EQ(pdfImageCount(outcome.pdfFile), 2);
  EXPECT_TRUE(pdfText(outcome.pdfFile).contains(QStringLiteral("lang\\gone.png")));
}

// A layout with a page header gives one page even with no rows; a layout with only a detail band
// gives no page and no PDF.
TEST_F(ReportRunTest, AnEmptyReportShowsItsHeadersOrNothing) {
  ReportLayout headed = a4Layout();
  headed.pageHeader = band(10, {text({0, 0, 80, 6}, QStringLiteral("Analysis result"))});
  headed.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  const ReportOutcome withHeader = ReportRun(QStringLiteral("Headed"), headed, rowsOf({})).run();
  EXPECT_EQ(withHeader.pages, 1);
  EXPECT_EQ(pdfText(withHeader.pdfFile).trimmed(), QStringLiteral("Analysis result"));

  ReportLayout rowsOnly = a4Layout();
  rowsOnly.detail = headed.detail;
  const ReportOutcome empty = ReportRun(QStringLiteral("RowsOnly"), rowsOnly, rowsOf({})).run();
  EXPECT_EQ(empty.pages, 0);
  EXPECT_TRUE(empty.pdfFile.isEmpty());
  // showDocument opens no preview for a report without pages: it returns false and shows exactly
  // one prompt with the message below.
  EXPECT_FALSE(ReportPreview::showDocument(seen_));
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The report is empty: there is nothing to preview."));
}

// A chart of 400 points of a damped swing, titled by its group.
charts::ChartModel swingChart(const QString& title, double amplitude) {
  charts::ChartModel model;
  model.title = title;
  model.x.title = QStringLiteral("Time (s)");
  model.y.title = QStringLiteral("Force (N)");
  charts::ChartCurve curve;
  for (int i = 0; i < 400; ++i) {
    curve.x.push_back(i / 100.0);
    curve.y.push_back(amplitude * std::exp(-i / 150.0) * std::sin(i / 10.0));
  }
  model.curves.push_back(curve);
  return model;
}

// Three charts on one page: the header's fixed chart and one group header chart per group, each
// built by the lambda from the GROUP and VALUE values it is given.
TEST_F(ReportRunTest, ChartsReachThePdfAsVectors) {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(60, {text({0, 0, 80, 7}, QStringLiteral("Swing tests")),
                                chart({0, 8, 120, 50}, swingChart(QStringLiteral("Every swing"), 100))});
  // The group header's chart is made from the listed fields, handed in that order: values[0] is
  // GROUP for the title, values[1] is VALUE for the amplitude.
  layout.groups.push_back(group(QStringLiteral("GROUP"),
                                band(62, {chart({0, 0, 120, 60}, {QStringLiteral("GROUP"), QStringLiteral("VALUE")},
                                                [](const QVariantList& values) {
                                                  return swingChart(QStringLiteral("Swing of ") + values[0].toString(), values[1].toDouble());
                                                })})));
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("Left"), 3, 20);
  addRows(rows, QStringLiteral("Right"), 3, 30);
  const ReportOutcome outcome = ReportRun(QStringLiteral("Swings"), layout, rowsOf(rows)).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  ASSERT_EQ(seen_.pages.size(), 1u);
  EXPECT_EQ(seen_.pages[0].all<PlacedChart>().size(), 3u);

  // The chart titles and axis titles are found by pdftotext, so chart text is written as text in
  // the PDF.
  const QString text = pdfText(outcome.pdfFile);
  for (const char* title : {"Every swing", "Swing of Left", "Swing of Right", "Time (s)", "Left3", "Right1"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(title))) << title << "\n" << text.toStdString();
  // Drawn as vectors: not one picture in the file.
  EXPECT_EQ(pdfImageCount(outcome.pdfFile), 0);
  // A picture of the page beside the PDF, for a person to look at.
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                   outcome.pdfFile, QDir(folder_).filePath(QStringLiteral("Swings-page1"))});
  const QImage page(QDir(folder_).filePath(QStringLiteral("Swings-page1.png")));
  ASSERT_FALSE(page.isNull());
  // At 60 dots per inch an A4 width of 210 mm is 210 / 25.4 × 60 ≈ 496.06, so 496 pixels.
  EXPECT_EQ(page.width(), int(std::lround(210 / 25.4 * 60)));
}

// The same 4000×3000 photograph is placed from a file in the header and as a blob in each of two
// detail rows, giving three images on one page of 3 × 32 mm bands.
TEST_F(ReportRunTest, ALargePictureIsKeptAtTheSizeOfItsBox) {
  QDir(home_.root()).mkpath(QStringLiteral("lang"));
  const QByteArray photo = pictureBytes(4000, 3000, Qt::darkGreen, "JPG");  // 12 megapixels
  QFile file(home_.path(QStringLiteral("lang/photo.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(photo);
  file.close();
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(32, {imageFile({0, 0, 40, 30}, QStringLiteral("lang\\photo.jpg"))});
  layout.detail = band(32, {imageBlob({0, 0, 60, 30}, QStringLiteral("BLOB"))});
  auto rows = std::make_unique<CallbackRows>([&, n = 0](RowWriter& row) mutable {
    if (++n > 2) return false;
    row.set(QStringLiteral("BLOB"), photo);
    return true;
  });
  const ReportOutcome outcome = ReportRun(QStringLiteral("Photos"), layout, std::move(rows)).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  const auto images = seen_.pages.at(0).all<PlacedImage>();
  ASSERT_EQ(images.size(), 3u);
  // No more dots than the box holds at the pictures' resolution, in the photograph's proportions.
  QStringList sizes;
  for (const PlacedImage* image : images) {
    const QSize box = pictureDots(image->rect.size());
    // pictureDots turns the box in millimetres into dots; the image must be exactly the photograph
    // scaled down into that box with its 4:3 ratio kept.
    EXPECT_EQ(image->image.size(), QSize(4000, 3000).scaled(box, Qt::KeepAspectRatio)) << box.width() << "x" << box.height();
    EXPECT_LT(image->image.width(), 4000 / 8);
    sizes << QStringLiteral("%1 %2").arg(image->image.width()).arg(image->image.height());
  }
  // mid(2) drops the two heading lines; in each simplified line, fields 3 and 4 are the width and
  // height, matched against the sizes placed above.
  const QStringList listed = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), outcome.pdfFile}).split(u'\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(listed.isEmpty());
  for (const QString& line : listed) EXPECT_TRUE(sizes.contains(line.simplified().section(u' ', 3, 4))) << line.toStdString();
}

// The shared printer's page layout, page range and output file are set to values unlike the
// report's, so any of them left changed by printDocument shows.
TEST_F(ReportRunTest, PrintingLeavesTheSharedPrinterAsItWas) {
  QPrinter& printer = reportPrinter();
  const QPageLayout before = printer.pageLayout();
  const QPageLayout chosen(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
  printer.setPageLayout(chosen);
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  const QString file = home_.path(QStringLiteral("printed.pdf"));
  printer.setOutputFileName(file);

  ReportLayout layout = a4Layout();  // A4 portrait of its own
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  auto source = rowsOf({{{}, QStringLiteral("printed"), 1}});
  // The builder is given the printer's Letter landscape page, yet the layout's own A4 portrait
  // wins, as the pdfinfo check below confirms.
  const ReportDocument document = ReportBuilder::build(layout, *source, printerPage());
  EXPECT_TRUE(printDocument(document, printer));
  printer.setOutputFileName({});

  // After printing, the printer still has the chosen layout, is not left in full-page mode and
  // keeps its range; the range 2–3 did not stop the one page from reaching the file.
  EXPECT_TRUE(printer.pageLayout().isEquivalentTo(chosen));
  EXPECT_FALSE(printer.fullPage());
  EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
  EXPECT_EQ(printer.fromPage(), 2);
  const QString info = run(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  EXPECT_TRUE(pdfText(file).contains(QStringLiteral("printed")));
  printer.setPrintRange(QPrinter::AllPages);
  printer.setPageLayout(before);
}

// A closing figure over group level 2 with one group fails the layout check before any row is
// read, and the run reports the problem in a prompt.
TEST_F(ReportRunTest, AFaultyLayoutIsNamedAndNotRun) {
  ReportLayout layout = a4Layout();
  layout.groups.push_back(group(QStringLiteral("GROUP"), {}));
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  layout.closing = band(6, {figure({0, 0, 30, 5}, FigureFunction::Sum, QStringLiteral("VALUE"), {}).overScope(FigureScope::Group, 2)});
  bool read = false;
  // Records that a row was asked for and ends the rows at once; read must stay false.
  auto rows = std::make_unique<CallbackRows>([&](RowWriter&) { return !(read = true); });
  const ReportOutcome outcome = ReportRun(QStringLiteral("Faulty"), layout, std::move(rows)).run();
  EXPECT_FALSE(outcome.opened);
  EXPECT_TRUE(outcome.pdfFile.isEmpty());
  EXPECT_FALSE(read);
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("closing band: a figure of VALUE over group level 2, but the layout has 1 group(s)")))
      << prompts_.shown()[0].text.toStdString();
}

// Rows without end; the user cancels the progress window once `cancelAt` rows were given.
std::unique_ptr<CallbackRows> endlessRows(int cancelAt) {
  return std::make_unique<CallbackRows>([cancelAt, n = 0](RowWriter& row) mutable {
    if (++n == cancelAt) {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("PROGRESS:CANCEL"))) cancel->click();
    }
    row.set(QStringLiteral("NAME"), QStringLiteral("row%1").arg(n));
    return true;
  });
}

TEST_F(ReportRunTest, CancelEndsTheReportAndTheCallerChoosesWhatIsShown) {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(10, {text({0, 0, 80, 6}, QStringLiteral("Endless"))});
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});

  // By default a cancelled run gives no PDF.
  const ReportOutcome dropped = ReportRun(QStringLiteral("Dropped"), layout, endlessRows(100)).run();
  EXPECT_TRUE(dropped.cancelled);
  EXPECT_TRUE(dropped.pdfFile.isEmpty());

  // With previewWhenCancelled the rows read before Cancel are laid out and printed, and the
  // document is marked cancelled.
  const ReportOutcome shown = ReportRun(QStringLiteral("Shown"), layout, endlessRows(100)).previewWhenCancelled().run();
  EXPECT_TRUE(shown.cancelled);
  EXPECT_TRUE(seen_.cancelled);
  // At least 100 rows: the row on which Cancel was clicked is still set and counted.
  EXPECT_GE(seen_.rows, 100);
  ASSERT_FALSE(shown.pdfFile.isEmpty());
  const QStringList pages = pdfPages(shown.pdfFile);
  EXPECT_EQ(pages.size(), shown.pages);
  EXPECT_TRUE(pages.front().contains(QStringLiteral("row1")));
}

// While the report runs, the context's procedure name is the report's name; afterwards the
// caller's name is back.
TEST_F(ReportRunTest, TheProcedureIsNamedWhileTheReportRuns) {
  context_.procedureName = QStringLiteral("BrowseSensorLog");
  QString during;
  auto rows = std::make_unique<CallbackRows>([&](RowWriter&) {
    during = ThreadContext::current().procedureName;
    // Returning false gives an empty report, but the callback still runs once inside the run,
    // where the name is read.
    return false;
  });
  ReportLayout layout = a4Layout();
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  ReportRun(QStringLiteral("ReportSensorLog"), layout, std::move(rows)).run();
  EXPECT_EQ(during, QStringLiteral("ReportSensorLog"));
  EXPECT_EQ(context_.procedureName, QStringLiteral("BrowseSensorLog"));
}

// A long export under the one progress road: the window shows once the work outlasts its first
// tick, its bar follows the steps told, and its Cancel makes the next step answer false. The
// work here steps until it is cancelled (bounded, so a fault ends the test instead of hanging it).
TEST_F(ReportRunTest, ALongExportShowsItsProgressAndStopsAtCancel) {
  // The watcher polls every tick for a visible progress window under owner, records its bar, saves
  // a screenshot and presses Cancel.
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  int shownPercent = -1;
  QTimer watcher;
  watcher.setInterval(ProgressRun::kTimerMs);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* window = owner.findChild<ProgressRun*>();
    if (!window || !window->isVisible()) return;
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("PROGRESS:THERMOMETER"));
    shownPercent = bar->value();
    window->grab().save(kinovar::testing::screenshotPath("export_progress.png"));
    window->findChild<QPushButton*>(QStringLiteral("PROGRESS:CANCEL"))->click();
  });
  watcher.start();
  constexpr int64_t kItems = 1000;
  int64_t done = 0;
  QElapsedTimer bound;
  bound.start();
  // The position is capped at 500 of 1000, so whenever the window is first seen its bar reads 50;
  // the loop ends when step answers false or after 30 s.
  const bool finished = runWithProgress(&owner, [&] {
    while (bound.elapsed() < 30000 && WorkProgress::step(std::min(done, kItems / 2), kItems)) ++done;
  });
  EXPECT_FALSE(finished);
  EXPECT_LT(bound.elapsed(), 30000) << "the progress window was never shown";
  EXPECT_EQ(shownPercent, 50);
  // With the run over, step answers true again, so no progress object from the run is left to
  // answer false.
  EXPECT_TRUE(WorkProgress::step(0, 1)) << "no progress is left installed";
  EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor) << "the busy cursor is taken back";
}

// Work that ends before its first tick shows no window and is not cancelled.
TEST_F(ReportRunTest, AShortExportShowsNoProgressWindow) {
  QWidget owner;
  int64_t steps = 0;
  // Ten quick steps finish before the first tick: the run returns true and no progress window is
  // left under owner.
  EXPECT_TRUE(runWithProgress(&owner, [&] {
    for (int64_t i = 0; i < 10 && WorkProgress::step(i, 10); ++i) ++steps;
  }));
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(owner.findChild<ProgressRun*>(), nullptr);
}

// The clock and the busy cursor start at the work's first step: what comes before it (a name
// dialog the user took his time over) is not the work. So the user types under his own cursor,
// and a short export after a slow answer shows no progress window.
TEST_F(ReportRunTest, TheClockAndTheBusyCursorStartAtTheFirstStep) {
  // A fake clock moved by hand, with T = ProgressRun::kTimerMs. Three ticks pass before the first
  // step and are not counted. The tenth step comes at 3T + 9 × (T/10 − 1), less than one tick
  // after the first, so the window is still hidden; after one more T the eleventh step is about 2T
  // past the first, and the window shows.
  qint64 now = 0;
  setProgressClock([&now] { return now; });
  QWidget owner;
  owner.show();
  Qt::CursorShape whileAsked = Qt::WaitCursor;
  Qt::CursorShape whileWorking = Qt::ArrowCursor;
  bool shownWithinTheFirstTick = true;
  bool shownAfterIt = false;
  EXPECT_TRUE(runWithProgress(&owner, [&] {
    whileAsked = owner.cursor().shape();
    now += 3 * ProgressRun::kTimerMs;  // the dialog, answered after three ticks
    const auto shown = [&owner] {
      const auto* window = owner.findChild<ProgressRun*>();
      return window && window->isVisible();
    };
    for (int64_t i = 0; i < 10 && WorkProgress::step(i, 11); ++i) now += ProgressRun::kTimerMs / 10 - 1;
    whileWorking = owner.cursor().shape();
    shownWithinTheFirstTick = shown();
    now += ProgressRun::kTimerMs;
    WorkProgress::step(10, 11);
    shownAfterIt = shown();
  }));
  // Putting the real clock back keeps the fake one from reaching later tests.
  setProgressClock({});
  EXPECT_EQ(whileAsked, Qt::ArrowCursor);
  EXPECT_EQ(whileWorking, Qt::WaitCursor);
  EXPECT_FALSE(shownWithinTheFirstTick);
  EXPECT_TRUE(shownAfterIt) << "the window shows once the work outlasts a tick";
  EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor) << "the busy cursor is taken back";
}

// An export step that takes the road itself, called from a command already on it (a guarded
// window command), runs within that run: one progress window, whose Cancel the inner work hears.
TEST_F(ReportRunTest, ARunWithinARunUsesTheOuterOne) {
  // The inner run finds one ProgressRun already under owner, the outer one's; pressing its Cancel
  // makes the inner work's step answer false, and both runs return false.
  QWidget owner;
  int runs = -1;
  bool innerFinished = true;
  const bool finished = runWithProgress(&owner, [&] {
    innerFinished = runWithProgress(&owner, [&] {
      runs = int(owner.findChildren<ProgressRun*>().size());
      owner.findChild<ProgressRun*>()->findChild<QPushButton*>(QStringLiteral("PROGRESS:CANCEL"))->click();
      QElapsedTimer bound;
      bound.start();
      while (bound.elapsed() < 30000 && WorkProgress::step(0, 1)) {
      }
    });
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(innerFinished);
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace kinovar::report::testing
