/*
 * Turns the work tables RunRep1 and RunRep2 into two outputs: a printed report whose layout is
 * built from the printedColumns table, and an Excel block written cell by cell from the
 * excelFigures table. Both walk RunRep1 in RUNR1:KeyAthleteId order and find each row's figures in
 * RunRep2 by its test number through RUNR2:KeyTestNo. The two column tables are separate, so a
 * figure added to one does not appear in the other. The Excel block writes the name, date and time
 * columns itself, ahead of the figures.
 */
#include "reports_field_rehab/run_report_output.h"

#include <QStringList>
#include <memory>

#include "core/work_progress.h"
#include "platform/shown_text.h"
#include "report/report_layout.h"
#include "report/report_run.h"
#include "report/row_source.h"
#include "spreadsheet/excel_run.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// One column of the printed report: its heading lines, its field, picture and width in mm.
struct PrintedColumn {
  // One entry per printed heading line, top to bottom; kHeadingLine spaces them, and the 21 mm
  // group band leaves room for three.
  QStringList heading;
  QString field;
  QString picture;
  // The column's step along the row in mm; its heading and field boxes are 1 mm narrower.
  double width;
};

// Left to right; runAnalyseLayout places each column at the sum of the widths before it, so these
// 21 columns end at 274 mm, inside the 277 mm page header.
std::vector<PrintedColumn> printedColumns() {
  return {
      {{u"Date"_s}, u"RUNR2:DATE"_s, u"@D6"_s, 19},
      {{u"time of day|Time"_s}, u"RUNR2:TIME"_s, u"@T4"_s, 14},
      // A narrow column's heading in the language's short form ("Geschw.").
      {{u"printed column|Velocity"_s, u"[m/s]"_s}, u"RUNR2:VH"_s, u"@n5.2"_s, 13},
      {{u"Contact"_s, u"time"_s, u"[s]"_s}, u"RUNR2:TC"_s, u"@n5.3"_s, 14},
      {{u"CV[%]"_s}, u"RUNR2:CVTC"_s, u"@n5.1"_s, 11},
      {{u"Diff[%]"_s}, u"RUNR2:TCTCT"_s, u"@n-6.1"_s, 11},
      {{u"Flight"_s, u"time"_s, u"[s]"_s}, u"RUNR2:TF"_s, u"@n5.3"_s, 14},
      {{u"CV[%]"_s}, u"RUNR2:CVTF"_s, u"@n5.1"_s, 11},
      {{u"Diff[%]"_s}, u"RUNR2:TFTFT"_s, u"@n-6.1"_s, 11},
      {{u"Vertical"_s, u"oscillation"_s, u"[cm]"_s}, u"RUNR2:DV"_s, u"@n4.1"_s, 15},
      {{u"Diff[%]"_s}, u"RUNR2:DVDVT"_s, u"@n-6.1"_s, 11},
      {{u"Stride"_s, u"length"_s, u"[m]"_s}, u"RUNR2:SL"_s, u"@n5.3"_s, 12},
      {{u"Diff[%]"_s}, u"RUNR2:SLSLT"_s, u"@n-6.1"_s, 11},
      {{u"Stride"_s, u"frequency"_s, u"[Hz]"_s}, u"RUNR2:SF"_s, u"@n5.2"_s, 15},
      {{u"Diff[%]"_s}, u"RUNR2:SFSFT"_s, u"@n-6.1"_s, 11},
      {{u"Work"_s, u"per meter"_s, u"[J]"_s}, u"RUNR2:WORKMETER"_s, u"@n6.3"_s, 14},
      {{u"Diff[%]"_s}, u"RUNR2:WMWMT"_s, u"@n-6.1"_s, 11},
      {{u"VO2"_s, u"expenditure"_s, u"[ml/kg/min]"_s}, u"RUNR2:VO2E"_s, u"@n6.2"_s, 17},
      {{u"Diff[%]"_s}, u"RUNR2:VO2EVO2T"_s, u"@n-6.1"_s, 11},
      {{u"Power"_s, u"printed column|Average"_s, u"[W/kg]"_s}, u"RUNR2:AP"_s, u"@n6.2"_s, 14},
      {{u"Instant"_s, u"[W/kg]"_s}, u"RUNR2:PI"_s, u"@n6.2"_s, 14},
  };
}

