// The shuttle run report without its window: the list's order, the description cut to 30
// characters in list, report and sheet, the work table, and the Excel block read back by openpyxl.
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "reports_field_rehab/shuttle_report_tables.h"
#include "reports_field_rehab/shuttle_reports.h"
#include "spreadsheet/openpyxl_check.h"
#include "support/latin1.h"
#include "timed_report_fixture.h"

namespace kinovar::reports_field_rehab {
namespace {

using spreadsheet::testing::cell;
using spreadsheet::testing::checkedByOpenpyxl;
using testing::storeShuttleRun;
using testing::storedRows;

using kinovar::testing::t;

// An empty subclass, so that each TEST_F case below runs on TimedReportFixture.
class ShuttleReportTest : public testing::TimedReportFixture {};

// Zed is stored first and so gets the lower person id. The expected order therefore follows ids,
// not names.
TEST_F(ShuttleReportTest, ListGoesByPersonIdThenStoredOrder) {
  const int low = person(t("Zed, Ze"));
  const int high = person(t("Abel, Ab"));
  // Within the low person, b is dated later than c yet still comes first, so stored order wins
  // over date. The run for person 999 matches no stored person.
  const int a = storeShuttleRun({.person = high, .date = 80001});
  const int b = storeShuttleRun({.person = low, .date = 80009, .vo2 = 48.25});
  const int c = storeShuttleRun({.person = low, .date = 80002});
  const int missing = storeShuttleRun({.person = 999});
  std::vector<int> order;
  const std::vector<ShuttleListRow> rows = FillShuttleTestList({});
  for (const ShuttleListRow& row : rows) order.push_back(row.testNo);
  // Trace: low's runs b then c, then high's a, then missing (999 above both ids) last.
  EXPECT_EQ(order, (std::vector<int>{b, c, a, missing}));
  EXPECT_EQ(rows[0].name, t("Zed, Ze"));
  EXPECT_NEAR(rows[0].vo2, 48.25, 1e-6);
  // The row whose person id matches no athlete comes back with an empty name rather than being
  // dropped.
  EXPECT_EQ(rows[3].name, QString());
}

TEST_F(ShuttleReportTest, ALongDescriptionIsCutTo30InListReportAndSheet) {
  const QString description = t("Indoor hall, wooden floor, morning session");  // 42 characters
  const QString cut = description.left(30);
  const int p = person(t("Runner, Ru"));
  storeShuttleRun({.person = p, .date = 80000, .time = 4530000, .description = description, .level = 9,
                   .shuttle = 7, .vo2 = 45.06, .age = 23});
  storeShuttleRun({.person = p, .description = t("Second"), .level = 3, .shuttle = 2, .vo2 = 30});
  storeShuttleRun({.person = p, .description = t("Third"), .level = 4, .shuttle = 1, .vo2 = 31});
  std::vector<ShuttleListRow> rows = FillShuttleTestList({});
  // All three runs belong to one person, so the list holds exactly these three rows in stored
  // order.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].description, cut);
  // Only marked rows go into the report; marking all three makes the report table hold three rows.
  for (ShuttleListRow& row : rows) row.mark = 1;
  ASSERT_TRUE(BuildShuttleReport(rows).written);
  const auto stored = storedRows("ShuttleReport");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].at(t("SHUTREP:DESCRIPTION")).toString().trimmed(), cut);
  // The report row's ATHLETEID is expected to be 0, while AGE carries the 23 given at storing.
  EXPECT_EQ(stored[0].at(t("SHUTREP:ATHLETEID")).toInt(), 0);
  EXPECT_EQ(stored[0].at(t("SHUTREP:AGE")).toInt(), 23);

