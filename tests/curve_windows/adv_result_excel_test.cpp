// The curve windows' results in the Excel session: a sheet per item, a row per export, both window
// layouts, and what repeated exports leave where, read from the workbook and (once) back from its
// file by openpyxl.
#include "curve_windows/adv_result_excel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <memory>

#include "shell/fixed_texts.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "spreadsheet/spreadsheet_fixture.h"
#include "spreadsheet/workbook.h"

namespace kinovar::curve_windows {
namespace {

using curve_analysis::ResultQueue;
using curve_analysis::ResultRow;
using spreadsheet::ExcelSession;
using spreadsheet::Workbook;
using spreadsheet::Worksheet;
using spreadsheet::testing::cell;

// A row whose 13 cells are `base`, base + 1, ... as the list shows them; the path "n/a".
ResultRow resultRow(const QString& item, double base) {
  // Fills the first twelve fields with base + k at three decimals, so base 100 gives y1 "100.000"
  // and span "111.000". Path, the thirteenth field, is then set to "n/a".
  ResultRow row;
  row.item = item;
  QString* cells[] = {&row.y1,  &row.y2,    &row.minimum,  &row.minimumAt, &row.maximum,
                      &row.maximumAt, &row.mean, &row.standardDeviation, &row.rms,
                      &row.slope, &row.integral, &row.span, &row.path};
  for (int k = 0; k < 12; ++k) *cells[k] = QString::number(base + k, 'f', 3);
  row.path = QStringLiteral("n/a");
  return row;
}

// The export shows side 2 as "Left" and drops the fractions of the loads (52.7 to 52, 80.9 to 80).
// It rounds t1 and t2 to two places and drops the description's trailing spaces.
ResultHeader header() {
  return {.person = QStringLiteral("Berg, Anna"),
          .exercise = QStringLiteral("Leg press"),
          .test = {.date = 81512, .time = 4523456, .side = 2, .externalLoad = 52.7, .totalLoad = 80.9,
                   .description = QStringLiteral("Squat   "), .t1 = 1.504, .t2 = 2.256}};
}

class AdvResultExcelTest : public spreadsheet::testing::SpreadsheetTest {
 protected:
  AdvResultExcelTest() { fixedTexts().fill({}); }

  // The window's Excel command.
  static void exportRows(const ResultQueue& rows, int kind = kAdvancedCurveWindow,
                         const ResultHeader& test = header()) {
    spreadsheet::beginSessionIfClosed();
    AdvResultToExcel(rows, test, kind);
  }

