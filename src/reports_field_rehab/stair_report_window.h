// SetupStairTestReport, "Create report from Stair tests": the report selection window of the
// stored stair tests. Unlike the other report windows it marks rows in its list's own selection
// (click, Shift and Ctrl as any list), and its group filter is the group stored with each test.
// "&Print text report" builds StairRep1, StairRep2 and StairRep3 from the marked rows, then prints
// "Stair-test results". The window has no export.
#pragma once
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_field_rehab/stair_report_tables.h"

class QAction;
class QStandardItemModel;

namespace kinovar::reports_field_rehab {

class StairReportWindow : public report_selection::SelectionRows<StairListRow> {
  Q_OBJECT
 public:
  explicit StairReportWindow(QWidget* parent = nullptr);

  int markedCount() const override;

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;
  void markEveryRow(bool marked) override;

 private:
  void selectionToMarks();
  void textReport();

  QStandardItemModel* model_ = nullptr;
  QAction* textReport_ = nullptr;
};

void provideStairReportWindow();

}  // namespace kinovar::reports_field_rehab
