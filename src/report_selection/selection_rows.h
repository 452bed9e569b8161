// A selection window whose list shows rows of one type: the rows live here, so the base's count
// of them (for the marks) is right by construction. A window fills rows_ in its fillRows().
#pragma once
#include <vector>

#include "report_selection/selection_window.h"

namespace kinovar::report_selection {

template <class Row>
class SelectionRows : public SelectionWindow {
 public:
  using SelectionWindow::SelectionWindow;

  const std::vector<Row>& rows() const { return rows_; }

 protected:
  int rowCount() const final { return int(rows_.size()); }

  std::vector<Row> rows_;
};

}  // namespace kinovar::report_selection
