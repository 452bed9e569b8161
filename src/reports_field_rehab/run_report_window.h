// SetupRunAnalyseReport, "Create report from Running tests": the report selection window of the
// stored running analyses. The marked tests' statistics and running-economy figures go into
// RunRep1 and RunRep2 before the report ("&Run analyse report") and the Excel export; the
// exchange export writes the marked tests to a .RU5 file. The Excel session's next-export request
// repeats the Excel export while the window is open.
#pragma once
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_field_rehab/run_report_build.h"

class QAction;

namespace kinovar::reports_field_rehab {

class RunReportWindow : public report_selection::SelectionRows<RunListRow> {
  Q_OBJECT
 public:
  explicit RunReportWindow(QWidget* parent = nullptr);

  // The commands; each builds the work tables from the marked rows first where it reads them.
  void runReport();
  void excelExport();
  void exchangeExport();

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;

 private:
  void setUpColumns();
  bool buildTables();

  QAction* report_ = nullptr;
  QAction* exchange_ = nullptr;
};

// Hands the window to the menu's entry point "SetupRunAnalyseReport".
void provideRunReportWindow();

}  // namespace kinovar::reports_field_rehab
