#include "reports_field_rehab/shuttle_report_window.h"

#include <QMenu>
#include <QMenuBar>

#include "platform/prompt.h"
#include "reports_field_rehab/shuttle_reports.h"
#include "spreadsheet/excel_run.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

namespace {

QString shuttleWindowText(const char* text) { return QString::fromLatin1(text); }

}  // namespace

ShuttleReportWindow::ShuttleReportWindow(QWidget* parent)
    : SelectionWindow({.procedure = shuttleWindowText("SetupShuttleTestReport"),
                       .caption = shuttleWindowText("Create report from shuttle run tests"),
                       .helpTopic = shuttleWindowText("1056.htm")},
                      parent) {
  excelExport_ = addItem(exportMenu(), "OPTIONSEXPORTTOEXCEL", "Export to &Excel");
  excelExport_->setShortcut(QKeySequence(shuttleWindowText("Ctrl+E")));
  QMenu* reports = menus()->addMenu(TranslateString(shuttleWindowText("&Reports")));
  textReport_ = addItem(reports, "MENUTEXTREP", "&Print text report");
  connect(excelExport_, &QAction::triggered, this, &ShuttleReportWindow::toExcel);
  connect(textReport_, &QAction::triggered, this, [this] {
    if (build()) ShuttleTestReport(this);
  });
  const auto title = [](const char* text) { return TranslateString(shuttleWindowText(text)); };
  marks().init(list(), MarkedQueue::of(rows_, &ShuttleListRow::mark), 5);
  marks().addColumn(1, shuttleWindowText("@s30"), MarkedList::fieldOf(rows_, &ShuttleListRow::name), title("Name"));
  marks().addColumn(2, shuttleWindowText("@s30"), MarkedList::fieldOf(rows_, &ShuttleListRow::description),
                    title("Description"));
  marks().addColumn(3, shuttleWindowText("@D17"), MarkedList::fieldOf(rows_, &ShuttleListRow::date), title("Date"));
  marks().addColumn(4, shuttleWindowText("@T8"), MarkedList::fieldOf(rows_, &ShuttleListRow::time), title("Time"));
  marks().addColumn(5, shuttleWindowText("@n5.1"), MarkedList::fieldOf(rows_, &ShuttleListRow::vo2), title("VO2"));
  nextExport_ = std::make_unique<spreadsheet::NextExportRepeat>(this, [this] {
    if (excelExport_->isEnabled()) toExcel();
  });
}

ShuttleReportWindow::~ShuttleReportWindow() = default;

void ShuttleReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

void ShuttleReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  rows_ = FillShuttleTestList(filters);
}

void ShuttleReportWindow::updateMenus(int marked) {
  textReport_->setEnabled(marked >= 1);
  excelExport_->setEnabled(marked >= 1);
}

bool ShuttleReportWindow::build() {
  if (markedCount() == 0) return false;
  const report_selection::WorkTableOutcome built = BuildShuttleReport(rows_);
  if (!built.written) PromptService::tell(report_selection::notWrittenText(built.error));
  return built.written;
}

void ShuttleReportWindow::toExcel() {
  if (build()) ShuttleReportToExcel();
}

void provideShuttleReportWindow() {
  testkit::provideTestWindow<ShuttleReportWindow>(shuttleWindowText("SetupShuttleTestReport"));
}

}  // namespace kinovar::reports_field_rehab
