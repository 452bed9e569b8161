/*
 * Shows every stored tapping test in a marked list and exports the marked ones to Excel. The
 * constructor lays out the table and its two buttons, sets up the columns through
 * InitFittsReportList, and sizes the window to them. marks_ is bound to rows_ and its mark field,
 * so FillFittsReportList reloads rows_ and then refreshes marks_. The Excel button first checks
 * that a row is marked and then runs the file-level export under a progress run.
 */
#include "field_windows/tapping_report_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "report/progress_run.h"
#include "testkit/window_controls.h"
#include "trials/list_actions.h"
#include "translation/tp_str.h"

namespace kinovar::field_windows {
namespace {

testkit::KitWindowSpec tappingReportSpec() {
  return {.procedure = QStringLiteral("SetupFittsReport"),
          .caption = QStringLiteral("Report Fitts test"),
          .settingsKey = QStringLiteral("FittsReport")};
}

}  // namespace

TappingReportWindow::TappingReportWindow(QWidget* parent) : KitWindow(tappingReportSpec(), parent) {
  auto* layout = new QVBoxLayout(this);
  list_ = testkit::named(new QTableView, "LIST1");
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Calls the member ExportFittsToExcel, which checks the marks before the export runs.
  buttons->addWidget(testkit::button("EXCELBUTTON", "Excel..", this, [this] { ExportFittsToExcel(); }));
  buttons->addWidget(testkit::button("CANCELBUTTON", "&Exit", this, [this] { close(); }));
  layout->addLayout(buttons);
  InitFittsReportList();
  // Wide enough for every column's heading in the language shown.
  int columns = 2 * list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int column = 0; column < list_->model()->columnCount(); ++column) columns += list_->columnWidth(column);
  resize(std::max(920, columns + layout->contentsMargins().left() + layout->contentsMargins().right()), 420);
}

TappingReportWindow::~TappingReportWindow() { marks_.kill(); }

void TappingReportWindow::InitFittsReportList() {
  // Column 0 shows each row's mark, and eight data columns follow, each bound to a
  // TappingReportRow field with a picture string and a translated title.
  marks_.init(list_, MarkedQueue::of(rows_, &TappingReportRow::mark), 8);
  marks_.addColumn(1, QStringLiteral("@s3"), MarkedList::fieldOf(rows_, &TappingReportRow::code), translated("Test"));
  marks_.addColumn(2, QStringLiteral("@s30"), MarkedList::fieldOf(rows_, &TappingReportRow::name), translated("Name"));
  marks_.addColumn(3, QStringLiteral("@s30"), MarkedList::fieldOf(rows_, &TappingReportRow::description), translated("Description"));
  marks_.addColumn(4, QStringLiteral("@s10"), MarkedList::fieldOf(rows_, &TappingReportRow::side), translated("Side"));
  marks_.addColumn(5, QStringLiteral("@D5"), MarkedList::fieldOf(rows_, &TappingReportRow::date), translated("Date"));
  marks_.addColumn(6, QStringLiteral("@T4"), MarkedList::fieldOf(rows_, &TappingReportRow::time), translatedSense("time of day|Time"));
  marks_.addColumn(7, QStringLiteral("@n3"), MarkedList::fieldOf(rows_, &TappingReportRow::targetSize), translated("Target Size"));
  marks_.addColumn(8, QStringLiteral("@n4"), MarkedList::fieldOf(rows_, &TappingReportRow::targetDistance), translated("Target Distance"));
}

void TappingReportWindow::FillFittsReportList() {
  // The namespace is needed because the member function of the same name hides the file-level one.
  rows_ = field_windows::FillFittsReportList();
  marks_.refresh();
}

void TappingReportWindow::ExportFittsToExcel() {
  // With no test marked the workbook would hold nothing: said, and nothing written.
  if (std::none_of(rows_.begin(), rows_.end(), [](const TappingReportRow& row) { return row.mark != 0; })) {
    trials::tellNoneMarked(PromptIcon::Information);
    return;
  }
  // The export's result is not used here; the export reports its own failures.
  report::runWithProgress(this, [this] { field_windows::ExportFittsToExcel(rows_); });
}

}  // namespace kinovar::field_windows
