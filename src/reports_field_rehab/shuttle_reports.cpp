#include "reports_field_rehab/shuttle_reports.h"

#include <memory>
#include <vector>

#include "report/row_source.h"
#include "spreadsheet/excel_run.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace report;

namespace {

QString shuttleText(const char* text) { return QString::fromLatin1(text); }

}  // namespace

ReportLayout shuttleReportLayout() {
  ReportLayout layout;
  layout.title = shuttleText("Shuttle run test");
  ReportFont arialBlack;
  arialBlack.family = shuttleText("Arial Black");
  arialBlack.pointSize = 12;
  struct Column {
    double x, w;
    const char* title;
  };
  const Column columns[] = {{0, 45, "Name"},  {46, 50, "Description"}, {97, 18, "Date"}, {116, 12, "Time"},
                            {129, 12, "Level"}, {142, 14, "Shuttle"},  {157, 23, "VO2 ml/kg/min"}};
  std::vector<ReportItem> header{text({0, 0, 130, 8}, layout.title).withFont(boldFont(14)),
                                 text({130, 0, 50, 8}, shuttleText("KINOVAR")).withFont(arialBlack).aligned(Align::Right),
                                 line(0, 10, 180, 10)};
  for (const Column& c : columns)
    header.push_back(text({c.x, 12, c.w, 5}, shuttleText(c.title)).withFont(boldFont(8)).aligned(c.x >= 129 ? Align::Right : Align::Left));
  layout.pageHeader = band(19, header);
  layout.detail = band(5, {field({0, 0, 45, 5}, shuttleText("SHUTREP:NAME"), shuttleText("@s30")),
                           field({46, 0, 50, 5}, shuttleText("SHUTREP:DESCRIPTION"), shuttleText("@s40")),
                           field({97, 0, 18, 5}, shuttleText("SHUTREP:DATE"), shuttleText("@D6")),
                           field({116, 0, 12, 5}, shuttleText("SHUTREP:TIME"), shuttleText("@T4")),
                           field({129, 0, 12, 5}, shuttleText("SHUTREP:LEVEL"), shuttleText("@n_3")),
                           field({142, 0, 14, 5}, shuttleText("SHUTREP:SHUTTLE"), shuttleText("@n_3")),
                           field({157, 0, 23, 5}, shuttleText("SHUTREP:VO2"), shuttleText("@n5.1"))});
  return layout;
}

ReportOutcome ShuttleTestReport(QWidget* parent) {
  return ReportRun(shuttleText("ShuttleTestReport"), shuttleReportLayout(),
                   std::make_unique<TableRows>(TableOrder{shuttleText("ShuttleReport")}))
      .run(parent);
}

void ShuttleReportToExcel() {
  struct SheetRow {
    QString name, description;
    int32_t date, time, level, shuttle;
    double vo2;
  };
  std::vector<SheetRow> tests;
  tables::TableAccess& report = tables::TableAccess::of(u"ShuttleReport");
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
  for (const char* title : {"Name", "Description", "Date", "Time", "Level", "Shuttle"})
    titles << TranslateString(shuttleText(title));
  titles << shuttleText("VO2 ml/kg/min");  // a unit, kept as it reads in every language
  run.writeHeader(row, titles);
  run.setWidth(0, 25);
  run.setWidth(1, 25);
  for (const SheetRow& test : tests) {
    ++row;
    run.writeText(row, 0, test.name);
    run.writeText(row, 1, test.description);
    run.writeDate(row, 2, test.date);
    run.writeTime(row, 3, test.time);
    run.writeNumber(row, 4, test.level, 1);
    run.writeNumber(row, 5, test.shuttle, 1);
    run.writeNumber(row, 6, test.vo2, 0.1);
  }
  run.advanceRow(int(tests.size()) + 2);
  run.finish();
}

}  // namespace kinovar::reports_field_rehab