// Heading lines sit at 7, 10.5 and 14 mm, so a third line ends at 17.5, above the rule at 19.5.
constexpr double kHeadingLine = 3.5;

// The ExcelRun block: heading, field, rounding step. Column 0 (the name) is written apart.
struct ExcelColumn {
  QString heading;
  const char16_t* field;
  double step;
};

// Figure k of this list goes to sheet column k + 3, after name, date and time, so these 19 entries
// fill the 22 columns whose widths are set.
std::vector<ExcelColumn> excelFigures() {
  return {{u"Velocity"_s, u"RUNR2:VH", 0.01},
          {u"tc[s]"_s, u"RUNR2:TC", 0.001},
          {u"tc CV[%]"_s, u"RUNR2:CVTC", 0.01},
          {u"tc Diff[%]"_s, u"RUNR2:TCTCT", 0.01},
          {u"tf[s]"_s, u"RUNR2:TF", 0.001},
          {u"tf CV[%]"_s, u"RUNR2:CVTF", 0.01},
          {u"tf Diff[%]"_s, u"RUNR2:TFTFT", 0.01},
          {u"Vertical oscillation[cm]"_s, u"RUNR2:DV", 0.01},
          {u"Vertical oscillatiopn Diff[%]"_s, u"RUNR2:DVDVT", 0.01},
          {u"Stride length[m]"_s, u"RUNR2:SL", 0.001},
          {u"Stride length Diff[%]"_s, u"RUNR2:SLSLT", 0.001},
          {u"Stride frequency[Hz]"_s, u"RUNR2:SF", 0.01},
          {u"Stride frequency Diff[%]"_s, u"RUNR2:SFSFT", 0.01},
          // Marked: the catalogue would take "Work/m" for a path.
          {QString::fromLatin1(shownText("Work/m[J]")), u"RUNR2:WORKMETER", 0.001},
          {QString::fromLatin1(shownText("Work/m[Diff]")), u"RUNR2:WMWMT", 0.01},
          {u"VO2 exp.[ml/kg/min]"_s, u"RUNR2:VO2E", 0.01},
          {u"VO2 exp. Diff[%]"_s, u"RUNR2:VO2EVO2T", 0.01},
          {u"Average power[W]"_s, u"RUNR2:AP", 0.01},
          {u"Instant power[W]"_s, u"RUNR2:PI", 0.01}};
}

}  // namespace

ReportLayout runAnalyseLayout() {
  ReportLayout layout;
  layout.title = u"Running analysis"_s;
  layout.page.orientation = QPageLayout::Landscape;
  layout.font.pointSize = 8;
  ReportFont brand;
  brand.family = u"Impact"_s;
  brand.pointSize = 14;
  layout.pageHeader = band(22, {text({0, 0, 150, 8}, u"Running analysis"_s).withFont(boldFont(14)),
                                text({220, 0, 57, 8}, u"Kinovar"_s).withFont(brand).aligned(Align::Right),
                                text({0, 10, 277, 5},
                                     u"Diff[%] means difference between measured parameters and theoretical "
                                     u"parameters for optimal running economy at the measured velocity"_s),
                                line(0, 17, 277, 17)});

  // Name and id on the group's first line; the column headings are added to the same band below,
  // so they repeat for every person.
  std::vector<ReportItem> header{text({0, 0, 15, 5}, u"Name:"_s),
                                 field({16, 0, 70, 5}, u"RUNR1:ATHLETE"_s, u"@s30"_s),
                                 text({95, 0, 10, 5}, u"Id:"_s),
                                 field({106, 0, 20, 5}, u"RUNR1:ATHLETEID"_s, u"@n6"_s).aligned(Align::Left)};
  std::vector<ReportItem> detail;
  // Left edge of the current column; after the loop it holds the total width, which the rule under
  // the headings spans.
  double x = 0;
  for (const PrintedColumn& column : printedColumns()) {
    for (int i = 0; i < column.heading.size(); ++i)
      // A millimetre short of the next column, as the figures are: a heading that fills its box
      // ("Oscillation") would otherwise run into the next ("OscillationDiff[%]").
      header.push_back(text({x, 7 + kHeadingLine * i, column.width - 1, kHeadingLine}, column.heading[i])
                           .withFont(boldFont(7)));
    detail.push_back(field({x, 0, column.width - 1, 4.5}, column.field, column.picture));
    x += column.width;
  }
  header.push_back(line(0, 19.5, x, 19.5));
  // Grouped on RUNR1:ATHLETEID with the 21 mm heading band above each group and an empty 4 mm band
  // after it.
  layout.groups.push_back(group(u"RUNR1:ATHLETEID"_s, band(21, std::move(header)), band(4, {})));
  layout.detail = band(4.5, std::move(detail));
  return layout;
}

