/*
 * Produces the shuttle run outputs from the ShuttleReport work table: a landscape printed report
 * and an Excel block. The layout places seven columns at fixed x offsets in mm, with arrays of
 * fields and pictures indexed by the same column number. The Excel export reads every row into
 * memory and closes the table before writing any cell. Both read the table in its stored order.
 */
#include "reports_field_rehab/shuttle_reports.h"

#include <memory>
#include <vector>

#include "core/latin1.h"
#include "core/work_progress.h"
#include "report/row_source.h"
#include "reports_field_rehab/product_name_item.h"
#include "spreadsheet/excel_run.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace report;

namespace {

}  // namespace

ReportLayout shuttleReportLayout() {
  ReportLayout layout;
  layout.title = latin1("Shuttle run test");
  layout.page.orientation = QPageLayout::Landscape;  // a 40-character description beside six columns
  struct Column {
    double x, w;
    const char* title;
  };
  // x and width in mm; each column starts 1 mm after the previous one ends, and the last ends at
  // 262, the length of the rule under the title.
  const Column columns[] = {{0, 60, "Name"},    {61, 85, "Description"}, {147, 20, "Date"},       {168, 15, "time of day|Time"},
                            {184, 18, "Level"}, {203, 18, "Shuttle"},    {222, 40, "VO2 ml/kg/min"}};
  std::vector<ReportItem> header{text({0, 0, 200, 8}, layout.title).withFont(boldFont(14)),
                                 productNameItem({200, 0, 62, 8}, "KINOVAR", "Arial Black"),
                                 line(0, 10, 262, 10)};
  for (const Column& c : columns)
    header.push_back(text({c.x, 12, c.w, 5}, latin1(c.title)).withFont(boldFont(8)).aligned(c.x >= 184 ? Align::Right : Align::Left));
  // 19 mm band: title row, rule at 10 mm, headings from 12 to 17 mm.
  layout.pageHeader = band(19, header);
  // fields[i] and pictures[i] belong to columns[i]; all three arrays must keep the 7 entries the
  // loop below counts on.
  const char* fields[] = {"SHUTREP:NAME", "SHUTREP:DESCRIPTION", "SHUTREP:DATE", "SHUTREP:TIME",
                          "SHUTREP:LEVEL", "SHUTREP:SHUTTLE", "SHUTREP:VO2"};
  const char* pictures[] = {"@s30", "@s40", "@D6", "@T4", "@n_3", "@n_3", "@n5.1"};
  std::vector<ReportItem> detail;
  for (int i = 0; i < 7; ++i)
    detail.push_back(field({columns[i].x, 0, columns[i].w, 5}, latin1(fields[i]), latin1(pictures[i])));
  layout.detail = band(5, detail);
  return layout;
}

ReportOutcome ShuttleTestReport(QWidget* parent) {
  // TableOrder gives only the table name, so rows print in ShuttleReport's stored order.
  return ReportRun(latin1("ShuttleTestReport"), shuttleReportLayout(),
                   std::make_unique<TableRows>(TableOrder{latin1("ShuttleReport")}))
      .run(parent);
}

void ShuttleReportToExcel() {
  struct SheetRow {
    QString name, description;
    int32_t date, time, level, shuttle;
    float vo2;  // as stored, so the cell rounds its decimal
  };
  std::vector<SheetRow> tests;
  tables::TableAccess& report = tables::TableAccess::of(u"ShuttleReport");
  // When the table cannot be opened the sheet still gets its header and no test rows.
  if (report.open()) {
    report.scan([&](tables::Record& r) {
      tests.push_back({r.text(report.field(u"SHUTREP:NAME")).trimmed(),
                       r.text(report.field(u"SHUTREP:DESCRIPTION")).trimmed(), r.get<int32_t>(u"SHUTREP:DATE"),
                       r.get<int32_t>(u"SHUTREP:TIME"), r.get<int32_t>(u"SHUTREP:LEVEL"),
                       r.get<int32_t>(u"SHUTREP:SHUTTLE"), r.get<float>(u"SHUTREP:VO2")});
      return true;
    });
    report.close();
  }
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
  int row = run.row();
  QStringList titles;
  // Heading order must match the column numbers written below, 0 for the name to 6 for VO2.
  for (const char* title : {shownText("Name"), shownText("Description"), shownText("Date"), shownText("Time"),
                            shownText("Level"), shownText("Shuttle")})
    titles << translated(title);
  titles << latin1("VO2 ml/kg/min");  // a unit, kept as it reads in every language
  run.writeHeader(row, titles);
  run.setWidth(0, 25);
  run.setWidth(1, 25);
  WorkSteps steps(int64_t(tests.size()));
  for (const SheetRow& test : tests) {
    if (!steps.next()) break;
    // row is advanced before writing, so the first test lands right under the header.
    ++row;
    run.writeText(row, 0, test.name);
    run.writeText(row, 1, test.description);
    run.writeDate(row, 2, test.date);
    run.writeTime(row, 3, test.time);
    run.writeNumber(row, 4, test.level, 1);
    run.writeNumber(row, 5, test.shuttle, 1);
    // Level and shuttle round to whole numbers (step 1), VO2 to one decimal.
    run.writeNumber(row, 6, test.vo2, 0.1);
  }
  // Header, a row per test and one empty row: three tests advance the session by five rows.
  run.advanceRow(int(tests.size()) + 2);
  run.finish();
}

}  // namespace kinovar::reports_field_rehab
