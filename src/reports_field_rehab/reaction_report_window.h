// SetupReactionTimeReport, "Create report from reaction time tests": the report selection window
// of the stored reaction tests. Its own filter is "Stimuli"; its commands build ReactRep1 and
// ReactRep2 from the marked rows, then print the detailed or compact report or export to Excel.
// The Excel session window's next-export request (Ctrl+E there) runs the compact export while a
// test is marked.
#pragma once
#include <vector>

#include "report_selection/selection_rows.h"
#include "reports_field_rehab/reaction_report_tables.h"

class QAction;
class QCheckBox;

namespace kinovar::reports_field_rehab {

class ReactionReportWindow : public report_selection::SelectionRows<ReactionListRow> {
  Q_OBJECT
 public:
  explicit ReactionReportWindow(QWidget* parent = nullptr);

  StimuliFilter stimuli() const;

 protected:
  void fillDropLists() override;
  void fillRows(const report_selection::SelectionFilters& filters) override;
  void updateMenus(int marked) override;

 private:
  void buildStimuli();
  void buildMenus();
  void setUpColumns();
  // Builds the work tables; false when that failed (the user has been told).
  bool build();
  void compactToExcel();

  QCheckBox* visual_ = nullptr;
  QCheckBox* audible_ = nullptr;
  QCheckBox* allStimuli_ = nullptr;
  QMenu* reports_ = nullptr;
  QAction* compactExport_ = nullptr;
};

void provideReactionReportWindow();

}  // namespace kinovar::reports_field_rehab
