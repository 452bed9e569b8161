// RehabReport, "Rehab report": the stored rehab tests of one test type and exercise, narrowed by
// group, person and side. The user marks tests in the list (its extended selection); the first eight
// marked tests are drawn in one graph aligned on their shift points, and every listed test shows
// the chosen parameter's value and, when marked, its comparison with the first test of its own
// side and the best of the other sides. "&Print result" prints the marked tests (RehabRep).
//
// A refresh follows every new selection in the list or the parameter list and a colour mode
// command: the values, the menus, the curves of the first eight marks with their Id labels, the
// comparison of every mark and the graph; a mark beyond the eighth is named on the status line
// (the commands take every mark, so the printout lists it without a curve).
// "Clear Marks" and "Mark all" change only the marks; the refresh waits for the next selection.
//
// It stands on the kit window (no unit, no ticks) and is window-modal, so the Excel session window
// (a thread of its own) stays usable and keeps its Ctrl+E while the window is open.
#pragma once
#include <vector>

#include "charts/chart_model.h"
#include "reports_field_rehab/rehab_report_curves.h"
#include "reports_field_rehab/rehab_report_rows.h"
#include "testkit/kit_window.h"
#include "testkit/window_frame.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QTableView;

namespace kinovar::testkit {
class ExerciseChoice;
class PersonChoice;
}  // namespace kinovar::testkit

namespace kinovar::reports_field_rehab {

class RehabTestListModel;

class RehabReportWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  explicit RehabReportWindow(QWidget* parent = nullptr);
  ~RehabReportWindow() override;

  const std::vector<RehabListRow>& rows() const { return rows_; }
  RehabTestType testType() const { return type_; }
  RehabParameter parameter() const { return parameter_; }
  const RehabCurves& curves() const { return curves_; }
  const charts::ChartModel& graph() const;
  // The TESTNO of the marked rows in list order (every mark, also beyond eight).
  std::vector<int32_t> markedTestNumbers() const;

  // "&Print result": RehabRep from the marked rows, then the comparison report.
  void printResult();
  // "Cop&y graph to clipboard".
  void copyGraph();
  // The transfer and the exports of the marked tests; the results exports (Excel and text) and the
  // Excel session's next-export request build RehabRep first, as the printed result does.
  void transferToMaxPower();
  void resultsToExcel();
  void rawDataToExcel();
  void textExport();
  void exchangeExport();

 protected:
  void fillDropLists() override;

 private:
  QWidget* buildChoices();
  void buildMenus();
  void chooseTestType(int row);
  void chooseParameter(int row);
  void refill();
  void fitColumnsToTitles();
  void afterSelection();
  void setAllMarks(bool marked);
  void takeMarksFromView();
  void refresh();
  void drawGraph();
  void setXAxis(RehabXAxis axis);
  void setColourMode(RehabColourMode mode);
  RehabListFilters filters() const;
  // RehabRep from the marked rows, empty without marks (a failure or tests no longer stored are
  // told); false when the table could not be written.
  bool buildReportTable();

  std::vector<RehabListRow> rows_;
  RehabTestType type_ = RehabTestType::None;
  RehabParameter parameter_ = RehabParameter::None;
  RehabXAxis xAxis_ = RehabXAxis::Position;
  RehabColourMode colourMode_ = RehabColourMode::BySide;
  RehabCurves curves_;
  bool quietMarks_ = false;  // marks set by a button: no refresh until the next selection

  testkit::WindowFrame frame_;
  RehabTestListModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QListWidget* types_ = nullptr;
  QListWidget* parameters_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QCheckBox* usePerson_ = nullptr;
  QWidget* personList_ = nullptr;
  QCheckBox* useSide_ = nullptr;
  QGroupBox* sideBox_ = nullptr;
  QCheckBox* sideChecks_[3] = {};
  QMenu* reportsMenu_ = nullptr;
  QAction* printResult_ = nullptr;
  QAction* excel_ = nullptr;
  QAction* transfer_ = nullptr;
  QAction* xTime_ = nullptr;
  QAction* xPosition_ = nullptr;
  QAction* colourBySide_ = nullptr;
  QAction* colourByTest_ = nullptr;
};

// Hands the window to the menu's entry point "RehabReport".
void provideRehabReportWindow();

}  // namespace kinovar::reports_field_rehab
