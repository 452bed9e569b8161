// SetupJumpTestReport, "Create report from Jump tests": the report selection window of stored
// jump tests. The kind chosen in "Jump type" (COMBO1) sets which tests are listed and which
// report "&Text report" runs; "Show only best trial for each date in reports" (DATEFILTER) is
// read by the summary and drop-jump builds.
#pragma once
#include <vector>

#include "report_selection/selection_window.h"
#include "reports_strength_jump/jump_list.h"
#include "reports_strength_jump/jump_report_build.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;

namespace kinovar::reports_strength_jump {

class JumpReportWindow : public report_selection::SelectionWindow {
  Q_OBJECT
 public:
  explicit JumpReportWindow(QWidget* parent = nullptr);

  JumpReportKind kind() const { return kind_; }
  const JumpList& jumpList() const { return list_; }
  // The work tables of the kind from the marked rows; false (told) when they could not be built.
  bool buildReports();
  // "&Text report": the work tables, then the kind's report.
  void textReport();
  // "&Graphic report": the bars of the one marked rebound test or series.
  void graphicReport();

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  int rowCount() const override { return int(list_.rows.size()); }
  void updateMenus(int marked) override;

 private:
  void chooseKind(int index);
  void setUpColumns();

  JumpList list_;
  JumpSummaryCounts counts_;  // of the last kind-1 build
  JumpReportKind kind_ = JumpReportKind::None;
  QComboBox* kinds_ = nullptr;
  QCheckBox* bestTrial_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QMenu* textMenu_ = nullptr;
  QMenu* graphicMenu_ = nullptr;
  QAction* textReport_ = nullptr;
  QAction* graphicReport_ = nullptr;
  QAction* exchangeExport_ = nullptr;
};

// Hands the window to the menu's entry point "SetupJumpTestReport".
void provideJumpReportWindow();

}  // namespace kinovar::reports_strength_jump
