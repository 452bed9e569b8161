// A browse (a list of one table's records with sort tabs and Insert, Change and Delete) or, when
// its caller asks for a selection, a picker. Everything that differs between browses is in its
// BrowseLayout; a register's browse procedure is one call:
//
//   void BrowseRefLevel() { runBrowse(refLevelBrowse()); }
//
// A browse called directly runs modally on its caller's logical thread; a browse that a menu
// starts on a thread of its own is built by openBrowseWindow() on the context the caller made
// for it, and activates that context whenever it handles an event, so its forms and pickers run
// there.
#pragma once
#include <QDialog>
#include <memory>
#include <utility>
#include <vector>

#include "browse_form/browse_layout.h"
#include "browse_form/window_controller.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;

namespace kinovar::tables {
class Record;
}

namespace kinovar::browse_form {

class BrowseModel;
class ViewReader;

class BrowseWindow : public QDialog {
  Q_OBJECT
 public:
  // Opens the view's tables on the current context; ready() tells whether that worked.
  explicit BrowseWindow(BrowseLayout definition, QWidget* parent = nullptr);
  ~BrowseWindow() override;

  bool ready() const { return ready_; }
  const BrowseLayout& definition() const { return definition_; }
  ThreadContext& context() const { return controller_.context(); }
  QTableView* list() const { return list_; }
  BrowseModel& model() const { return *model_; }

  // The button actions, as the buttons, keys and the popup menu run them.
  void insertRecord();
  void changeRecord();
  void deleteRecord();
  void selectRecord();
  void closeBrowse();
  void showHelp();
  // Positions the list at the first row at or after `typed` in the tab's locator field.
  void locate(const QString& typed);
  // Reads the list again and highlights the record of `rowId` (or the row at `fallbackRow`).
  void refresh(int64_t rowId, int fallbackRow = 0);
  // An own control to the right of the list (the layout's build hook adds them).
  void addBesideList(QWidget* widget);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  bool isPicker() const { return controller_.request() == Request::Select; }
  bool offersUpdates() const { return controller_.request() != Request::View; }
  int currentRow() const;
  // Reads the highlighted row into the context's record buffers; false on an empty list.
  bool takeHighlighted();
  Response updateStep(Request request);
  void callStep(const OwnButtonLayout& button);
  void typeInEntryLocator(const QString& text);
  // The reset fields' values in the context's buffers, and a new read of the list when they
  // differ from those of the last read.
  std::vector<QVariant> resetValues() const;
  void resetIfChanged();
  void enableButtons();
  void showPopup(const QPoint& at);
  void buildWindow();
  void fitColumns();

  const BrowseLayout definition_;
  WindowController controller_;
  std::unique_ptr<ViewReader> reader_;
  std::unique_ptr<BrowseModel> model_;
  std::vector<std::unique_ptr<tables::Record>> pickerStart_;  // buffers as the picker found them
  QTableView* list_ = nullptr;
  QHBoxLayout* listRow_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QLineEdit* entryLocator_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* insert_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
  std::vector<std::pair<QPushButton*, QString>> tabButtons_;  // own buttons of one tab, with its title
  QString typed_;  // the step locator's characters
  std::vector<QVariant> resetSeen_;
  bool ready_ = false;
};

// Runs a browse modally on the current context and returns its response.
Response runBrowse(const BrowseLayout& definition, QWidget* parent = nullptr);

// Builds a browse as the window of a logical thread: modeless, on the current context (the one
// made for the thread), deleted when closed. Null when its tables cannot be opened.
QWidget* openBrowseWindow(const BrowseLayout& definition);

}  // namespace kinovar::browse_form
