// The flow every Excel export follows: where a run writes, in which workbook, and how it leaves
// the session for the next one.
#include "spreadsheet/excel_run.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <memory>

#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "openpyxl_check.h"
#include "spreadsheet_fixture.h"
#include "support/cancelling_progress.h"

namespace kinovar::spreadsheet::testing {
namespace {

using ExcelRunTest = SpreadsheetTest;

// One export of a header row and one data row (a text, a date, a time, a number), advancing the
// session by two rows. Returns the file of the workbook written to.
QString exportTwoRows(ExcelVariant variant, const QString& name, int* startRow = nullptr, int* startColumn = nullptr) {
  ExcelRun run(variant);
  const int row = run.row();
  if (startRow) *startRow = row;
  if (startColumn) *startColumn = run.column();
  run.writeHeader(row, {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Power")});
  run.setWidth(0, 25);
  run.setWidth(3, 15);
  run.writeText(row + 1, 0, name);
  run.writeDate(row + 1, 1, 81512);       // 29.2.2024
  run.writeTime(row + 1, 2, 4523456);     // 12:33:54.56
  run.writeNumber(row + 1, 3, 1234.5678, 0.01);
  run.advanceRow(2);
  const QString file = run.excel().workbook()->file;
  run.finish();
  return file;
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cancelled export writes no file, and leaves the session's workbook, its place and its sheet
// names as the export before it left them, so the next export neither carries a half block nor
// starts below one.
TEST_F(ExcelRunTest, ACancelledRunLeavesTheWorkbookItsFileAndTheSessionAsTheyWere) {
  ExcelSession& session = ExcelSession::instance();
  const QString file = exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("First"));
  const QByteArray written = bytesOf(file);
  ASSERT_FALSE(written.isEmpty());
  const Workbook before = *session.workbook();
  const QStringList sheetsBefore = session.sheetNames();
  const int openedBefore = int(opened.size());

  for (const ExcelVariant variant : {ExcelVariant::SessionWorkbook, ExcelVariant::CallerStartsSession,
                                     ExcelVariant::OwnWorkbookInSession, ExcelVariant::OutsideSession}) {
    kinovar::testing::CancellingProgress cancel(1);
    ExcelRun run(variant);
    const int row = run.row();
    run.writeHeader(row, {QStringLiteral("Half")});
    run.excel().ADDSHEET(QStringLiteral("Results"));
    if (variant != ExcelVariant::OutsideSession)
      session.keepSheetName(QStringLiteral("Results"), QStringLiteral("Results"));
    EXPECT_TRUE(WorkProgress::step(0, 2));
    run.writeText(row + 1, 0, QStringLiteral("half"));
    EXPECT_FALSE(WorkProgress::step(1, 2));  // the user's Cancel
    run.advanceRow(2);
    EXPECT_FALSE(run.finish());
  }

  EXPECT_EQ(bytesOf(file), written);
  EXPECT_EQ(session.row(), 3);
  EXPECT_EQ(session.sheetNames(), sheetsBefore);
  Workbook& after = *session.workbook();
  ASSERT_EQ(after.sheetCount(), before.sheetCount());
  EXPECT_EQ(after.active().cell(3, 1), nullptr);
  EXPECT_EQ(after.active().cell(4, 1), nullptr);
  EXPECT_EQ(int(opened.size()), openedBefore);  // no other workbook was written
  EXPECT_EQ(QDir(home.path(QStringLiteral("export"))).entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(prompts.shown().empty());

  // The next export goes on where the first left off.
  int row = 0;
  EXPECT_EQ(exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("Second"), &row), file);
  EXPECT_EQ(row, 3);
}

// The first export into a workbook opens its file for the user; a later one goes into the file the
// user has open already, written again, and says where it went.
TEST_F(ExcelRunTest, ALaterExportIntoAWorkbookSaysWhereItWent) {
  const QString file = exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("First"));
  EXPECT_EQ(opened, QStringList{file});
  EXPECT_EQ(prompts.texts(), QStringList{});
  EXPECT_EQ(exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("Second")), file);
  EXPECT_EQ(opened, QStringList{file});
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("The export was added to the workbook %1.").arg(QDir::toNativeSeparators(file))});
}

