// A list inside a record form: the rows of another table that belong to the form's record (the
// trials of a test, the rows of an analysis), shown on one of the form's tabs. It is a browse
// without a window of its own: the view, columns, key order, optional locator, buttons and update
// procedure come from a BrowseLayout, and the order's leading key components are ranged to fields
// of the form's record, read each time the list is read.
//
// The list reads through table objects of its own, so paging never disturbs the form's record; it
// hands the highlighted row to the context's buffers only when the user acts on it, and reads
// itself again after every call and whenever the form is redisplayed. A new row gets the range
// values before its form opens. In a form opened to view, the list offers no buttons and answers
// every request as cancelled without calling its update procedure.
#pragma once
#include <QWidget>
#include <memory>
#include <vector>

#include "browse_form/browse_layout.h"

class QPushButton;
class QTableView;

namespace kinovar::browse_form {

class BrowseModel;
class RecordForm;
class ViewReader;

struct FormListLayout {
  QString tab;  // the form tab the list fills
  // The view: primary table, joins, columns, the first sort tab's key and locator, buttons
  // (Insert, Change, Delete; none makes a read-only list) and the update procedure.
  BrowseLayout view;
  // The fields of the form's primary record that the key's leading components must equal.
  std::vector<QString> rangeFields;
};

class FormList : public QWidget {
  Q_OBJECT
 public:
  // Opens the view's tables on the form's context; ready() tells whether that worked.
  FormList(const FormListLayout& layout, RecordForm& form);
  ~FormList() override;

  bool ready() const { return ready_; }
  QTableView* list() const { return list_; }
  BrowseModel& model() const { return *model_; }

  // Reads the list again, keeping the highlighted row where it can.
  void reload();
  // The button actions, as the buttons, keys and a double click run them.
  Response insertRecord();
  Response changeRecord();
  Response deleteRecord();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool offersUpdates() const;
  int currentRow() const;
  Response updateStep(Request request);
  void enableButtons();
  void buildWidget();
  void fitWidth();

  BrowseLayout definition_;  // the view, with the range bound to the form's record
  RecordForm& form_;
  std::unique_ptr<ViewReader> reader_;
  std::unique_ptr<BrowseModel> model_;
  QTableView* list_ = nullptr;
  QPushButton* insert_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
  QString typed_;  // the step locator's characters
  bool ready_ = false;
};

}  // namespace kinovar::browse_form
