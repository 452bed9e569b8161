// The seven trial lists of the jump test window as marked lists: their columns over the rows the
// jump test keeps (jump_test/jump_test.h), the marks living in the rows.
#pragma once
#include <memory>

#include "jump_test/jump_test.h"
#include "platform/shown_text.h"

class QAbstractItemView;

namespace kinovar {
class MarkedList;
}

namespace kinovar::jump_windows {

// What the rebound test's line and the status line say once the test has ended: nothing more is
// measured for it until it is saved or reset.
inline constexpr const char* kReboundEnded = shownText("The test has ended: save it, or Reset for a new test");

// The list view of `type` over its list in `test`'s lists (series: JumpType::Series).
std::unique_ptr<MarkedList> jumpListView(QAbstractItemView* view, jump_test::JumpTest& test,
                                         jump_test::JumpType type);

}  // namespace kinovar::jump_windows
