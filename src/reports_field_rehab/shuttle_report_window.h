// SetupShuttleTestReport, "Create report from shuttle run tests": the report selection window of
// the stored shuttle run tests. "&Print text report" and "Export to &Excel" build ShuttleReport
// from the marked rows first; the Excel session window's next-export request (Ctrl+E there) runs
// the export again while a test is marked.
#pragma once
#include <vector>

#include "report_selection/selection_window.h"
#include "reports_field_rehab/shuttle_report_tables.h"

class QAction;

namespace kinovar::reports_field_rehab {

class ShuttleReportWindow : public report_selection::SelectionWindow {
  Q_OBJECT
 public:
  explicit ShuttleReportWindow(QWidget* parent = nullptr);

  const std::vector<ShuttleListRow>& rows() const { return rows_; }

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  int rowCount() const override { return int(rows_.size()); }
  void updateMenus(int marked) override;

 private:
  bool build();
  void toExcel();

  std::vector<ShuttleListRow> rows_;
  QAction* textReport_ = nullptr;
  QAction* excelExport_ = nullptr;
};

void provideShuttleReportWindow();

}  // namespace kinovar::reports_field_rehab
