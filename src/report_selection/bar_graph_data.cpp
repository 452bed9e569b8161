/*
 * Builds the bar chart data for one parameter of a training or jump series from the report work
 * tables. barParameters() lists a mode's parameters with their code and bar colour;
 * buildBarGraph() takes the parameter's colour and name, reads only the first row of the test's
 * head table for the caption and feedback reference, then adds one bar per row of the series
 * table, up to kMaxBars.
 */
#include "report_selection/bar_graph_data.h"

#include "core/latin1.h"
#include "platform/shown_text.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::report_selection {

namespace {

bool isTraining(BarGraphMode mode) { return mode == BarGraphMode::TrainingSeries; }

// The bar value field of each parameter, by mode and code.
const char* valueField(BarGraphMode mode, int code) {
  static const char* training[] = {"TR2REP:AVGP", "TR2REP:AVGV", "TR2REP:PEAKVEL", "TR2REP:TIMETOPEAKVEL",
                                   "TR2REP:AVGF", "TR2REP:DISPLACEMENT"};
  static const char* jumps[] = {"JMPR3B:HCG", "JMPR3B:TC"};
  // Training codes 1 to 6 pick the field at the same place in the list; any other code falls back
  // to the first field.
  if (isTraining(mode)) return code >= 1 && code <= 6 ? training[code - 1] : training[0];
  // Both jump modes use the same fields: code 2 reads contact time, every other code jump height.
  return code == 2 ? jumps[1] : jumps[0];
}

}  // namespace

std::vector<BarParameter> barParameters(BarGraphMode mode) {
  if (isTraining(mode))
    return {{latin1(shownText("Average power[W]")), 1, 4},          {latin1(shownText("Average velocity[m/s]")), 2, 2},
            {latin1(shownText("Peak velocity[m/s]")), 3, 2},        {latin1(shownText("Time to peak velocity[s]")), 4, 12},
            {latin1(shownText("Average force[N]")), 5, 1},          {latin1(shownText("Load displacement[cm]")), 6, 0}};
  return {{latin1(shownText("Jump height[cm]")), 1, 2}, {latin1(shownText("Contact time[ms]")), 2, 1}};
}

QString defaultBarTitle(BarGraphMode mode) { return latin1(isTraining(mode) ? shownText("Training series") : shownText("Jump series")); }

BarGraph buildBarGraph(BarGraphMode mode, int parameterCode, const QString& title) {
  BarGraph graph;
  int colour = 0;
  QString name;
  for (const BarParameter& p : barParameters(mode))
    if (p.code == parameterCode) colour = p.colour, name = p.name;
  graph.chart.kind = charts::ResultKind::Bars;
  graph.chart.title = title;
  graph.chart.xTitle = translated(isTraining(mode) ? shownText("Repetition") : shownText("Jump number"));
  graph.chart.yTitle = TranslateString(name);
  graph.chart.referenceColor = kReferenceColour;

  // The caption and the reference from the test's own row: the one marked test.
  tables::TableAccess& head = tables::TableAccess::of(isTraining(mode) ? u"TRAIN1Rep" : u"JumpRep3a");
  if (head.open()) {
    // The callback answers false, so only the first row of the head table is read.
    head.scan([&](tables::Record& r) {
      double reference = 0;
      if (isTraining(mode)) {
        graph.caption = r.text(head.field(u"TR1REP:ATHLETENAME")).trimmed() + latin1(" - ") +
                        r.text(head.field(u"TR1REP:MACHINENAME")).trimmed();
        // Training takes its reference power only when the test had feedback switched on; jumps
        // always take their feedback level.
        if (r.get<int>(u"TR1REP:FEEDBACK") != 0) reference = r.get<double>(u"TR1REP:TRAINPOWER");
      } else {
        graph.caption = r.text(head.field(u"JMPR3A:ATHLETE")).trimmed() + latin1(" - ") +
                        r.text(head.field(u"JMPR3A:DESCRIPTION")).trimmed();
        reference = r.get<double>(u"JMPR3A:FEEDBACKLEVEL");
      }
      // Only parameter 1 (average power or jump height) gets the reference line, and a reference
      // of 0 draws none.
      if (parameterCode == 1 && reference != 0) graph.chart.referenceLevel = reference;
      return false;
    });
    head.close();
  }

  tables::TableAccess& rows = tables::TableAccess::of(isTraining(mode) ? u"TRAIN2Rep" : u"JumpRep3b");
  // If the series table cannot be opened, the graph keeps its titles and caption but has no bars.
  if (!rows.open()) return graph;
  const tables::FieldDef* field = rows.field(QString::fromLatin1(valueField(mode, parameterCode)));
  bool first = true;
  rows.scan([&](tables::Record& r) {
    // The rebound jumps leave out the table's first row.
    if (first && mode == BarGraphMode::ReboundJumps) {
      first = false;
      return true;
    }
    first = false;
    graph.chart.values.push_back(r.get<double>(field));
    graph.chart.colors.push_back(colour);
    graph.chart.labels.push_back(QString::number(graph.chart.values.size()));
    // Answering false ends the scan, so at most kMaxBars bars are read.
    return graph.chart.values.size() < size_t(kMaxBars);
  });
  rows.close();
  return graph;
}

}  // namespace kinovar::report_selection