  // A missing sheet fails the check and falls back to sheet 0, so the read that follows stays in
  // range.
  static const Worksheet& sheet(const QString& name) {
    Workbook& book = *ExcelSession::instance().workbook();
    const int index = book.sheetIndex(name);
    EXPECT_GE(index, 0) << name.toStdString();
    return book.sheet(std::max(index, 0));
  }
  static spreadsheet::CellValue value(const QString& sheetName, int row, int column) {
    const spreadsheet::Cell* c = sheet(sheetName).cell(row, column);
    return c ? c->value : spreadsheet::CellValue{};
  }
  // An empty or text cell reads as -999999, so a wrong type fails the comparison instead of
  // throwing from std::get.
  static double number(const QString& sheetName, int row, int column) {
    const spreadsheet::CellValue v = value(sheetName, row, column);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : -999999;
  }
  static QString text(const QString& sheetName, int row, int column) {
    const spreadsheet::CellValue v = value(sheetName, row, column);
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QStringLiteral("<no text>");
  }
};

TEST_F(AdvResultExcelTest, ExportsOfOneSessionBuildATablePerItem) {
  ExcelSession& session = ExcelSession::instance();
  const ResultQueue three{resultRow(QStringLiteral("Velocity[m/s]"), 1), resultRow(QStringLiteral("Force left[N]"), 100),
                          resultRow(QStringLiteral("aKnee [Deg]"), 20)};

  // The first export adds the session's workbook: three sheets, headers on row 1, data on row 2.
  exportRows(three);
  ASSERT_TRUE(session.isOpen());
  Workbook& book = *session.workbook();
  // Sheet names are the items without their bracketed units and spaces, e.g. "Velocity[m/s]"
  // becomes "Velocity" and "aKnee [Deg]" becomes "aKnee".
  ASSERT_EQ(book.sheetCount(), 4);  // "Sheet1" and the three items
  EXPECT_EQ(book.sheet(1).name(), QStringLiteral("Velocity"));
  EXPECT_EQ(book.sheet(3).name(), QStringLiteral("aKnee"));
  // Each export writes the session's row, then moves it on by one.
  EXPECT_EQ(session.row(), 3);
  EXPECT_EQ(text(QStringLiteral("Force left"), 1, 1), QStringLiteral("Name"));
  EXPECT_EQ(text(QStringLiteral("Force left"), 1, 7), QStringLiteral("External load:"));
  EXPECT_EQ(text(QStringLiteral("Force left"), 1, 24), QStringLiteral("Path"));
  EXPECT_EQ(text(QStringLiteral("Force left"), 2, 1), QStringLiteral("Berg, Anna"));
  EXPECT_EQ(text(QStringLiteral("Force left"), 2, 5), QStringLiteral("Left"));
  EXPECT_EQ(text(QStringLiteral("Force left"), 2, 6), QStringLiteral("Squat"));
  EXPECT_EQ(number(QStringLiteral("Force left"), 2, 7), 52);  // 52.7: the fraction dropped
  EXPECT_EQ(number(QStringLiteral("Force left"), 2, 8), 80);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Force left"), 2, 9), 1.5);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Force left"), 2, 10), 2.26);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Force left"), 2, 11), 0.75);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Force left"), 2, 12), 100);
  // Columns 12 to 23 take y1 to span, so base 100 puts 100 in column 12 and 111 in column 23.
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Force left"), 2, 23), 111);
  EXPECT_EQ(number(QStringLiteral("Force left"), 2, 24), 0);  // "n/a"
  EXPECT_DOUBLE_EQ(number(QStringLiteral("aKnee"), 2, 12), 20);

  // The second writes row 3; an item new in it gets its header on row 1 and its data on row 3.
  ResultQueue four = three;
  four.push_back(resultRow(QStringLiteral("EMG 1"), 7));
  exportRows(four);
  EXPECT_EQ(session.row(), 4);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("Velocity"), 3, 12), 1);
  EXPECT_EQ(text(QStringLiteral("EMG 1"), 1, 1), QStringLiteral("Name"));
  // A sheet first made by a later export has only its header row and that export's row.
  EXPECT_EQ(sheet(QStringLiteral("EMG 1")).cell(2, 1), nullptr);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("EMG 1"), 3, 12), 7);

  // An empty list writes nothing and still advances the row.
  exportRows({});
  EXPECT_EQ(session.row(), 5);
  EXPECT_EQ(sheet(QStringLiteral("Velocity")).cell(4, 1), nullptr);

  // The start place moved in the session window: row 30, column C on every item's sheet.
  session.setRow(30);
  session.setColumn(3);
  exportRows(three);
  EXPECT_EQ(text(QStringLiteral("aKnee"), 30, 3), QStringLiteral("Berg, Anna"));
  EXPECT_DOUBLE_EQ(number(QStringLiteral("aKnee"), 30, 14), 20);
  EXPECT_EQ(session.row(), 31);
  const QString firstFile = book.file;

  // After the session ends a new workbook begins at row 2 with the same names again.
  session.end();
  // After end(), the next export opens a new file whose sheets are numbered from 1 again and whose
  // row restarts at 2, here from the platform window.
  exportRows(three, kPlatformCurveWindow);
  ASSERT_NE(session.workbook()->file, firstFile);
  EXPECT_EQ(session.workbook()->sheetIndex(QStringLiteral("Velocity")), 1);
  EXPECT_EQ(session.row(), 3);
}

