/*
 * Writes the marker list of the force-velocity graph to a spreadsheet through ExcelRun: a header
 * row at the run's current row, then one row per set from listRow, so the values follow the
 * current options and marker. Text columns are trimmed; numeric columns are written with a
 * precision of 0.1, except velocity at 0.01. Afterwards the run's row is moved past the block and
 * finish reports success.
 */
#include "reports_strength_jump/fv_graph_excel.h"

#include <QStringList>

#include "core/picture.h"
#include "spreadsheet/excel_run.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

bool forceVelocityTableToExcel(const ForceVelocityGraph& graph, const QString& loadUnitText) {
  using spreadsheet::ExcelRun;
  // The workbook belongs to this export but sits inside the session's spreadsheet run.
  ExcelRun run(spreadsheet::ExcelVariant::OwnWorkbookInSession);
  const QString unit = QStringLiteral(" ") + loadUnitText.trimmed();
  int row = run.row();
  run.writeHeader(row, {translated("Name"), translated("Exercise"), translated("Condition"), translated("Date"), translated("Side"),
                        translated("Body weight"), translated("1RM") + unit, translated("Ext. Load") + unit, translated("Tot. Load") + unit,
                        translated("% of 1RM"), translated("Power"), translated("Force"), translated("Velocity")});
  // Widths only for name, exercise and date; other columns keep the default.
  run.setWidth(0, 25);
  run.setWidth(1, 25);
  run.setWidth(3, 15);
  for (int i = 0; i < graph.setCount(); ++i) {
    const MarkerListRow r = graph.listRow(i);
    ++row;
    run.writeText(row, 0, r.name.trimmed());
    // The graph title is the last set's machine, so every row repeats it.
    run.writeText(row, 1, graph.title().trimmed());
    run.writeText(row, 2, r.condition.trimmed());
    run.writeText(row, 3, formatPicture(u"@D18", r.date).trimmed());
    run.writeText(row, 4, r.side.trimmed());
    // Columns 5 to 11 in header order; the whole-number percentage is widened to double for
    // writeNumber.
    const double values[] = {r.bw, r.oneRm, r.externalLoad, r.totalLoad, double(r.percentOfOneRm), r.power, r.force};
    for (int k = 0; k < 7; ++k) run.writeNumber(row, 5 + k, values[k], 0.1);
    run.writeNumber(row, 12, r.velocity, 0.01);
  }
  // One empty row below the block.
  run.advanceRow(row - run.row() + 2);
  return run.finish();
}

}  // namespace kinovar::reports_strength_jump
