// "Synchronize Groups": which group of an exchange file is which group of the database. Groups
// of the same description are paired at once; the user pairs the rest with "=" or dissolves a
// pair with "Undo". The pairs go to exchange::groupXrefQueue(), row for row with the list of
// pairs; a file group left alone becomes a new group when an imported test uses it.
#pragma once
#include "exchange/group_pairing.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kinovar::file_windows {

class ImportGroupsWindow : public QDialog {
 public:
  ImportGroupsWindow(exchange::GroupLists lists, QWidget* parent);

  const exchange::GroupLists& lists() const { return lists_; }

 private:
  void pair();
  void undo();
  void refresh();
  void updateButtons();

  exchange::GroupLists lists_;
  QTableWidget* existing_ = nullptr;  // ?LIST1
  QTableWidget* imported_ = nullptr;  // ?LIST2
  QTableWidget* pairs_ = nullptr;     // ?LIST3
  QPushButton* equal_ = nullptr;
  QPushButton* undo_ = nullptr;
};

// Empties groupXrefQueue(), pairs by description and, while a file group is left, runs the window
// modally over `parent`.
void ImportGroups(std::vector<exchange::GroupRow> database, std::vector<exchange::GroupRow> file, QWidget* parent);

}  // namespace kinovar::file_windows
