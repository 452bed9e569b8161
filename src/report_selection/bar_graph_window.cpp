/*
 * Builds the "Graph" window and the one-page graph printout. Choosing a parameter in the list, or
 * pressing Enter in the title field, rebuilds the bars through buildBarGraph() and shows them on
 * the ResultChart. Printing first writes the chart's current picture to the graph picture file;
 * PrintGraph() then prints that file through a report whose single row comes from a CallbackRows.
 * provideBarGraphWindow() registers the window and PrintGraph() under their entry point names.
 */
#include "report_selection/bar_graph_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "charts/result_chart.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "report/row_source.h"
#include "report_selection/export_steps.h"
#include "shell/window_entry_points.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "translation/tp_str.h"
#include "widgets/chart_region.h"

namespace kinovar::report_selection {

BarGraphWindow::BarGraphWindow(BarGraphMode mode, QWidget* parent)
    : KitWindow({.procedure = QStringLiteral("GraphWinBars"), .caption = QStringLiteral("Graph"), .settingsKey = QStringLiteral("GraphWinBars"), .helpTopic = QStringLiteral("1042.htm")},
                 parent),
      mode_(mode),
      parameters_(barParameters(mode)) {
  setObjectName(QStringLiteral("GRAPHWINBAR"));
  const testkit::MenuFrame frame = testkit::buildMenuFrame(*this);
  QVBoxLayout* layout = frame.layout;
  QMenu* options = frame.options;
  QAction* copy = options->addAction(translated("&Copy graph to clipboard"));
  copy->setObjectName(QStringLiteral("OPTIONSCOPYGRAPHTOCLIPBOARD"));
  connect(copy, &QAction::triggered, this, [this] { chart_->copyToClipboard(); });
  QAction* print = options->addAction(translated("&Print graph"));
  print->setObjectName(QStringLiteral("OPTIONSPRINTGRAPH"));
  connect(print, &QAction::triggered, this, [this] { printGraph(); });
  // Shown as the menu has it; it runs nothing.
  QAction* withReport = options->addAction(translated("Print &report with graph"));
  withReport->setObjectName(QStringLiteral("OPTIONSPRINTREPORTWITHGRAPH"));
  withReport->setEnabled(false);
  options->addAction(translated("&Close"), this, &QWidget::close)->setObjectName(QStringLiteral("OPTIONSCLOSE"));

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(translated("GraphTitle:")));
  // The default title is translated once here; later edits are passed to buildBarGraph() as typed.
  title_ = testkit::named(new QLineEdit(TranslateString(defaultBarTitle(mode))), "TITLETEXT");
  title_->setMaxLength(49);
  row->addWidget(title_, 1);
  layout->addLayout(row);
  auto* body = new QHBoxLayout;
  list_ = testkit::named(new QListWidget(this), "LIST1");
  for (const BarParameter& p : parameters_) list_->addItem(TranslateString(p.name));
  list_->setFixedWidth(220);
  body->addWidget(list_);
  auto* region = testkit::named(new ChartRegion(kTestChartRegion, this), "BARGRAPHREGION");
  region->setMinimumSize(560, 360);
  chart_ = std::make_unique<charts::ResultChart>(region);
  body->addWidget(region, 1);
  layout->addLayout(body, 1);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { redraw(); });
  connect(title_, &QLineEdit::returnPressed, this, [this] { redraw(); });
  // Set after the connections, so this selection also draws the first parameter's graph.
  list_->setCurrentRow(0);
  resize(860, 520);
}

BarGraphWindow::~BarGraphWindow() = default;

void BarGraphWindow::redraw() {
  // With no current row the list gives -1, which is read as the first parameter.
  const int row = std::max(0, list_->currentRow());
  const BarGraph graph = buildBarGraph(mode_, parameters_[size_t(row)].code, title_->text());
  // A head row with both fields blank still leaves " - " in the caption; in that case, or with no
  // caption at all, the window keeps its current title.
  if (!graph.caption.trimmed().isEmpty() && graph.caption != QStringLiteral(" - ")) setWindowTitle(graph.caption);
  if (graph.chart.values.empty())
    chart_->clear();
  else
    chart_->show(graph.chart);
}

report::ReportOutcome BarGraphWindow::printGraph() {
  const charts::ChartView* view = chart_->view();
  // The picture is written from the chart as shown now, at its current size; if writing fails
  // nothing is printed and the default outcome is returned.
  if (!writeGraphPicture(view->model(), view->size(), graphPictureName())) return {};
  return PrintGraph(this);
}

QString graphPictureName() { return QStringLiteral("TMPGRP.WMF"); }

report::ReportOutcome PrintGraph(QWidget* parent) {
  const QString picture = charts::pictureFileName(graphPictureName());
  // Looks for the file resolved against the program folder, so a picture written by an earlier
  // printGraph() or by other callers is printed.
  if (!QFileInfo::exists(ProgramFolder::resolve(picture))) {
    PromptService::tell(translated("There is no graph to print."));
    return {};
  }
  report::ReportLayout layout;
  layout.title = QStringLiteral("Graph");
  layout.page.size = QPageSize(QPageSize::A4);
  layout.page.orientation = QPageLayout::Landscape;
  layout.detail = report::band(180, {report::imageFile({0, 0, 267, 180}, picture)});
  // One page: the picture is the whole printout, whatever person the caller last read.
  bool given = false;
  // Gives exactly one row: the first call swaps given to true and answers true, every later call
  // answers false. The expected count of 1 sets the progress bar.
  auto rows = std::make_unique<report::CallbackRows>([&given](report::RowWriter&) { return !std::exchange(given, true); }, 1);
  return report::ReportRun(QStringLiteral("PrintGraph"), std::move(layout), std::move(rows)).run(parent);
}

void GraphWinBars(BarGraphMode mode, QWidget* parent) {
  testkit::ClosedOnDelete<BarGraphWindow> window(mode, parent);
  window.run();
}

void provideBarGraphWindow() {
  testkit::provideTestWindow(QStringLiteral("GraphWinBars"), [](QWidget* parent) -> testkit::KitWindow* {
    // The registered "GraphWinBars" entry point always opens the training series mode.
    return new testkit::ClosedOnDelete<BarGraphWindow>(BarGraphMode::TrainingSeries, parent);
  });
  // Callers of the "PrintGraph" entry point get back only whether the report was opened.
  WindowEntryPoints::provide(QStringLiteral("PrintGraph"), [](QWidget* parent) { return PrintGraph(parent).opened; });
}

}  // namespace kinovar::report_selection
