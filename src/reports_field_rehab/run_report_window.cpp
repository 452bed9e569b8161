/*
 * Runs the running analysis selection window: the list of stored running tests with a mark column,
 * and the commands that act on the marked rows. The report and Excel commands first write the
 * marked rows into RunRep1 and RunRep2 through BuildRunReportTables and stop when that fails; the
 * exchange export passes the marked test numbers on directly. updateMenus ties the report and
 * exchange items to the number of marks, and fillRows replaces the rows whole.
 */
#include "reports_field_rehab/run_report_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "exchange/exchange_kind.h"
#include "file_windows/exchange_export.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "report_selection/export_steps.h"
#include "reports_field_rehab/run_report_output.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace Qt::StringLiterals;

// The menu items are created before setUpColumns and updateMenus(0), since updateMenus
// dereferences report_ and exchange_.
RunReportWindow::RunReportWindow(QWidget* parent)
    : SelectionRows({.procedure = u"SetupRunAnalyseReport"_s, .caption = u"Create report from Running tests"_s,
                       .helpTopic = u"1050.htm"_s, .personCheck = "USEATHLETE",
                       .limitToPerson = shownText("Limit to Person"), .filterTab = shownText("Running analysis")},
                      parent) {
  QMenu* exports = exportMenu();
  QAction* excel = addItem(exports, "OPTIONSEXPORTEXPORTTOEXCEL", "Export to &Excel");
  excel->setShortcut(QKeySequence(u"Ctrl+E"_s));
  connect(excel, &QAction::triggered, this, guarded(this, [this] { excelExport(); }));
  exchange_ = addItem(exports, "MENUEXPORTDATA", "Export to &Kinovr format");
  connect(exchange_, &QAction::triggered, this, guarded(this, [this] { exchangeExport(); }));
  QMenu* reports = menus()->addMenu(translated("&Reports"));
  reports->setObjectName(u"REPORTS"_s);
  report_ = addItem(reports, "REPORTSRUNANALYSERPORT", "&Run analyse report");
  connect(report_, &QAction::triggered, this, guarded(this, [this] { runReport(); }));
  setUpColumns();
  updateMenus(0);
  report_selection::repeatOnNextExport(this, [this] { excelExport(); });
}

void RunReportWindow::setUpColumns() {
  // Columns 1 to 5 bind to fields of rows_, and the marks to RunListRow::mark, so they always show
  // the list fillRows last gave.
  marks().init(list(), MarkedQueue::of(rows_, &RunListRow::mark), 5);
  marks().addColumn(1, u"@n_6"_s, MarkedList::fieldOf(rows_, &RunListRow::testNo), translated("Test No"));
  marks().addColumn(2, u"@s20"_s, MarkedList::fieldOf(rows_, &RunListRow::athlete), translated("Name"));
  marks().addColumn(3, u"@D6"_s, MarkedList::fieldOf(rows_, &RunListRow::date), translated("Date"));
  marks().addColumn(4, u"@T4"_s, MarkedList::fieldOf(rows_, &RunListRow::time), translated("time of day|Time"));
  marks().addColumn(5, u"@n6.2"_s, MarkedList::fieldOf(rows_, &RunListRow::velocity),
                    translated("Velocity[m/s]"));
}


void RunReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

// Replaces every row, so marks from the earlier list are not kept.
void RunReportWindow::fillRows(const report_selection::SelectionFilters& filters) { rows_ = FillRunList(filters); }

void RunReportWindow::updateMenus(int marked) {
  // "Export to Excel" stays enabled, as it always was: without marks it says so.
  report_->setEnabled(marked >= 1);
  exchange_->setEnabled(marked >= 1);
}

// Returns false only when the tables could not be written; tests no longer stored are named by
// number (for example "12, 15") and the build still counts as done.
bool RunReportWindow::buildTables() {
  const RunBuildOutcome built = BuildRunReportTables(rows_);
  if (!built.written) {
    PromptService::tell(translated("The report tables could not be written: %1").arg(built.error));
    return false;
  }
  if (!built.gone.empty()) {
    QStringList numbers;
    for (int32_t testNo : built.gone) numbers << QString::number(testNo);
    PromptService::tell(translated("These tests are no longer stored and are left out: %1")
                            .arg(numbers.join(u", "_s)));
  }
  return true;
}

void RunReportWindow::runReport() {
  // With nothing marked the command returns silently; a failed build has already told the user
  // why.
  if (markedCount() == 0 || !buildTables()) return;
  RunAnalyseReport(this);
}

void RunReportWindow::excelExport() {
  // exportHasTests is asked first, so the tables are rebuilt only when a test is marked.
  if (report_selection::exportHasTests(size_t(markedCount())) && buildTables()) RunAnalyseToExcel();
}

void RunReportWindow::exchangeExport() {
  // Test numbers of the marked rows in list order; RU5 is the exchange kind they are written as.
  std::vector<int32_t> marked;
  for (const RunListRow& row : rows_)
    if (row.mark) marked.push_back(row.testNo);
  report_selection::exchangeExport(u"RU5"_s, marked, this);
}

void provideRunReportWindow() { testkit::provideTestWindow<RunReportWindow>(u"SetupRunAnalyseReport"_s); }

}  // namespace kinovar::reports_field_rehab
