// The Excel session with its window, driven by a small exporter of the kind every report has.
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "file_windows/excel_control.h"
#include "file_windows/file_windows.h"
#include "shell/window_entry_points.h"
#include "spreadsheet/easy_excel.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"

namespace kinovar::file_windows::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using namespace spreadsheet;

class ExcelSessionTest : public RecordsTest {
 protected:
  ExcelSessionTest() {
    provideFileWindows();
    WorkbookFiles::setOpener([this](const QString& path) { opened << path; });
  }
  ~ExcelSessionTest() override {
    WindowEntryPoints::closeThreadWindows();
    ExcelSession::instance().end();
    WorkbookFiles::setOpener({});
  }

  // A report's Excel export: a header and `rows` rows, from the session's start place on, with
  // a result sheet of its own as the curve windows keep one per result item.
  static Workbook* exportBlock(int rows, const QString& sheet = QStringLiteral("Force")) {
    ExcelSession& session = ExcelSession::instance();
    EasyExcel excel;
    if (session.isOpen()) {
      excel.ACTIVATEWORKBOOK();
    } else {
      excel.ADDWORKBOOK();
      session.begin();
    }
    if (!session.sheetNames().contains(sheet)) {
      session.sheetNames() << excel.ADDSHEET(sheet);
    }
    excel.SELECTSHEET(sheet);
    int row = session.row();
    const int column = session.column();
    excel.WRITE(row, column, QStringLiteral("Name"));
    excel.WRITE(row, column + 1, QStringLiteral("Power"));
    excel.SELECTRANGE(row, column, row, column + 1);
    excel.SETFONT(kHeaderColour, kHeaderStyle);
    for (int r = 1; r <= rows; ++r) {
      excel.WRITE(row + r, column, QStringLiteral("Berg Anna"));
      excel.WRITE(row + r, column + 1, 100.0 * r);
    }
    session.setRow(row + rows + 1);
    Workbook* workbook = excel.workbook();
    excel.KILL();
    return workbook;
  }

  static ExcelControlWindow* sessionWindow() {
    for (QWidget* window : WindowEntryPoints::threadWindows())
      if (auto* control = dynamic_cast<ExcelControlWindow*>(window)) return control;
    return nullptr;
  }

  static QString textAt(Workbook* workbook, const QString& sheet, int row, int column) {
    const int index = workbook->sheetIndex(sheet);
    const Cell* cell = index < 0 ? nullptr : workbook->sheet(index).cell(row, column);
    if (!cell) return QStringLiteral("<empty>");
    if (const QString* text = std::get_if<QString>(&cell->value)) return *text;
    return QString::number(std::get<double>(cell->value));
  }

  QStringList opened;
};

TEST(ExcelColumns, AreNamedByLettersAsTheSpreadsheetNamesThem) {
  const std::pair<int, const char*> columns[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {28, "AB"},
                                                 {52, "AZ"}, {53, "BA"}, {234, "HZ"}, {16384, "XFD"}};
  for (const auto& [number, letters] : columns) {
    EXPECT_EQ(columnLetters(number), QString::fromLatin1(letters));
    EXPECT_EQ(columnNumber(QString::fromLatin1(letters).toLower()), number) << letters;
  }
  for (const char* none : {"", "A1", "XFE", "ABCD", "Ä"}) EXPECT_EQ(columnNumber(QString::fromUtf8(none)), 0) << none;
  EXPECT_EQ(columnLetters(0), QString());
}

