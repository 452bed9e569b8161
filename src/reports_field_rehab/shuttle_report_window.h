// SetupShuttleTestReport, "Create report from shuttle run tests": the report selection window of
// the stored shuttle run tests. "&Print text report" and "Export to &Excel" build ShuttleReport
// from the marked rows first; the Excel session window's next-export request (Ctrl+E there) runs
// the export again while a test is marked.
#pragma once
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_field_rehab/shuttle_report_tables.h"

class QAction;

namespace kinovar::reports_field_rehab {

class ShuttleReportWindow : public report_selection::SelectionRows<ShuttleListRow> {
  Q_OBJECT
 public:
  explicit ShuttleReportWindow(QWidget* parent = nullptr);


 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;

 private:
  bool build();
  void toExcel();

  QAction* textReport_ = nullptr;
  QAction* excelExport_ = nullptr;
};

void provideShuttleReportWindow();

}  // namespace kinovar::reports_field_rehab
