// The preview window: paging, zoom, its places kept in the settings, printing through the
// system's printer dialog, and the printer set-up whose choice later reports use.
#include <QApplication>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QDeadlineTimer>
#include <QTimer>

#include "platform/settings_store.h"
#include "report/report_builder.h"
#include "report/report_preview.h"
#include "report/report_printer.h"
#include "report_fixture.h"
#include "support/temp_home.h"

namespace kinovar::report::testing {
namespace {

ReportDocument pagesOf(int pages) {
  ReportLayout layout = a4Layout();
  layout.pageHeader = band(10, {pageNumber({0, 0, 60, 6}, QStringLiteral("Page %1 of %2"))});
  layout.detail = band(200, {field({0, 0, 40, 5}, QStringLiteral("NAME"))});
  std::vector<FixtureRow> rows;
  addRows(rows, QStringLiteral("r"), pages);
  auto source = rowsOf(rows);
  return ReportBuilder::build(layout, *source, printerPage());
}

// Runs `step` on the next modal window that opens.
void onNextModal(std::function<void(QWidget*)> step) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    step(modal);
  };
  QTimer::singleShot(5, *poll);
}

class Preview : public ::testing::Test {
 protected:
  kinovar::testing::TempHome home_;
};

// F1 in the preview, on the page or in its bar, asks the window whose report it shows for its help.
TEST_F(Preview, F1AsksTheWindowBehindForItsHelp) {
  class ReportWindow : public QDialog {
   public:
    int helpAsked = 0;

   protected:
    void keyPressEvent(QKeyEvent* event) override {
      if (event->key() == Qt::Key_F1) ++helpAsked;
    }
  };
  ReportWindow owner;
  const ReportDocument document = pagesOf(2);
  ReportPreview preview(document, &owner);
  const auto pressF1 = [](QWidget* where) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(where, &press);
  };
  pressF1(&preview);
  EXPECT_EQ(owner.helpAsked, 1);
  pressF1(preview.findChild<QSpinBox*>(QStringLiteral("PageNumber")));
  EXPECT_EQ(owner.helpAsked, 2);
}

TEST_F(Preview, PagesAreShownOneByOne) {
  const ReportDocument document = pagesOf(5);
  ASSERT_EQ(document.pages.size(), 5u);
  ReportPreview preview(document);
  EXPECT_EQ(preview.currentPage(), 1);
  preview.findChild<QPushButton*>(QStringLiteral("Next"))->click();
  EXPECT_EQ(preview.currentPage(), 2);
  preview.findChild<QPushButton*>(QStringLiteral("Last"))->click();
  EXPECT_EQ(preview.currentPage(), 5);
  preview.findChild<QPushButton*>(QStringLiteral("Next"))->click();  // stays on the last page
  EXPECT_EQ(preview.currentPage(), 5);
  preview.findChild<QSpinBox*>(QStringLiteral("PageNumber"))->setValue(3);
  EXPECT_EQ(preview.currentPage(), 3);
  preview.setZoom(100);
  // A4 at 96 dots per inch.
  EXPECT_NEAR(preview.renderedPage().width(), 210 / 25.4 * 96, 1);
  preview.setZoom(200);
  EXPECT_NEAR(preview.renderedPage().height(), 297 / 25.4 * 192, 1);
  // The page is painted: not a blank sheet.
  const QImage& page = preview.renderedPage();
  bool inked = false;
  for (int y = 0; y < page.height() / 8 && !inked; ++y)
    for (int x = 0; x < page.width() && !inked; ++x) inked = page.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(inked);
}

TEST_F(Preview, TheWindowAndItsPageWindowKeepTheirPlaces) {
  const ReportDocument document = pagesOf(4);
  {
    ReportPreview preview(document);
    preview.setGeometry(40, 50, 640, 480);
    onNextModal([](QWidget* ask) {
      ask->setGeometry(100, 110, 300, 90);
      ask->findChild<QSpinBox*>(QStringLiteral("AskPageNumber"))->setValue(4);
      static_cast<QDialog*>(ask)->accept();
    });
    preview.askPage();
    EXPECT_EQ(preview.currentPage(), 4);
    preview.reject();
  }
  const QString key = QStringLiteral("App\\_PreviewWindow_");
  EXPECT_EQ(SettingsStore::readInt(key, QStringLiteral("Width")), 640);
  EXPECT_EQ(SettingsStore::readInt(key, QStringLiteral("Height")), 480);
  EXPECT_EQ(SettingsStore::readInt(QStringLiteral("App\\_PreviewAskPagesWindow_"), QStringLiteral("Width")), 300);
  ReportPreview again(document);
  EXPECT_EQ(again.size(), QSize(640, 480));
}

