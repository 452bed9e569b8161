// A whole report run: translation of the constant texts, the progress window and its Cancel,
// and the pages as they reach a PDF file (read back with pdftotext and pdfimages).
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "report/report_painter.h"
#include "report/report_preview.h"
#include "report/report_run.h"
#include "report_fixture.h"
#include "support/temp_home.h"
#include "translation/tp_str.h"

namespace kinovar::report::testing {
namespace {

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) return QStringLiteral("<%1 did not finish>").arg(program);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's text with the layout kept, so the words of one printed line stay on one line.
QString pdfText(const QString& file) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}); }

QStringList pdfPages(const QString& file) { return pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts); }

// The pictures embedded in the PDF, one line each (pdfimages' two heading lines dropped).
int pdfImageCount(const QString& file) {
  return int(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

QByteArray png(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class ReportRunTest : public ::testing::Test {
 protected:
  ReportRunTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = QDir::current().filePath(QStringLiteral("report-pdf/") + QString::fromLatin1(info->name()));
    QDir(folder_).removeRecursively();
    ReportRun::writePdfInstead(folder_);
    ReportRun::setObserver([this](const QString&, const ReportDocument& document) { seen_ = document; });
    tp_.TPStrInit(0);
  }
  ~ReportRunTest() override {
    ReportRun::writePdfInstead({});
    ReportRun::setObserver({});
    tp_.TPStrInit(0);
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("report test")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
  TPStr& tp_ = TPStr::instance();
  QString folder_;
  ReportDocument seen_;
};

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
  EXPECT_EQ(resolvedFamily(QStringLiteral("Impact")), resolvedFamily(QStringLiteral("No such face")));

  const QStringList pages = pdfPages(outcome.pdfFile);
  ASSERT_EQ(pages.size(), outcome.pages);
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
  QDir(home_.root()).mkpath(QStringLiteral("lang"));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write(png(40, 20, Qt::red));
  picture.close();
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(30, {imageFile({0, 0, 40, 20}, QStringLiteral("lang\\Logo.png")),
                                imageFile({50, 0, 40, 20}, QStringLiteral("lang\\gone.png"))});
  layout.detail = band(25, {field({0, 0, 20, 5}, QStringLiteral("NAME")), imageBlob({30, 0, 40, 20}, QStringLiteral("BLOB"))});
  const QByteArray goodBlob = png(10, 10, Qt::blue);
  auto rows = std::make_unique<CallbackRows>([&, n = 0](RowWriter& row) mutable {
    if (++n > 2) return false;
    row.set(QStringLiteral("NAME"), QStringLiteral("row%1").arg(n));
    row.set(QStringLiteral("BLOB"), n == 1 ? goodBlob : QByteArray("no picture at all"));
    return true;
  });
  const ReportOutcome outcome = ReportRun(QStringLiteral("Pictures"), layout, std::move(rows)).run();
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  const auto images = seen_.pages.at(0).all<PlacedImage>();
  ASSERT_EQ(images.size(), 3u);  // the file, the missing file's frame, the first row's blob
  EXPECT_EQ(images[0]->image.size(), QSize(40, 20));
  EXPECT_TRUE(images[1]->image.isNull());
  EXPECT_EQ(images[1]->missingName, QStringLiteral("lang\\gone.png"));
  EXPECT_EQ(images[2]->image.size(), QSize(10, 10));
  EXPECT_EQ(pdfImageCount(outcome.pdfFile), 2);
  EXPECT_TRUE(pdfText(outcome.pdfFile).contains(QStringLiteral("lang\\gone.png")));
}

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
  EXPECT_FALSE(ReportPreview::showDocument(seen_));
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The report is empty: there is nothing to preview."));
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

  const ReportOutcome dropped = ReportRun(QStringLiteral("Dropped"), layout, endlessRows(100)).run();
  EXPECT_TRUE(dropped.cancelled);
  EXPECT_TRUE(dropped.pdfFile.isEmpty());

  const ReportOutcome shown = ReportRun(QStringLiteral("Shown"), layout, endlessRows(100)).previewWhenCancelled().run();
  EXPECT_TRUE(shown.cancelled);
  EXPECT_TRUE(seen_.cancelled);
  EXPECT_GE(seen_.rows, 100);
  ASSERT_FALSE(shown.pdfFile.isEmpty());
  const QStringList pages = pdfPages(shown.pdfFile);
  EXPECT_EQ(pages.size(), shown.pages);
  EXPECT_TRUE(pages.front().contains(QStringLiteral("row1")));
}

TEST_F(ReportRunTest, TheProcedureIsNamedWhileTheReportRuns) {
  context_.procedureName = QStringLiteral("BrowseSensorLog");
  QString during;
  auto rows = std::make_unique<CallbackRows>([&](RowWriter&) {
    during = ThreadContext::current().procedureName;
    return false;
  });
  ReportLayout layout = a4Layout();
  layout.detail = band(6, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  ReportRun(QStringLiteral("ReportSensorLog"), layout, std::move(rows)).run();
  EXPECT_EQ(during, QStringLiteral("ReportSensorLog"));
  EXPECT_EQ(context_.procedureName, QStringLiteral("BrowseSensorLog"));
}

}  // namespace
}  // namespace kinovar::report::testing
