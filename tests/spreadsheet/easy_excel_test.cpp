// The workbook model behind the Excel exports and the spreadsheet operations on it.
#include "spreadsheet/easy_excel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "spreadsheet/workbook.h"
#include "spreadsheet_fixture.h"

namespace kinovar::spreadsheet::testing {
namespace {

using EasyExcelTest = SpreadsheetTest;

const Cell& cellAt(EasyExcel& excel, int row, int column) {
  static const Cell none;
  const Cell* cell = excel.workbook()->active().cell(row, column);
  return cell ? *cell : none;
}

const CellStyle& styleAt(EasyExcel& excel, int row, int column) {
  return excel.workbook()->styles()[size_t(cellAt(excel, row, column).style)];
}

TEST(SheetNames, AreMadeAcceptableAndUnique) {
  struct Case {
    const char* wanted;
    const char* given;
  };
  const QString long31 = QString(31, QLatin1Char('x'));
  Workbook book;  // holds Sheet1
  const Case cases[] = {
      {"Force [N]", "Force _N_"},
      {"a/b:c*d?e\\f", "a_b_c_d_e_f"},
      {"'quoted'", "_quoted_"},
      {"", "Sheet5"},  // named by its place

      {"sheet1", "sheet1 (2)"},    // letter case does not make a name new
      {"Force _n_", "Force _n_ (2)"},
      {"Velocity of the bar in metres per second", "Velocity of the bar in metres p"},
      {"VELOCITY OF THE BAR IN METRES P", "VELOCITY OF THE BAR IN METR (2)"},
  };
  for (const Case& c : cases) {
    const QString given = book.addSheet(QString::fromUtf8(c.wanted));
    EXPECT_EQ(given, QString::fromUtf8(c.given)) << c.wanted;
    EXPECT_EQ(book.active().name(), given);
    EXPECT_LE(given.size(), kMaxSheetName);
  }
  EXPECT_EQ(book.addSheet(long31), long31);
  EXPECT_EQ(book.addSheet(long31), QString(27, QLatin1Char('x')) + QStringLiteral(" (2)"));

  // Selecting: by the name given or as first wanted; an unknown name keeps the active sheet.
  ASSERT_TRUE(book.selectSheet(QStringLiteral("Force [N]")));
  EXPECT_EQ(book.active().name(), QStringLiteral("Force _N_"));
  EXPECT_FALSE(book.selectSheet(QStringLiteral("Power")));
  EXPECT_EQ(book.active().name(), QStringLiteral("Force _N_"));
}

TEST(SheetCells, AreWalkedInRowThenColumnOrderWhateverTheOrderWritten) {
  Worksheet sheet(QStringLiteral("Sheet1"));
  // Rows out of order, a column block written column by column, a cell written twice, a gap.
  const std::pair<int, int> written[] = {{3, 2}, {1, 5}, {3, 1}, {7, 1}, {1, 1}, {3, 3}, {1, 3}, {3, 2}};
  for (const auto& [row, column] : written) ASSERT_TRUE(sheet.setValue(row, column, double(row * 10 + column)));
  ASSERT_TRUE(sheet.setStyle(5, 4, 1));  // a cell with a style only
  std::vector<std::pair<int, int>> walked;
  for (const PlacedCell placed : sheet.cells()) {
    walked.emplace_back(placed.row, placed.column);
    if (placed.row != 5) {
      EXPECT_EQ(std::get<double>(placed.cell.value), placed.row * 10 + placed.column);
    }
  }
  const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 3}, {1, 5}, {3, 1}, {3, 2}, {3, 3}, {5, 4}, {7, 1}};
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(sheet.cells().size(), expected.size());
  EXPECT_EQ(sheet.cell(1, 2), nullptr);
  EXPECT_EQ(sheet.cell(8, 1), nullptr);  // below the last row used
  EXPECT_EQ(sheet.cell(5, 4)->style, 1);
}

TEST_F(EasyExcelTest, CellsKeepTheTypeOfTheirValue) {
  EasyExcel excel;
  excel.ADDWORKBOOK();
  excel.WRITE(1, 1, QStringLiteral("0012"));  // an identity code stays a text
  excel.WRITE(1, 2, 52.0);
  excel.WRITE(1, 3, std::nan(""));
  excel.WRITE(0, 1, 1.0);  // outside the sheet: not kept
  excel.WRITE(1, kMaxColumns + 1, 1.0);
  EXPECT_EQ(std::get<QString>(cellAt(excel, 1, 1).value), QStringLiteral("0012"));
  EXPECT_EQ(std::get<double>(cellAt(excel, 1, 2).value), 52.0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(cellAt(excel, 1, 3).value));  // no value for NaN
  EXPECT_EQ(excel.workbook()->active().cells().size(), 3u);
}

