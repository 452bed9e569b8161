// The three trial lists of the load test window as marked lists: their columns over the rows the
// load test keeps (tests_jump_load/trial_list.h), the marks living in the rows.
#pragma once
#include <memory>

#include "tests_jump_load/load_test.h"

class QAbstractItemView;

namespace kinovar {
class MarkedList;
}

namespace kinovar::load_windows {

std::unique_ptr<MarkedList> liftListView(QAbstractItemView* view, tests_jump_load::TrialList<tests_jump_load::LiftRow>& list);
std::unique_ptr<MarkedList> enduranceListView(QAbstractItemView* view,
                                              tests_jump_load::TrialList<tests_jump_load::EnduranceRow>& list);

}  // namespace kinovar::load_windows