  EXPECT_TRUE(ShuttleTestReport().opened);
  const QStringList texts = printedTexts("ShuttleTestReport");
  EXPECT_TRUE(texts.contains(cut));
  EXPECT_FALSE(texts.contains(description));
  // The stored 45.06 is printed with one decimal, as 45.1.
  EXPECT_TRUE(texts.contains(t("45.1")));
  EXPECT_TRUE(texts.contains(t("KINOVAR")));
  EXPECT_TRUE(texts.contains(t("VO2 ml/kg/min"))) << texts.join(u"|").toStdString();

  // Three marked tests: a header row, three rows and an empty row; the next export below them.
  ShuttleReportToExcel();
  // The session's next row after one export: header 1, rows 2 to 4, blank 5, so 6. The second
  // export adds 5 more rows: 6 + 5 = 11.
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 6);
  ShuttleReportToExcel();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), 11);
  QJsonArray cells;
  const char* titles[] = {"Name", "Description", "Date", "Time", "Level", "Shuttle", "VO2 ml/kg/min"};
  // Header cells A1 to G1: the column letter is 'A' plus c, and every title is expected bold.
  for (int c = 0; c < 7; ++c) {
    const QByteArray place = QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + c))).arg(1).toLatin1();
    cells.append(cell("Sheet1", place.constData(), {{"text", t(titles[c])}, {"bold", true}}));
  }
  cells.append(cell("Sheet1", "A2", {{"text", t("Runner, Ru")}}));
  cells.append(cell("Sheet1", "B2", {{"text", cut}}));
  // The date goes in as a day number shown as dd.mm.yy; D2 holds the time in hundredths.
  cells.append(cell("Sheet1", "C2", {{"day", 80000}, {"format", t("dd.mm.yy")}}));
  cells.append(cell("Sheet1", "D2", {{"hundredths", 4530000}}));
  cells.append(cell("Sheet1", "E2", {{"number", 9.0}}));
  cells.append(cell("Sheet1", "F2", {{"number", 7.0}}));
  // G2 holds 45.1, not 45.06: the VO2 is rounded to one place before it is written.
  cells.append(cell("Sheet1", "G2", {{"number", 45.1}}));
  cells.append(cell("Sheet1", "B4", {{"text", t("Third")}}));
  // A5 is the blank row closing the first block, and A6 opens the second export with its header.
  cells.append(cell("Sheet1", "A5", {{"text", QJsonValue()}}));
  cells.append(cell("Sheet1", "A6", {{"text", t("Name")}}));
  QJsonArray widths;
  // Columns A and B, name and description, are both expected at width 25.
  for (const char* column : {"A", "B"})
    widths.append(QJsonObject{{t("sheet"), t("Sheet1")}, {t("column"), t(column)}, {t("width"), 25}});
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")},
                             {t("cells"), cells}, {t("widths"), widths}};
  // checkedByOpenpyxl returns an empty string when the first workbook matches every expected
  // sheet, cell and width.
  EXPECT_EQ(checkedByOpenpyxl(workbooks().value(0), expected, home.root()), QString());
}

TEST_F(ShuttleReportTest, AVo2OnAHalfIsWrittenAsTheDecimalItWasStoredFor) {
  // 4.35 is kept as the real 4.3499999: its binary value rounds to 4.3, the figure stored reads 4.4.
  const int p = person(t("Runner, Ru"));
  storeShuttleRun({.person = p, .date = 80000, .level = 2, .shuttle = 1, .vo2 = 4.35});
  std::vector<ShuttleListRow> rows = FillShuttleTestList({});
  ASSERT_EQ(rows.size(), 1u);
  // Only the one stored run is marked, so its VO2 lands in G2.
  rows[0].mark = 1;
  ASSERT_TRUE(BuildShuttleReport(rows).written);
  ShuttleReportToExcel();
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")},
                             {t("cells"), QJsonArray{cell("Sheet1", "G2", {{"number", 4.4}})}}};
  EXPECT_EQ(checkedByOpenpyxl(workbooks().value(0), expected, home.root()), QString());
}

}  // namespace
}  // namespace kinovar::reports_field_rehab
