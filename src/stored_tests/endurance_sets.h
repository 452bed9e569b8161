// The stored muscle endurance sets (TRAIN1, one record per set, with one TRAIN2 row per
// repetition): the list of every set with person and exercise, and the form of one set, which moves
// it to another person or exercise, changes its side, shows its repetitions and corrects its load
// figures; a correction rescales the set's average power and every repetition's power and force
// and is stored at once. Sets come only from the load test: the form refuses to insert one.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout enduranceSetBrowse();
browse_form::FormLayout enduranceSetForm();

void BrowseTRAIN1(QWidget* parent = nullptr);
void UpdateTRAIN1(QWidget* parent = nullptr);

// Scales the power and force of every stored repetition of set `testNo` (TR2:AVGP, TR2:AVGF,
// TR2:AVGPECC, TR2:AVGFECC) by the new total over the old, all rows in one transaction; false,
// nothing changed, when the old total is 0 or a row could not be written.
bool rescaleSetRepetitions(int32_t testNo, float oldTotal, float newTotal);

}  // namespace kinovar::stored_tests
