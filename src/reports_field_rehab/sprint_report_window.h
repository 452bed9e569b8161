// SetupSprintTestReport, "Create report from Sprint results": the report selection window of
// stored sprint tests. Tests of the chosen start mode (STARTMODE) are listed, limited to one
// total distance (USEDISTANCE, TESTDISTANCE) and to the fastest trial of each person, date and
// distance (USEBEST) when asked; the marked tests go to the single-test and columns reports, the
// graph (one to five tests), Excel, a text file and an exchange file (.SP5).
#pragma once
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_field_rehab/sprint_list.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace kinovar {
class NumberBox;
}

namespace kinovar::reports_field_rehab {

struct SprintColumns;

class SprintReportWindow : public report_selection::SelectionRows<SprintListRow> {
  Q_OBJECT
 public:
  explicit SprintReportWindow(QWidget* parent = nullptr);

  SprintFilters sprintFilters() const;

  // The commands of the menus, each over the marked rows in list order.
  void singleTestsReport();
  void columnsReport();
  void graphicReport();
  void excelExport();
  void textExport();
  void exchangeExport();

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;

 private:
  void setUpColumns();
  // SprRep, or SprintCol1 to SprintCol3, written from the marked rows; false when the tables
  // could not be written (the user has been told).
  bool buildSprRep();
  bool buildColumns(SprintColumns& columns);
  // After a report returns: the list filled again, unmarked.
  void reset() { refill(); }

  QButtonGroup* startModes_ = nullptr;
  QCheckBox* useDistance_ = nullptr;
  QGroupBox* distanceBox_ = nullptr;
  NumberBox* distance_ = nullptr;
  QCheckBox* useBest_ = nullptr;
  QAction* singleTests_ = nullptr;
  QAction* columns_ = nullptr;
  QAction* graphic_ = nullptr;
  QAction* exchange_ = nullptr;
};

// Hands the window to the menu's entry point "SetupSprintTestReport".
void provideSprintReportWindow();

}  // namespace kinovar::reports_field_rehab