// The first export of a session cancelled: no session is left open on a workbook never written.
TEST_F(ExcelRunTest, ACancelledFirstRunLeavesNoSessionOpen) {
  ExcelSession& session = ExcelSession::instance();
  for (const ExcelVariant variant : {ExcelVariant::SessionWorkbook, ExcelVariant::OwnWorkbookInSession}) {
    ASSERT_FALSE(session.isOpen());
    kinovar::testing::CancellingProgress cancel(0);
    ExcelRun run(variant);
    run.writeHeader(run.row(), {QStringLiteral("Half")});
    EXPECT_FALSE(WorkProgress::step(0, 1));  // the user's Cancel
    EXPECT_FALSE(run.finish());
    EXPECT_FALSE(session.isOpen()) << int(variant);
    EXPECT_EQ(session.workbook(), nullptr) << int(variant);
  }
  EXPECT_TRUE(QDir(home.path(QStringLiteral("export"))).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExcelRunTest, ExportsFollowTheSessionFromRunToRun) {
  ExcelSession& session = ExcelSession::instance();
  int row = 0, column = 0;

  // The first export adds a workbook, writes at A1 and opens the session.
  const QString sessionFile = exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("First"), &row, &column);
  EXPECT_TRUE(session.isOpen());
  EXPECT_EQ(session.workbook()->file, sessionFile);
  EXPECT_EQ(std::pair(row, column), std::pair(1, 1));
  EXPECT_EQ(session.row(), 3);

  // The second writes below it in the same workbook; a caller-started run does the same.
  EXPECT_EQ(exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("Second"), &row), sessionFile);
  EXPECT_EQ(row, 3);
  beginSessionIfClosed();  // open already: the start place stays
  EXPECT_EQ(exportTwoRows(ExcelVariant::CallerStartsSession, QStringLiteral("Third"), &row), sessionFile);
  EXPECT_EQ(row, 5);

  // The start place moved in the session window.
  session.setRow(30);
  session.setColumn(3);
  EXPECT_EQ(exportTwoRows(ExcelVariant::SessionWorkbook, QStringLiteral("Moved"), &row, &column), sessionFile);
  EXPECT_EQ(std::pair(row, column), std::pair(30, 3));

  // Own-workbook runs: a new workbook each, from its first row at the session's column; the rows
  // of the session's workbook are not theirs to count on, nor to move.
  const QString own1 = exportTwoRows(ExcelVariant::OwnWorkbookInSession, QStringLiteral("Own 1"), &row, &column);
  EXPECT_EQ(std::pair(row, column), std::pair(1, 3));
  const QString own2File = exportTwoRows(ExcelVariant::OwnWorkbookInSession, QStringLiteral("Own 2"), &row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(session.row(), 32);
  EXPECT_NE(own1, sessionFile);
  EXPECT_NE(own2File, sessionFile);
  EXPECT_NE(own1, own2File);

  // Outside the session: A1 of a new workbook, the session's row left where it was.
  const QString outside = exportTwoRows(ExcelVariant::OutsideSession, QStringLiteral("Outside"), &row, &column);
  EXPECT_EQ(std::pair(row, column), std::pair(1, 1));
  EXPECT_NE(outside, sessionFile);
  EXPECT_EQ(session.row(), 32);
  EXPECT_EQ(opened.size(), 4);  // every workbook opened once, when first written

  QJsonArray cells;
  for (const auto& [r, name] : {std::pair(1, "First"), std::pair(3, "Second"), std::pair(5, "Third")}) {
    const QByteArray header = QByteArray::number(r), data = QByteArray::number(r + 1);
    cells << cell("Sheet1", ("A" + header).constData(), {{"text", "Name"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}})
          << cell("Sheet1", ("D" + header).constData(), {{"text", "Power"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}})
          << cell("Sheet1", ("A" + data).constData(), {{"text", name}, {"bold", false}})
          << cell("Sheet1", ("B" + data).constData(), {{"day", 81512}, {"format", "dd.mm.yy"}})
          << cell("Sheet1", ("C" + data).constData(), {{"hundredths", 4523456}, {"format", "hh:mm:ss"}})
          << cell("Sheet1", ("D" + data).constData(), {{"number", 1234.57}});
  }
  cells << cell("Sheet1", "C30", {{"text", "Name"}, {"colour", "FF008000"}}) << cell("Sheet1", "C31", {{"text", "Moved"}})
        << cell("Sheet1", "F31", {{"number", 1234.57}}) << cell("Sheet1", "B30", {});
  const QJsonObject expected{
      {QStringLiteral("sheets"), QJsonArray{QStringLiteral("Sheet1")}},
      {QStringLiteral("active"), QStringLiteral("Sheet1")},
      {QStringLiteral("cells"), cells},
      {QStringLiteral("widths"),
       QJsonArray{QJsonObject{{QStringLiteral("sheet"), QStringLiteral("Sheet1")}, {QStringLiteral("column"), QStringLiteral("A")},
                              {QStringLiteral("width"), 25}},
                  QJsonObject{{QStringLiteral("sheet"), QStringLiteral("Sheet1")}, {QStringLiteral("column"), QStringLiteral("C")},
                              {QStringLiteral("width"), 25}},
                  QJsonObject{{QStringLiteral("sheet"), QStringLiteral("Sheet1")}, {QStringLiteral("column"), QStringLiteral("F")},
                              {QStringLiteral("width"), 15}}}}};
  EXPECT_EQ(checkedByOpenpyxl(sessionFile, expected, home.root()), QString());
  const QJsonObject expectedOwn{{QStringLiteral("sheets"), QJsonArray{QStringLiteral("Sheet1")}},
                                {QStringLiteral("active"), QStringLiteral("Sheet1")},
                                {QStringLiteral("cells"), QJsonArray{cell("Sheet1", "C1", {{"text", "Name"}}),
                                                                     cell("Sheet1", "C2", {{"text", "Own 2"}}),
                                                                     cell("Sheet1", "A1", {}), cell("Sheet1", "C32", {})}}};
  EXPECT_EQ(checkedByOpenpyxl(own2File, expectedOwn, home.root()), QString());

  // After the session ends the next export starts a new one: a new workbook at A1.
  session.sheetNames() << QStringLiteral("Force");
  session.end();
  beginSessionIfClosed();
  const QString next = exportTwoRows(ExcelVariant::CallerStartsSession, QStringLiteral("Next"), &row, &column);
  EXPECT_EQ(std::pair(row, column), std::pair(1, 1));
  EXPECT_NE(next, sessionFile);
  EXPECT_EQ(session.workbook()->file, next);
  EXPECT_TRUE(session.sheetNames().isEmpty());
}

