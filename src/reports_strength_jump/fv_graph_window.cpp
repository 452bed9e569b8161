/*
 * Window showing the force-velocity graph above a list of each set's values at the marker. It
 * reads the sets once at construction into a ForceVelocityGraph and builds its menus, with Graph
 * Options actions writing GraphOptions fields and then redrawing. Redrawing rebuilds the chart
 * model and the list from the graph; a pick event from the chart region moves the marker and
 * refreshes them. The Options menu copies, exports and prints the current chart model or list.
 * writeForceVelocityPicture renders the same chart outside the window from a freshly read graph.
 */
#include "reports_strength_jump/fv_graph_window.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/latin1.h"
#include "core/picture.h"
#include "lists/curve_helpers.h"
#include "platform/shown_text.h"
#include "report_selection/bar_graph_window.h"
#include "report_selection/export_steps.h"
#include "reports_strength_jump/fv_graph_chart.h"
#include "reports_strength_jump/fv_graph_excel.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/power_exports.h"
#include "reports_strength_jump/power_reports.h"
#include "shell/global_data.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "translation/tp_str.h"
#include "widgets/chart_region.h"

namespace kinovar::reports_strength_jump {

namespace {

// The list's columns: title and picture.
constexpr const char* kListColumns[][2] = {
    {"Name", "@s20"},  {"Date", "@D6"},      {"Condition", "@s10"}, {"Side", "@s10"},
    {"bw", "@n5.1"},   {"1RM", "@n5.1"},      {"Ext. Load", "@n-6.1"}, {"Tot Load", "@n5.1"},
    {"% of 1RM", "@n_3"}, {"Power", "@n_6.1"}, {"Force", "@n_6.1"},     {"Velocity", "@n5.2"}};

}  // namespace

// The graph is read from the tables only here, so the window shows the data as it was when opened.
ForceVelocityGraphWindow::ForceVelocityGraphWindow(QWidget* parent)
    : KitWindow({.procedure = latin1("FVReportGraphR2"), .caption = latin1("Force velocity tests"),
                  .settingsKey = latin1("FVReportGraphR2"), .helpTopic = latin1("1036.htm")},
                 parent),
      graph_(std::make_unique<ForceVelocityGraph>(readGraphSets())) {
  setObjectName(latin1("FVWINDOW1"));
  setWindowTitle(translated("Force velocity tests"));
  const testkit::MenuFrame frame = testkit::buildMenuFrame(*this);
  QVBoxLayout* layout = frame.layout;
  region_ = testkit::named(new ChartRegion(kTestChartRegion, this), "FVGRAPH1");
  // The region sends its pick events to this window, where event() handles them.
  region_->setReceiver(this);
  view_ = new charts::ChartView;
  region_->setChart(view_);
  region_->setMinimumSize(640, 360);
  // Chart and list share the height 3 to 1.
  layout->addWidget(region_, 3);
  list_ = testkit::named(new QTreeWidget(this), "LIST1");
  list_->setRootIsDecorated(false);
  QStringList titles;
  // Column titles come from kListColumns; refreshList fills the cells in the same order and must
  // stay in step with it.
  for (const auto& column : kListColumns) titles << translated(column[0]);
  list_->setHeaderLabels(titles);
  list_->setMinimumHeight(120);
  layout->addWidget(list_, 1);
  buildMenus(frame.menus, frame.options);
  resize(900, 680);
  redraw();
}

// Finds the Graph Options menu by its object name, so it works only after that menu has been
// created and named. The action starts from the option's current value, and each toggle writes the
// option through the member pointer and then redraws.
QAction* ForceVelocityGraphWindow::option(const char* name, const char* text, bool GraphOptions::*flag) {
  auto* menu = layout()->menuBar()->findChild<QMenu*>(latin1("GRAPHOPTIONS"));
  QAction* action = menu->addAction(translated(text));
  action->setObjectName(latin1(name));
  action->setCheckable(true);
  action->setChecked(graph_->options.*flag);
  connect(action, &QAction::toggled, this, [this, flag](bool on) {
    graph_->options.*flag = on;
    optionsChanged();
  });
  return action;
}

void ForceVelocityGraphWindow::buildMenus(QMenuBar* bar, QMenu* options) {
  options->setObjectName(latin1("OPTIONS"));
  QAction* copy = options->addAction(translated("&Copy Graph to Clipboard"));
  copy->setObjectName(latin1("OPTIONSCOPYGRAPHTOCLIPBOARD"));
  // Copies the model and size currently shown, marker line included.
  connect(copy, &QAction::triggered, this, [this] { charts::copyToClipboard(view_->model(), view_->size()); });
  QAction* summary = options->addAction(translated("&Force/Velocity summary to Excel"));
  summary->setObjectName(latin1("OPTIONSEXPORTITEM22"));
  connect(summary, &QAction::triggered, this, [this] {
    FVSummaryToExcel();
    redraw();
  });
  QAction* table = options->addAction(translated("&Table to Excel"));
  table->setObjectName(latin1("OPTIONSEXPORTTABLETOEXCEL"));
  // The table follows the current options and marker, since it is built from listRow.
  connect(table, &QAction::triggered, this, [this] { forceVelocityTableToExcel(*graph_, glo().loadUnitText); });
  QAction* print = options->addAction(translated("&Print Graph"));
  print->setObjectName(latin1("OPTIONSPRINTGRAPH"));
  connect(print, &QAction::triggered, this, &ForceVelocityGraphWindow::printGraph);
  QAction* report = options->addAction(translated("&Print Report"));
  report->setObjectName(latin1("ITEMPRINTREPORT"));
  connect(report, &QAction::triggered, this, &ForceVelocityGraphWindow::printReport);
  QAction* close = options->addAction(translated("&Close"), this, &QWidget::close);
  close->setObjectName(latin1("OPTIONSEXIT"));

  QMenu* graphOptions = bar->addMenu(translated("&Graph Options"));
  graphOptions->setObjectName(latin1("GRAPHOPTIONS"));
  forceVelocity_ = option("FORCEVELOCITY", shownText("Force vs. &Velocity"), &GraphOptions::forceVelocity);
  powerLoad_ = graphOptions->addAction(translated("Power vs. &External Load"));
  powerLoad_->setObjectName(latin1("POWERLOAD"));
  powerLoad_->setCheckable(true);
  // Checking Power vs. External Load unchecks Force vs. Velocity; that toggle updates the option
  // and redraws through the connection made in option().
  connect(powerLoad_, &QAction::toggled, forceVelocity_, [this](bool on) { forceVelocity_->setChecked(!on); });
  connect(forceVelocity_, &QAction::toggled, powerLoad_, [this](bool on) {
    // Signals are blocked so this mirror update cannot toggle back into the connection above and
    // loop.
    const QSignalBlocker quiet(powerLoad_);
    powerLoad_->setChecked(!on);
  });
  graphOptions->addSeparator();
  correct_ = option("CORRECTFORBW", shownText("Correct for &Bodyweight"), &GraphOptions::correctForBw);
  // Disabled unless every set has a body weight; otherwise the option keeps its default of off.
  correct_->setEnabled(graph_->bodyWeightKnown());
  option("SHOWMARKER", shownText("Show &Marker"), &GraphOptions::showMarker);
  showTests_ = option("SHOWTEST", shownText("Show &Tests"), &GraphOptions::showTests);
  showForce_ = option("SHOWFORCE", shownText("Show &Force"), &GraphOptions::showForce);
  showPower_ = option("SHOWPOWER", shownText("Show &Power"), &GraphOptions::showPower);
  showLoad_ = option("SHOWLOAD", shownText("Show &Load"), &GraphOptions::showLoad);
  graphOptions->addSeparator();
  normal_ = graphOptions->addAction(translated("&Normal line fit"));
  normal_->setObjectName(latin1("SHOWMODENORMAL"));
  extended_ = graphOptions->addAction(translated("E&xtended line fit"));
  extended_->setObjectName(latin1("SHOWMODEEXTEND"));
  for (QAction* fit : {normal_, extended_}) fit->setCheckable(true);
  normal_->setChecked(true);
  // Uses triggered, not toggled, and sets both checks itself, so the two fit items stay exclusive
  // and clicking the checked one leaves it checked.
  connect(normal_, &QAction::triggered, this, [this] {
    normal_->setChecked(true);
    extended_->setChecked(false);
    graph_->options.fit = FitKind::Normal;
    optionsChanged();
  });
  connect(extended_, &QAction::triggered, this, [this] {
    extended_->setChecked(true);
    normal_->setChecked(false);
    graph_->options.fit = FitKind::Extended;
    optionsChanged();
  });
}

void ForceVelocityGraphWindow::optionsChanged() {
  // The four show items apply only in force-velocity mode; a null entry is skipped.
  for (QAction* item : {showTests_, showForce_, showPower_, showLoad_})
    if (item) item->setEnabled(graph_->showItemsEnabled());
  redraw();
}

void ForceVelocityGraphWindow::redraw() {
  // On the first draw the chart is built once only to learn where its x axis starts, the marker is
  // placed there, and the model is built again so the marker line is included.
  if (!graph_->markerPlaced()) {
    // The marker starts at the origin of the x axis as laid out for this chart.
    view_->setModel(forceVelocityChart(*graph_, glo().loadUnit, glo().loadUnitText));
    graph_->placeMarkerAt(view_->frame().x.low);
  }
  view_->setModel(forceVelocityChart(*graph_, glo().loadUnit, glo().loadUnitText));
  refreshList();
}

void ForceVelocityGraphWindow::refreshList() {
  // The list is rebuilt from scratch, one row per set in set order.
  list_->clear();
  for (int i = 0; i < graph_->setCount(); ++i) {
    const MarkerListRow row = graph_->listRow(i);
    const QString cells[] = {row.name,
                             formatPicture(u"@D6", row.date),
                             row.condition,
                             row.side,
                             shownPicture(u"@n5.1", row.bw),
                             shownPicture(u"@n5.1", row.oneRm),
                             shownPicture(u"@n-6.1", row.externalLoad),
                             shownPicture(u"@n5.1", row.totalLoad),
                             shownPicture(u"@n_3", row.percentOfOneRm),
                             shownPicture(u"@n_6.1", row.power),
                             shownPicture(u"@n_6.1", row.force),
                             shownPicture(u"@n5.2", row.velocity)};
    auto* item = new QTreeWidgetItem(list_);
    for (int c = 0; c < int(std::size(cells)); ++c) {
      item->setText(c, cells[c].trimmed());
      // Columns after Side hold numbers and are right-aligned.
      if (c > 3) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The name shows in its set's curve colour, tying the row to the chart.
    item->setForeground(0, CurveColor(row.colour));
  }
  for (int c = 0; c < list_->columnCount(); ++c) list_->resizeColumnToContents(c);
}

void ForceVelocityGraphWindow::press(QPointF position) {
  // Without sets there is no list or curve to update.
  if (graph_->setCount() == 0) return;
  const charts::PlotFrame& frame = view_->frame();
  // The pressed pixel is turned into a chart value, a velocity or an external load depending on
  // the mode.
  const double x = view_->valueAt(position).x();
  graph_->press(x, frame.x.low, frame.x.high);
  // With the marker hidden the chart would not change, so only the list is refreshed.
  if (graph_->options.showMarker)
    redraw();
  else
    refreshList();
}

bool ForceVelocityGraphWindow::event(QEvent* event) {
  if (event->type() == kPickPointEvent) {
    press(static_cast<ChartRegionEvent*>(event)->position());
    return true;
  }
  return KitWindow::event(event);
}

void ForceVelocityGraphWindow::printGraph() {
  const QString picture = report_selection::graphPictureName();
  // Prints only if the picture file was written.
  if (report_selection::writeGraphPicture(view_->model(), view_->size(), picture)) report_selection::PrintGraph(this);
}

void ForceVelocityGraphWindow::printReport() {
  // The graph follows only when the report was printed from its preview.
  FVReportText(groupText_, this);
  if (ReportPrintPending() == 0) printGraph();
}

bool writeForceVelocityPicture(const QString& fileName, QSize size) {
  // A fresh graph with default options and no marker placed, so the picture shows force-velocity
  // curves without a marker line.
  const ForceVelocityGraph graph(readGraphSets());
  return report_selection::writeGraphPicture(forceVelocityChart(graph, glo().loadUnit, glo().loadUnitText), size, fileName);
}

void provideForceVelocityGraphWindow() { testkit::provideTestWindow<ForceVelocityGraphWindow>(latin1("FVReportGraphR2")); }

}  // namespace kinovar::reports_strength_jump
