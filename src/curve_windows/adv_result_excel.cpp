/*
 * Writes the curve window's interval results into the shared Excel session. Each result row gets
 * its own sheet, found by its item's caption, and one export writes a line on every such sheet at
 * the same row number. resultSheetNames picks the sheet names. SelectResultSheet activates or adds
 * each sheet, writing the header on a new one and recording the name Excel gave it.
 * AdvResultToExcel fills the cells and then moves the session's row on. Column positions depend on
 * the window kind: the advanced layout has two load columns before the interval columns.
 */
#include "curve_windows/adv_result_excel.h"

#include <QHash>
#include <array>
#include <cmath>

#include "lists/curve_helpers.h"
#include "numeric/number_text.h"
#include "platform/shown_text.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "translation/tp_str.h"

namespace kinovar::curve_windows {

using curve_analysis::ResultQueue;
using curve_analysis::ResultRow;
using spreadsheet::ExcelRun;
using spreadsheet::ExcelSession;

namespace {

// The session's row when no result sheet exists yet: the first row under the header.
constexpr int kFirstResultRow = 2;
// Row 1 holds the column titles on every result sheet, which is why data starts at
// kFirstResultRow.
constexpr int kResultHeaderRow = 1;

// The columns both layouts share, then the advanced layout's loads, then the interval.
const char* const kTestTitles[] = {shownText("Name"),  shownText("Exercise"), shownText("Date"),
                                   shownText("Time:"), shownText("Side:"),    shownText("Description:")};
const char* const kLoadTitles[] = {shownText("External load:"), shownText("Total load:")};
const char* const kIntervalTitles[] = {shownText("t1"), shownText("t2"), shownText("Interval")};

// Offsets of the layout: the advanced window's has the two load columns before the interval.
int intervalOffset(int windowKind) { return windowKind == kAdvancedCurveWindow ? 8 : 6; }
// The values start three columns after the interval's start, past t1, t2 and the interval: 8 + 3 =
// 11 for the advanced layout, 6 + 3 = 9 otherwise.
int valuesOffset(int windowKind) { return intervalOffset(windowKind) + 3; }

// The thirteen values in the order they are written, one column each from valuesOffset. These are
// pointers into `row`, so the array must not outlive it.
std::array<const QString*, 13> cellsOf(const ResultRow& row) {
  return {&row.y1,   &row.y2,   &row.minimum,           &row.minimumAt, &row.maximum,  &row.maximumAt, &row.mean,
          &row.standardDeviation, &row.rms, &row.slope, &row.integral, &row.span, &row.path};
}

}  // namespace

// Each name is counted as it appears, so its first row keeps the bare name and later rows get
// their count: items A, B, A give A, B, "A (2)".
QStringList resultSheetNames(const ResultQueue& rows) {
  QStringList names;
  QHash<QString, int> seen;
  for (const ResultRow& row : rows) {
    // Only the trimmed caption before its bracket counts, so captions that differ only after the
    // bracket share a name and are numbered apart.
    const QString name = TextBeforeBracket(row.item).trimmed();
    const int count = ++seen[name];
    names << (count == 1 ? name : name + QStringLiteral(" (%1)").arg(count));
  }
  return names;
}

// Widths are set for columns 0, 1, 2, 3 and 5; column 4 (side) keeps its default width.
void WriteResultSheetHeader(ExcelRun& run, int windowKind) {
  QStringList texts;
  for (const char* title : kTestTitles) texts << translated(title);
  if (windowKind == kAdvancedCurveWindow)
    for (const char* title : kLoadTitles) texts << translated(title);
  for (const char* title : kIntervalTitles) texts << translated(title);
  for (const char* title : kResultCellTitles) texts << translated(title);
  run.setWidth(0, 25);
  run.setWidth(1, 25);
  run.setWidth(2, 15);
  run.setWidth(3, 15);
  run.setWidth(5, 25);
  run.writeHeader(kResultHeaderRow, texts);
}

// The session is searched by the wanted name, but Excel may give ADDSHEET's sheet another name.
// Later selections therefore use the given name kept by keepSheetName. Only a newly added sheet
// gets the header, written before its first data row.
void SelectResultSheet(ExcelRun& run, const QString& name, int windowKind) {
  ExcelSession& session = ExcelSession::instance();
  if (session.sheetNames().contains(name)) {
    run.excel().SELECTSHEET(session.givenSheetName(name));
    return;
  }
  const QString given = run.excel().ADDSHEET(name);
  run.excel().SELECTSHEET(given);
  WriteResultSheetHeader(run, windowKind);
  session.keepSheetName(name, given);
}

void AdvResultToExcel(const ResultQueue& rows, const ResultHeader& header, int windowKind) {
  const PrintedTestFacts& test = header.test;
  ExcelSession& session = ExcelSession::instance();
  // With no result sheet yet, the export starts at row 2, under the header the first
  // SelectResultSheet writes.
  if (session.sheetNames().isEmpty()) session.setRow(kFirstResultRow);
  ExcelRun run(spreadsheet::ExcelVariant::CallerStartsSession);
  // The row is read once, so every sheet gets its line at this same row number.
  const int row = run.row();
  const QStringList sheets = resultSheetNames(rows);
  const QString side = SideNames(test.side).trimmed();  // blank outside 1 to 3
  const int interval = intervalOffset(windowKind);
  for (size_t r = 0; r < rows.size(); ++r) {
    SelectResultSheet(run, sheets[qsizetype(r)], windowKind);
    run.writeText(row, 0, header.person.trimmed());
    run.writeText(row, 1, header.exercise.trimmed());
    run.writeDate(row, 2, test.date);
    run.writeTime(row, 3, test.time);
    run.writeText(row, 4, side);
    run.writeText(row, 5, test.description.trimmed());
    if (windowKind == kAdvancedCurveWindow) {
      run.writeNumber(row, 6, std::trunc(test.externalLoad));
      run.writeNumber(row, 7, std::trunc(test.totalLoad));
    }
    run.writeNumber(row, interval, test.t1, 0.01);
    run.writeNumber(row, interval + 1, test.t2, 0.01);
    // The interval is rounded to hundredths before it is written: t1 1.234 and t2 2.5 give 1.266,
    // written as 1.27.
    run.writeNumber(row, interval + 2, spreadsheet::roundedTo(test.t2 - test.t1, 0.01), 0.01);
    int k = valuesOffset(windowKind);
    // Each value's text is read as a number through TextToReal.
    for (const QString* cell : cellsOf(rows[r])) run.writeNumber(row, k++, TextToReal(*cell), 0.001);
  }
  // The row advances once per export, not once per sheet, so the next export lands one row lower
  // on all sheets alike.
  run.advanceRow(1);
  run.finish();
}

}  // namespace kinovar::curve_windows
