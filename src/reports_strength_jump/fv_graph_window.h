// FVReportGraphR2, "Force velocity tests": the force-velocity analysis of up to five sets drawn
// from the work tables the power window's command has just filled (fv_graph_model.h), with the
// options of "&Graph Options", the marker a press on the chart moves, and the list of each set's
// values at the marker. Called for a picture file only (the automatic export), it writes the
// chart and shows no window.
#pragma once
#include <QString>
#include <memory>

#include "reports_strength_jump/fv_graph_model.h"
#include "testkit/kit_window.h"

class QAction;
class QMenu;
class QMenuBar;
class QTreeWidget;

namespace kinovar {
class ChartRegion;
}
namespace kinovar::charts {
class ChartView;
}

namespace kinovar::reports_strength_jump {

class ForceVelocityGraphWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  explicit ForceVelocityGraphWindow(QWidget* parent = nullptr);

  // The group text passed on to the printed report.
  void setGroupText(const QString& text) { groupText_ = text; }
  const ForceVelocityGraph& graph() const { return *graph_; }
  charts::ChartView& view() const { return *view_; }
  // Draws the chart again and refreshes the list. A resize needs no redraw: the view lays the
  // same chart out at its new size, and the marker keeps its place in the data.
  void redraw();

 protected:
  bool event(QEvent* event) override;

 private:
  void buildMenus(QMenuBar* bar, QMenu* options);
  QAction* option(const char* name, const char* text, bool GraphOptions::*flag);
  void optionsChanged();
  void press(QPointF position);
  void refreshList();
  void printReport();
  void printGraph();

  std::unique_ptr<ForceVelocityGraph> graph_;
  QString groupText_;
  ChartRegion* region_ = nullptr;
  charts::ChartView* view_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QAction *forceVelocity_ = nullptr, *powerLoad_ = nullptr, *correct_ = nullptr, *normal_ = nullptr,
          *extended_ = nullptr;
  QAction *showTests_ = nullptr, *showForce_ = nullptr, *showPower_ = nullptr, *showLoad_ = nullptr;
};

// Mode 1 of FVReportGraphR2: the chart of the sets in the work tables written to `fileName` as a
// picture of `size` pixels; false (after a message) when it cannot be written.
bool writeForceVelocityPicture(const QString& fileName, QSize size = {900, 600});

// Hands the window to the entry point "FVReportGraphR2" (mode 0, no group text).
void provideForceVelocityGraphWindow();

}  // namespace kinovar::reports_strength_jump
