// The three trial lists of the load test window as marked lists: their columns over the rows the
// load test keeps (trials/trial_list.h), the marks living in the rows, under their column groups
// ("General", "Concentric", "Eccentric").
#pragma once
#include <memory>

#include "load_test/load_test.h"

class QTableView;

namespace kinovar {
class MarkedList;
}

namespace kinovar::load_windows {

std::unique_ptr<MarkedList> liftListView(QTableView* view, trials::TrialList<load_test::LiftRow>& list);
std::unique_ptr<MarkedList> enduranceListView(QTableView* view, trials::TrialList<load_test::EnduranceRow>& list);

}  // namespace kinovar::load_windows