ReportOutcome RunAnalyseReport(QWidget* parent) {
  // RunRep1 rows in athlete-id key order, each joined to the RunRep2 rows with the same test
  // number through RUNR2:KeyTestNo.
  auto rows = std::make_unique<TableRows>(
      TableOrder{u"RunRep1"_s, u"RUNR1:KeyAthleteId"_s},
      std::vector<JoinedTable>{{u"RunRep2"_s, u"RUNR2:KeyTestNo"_s, {{u"RUNR1:TESTNO"_s, u"RUNR2:TESTNO"_s}}}});
  return ReportRun(u"RunAnalyseReport"_s, runAnalyseLayout(), std::move(rows)).run(parent);
}

void RunAnalyseToExcel() {
  using tables::TableAccess;
  const std::vector<ExcelColumn> figures = excelFigures();
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
  int row = run.row();
  run.setWidth(0, 25);
  // Columns 1 to 21 (date, time and the 19 figures) get width 15; the name column gets 25.
  for (int k = 1; k < 22; ++k) run.setWidth(k, 15);
  // The time of day, as the printout heads it (French "Heure", not the duration's "Temps").
  QStringList headings{translated("Name"), translated("Date"), translatedSense("time of day|Time")};
  for (const ExcelColumn& column : figures) headings << TranslateString(column.heading);
  run.writeHeader(row++, headings);

  TableAccess& persons = TableAccess::of(u"RunRep1");
  TableAccess& results = TableAccess::of(u"RunRep2");
  const bool personsOpen = persons.open();
  // RunRep2 is opened only when RunRep1 opened, and each is closed below only if it was opened
  // here; a failed open leaves just the header row.
  const bool resultsOpen = personsOpen && results.open();
  if (resultsOpen) {
    const auto* name = persons.field(u"RUNR1:ATHLETE");
    const auto* testNo = persons.field(u"RUNR1:TESTNO");
    const auto* resultKey = results.key(u"RUNR2:KeyTestNo");
    WorkSteps steps(persons.records());
    persons.scanInOrder(persons.key(u"RUNR1:KeyAthleteId"), 0, [&](tables::Record& r) {
      // When the progress stops, returning false ends the walk; rows already written stay in the
      // sheet.
      if (!steps.next()) return false;
      run.writeText(row, 0, r.text(name).trimmed());
      // The record is cleared and given only this row's test number, so fetch looks RunRep2 up by
      // that number alone.
      results.record().clear();
      results.record().set(u"RUNR2:TESTNO", r.get<int32_t>(testNo));
      // A test without a RunRep2 row still gets its line, holding only the name.
      if (results.fetch(resultKey)) {
        const tables::Record& result = results.record();
        run.writeDate(row, 1, result.get<int32_t>(u"RUNR2:DATE"));
        run.writeTime(row, 2, result.get<int32_t>(u"RUNR2:TIME"));
        for (size_t k = 0; k < figures.size(); ++k)
          run.writeNumber(row, int(k) + 3, result.get<double>(figures[k].field), figures[k].step);
      }
      ++row;
      return true;
    });
  }
  if (resultsOpen) results.close();
  if (personsOpen) persons.close();
  // Starting at row 5 with three persons, the header takes 5 and the persons 6 to 8, leaving row
  // at 9; advanceRow(9 - 5 + 1 = 5) passes the block and one empty row.
  run.advanceRow(row - run.row() + 1);
  run.finish();
}

}  // namespace kinovar::reports_field_rehab