TEST_F(Preview, PrintingThroughThePrinterDialogTellsTheCaller) {
  const ReportDocument document = pagesOf(3);
  const QString file = home_.path(QStringLiteral("printed.pdf"));
  const QPageLayout before = printerPage();
  const QPageLayout setUp(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
  reportPrinter().setPageLayout(setUp);
  reportPrinter().setOutputFileName(file);
  onNextModal([](QWidget* dialog) {
    EXPECT_TRUE(qobject_cast<QPrintDialog*>(dialog));
    static_cast<QDialog*>(dialog)->accept();
  });
  bool printed = false;
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
    ASSERT_TRUE(preview);
    preview->findChild<QPushButton*>(QStringLiteral("Print"))->click();
  });
  printed = ReportPreview::showDocument(document);
  reportPrinter().setOutputFileName({});
  EXPECT_TRUE(printed);
  EXPECT_GT(QFileInfo(file).size(), 0);
  // The report printed on its own A4 paper; Print Setup's choice stays for the next one.
  EXPECT_TRUE(printerPage().isEquivalentTo(setUp));
  reportPrinter().setPageLayout(before);
}

TEST_F(Preview, ClosingWithoutPrintingTellsTheCallerSo) {
  const ReportDocument document = pagesOf(1);
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("Close"))->click(); });
  EXPECT_FALSE(ReportPreview::showDocument(document));
}

// Closed, the preview gives the focus back to the window it was opened from, so that window's
// shortcuts (Ctrl+E) work at once, whether or not it was handed as the preview's parent.
bool becomesActive(const QWidget* window) {
  for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
    QApplication::processEvents();
    if (QApplication::activeWindow() == window) return true;
  }
  return false;
}

TEST_F(Preview, ClosingGivesTheFocusBackToTheReportWindow) {
  const ReportDocument document = pagesOf(1);
  QWidget main;
  main.show();
  auto* report = new QWidget(&main, Qt::Window);
  report->show();
  for (QWidget* parent : {static_cast<QWidget*>(nullptr), report}) {
    report->activateWindow();
    ASSERT_TRUE(becomesActive(report));
    QTimer::singleShot(0, [] {
      QWidget* preview = QApplication::activeModalWidget();
      ASSERT_TRUE(preview);
      // Another window active meanwhile (a print dialog, the main window clicked): the preview
      // closing must not leave it so.
      preview->activateWindow();
      preview->findChild<QPushButton*>(QStringLiteral("Close"))->click();
    });
    ReportPreview::showDocument(document, parent);
    EXPECT_TRUE(becomesActive(report)) << (parent ? "with" : "without") << " a parent";
  }
}

TEST_F(Preview, PrintSetupChoosesThePaperOfLaterReports) {
  const QPageLayout before = printerPage();
  onNextModal([](QWidget* dialog) {
    ASSERT_TRUE(qobject_cast<QPageSetupDialog*>(dialog));
    auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_TRUE(landscape);
    landscape->click();
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(PrintSetup());
  EXPECT_EQ(printerPage().orientation(), QPageLayout::Landscape);
  // A layout that leaves the orientation open prints as set up.
  ReportLayout open = a4Layout();
  open.page.orientation.reset();
  EXPECT_EQ(pageFor(open, printerPage()).orientation(), QPageLayout::Landscape);
  // The next run of the program starts with the paper and orientation set up.
  QPrinter nextRun;
  nextRun.setPageSize(QPageSize(QPageSize::Letter));
  restorePrintSetup(nextRun);
  EXPECT_EQ(nextRun.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(nextRun.pageLayout().pageSize().id(), printerPage().pageSize().id());
  reportPrinter().setPageLayout(before);
}

// The printer goes while the application is still there, and a later use makes it again from
// Print Setup's kept choice.
TEST_F(Preview, ThePrinterIsReleasedWhenTheApplicationIsAboutToQuit) {
  reportPrinter();
  ASSERT_TRUE(reportPrinterMade());
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
  EXPECT_FALSE(reportPrinterMade());
  SettingsStore::writeInt(QStringLiteral("PrintSetup"), QStringLiteral("PageOrientation"), 1);
  EXPECT_EQ(reportPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  // Released again so that the next test's printer reads its own settings.
  releaseReportPrinter();
  EXPECT_FALSE(reportPrinterMade());
}

}  // namespace
}  // namespace kinovar::report::testing