TEST_F(ExcelSessionTest, ExportsFollowOneAnotherWhereTheWindowSaysAndANewSessionStartsAfresh) {
  Workbook* first = exportBlock(2);
  ExcelControlWindow* window = sessionWindow();
  ASSERT_NE(window, nullptr);  // the first export opened the session window
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Excel control"));
  EXPECT_EQ(textAt(first, QStringLiteral("Force"), 1, 1), QStringLiteral("Name"));
  EXPECT_EQ(textAt(first, QStringLiteral("Force"), 3, 2), QStringLiteral("200"));
  auto* row = window->findChild<QSpinBox*>(QStringLiteral("GLO:EXCELROW"));
  auto* column = window->findChild<QComboBox*>(QStringLiteral("COLOUMN"));
  EXPECT_EQ(row->value(), 4);  // the window follows the exports
  EXPECT_EQ(column->count(), kSessionColumns);
  EXPECT_EQ(opened, QStringList{first->file});
  EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("WORKBOOKFILE"))->text().endsWith(QFileInfo(first->file).fileName()));

  EXPECT_EQ(exportBlock(1), first);  // below the first, in the same workbook
  EXPECT_EQ(textAt(first, QStringLiteral("Force"), 4, 1), QStringLiteral("Name"));

  row->setValue(30);
  column->setCurrentIndex(column->findText(QStringLiteral("C")));
  EXPECT_EQ(ExcelSession::instance().row(), 30);
  EXPECT_EQ(ExcelSession::instance().column(), 3);
  exportBlock(1);
  EXPECT_EQ(textAt(first, QStringLiteral("Force"), 30, 3), QStringLiteral("Name"));
  EXPECT_EQ(textAt(first, QStringLiteral("Force"), 31, 4), QStringLiteral("100"));
  EXPECT_EQ(row->value(), 32);

  click(window, "COLSEBUTTON");  // Terminate Excel session
  EXPECT_FALSE(ExcelSession::instance().isOpen());
  EXPECT_TRUE(ExcelSession::instance().sheetNames().isEmpty());
  QTest::qWait(0);  // the closed window deletes itself
  EXPECT_EQ(sessionWindow(), nullptr);

  Workbook* second = exportBlock(1);  // a new workbook at A1, with the sheet name used before
  EXPECT_NE(second, first);
  EXPECT_EQ(second->sheetIndex(QStringLiteral("Force")), 1);
  EXPECT_EQ(textAt(second, QStringLiteral("Force"), 1, 1), QStringLiteral("Name"));
  ASSERT_NE(sessionWindow(), nullptr);
  EXPECT_EQ(sessionWindow()->findChild<QSpinBox*>(QStringLiteral("GLO:EXCELROW"))->value(), 3);
  EXPECT_EQ(opened.size(), 2);
}

TEST_F(ExcelSessionTest, CtrlEAsksTheOpenWindowForItsNextExport) {
  exportBlock(1);
  ExcelControlWindow* window = sessionWindow();
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);  // nobody listens: nothing happens

  int asked = 0;
  QObject report;  // the curve or report window open on the frame's thread
  QObject::connect(&ExcelSession::instance(), &ExcelSession::nextExportRequested, &report, [&] {
    ++asked;
    exportBlock(1);
  });
  QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ExcelSession::instance().row(), 5);
}

// An export from a report window standing modal over the main window: the control window comes up
// in front, active, and takes keys while the report stays open (owned by the main window, the
// report's modality blocked it).
TEST_F(ExcelSessionTest, TheWindowComesUpInFrontAndTakesKeysOverAModalReport) {
  QWidget main;
  main.show();
  auto* report = new QWidget(&main, Qt::Window);
  report->setWindowModality(Qt::WindowModal);
  report->show();
  report->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(report));
  exportBlock(1);
  ExcelControlWindow* window = sessionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isWindow());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(ExcelSession::instance().isOpen());
  WindowEntryPoints::closeThreadWindows();
}

// Shown partly off the screen, the window comes back onto it; Escape ends the session.
TEST_F(ExcelSessionTest, TheWindowStandsOnTheScreenAndEscapeEndsTheSession) {
  exportBlock(1);
  ExcelControlWindow* window = sessionWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->screen(), nullptr);
  const QRect room = window->screen()->availableGeometry();
  window->hide();
  window->move(room.right() - 20, room.top() - 200);
  window->show();
  EXPECT_TRUE(room.contains(window->frameGeometry())) << window->frameGeometry().x() << "," << window->frameGeometry().y();
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("excel_control_window.png")));
  // Standing on the screen's lower edge, it grows (a long workbook name): it stays on the screen.
  const QPoint bottomLeft(room.left(), room.bottom() - window->frameGeometry().height() + 1);
  window->move(bottomLeft + (window->pos() - window->frameGeometry().topLeft()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().bottom() == room.bottom(); }, 30000));
  window->resize(window->width() + 40, window->height() + 120);
  EXPECT_TRUE(QTest::qWaitFor([&] { return room.contains(window->frameGeometry()); }, 30000))
      << window->frameGeometry().y() << "+" << window->frameGeometry().height();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(ExcelSession::instance().isOpen());
}

}  // namespace
}  // namespace kinovar::file_windows::testing
