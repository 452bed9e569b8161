/*
 * Runs the stair-test selection window, showing its rows in its own QStandardItemModel. It takes
 * the marks from the view's selection rather than a mark column. fillRows rebuilds rows_ and the
 * model together with selection signals blocked. Any later selection change runs selectionToMarks,
 * which rewrites every row's mark and then calls afterMarks. The single report command builds the
 * work tables from the marks and prints only when the build succeeds.
 */
#include "reports_field_rehab/stair_report_window.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>

#include "core/picture.h"
#include "reports_field_rehab/stair_reports.h"
#include "platform/shown_text.h"
#include "presenters/window_translator.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

StairReportWindow::StairReportWindow(QWidget* parent)
    : SelectionRows({.procedure = QString::fromLatin1("SetupStairTestReport"),
                       .caption = QString::fromLatin1("Create report from Stair tests"),
                       .helpTopic = QString::fromLatin1("1054.htm"),
                       .limitToPerson = shownText("Limit to Person"),
                       .limitToPeriod = shownText("Limit to Period")},
                      parent) {
  exportMenu()->menuAction()->setVisible(false);  // "&Options" holds only "&Close"
  QMenu* reports = menus()->addMenu(translated("&Reports"));
  textReport_ = addItem(reports, "MENUTEXTREP", shownText("&Print text report"));
  // Disabled until a selection marks at least one row through updateMenus.
  textReport_->setEnabled(false);
  connect(textReport_, &QAction::triggered, this, guarded(this, [this] { textReport(); }));
  // Five columns, in the same order as the cells fillRows appends for each row.
  model_ = new QStandardItemModel(0, 5, this);
  int column = 0;
  for (const char* title : {shownText("Name"), shownText("Description"), shownText("Test type"), shownText("Date"),
                            shownText("time of day|Time")})
    model_->setHeaderData(column++, Qt::Horizontal, translated(title));
  model_->setProperty(kTitlesTranslatedProperty, true);
  list()->setModel(model_);
  list()->setSelectionBehavior(QAbstractItemView::SelectRows);
  list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(list()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &StairReportWindow::selectionToMarks);
}

void StairReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

void StairReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  rows_ = FillStairTestList(filters);
  // Blocking the selection model's signals keeps selectionToMarks from running while rows_ and the
  // model disagree. Rows therefore keep the zero marks FillStairTestList gave them, including
  // through the clearSelection below.
  const QSignalBlocker quiet(list()->selectionModel());
  model_->removeRows(0, model_->rowCount());
  for (const StairListRow& row : rows_) {
    QList<QStandardItem*> cells;
    for (const QString& value : {formatPicture(u"@s30", row.name), formatPicture(u"@s30", row.description),
                                 formatPicture(u"@s10", row.testType), formatPicture(u"@D6", double(row.date)),
                                 formatPicture(u"@T8", double(row.time))})
      cells << new QStandardItem(value);
    model_->appendRow(cells);
  }
  list()->clearSelection();
}

void StairReportWindow::selectionToMarks() {
  for (StairListRow& row : rows_) row.mark = 0;
  for (const QModelIndex& index : list()->selectionModel()->selectedRows())
    if (size_t(index.row()) < rows_.size()) rows_[size_t(index.row())].mark = 1;
  afterMarks();
}

int StairReportWindow::markedCount() const {
  int marked = 0;
  for (const StairListRow& row : rows_) marked += row.mark != 0;
  return marked;
}

// Selecting or clearing all goes through the view, so selectionChanged updates the marks as a
// click would.
void StairReportWindow::markEveryRow(bool marked) {
  if (marked)
    list()->selectAll();
  else
    list()->clearSelection();
}

void StairReportWindow::updateMenus(int marked) { textReport_->setEnabled(marked >= 1); }

void StairReportWindow::textReport() {
  if (markedCount() == 0) return;
  // The report is printed only when toldBuild accepts the build's outcome.
  if (report_selection::toldBuild(BuildStairReports(rows_))) StairTestReport(this);
}

// Registered under the same procedure name the constructor gives the window.
void provideStairReportWindow() {
  testkit::provideTestWindow<StairReportWindow>(QString::fromLatin1("SetupStairTestReport"));
}

}  // namespace kinovar::reports_field_rehab