TEST_F(EasyExcelTest, TheHeaderFontReachesEverySelectedCellAndFormatsTheLastWritten) {
  EasyExcel excel;
  excel.ADDWORKBOOK();
  excel.WRITE(2, 1, 45000.0);
  excel.SETFORMAT(kDateFormat, QStringLiteral("dd"), QStringLiteral("mm"), QStringLiteral("yy"));
  excel.WRITE(2, 2, 0.5);
  excel.SETFORMAT(kTimeFormat, QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"));
  excel.WRITE(2, 3, 7.0);
  excel.SETFORMAT(3, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));  // no such kind
  EXPECT_EQ(styleAt(excel, 2, 1).numberFormat, QStringLiteral("dd.mm.yy"));
  EXPECT_EQ(styleAt(excel, 2, 2).numberFormat, QStringLiteral("hh:mm:ss"));
  EXPECT_EQ(styleAt(excel, 2, 3), CellStyle{});

  excel.WRITE(1, 1, QStringLiteral("Date"));
  excel.SELECTRANGE(2, 1, 1, 3);  // corners in any order; B1 and C1 hold nothing yet
  excel.SETFONT(kHeaderColour, kHeaderStyle);
  for (int row : {1, 2})
    for (int column : {1, 2, 3}) {
      const CellStyle& style = styleAt(excel, row, column);
      EXPECT_EQ(style.colour, kHeaderColour) << row << column;
      EXPECT_TRUE(style.bold && style.italic) << row << column;
    }
  EXPECT_EQ(styleAt(excel, 2, 1).numberFormat, QStringLiteral("dd.mm.yy"));  // the font keeps the format
  EXPECT_EQ(excel.workbook()->active().cell(1, 4), nullptr);

  excel.SELECTRANGE(0, 3, 0, 0);  // the whole column C
  excel.COLUMNWIDTH(25);
  const Worksheet& sheet = excel.workbook()->active();
  EXPECT_EQ(sheet.columnWidth(3), 25.0);
  EXPECT_EQ(sheet.formattedColumns(), std::vector<int>{3});
  excel.SELECTRANGE(0, 4, 0, 0);
  excel.SETFONT(0x0000FF, 400);  // a plain red column
  EXPECT_EQ(excel.workbook()->styles()[size_t(sheet.columnStyle(4))].colour, 0x0000FFu);
  EXPECT_FALSE(excel.workbook()->styles()[size_t(sheet.columnStyle(4))].bold);
}

TEST_F(EasyExcelTest, TheSessionKeepsTheFirstWorkbookAddedForIt) {
  ExcelSession& session = ExcelSession::instance();
  Workbook* first = nullptr;
  {
    EasyExcel excel;
    excel.ADDWORKBOOK();
    session.begin();
    first = excel.workbook();
  }
  EasyExcel own;  // a new workbook every run, outside the session's
  own.ADDWORKBOOK(WorkbookUse::Own);
  EasyExcel next;
  next.ACTIVATEWORKBOOK();
  EXPECT_EQ(next.workbook(), first);
  EXPECT_NE(own.workbook(), first);
  EXPECT_NE(own.workbook()->file, first->file);

  session.end();  // forgotten; its file stays
  EXPECT_TRUE(QFile::exists(first->file));
  EasyExcel afterwards;
  afterwards.ACTIVATEWORKBOOK();  // none left: a new one, which the next session keeps
  EXPECT_NE(afterwards.workbook()->file, first->file);
  EXPECT_EQ(session.workbook().get(), afterwards.workbook());
}

TEST_F(EasyExcelTest, EachWorkbookHasAFileOfItsOwnOpenedOnceWhenFirstWritten) {
  QString files[3];
  for (QString& file : files) {
    EasyExcel excel;
    excel.ADDWORKBOOK(WorkbookUse::Own);
    excel.WRITE(1, 1, 1.0);
    file = excel.workbook()->file;
  }
  static const QRegularExpression pattern(QStringLiteral(R"(/export/Kinovar-\d{8}-\d{6}(-\d+)?\.xlsx$)"));
  for (const QString& file : files) {
    EXPECT_TRUE(pattern.match(file).hasMatch()) << file.toStdString();
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
  }
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[1], files[2]);
  EXPECT_EQ(opened, QStringList(std::begin(files), std::end(files)));

  // A second run on the session's workbook rewrites it and leaves the spreadsheet program be.
  ExcelSession::instance().begin();
  for (int run = 0; run < 2; ++run) {
    EasyExcel excel;
    excel.ACTIVATEWORKBOOK();
    excel.WRITE(run + 1, 1, QStringLiteral("run"));
  }
  EXPECT_EQ(opened.size(), 4);
  EXPECT_EQ(ExcelSession::instance().workbook()->active().cells().size(), 2u);
}

TEST_F(EasyExcelTest, AnUnwritableFileIsToldOnceAndWrittenAtTheNextEnd) {
  // A file where the export folder should be: nothing can be written there.
  QDir(home.root()).rmdir(QStringLiteral("export"));
  QFile blocker(home.path(QStringLiteral("export")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  QString file;
  {
    EasyExcel excel;
    excel.ADDWORKBOOK(WorkbookUse::Own);
    excel.WRITE(1, 1, QStringLiteral("kept"));
    excel.ADDSHEET(QStringLiteral("Second"));
    file = excel.workbook()->file;
    EXPECT_FALSE(excel.KILL());
  }
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.shown()[0].text.contains(QFileInfo(file).fileName())) << prompts.shown()[0].text.toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("cannot be created")));
  EXPECT_EQ(WorkbookFiles::unsaved(), 1);
  EXPECT_TRUE(opened.isEmpty());

  ASSERT_TRUE(QFile::remove(home.path(QStringLiteral("export"))));
  EasyExcel later;  // any later export writes what is waiting
  EXPECT_TRUE(later.KILL());
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(WorkbookFiles::unsaved(), 0);
  EXPECT_EQ(opened, QStringList{file});
  EXPECT_EQ(prompts.shown().size(), 1u);
}

}  // namespace
}  // namespace kinovar::spreadsheet::testing