// "Force[N]" and "Force [N]" both reduce to "Force", so the second becomes "Force (2)". A count of
// 4 after two exports shows the second export reused all three sheets.
TEST_F(AdvResultExcelTest, ItemsNamedAlikeKeepSheetsOfTheirOwnInEveryExport) {
  const ResultQueue twoForces{resultRow(QStringLiteral("Force[N]"), 100), resultRow(QStringLiteral("Force [N]"), 200),
                              resultRow(QStringLiteral("FORCE[N]"), 300)};
  exportRows(twoForces);
  exportRows(twoForces);
  Workbook& book = *ExcelSession::instance().workbook();
  ASSERT_EQ(book.sheetCount(), 4);
  for (int row : {2, 3}) {
    EXPECT_DOUBLE_EQ(number(QStringLiteral("Force"), row, 12), 100);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("Force (2)"), row, 12), 200);
    // "FORCE" is a third name to the export, which the workbook makes unique in its own way.
    EXPECT_DOUBLE_EQ(number(book.sheet(3).name(), row, 12), 300);
  }
}

TEST_F(AdvResultExcelTest, TheFileHoldsBothLayoutsAsWritten) {
  exportRows({resultRow(QStringLiteral("Force[N]"), 1.23456)});
  // Ending the session makes the platform export start its own workbook, and only that file is
  // checked.
  ExcelSession::instance().end();
  ResultHeader platform = header();
  platform.test.side = 7;
  platform.test.t1 = 0.5;
  platform.test.t2 = 2;
  exportRows({resultRow(QStringLiteral("Fz[N]"), 10), resultRow(QStringLiteral("COP x[mm]"), -5)},
             kPlatformCurveWindow, platform);
  const QString file = ExcelSession::instance().workbook()->file;

  // The platform layout sits two columns left of the advanced one: t1 in G, y1 in J, span in U and
  // path in V. I2's 1.5 equals t2 − t1, 2 − 0.5.
  QJsonArray cells{
      cell("Fz", "A1", {{"text", "Name"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}}),
      cell("Fz", "G1", {{"text", "t1"}}),
      cell("Fz", "V1", {{"text", "Path"}, {"colour", "FF008000"}, {"bold", true}, {"italic", true}}),
      cell("Fz", "A2", {{"text", "Berg, Anna"}}),
      cell("Fz", "C2", {{"day", 81512}, {"format", "dd.mm.yy"}}),
      cell("Fz", "D2", {{"hundredths", 4523456}, {"format", "hh:mm:ss"}}),
      cell("Fz", "E2", {}),  // side 7 has no name
      cell("Fz", "G2", {{"number", 0.5}}),
      cell("Fz", "I2", {{"number", 1.5}}),
      cell("Fz", "J2", {{"number", 10.0}}),
      cell("Fz", "U2", {{"number", 21.0}}),
      cell("COP x", "J2", {{"number", -5.0}}),
      cell("COP x", "V2", {{"number", 0.0}}),
  };
  // Only the widths of the "COP x" sheet are checked, and it is also the active sheet.
  QJsonArray widths;
  for (const auto& [column, width] : {std::pair("A", 25), {"B", 25}, {"C", 15}, {"D", 15}, {"F", 25}})
    widths.append(QJsonObject{{"sheet", "COP x"}, {"column", column}, {"width", width}});
  const QJsonObject expected{{"sheets", QJsonArray{"Sheet1", "Fz", "COP x"}}, {"active", "COP x"},
                             {"cells", cells}, {"widths", widths}};
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(file, expected, home.root()), QString());
}

// NextExportRepeat ties the callback to the QObject: a next-export request runs it while the
// object lives, and once the object is deleted the request calls nothing.
TEST_F(AdvResultExcelTest, AWindowThatLetGoIsNeverAskedForTheNextExport) {
  int exports = 0;
  auto window = std::make_unique<QObject>();
  spreadsheet::NextExportRepeat repeat(window.get(), [&] {
    // The callback begins the session itself, so its first export writes row 2 and leaves row 3.
    spreadsheet::beginSessionIfClosed();
    AdvResultToExcel({resultRow(QStringLiteral("Force[N]"), 1)}, header(), kAdvancedCurveWindow);
    ++exports;
  });
  ExcelSession::instance().requestNextExport();
  EXPECT_EQ(exports, 1);
  EXPECT_EQ(ExcelSession::instance().row(), 3);
  window.reset();
  ExcelSession::instance().requestNextExport();
  EXPECT_EQ(exports, 1);
}

}  // namespace
}  // namespace kinovar::curve_windows
