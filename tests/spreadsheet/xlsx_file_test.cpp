// Spreadsheet files read back by another program (openpyxl), checked against what was meant.
#include "spreadsheet/xlsx_file.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "core/day_time.h"
#include "spreadsheet/easy_excel.h"
#include "spreadsheet/workbook.h"
#include "support/full_disk.h"
#include "openpyxl_check.h"
#include "spreadsheet_fixture.h"

namespace kinovar::spreadsheet::testing {
namespace {

using XlsxFileTest = SpreadsheetTest;

// The workbook is built only through EasyExcel's calls and written by KILL; openpyxl then reads
// the file back and compares sheet order, the active sheet, each listed cell's value, format and
// font, and the column widths with the JSON gathered alongside.
TEST_F(XlsxFileTest, AnExportReadsBackWithItsValuesTypesFormatsFontsAndWidths) {
  struct Test {
    int32_t day;
    int32_t time;  // hundredths of a second since midnight
  };
  // The times cover midnight (0) and the last hundredth before the next one (8639999, since a day
  // has 24 × 3600 × 100 = 8640000 hundredths).
  const Test tests[] = {{81512, 4523456}, {36177, 0}, {72686, 8639999}};  // 29.2.2024, 15.1.1900, 31.12.1999

  EasyExcel excel;
  excel.ADDWORKBOOK(WorkbookUse::Own);
  // The cells are expected on "Force _N_" while the sheet list carries `results`, so the test
  // counts on ADDSHEET returning the name as it went into the file, brackets replaced.
  const QString results = excel.ADDSHEET(QStringLiteral("Force [N]"));
  const QStringList header{QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time:"),
                           QStringLiteral("Power"), QStringLiteral("Code")};
  // Rows and columns are 1-based here: row 1, column 1 is A1, so the five headers land in A1 to
  // E1.
  for (int c = 0; c < header.size(); ++c) excel.WRITE(1, 1 + c, header[c]);
  excel.SELECTRANGE(1, 1, 1, int(header.size()));
  excel.SETFONT(kHeaderColour, kHeaderStyle);
  // With row 0 the widths are expected on whole columns: column 1 gives A at 25, and the next
  // selection, column 2, gives B at 15.
  excel.SELECTRANGE(0, 1, 0, 0);
  excel.COLUMNWIDTH(25);
  excel.SELECTRANGE(0, 2, 0, 0);
  excel.COLUMNWIDTH(15);
  int row = 2;
  QJsonArray cells{cell("Force _N_", "A1", {{"text", "Name"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}}),
                   cell("Force _N_", "E1", {{"text", "Code"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}})};
  for (const Test& t : tests) {
    excel.WRITE(row, 1, QStringLiteral("Hansen, Åse"));
    // The checker is given the stored day number itself and compares it with the date the cell
    // holds.
    excel.WRITE(row, 2, double(daytime::toSpreadsheetDate(t.day)));
    // The parts are passed separately; the expected format shows them joined by dots.
    excel.SETFORMAT(kDateFormat, QStringLiteral("dd"), QStringLiteral("mm"), QStringLiteral("yy"));
    excel.WRITE(row, 3, daytime::toSpreadsheetTime(t.time));
    excel.SETFORMAT(kTimeFormat, QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"));
    // No format is set after this number, so the cell is expected to stay General.
    excel.WRITE(row, 4, 1234.567);
    // Written as text, so the leading zeros are expected to survive instead of becoming the number
    // 7.
    excel.WRITE(row, 5, QStringLiteral("007"));
    const QByteArray r = QByteArray::number(row);
    cells << cell("Force _N_", ("A" + r).constData(), {{"text", QStringLiteral("Hansen, Åse")}, {"bold", false}})
          << cell("Force _N_", ("B" + r).constData(), {{"day", t.day}, {"format", "dd.mm.yy"}})
          << cell("Force _N_", ("C" + r).constData(), {{"hundredths", t.time}, {"format", "hh:mm:ss"}})
          << cell("Force _N_", ("D" + r).constData(), {{"number", 1234.567}, {"format", "General"}})
          << cell("Force _N_", ("E" + r).constData(), {{"text", "007"}});
    ++row;
  }
  // Sheet1, the workbook's first sheet, is selected last, which is why it is the expected active
  // sheet.
  excel.SELECTSHEET(QStringLiteral("Sheet1"));
  excel.WRITE(3, 2, -0.5);
  excel.SELECTRANGE(1, 1, 1, 1);
  // 0x0000FF is expected back as ARGB FFFF0000, so the low byte is taken as red; 400 is the weight
  // the check reads as not bold.
  excel.SETFONT(0x0000FF, 400);  // red, plain: the colour bytes must not come out turned round
  cells << cell("Sheet1", "B3", {{"number", -0.5}})
        << cell("Sheet1", "A1", {{"colour", "FFFF0000"}, {"bold", false}, {"italic", false}});
  // Read before KILL, whose success the test requires before anything is compared.
  const QString file = excel.workbook()->file;
  ASSERT_TRUE(excel.KILL());

  const QJsonObject expected{
      {QStringLiteral("sheets"), QJsonArray{QStringLiteral("Sheet1"), results}},
      {QStringLiteral("active"), QStringLiteral("Sheet1")},
      {QStringLiteral("cells"), cells},
      {QStringLiteral("widths"),
       QJsonArray{QJsonObject{{QStringLiteral("sheet"), results}, {QStringLiteral("column"), QStringLiteral("A")},
                              {QStringLiteral("width"), 25}},
                  QJsonObject{{QStringLiteral("sheet"), results}, {QStringLiteral("column"), QStringLiteral("B")},
                              {QStringLiteral("width"), 15}}}}};
  EXPECT_EQ(checkedByOpenpyxl(file, expected, home.root()), QString());
}

// A second write that fails part way must report a reason, leave no extra file beside the target,
// and keep the first write's bytes.
TEST_F(XlsxFileTest, AFailedWriteLeavesTheLastGoodFile) {
  Workbook book;
  book.active().setValue(1, 1, 1.0);
  const QString file = home.path(QStringLiteral("export/book.xlsx"));
  QString reason;
  ASSERT_TRUE(writeXlsx(book, file, &reason)) << reason.toStdString();
  const QByteArray good = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // The file written aside goes to /dev/full, which takes no byte: a full disk.
  book.active().setValue(2, 1, 2.0);
  {
    kinovar::testing::FullDiskFor fullDisk({QStringLiteral("book.xlsx")});
    EXPECT_FALSE(writeXlsx(book, file, &reason));
  }
  EXPECT_FALSE(reason.isEmpty());
  // Only book.xlsx may be in the folder: nothing written aside stays behind.
  EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), good);
}

}  // namespace
}  // namespace kinovar::spreadsheet::testing
