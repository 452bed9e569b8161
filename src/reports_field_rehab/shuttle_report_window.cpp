/*
 * Sets up the shuttle run selection window: five list columns over ShuttleListRow, a print item
 * and an Excel item, both enabled only while at least one row is marked. Each command runs build
 * first, which writes ShuttleReport from the marked rows and returns false when nothing is marked
 * or the write fails, so the report and the export only read a table built from the current marks.
 */
#include "reports_field_rehab/shuttle_report_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "platform/prompt.h"
#include "reports_field_rehab/shuttle_reports.h"
#include "report_selection/export_steps.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

ShuttleReportWindow::ShuttleReportWindow(QWidget* parent)
    : SelectionRows({.procedure = QString::fromLatin1("SetupShuttleTestReport"),
                       .caption = QString::fromLatin1("Create report from shuttle run tests"),
                       .helpTopic = QString::fromLatin1("1056.htm"),
                       .limitToPerson = shownText("Limit to Person"),
                       .limitToPeriod = shownText("Limit to Period")},
                      parent) {
  excelExport_ = addItem(exportMenu(), "OPTIONSEXPORTTOEXCEL", shownText("Export to &Excel"));
  excelExport_->setShortcut(QKeySequence(QString::fromLatin1("Ctrl+E")));
  QMenu* reports = menus()->addMenu(translated("&Reports"));
  textReport_ = addItem(reports, "MENUTEXTREP", shownText("&Print text report"));
  connect(excelExport_, &QAction::triggered, this, guarded(this, [this] { toExcel(); }));
  connect(textReport_, &QAction::triggered, this, guarded(this, [this] {
    // The printed report runs only when build succeeded.
    if (build()) ShuttleTestReport(this);
  }));
  // Columns 1 to 5 bind to fields of rows_, so they read the list as fillRows last replaced it.
  marks().init(list(), MarkedQueue::of(rows_, &ShuttleListRow::mark), 5);
  marks().addColumn(1, QString::fromLatin1("@s30"), MarkedList::fieldOf(rows_, &ShuttleListRow::name), translated("Name"));
  marks().addColumn(2, QString::fromLatin1("@s30"), MarkedList::fieldOf(rows_, &ShuttleListRow::description),
                    translated("Description"));
  marks().addColumn(3, QString::fromLatin1("@D6"), MarkedList::fieldOf(rows_, &ShuttleListRow::date), translated("Date"));
  marks().addColumn(4, QString::fromLatin1("@T8"), MarkedList::fieldOf(rows_, &ShuttleListRow::time), translatedSense("time of day|Time"));
  marks().addColumn(5, QString::fromLatin1("@n5.1"), MarkedList::fieldOf(rows_, &ShuttleListRow::vo2), translated("VO2"));
  // The description's 30 characters on one line.
  if (auto* table = qobject_cast<QTableView*>(list())) table->setColumnWidth(1, 230);
  report_selection::repeatOnNextExport(this, [this] { toExcel(); });
}

void ShuttleReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

void ShuttleReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  // Replaces all rows; marks from the earlier list are not kept.
  rows_ = FillShuttleTestList(filters);
}

void ShuttleReportWindow::updateMenus(int marked) {
  // Both commands need a marked row; with none they stay disabled.
  textReport_->setEnabled(marked >= 1);
  excelExport_->setEnabled(marked >= 1);
}

bool ShuttleReportWindow::build() {
  // Nothing marked returns false without a message and leaves ShuttleReport as it was.
  if (markedCount() == 0) return false;
  const report_selection::WorkTableOutcome built = BuildShuttleReport(rows_);
  if (!built.written) PromptService::tell(report_selection::notWrittenText(built.error));
  return built.written;
}

void ShuttleReportWindow::toExcel() {
  // exportHasTests checks the marks before build, and the export then reads the table build just
  // wrote.
  if (report_selection::exportHasTests(size_t(markedCount())) && build()) ShuttleReportToExcel();
}

void provideShuttleReportWindow() {
  testkit::provideTestWindow<ShuttleReportWindow>(QString::fromLatin1("SetupShuttleTestReport"));
}

}  // namespace kinovar::reports_field_rehab
