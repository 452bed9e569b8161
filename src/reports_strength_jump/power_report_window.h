// SetupBasicLoadReport, "Report - Power and force/velocity": the report selection window of the
// stored max power tests (TESTDATA) and muscle endurance tests (TRAIN1 with TRAIN2). Its own
// filters are the exercise, the test kind, "Ecc Con" and "Con" (max power only) and the sides; a
// command builds its work tables from the marked rows in list order, then runs on them.
#pragma once
#include <QString>
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_strength_jump/power_list.h"
#include "reports_strength_jump/power_report_build.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace kinovar::testkit {
class ExerciseChoice;
}

namespace kinovar::reports_strength_jump {

class PowerReportWindow : public report_selection::SelectionRows<PowerListRow> {
  Q_OBJECT
 public:
  explicit PowerReportWindow(QWidget* parent = nullptr);

  PowerListOptions options() const;
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  void chooseKind(PowerTestKind kind);

  // The work tables of the commands, from the marked rows; a failure or a test no longer stored
  // is told once.
  bool buildMaxPowerTables();      // TESTReport
  bool buildEnduranceTables();     // TRAIN1Rep, TRAIN2Rep, TRAIN3Rep
  bool buildForceVelocityTables(); // MaxPowRep1a, MaxPowRep1b
  // "Biofeedback &training program": the force-velocity tables, then the program window.
  void bioFeedbackProgram();

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;

 private:
  void buildOwnFilters();
  void buildMenus();
  void setUpColumns();
  void exerciseChosen();
  void kindChanged();
  bool told(const PowerBuildResult& built);

  testkit::ExerciseChoice* exercises_ = nullptr;
  QString exerciseName_;
  QComboBox* kinds_ = nullptr;
  QCheckBox* eccCon_ = nullptr;
  QCheckBox* con_ = nullptr;
  QCheckBox* useSide_ = nullptr;
  QGroupBox* sideBox_ = nullptr;
  QCheckBox* both_ = nullptr;
  QCheckBox* left_ = nullptr;
  QCheckBox* right_ = nullptr;
  QCheckBox* includeAll_ = nullptr;  // shown and kept; nothing reads it yet
  QPushButton* exportButton_ = nullptr;
  QMenu* textMenu_ = nullptr;
  QMenu* graphicMenu_ = nullptr;
  QAction *maxPowerSummary_ = nullptr, *textExport_ = nullptr, *fvSummary_ = nullptr, *fvGraph_ = nullptr,
          *fvToExcel_ = nullptr, *enduranceDetail_ = nullptr, *enduranceSummary_ = nullptr,
          *enduranceGraph_ = nullptr;
};

// Hands the window to the menu's entry point "SetupBasicLoadReport".
void providePowerReportWindow();

}  // namespace kinovar::reports_strength_jump
