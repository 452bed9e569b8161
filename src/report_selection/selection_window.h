// The base of every report selection window: filters at the top (group, "Limit to person",
// "Limit to period", then the window's own; on a tab where the window has one), a marked list of
// the stored tests that pass them, and a menu whose report items the marks enable. A window of its
// own adds its filters, columns and commands; one whose list is a vector of rows stands on
// SelectionRows<Row> (selection_rows.h), which keeps the rows and counts them:
//
//   class StairReportWindow : public SelectionRows<StairListRow> {
//     void fillRows(const SelectionFilters& f) override { rows_ = FillStairTestList(f); }
//     void updateMenus(int marked) override { textReport_->setEnabled(marked >= 1); }
//   };
//
// It stands on the kit window (testkit/kit_window.h): no unit, no ticks; and is window-modal, so the windows of other
// logical threads (the Excel session window) stay usable while it is open. Every refill drops
// the marks. A report command builds its work tables from the marked rows in list order and then
// runs the report on the same thread; every command is connected guarded(this, ...)
// (command_guard.h), so the Excel session's Ctrl+E waits for it.
#pragma once
#include <QString>
#include <functional>

#include "platform/shown_text.h"
#include "report_selection/command_guard.h"
#include "report_selection/selection_filters.h"
#include "testkit/kit_window.h"
#include "widgets/marked_list.h"

class QAbstractItemView;
class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QVBoxLayout;

namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::report_selection {

struct SelectionSpec {
  QString procedure;  // "SetupJumpTestReport"
  QString caption;
  QString helpTopic;
  const char* personCheck = "USEPERSON";  // some windows name it USEATHLETE
  // The filter captions as each window has always written them.
  const char* limitToPerson = shownText("Limit to person");
  const char* limitToPeriod = shownText("Limit to period");
  const char* personLabel = nullptr;  // a caption above the person list ("Person:"), or none
  // The caption of the one tab the filters stand on, or none (no tab).
  const char* filterTab = nullptr;
  // A "&Help" menu whose item shows the help index.
  bool helpMenu = false;
};

class SelectionWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  SelectionWindow(const SelectionSpec& spec, QWidget* parent);
  ~SelectionWindow() override;

  SelectionFilters filters() const;
  // The marked rows; a window that marks rows in its list's own selection counts them itself.
  virtual int markedCount() const;
  // Empties the list and fills it again through fillRows() ("Working..." meanwhile), unmarked.
  void refill();
  MarkedList& marks() { return marks_; }
  QMenuBar* menus() const { return menus_; }

 protected:
  // The window's own rows for these filters.
  virtual void fillRows(const SelectionFilters& filters) = 0;
  virtual int rowCount() const = 0;
  // Enables the items that need marks.
  virtual void updateMenus(int marked) = 0;
  // "Mark all" (true) and "Clear Marks" (false): the marked list's, unless the window marks rows
  // in its list's own selection.
  virtual void markEveryRow(bool marked);

  void fillDropLists() override;

  // The list (LIST1) and where the window's own filters go, above it.
  QAbstractItemView* list() const { return list_; }
  QVBoxLayout* ownFilters() const { return ownFilters_; }
  // An item of `menu` named after its use variable, its text translated.
  static QAction* addItem(QMenu* menu, const char* name, const char* text);
  // "&Options" with its "&Export" submenu and "&Close".
  QMenu* exportMenu() const { return exportMenu_; }
  // "&View an ASCII file": the chooser and the viewer with mascii as the current folder; the
  // program's current folder is as it was afterwards.
  void viewTextFile();
  // After the list's marks changed in any way.
  void afterMarks();

 private:
  QWidget* buildFilters(const SelectionSpec& spec);

  testkit::PersonChoice* persons_ = nullptr;
  QCheckBox* usePerson_ = nullptr;
  QCheckBox* useDate_ = nullptr;
  QGroupBox* personBox_ = nullptr;
  QGroupBox* dateBox_ = nullptr;
  QDateEdit* dateFrom_ = nullptr;
  QDateEdit* dateTo_ = nullptr;
  QLabel* info_ = nullptr;
  QAbstractItemView* list_ = nullptr;
  QVBoxLayout* ownFilters_ = nullptr;
  QMenuBar* menus_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QAction* help_ = nullptr;
  MarkedList marks_;
  bool opened_ = false;
};

}  // namespace kinovar::report_selection
