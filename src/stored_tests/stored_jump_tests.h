// The stored jump tests (table JumpTest1, with the jumps of rebound jumps and jump series in
// JumpTest2): the list of every test, by number, by person or by jump type, and the form of one
// test. The form lets a single jump become another single jump and nothing else: the jumps of a
// series would no longer belong to their test.
#pragma once
#include <optional>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

// What the stored jump type sets on the form when it opens (once; picking another type later
// changes nothing). Nothing in `detailShown` leaves the tab as the window defines it.
struct JumpTypeControls {
  enum class Option { Unchanged, SingleJumpsOnly, Disabled };
  std::optional<bool> detailShown;
  Option option = Option::Unchanged;
  bool operator==(const JumpTypeControls&) const = default;
};

// 1 SJ, 2 CMJ, 6 CMJas: detail hidden, only SJ, CMJ and CMJas offered; 3 DJ, 5 LJ: detail
// hidden, type fixed; 4 RJ, 7 SER: detail shown, type fixed; any other type: nothing changes.
JumpTypeControls jumpTypeControls(int jumpType);

browse_form::BrowseLayout jumpBrowse();
browse_form::FormLayout jumpForm();

void BrowseJumpData(QWidget* parent = nullptr);
void UpdateJumpTest1(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
