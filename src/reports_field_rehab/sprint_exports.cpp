/*
 * Turns a SprintColumns build into two exports with the same content. writeSprintExcel writes
 * labels, distance titles, one row per test and the means as a block through an ExcelRun,
 * beginning at the run's current row. sprintTextLines builds the header, title and field lines as
 * strings, with pictures formatting the numbers, and leaves the means out.
 */
#include "reports_field_rehab/sprint_exports.h"

#include "core/picture.h"
#include "core/work_progress.h"
#include "file_windows/text_line.h"
#include "spreadsheet/excel_run.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

namespace {

// Layout column of distance k (0-based): column c + 2 stays empty.
int sprintDistanceColumn(size_t k) { return 3 + int(k); }

}  // namespace

bool writeSprintExcel(const SprintColumns& columns, const QString& groupText) {
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
  // The block's height is taken relative to this starting row, so the count passed to advanceRow
  // at the end covers only this block.
  const int start = run.row();
  int row = start;
  // writeHeader leaves the row where it is, so the value goes into column 1 of the same row and
  // only then is the row advanced.
  run.writeHeader(row, {translated("Start mode:")});
  run.writeText(row++, 1, file_windows::clipped(columns.startMode));
  run.writeHeader(row, {translated("Group:")});
  run.writeText(row++, 1, file_windows::clipped(groupText));
  run.writeHeader(row, {translated("Name"), translated("Date")});
  QStringList distances;
  for (int32_t distance : columns.distances) distances << QString::number(distance) + QStringLiteral("m");
  // The distance titles share the Name/Date title row and start at column 3. For distances {10,
  // 20, 30}, "10m" goes in column 3, "20m" in 4 and "30m" in 5.
  if (!distances.isEmpty()) run.writeHeader(row, distances, sprintDistanceColumn(0));
  ++row;
  run.setWidth(0, 25);
  run.setWidth(1, 15);
  WorkSteps steps(int64_t(columns.rows.size()));
  for (const SprintColumns::Row& test : columns.rows) {
    // When next() returns false the remaining tests are skipped, but the averages row and finish()
    // still run.
    if (!steps.next()) break;
    run.writeText(row, 0, file_windows::clipped(test.name));
    run.writeDate(row, 1, test.date);
    for (size_t k = 0; k < test.times.size(); ++k) run.writeNumber(row, sprintDistanceColumn(k), test.times[k], 0.001);
    ++row;
  }
  run.writeHeader(row, {translated("Averages:")});
  for (size_t k = 0; k < columns.means.size(); ++k) run.writeNumber(row, sprintDistanceColumn(k), columns.means[k], 0.001);
  // Example: start 10 with three tests gives labels on 10–11, titles on 12, tests on 13–15 and
  // averages on 16, so row is 16 and 16 − 10 + 2 = 8 puts the next block at 18.
  run.advanceRow(row - start + 2);
  return run.finish();
}

QStringList sprintTextLines(const SprintColumns& columns, const QString& groupText) {
  using file_windows::fieldLine;
  // The two header lines put the value straight after the label; the start mode fills its 30
  // characters, as the file has always had it.
  QStringList lines{translated("StartMode:") + columns.startMode.leftJustified(30, u' ', true),
                    translated("Group:") + file_windows::clipped(groupText)};
  // One title per distance, formatted with the @n3 picture, so the titles line up with the time
  // fields below them.
  QStringList titles{translated("Test no"), translated("Name"), translated("Date")};
  for (int32_t distance : columns.distances) titles << formatPicture(u"@n3", double(distance));
  lines << file_windows::titleLine(titles, file_windows::Titles::AsGiven);
  for (const SprintColumns::Row& test : columns.rows) {
    QStringList fields{formatPicture(u"@n_6", double(test.testNo)), test.name, formatPicture(u"@D8", double(test.date))};
    for (float time : test.times) fields << formatPicture(u"@n_8`3", time);
    lines << fieldLine(fields);
  }
  return lines;
}

}  // namespace kinovar::reports_field_rehab