TEST_F(ExcelRunTest, AnEmptyBlockStillOpensTheWorkbookAndMovesTheRow) {
  {
    ExcelRun run(ExcelVariant::SessionWorkbook);
    run.writeHeader(run.row(), {});  // nothing to write, nothing selected
    run.advanceRow(1);
  }
  EXPECT_TRUE(ExcelSession::instance().isOpen());
  EXPECT_EQ(ExcelSession::instance().row(), 2);
  ASSERT_TRUE(ExcelSession::instance().workbook());
  EXPECT_TRUE(ExcelSession::instance().workbook()->active().cells().empty());
}

TEST(RoundedTo, RoundsHalfAwayFromZeroToTheStep) {
  struct Case {
    double value, step, rounded;
  };
  const Case cases[] = {
      {2.675, 0.01, 2.68},   {-2.675, 0.01, -2.68}, {1.005, 0.01, 1.01}, {0.0005, 0.001, 0.001},
      {52.5, 1, 53},         {-0.004, 0.01, 0},     {1234.5678, 0.001, 1234.568},
      {2.25, 0.5, 2.5},      {-2.25, 0.5, -2.5},    {0.3, 0.25, 0.25},    // steps that are no power of ten
      {7.123456, 0, 7.123456},  // no step: as it is
  };
  for (const Case& c : cases) EXPECT_NEAR(roundedTo(c.value, c.step), c.rounded, 1e-12) << c.value << " to " << c.step;
  EXPECT_TRUE(std::isnan(roundedTo(std::nan(""), 0.01)));
}

// A cell holds the double nearest to the rounded decimal: -61.39 to 0.1 was written as
// -61.40000000000001 (-614 steps of 0.1).
TEST(RoundedTo, GivesTheRoundedDecimalWithoutBinaryNoise) {
  const std::pair<double, double> tenths[] = {{-61.39, -61.4}, {0.29, 0.3}, {1234.56, 1234.6}, {-9.038, -9.0}};
  for (const auto& [value, rounded] : tenths) EXPECT_EQ(roundedTo(value, 0.1), rounded) << value;
  EXPECT_EQ(roundedTo(0.285, 0.01), 0.29);
  EXPECT_EQ(roundedTo(6.2899, 0.001), 6.29);
}

TEST_F(ExcelRunTest, TheNextExportRequestReachesTheWindowOnlyWhileItHoldsOn) {
  int calls = 0;
  auto window = std::make_unique<QObject>();
  auto repeat = std::make_unique<NextExportRepeat>(window.get(), [&] { ++calls; });
  ExcelSession::instance().requestNextExport();
  EXPECT_EQ(calls, 1);

  repeat.reset();  // the window let go
  ExcelSession::instance().requestNextExport();
  EXPECT_EQ(calls, 1);

  repeat = std::make_unique<NextExportRepeat>(window.get(), [&] { ++calls; });
  window.reset();  // the window is gone before its member
  ExcelSession::instance().requestNextExport();
  EXPECT_EQ(calls, 1);
  repeat.reset();
}

}  // namespace
}  // namespace kinovar::spreadsheet::testing
