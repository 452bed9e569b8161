// The seven trial lists of the jump test window as marked lists: their columns over the rows the
// jump test keeps (tests_jump_load/jump_test.h), the marks living in the rows.
#pragma once
#include <memory>

#include "tests_jump_load/jump_test.h"

class QAbstractItemView;

namespace kinovar {
class MarkedList;
}

namespace kinovar::jump_windows {

// The list view of `type` over its list in `lists` (series: JumpType::Series).
std::unique_ptr<MarkedList> jumpListView(QAbstractItemView* view, tests_jump_load::JumpLists& lists,
                                         tests_jump_load::JumpType type);

}  // namespace kinovar::jump_windows
