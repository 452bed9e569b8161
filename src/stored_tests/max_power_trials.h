// The stored trials of the maximal power and force-velocity test (table TESTDATA, one row per
// load): the list of every trial with person and exercise, and the form of one trial, which moves
// it to another person or exercise, changes its side and corrects its load figures; a correction
// rescales the results that grow with the load and is stored at once. Trials come only from the
// tests: the form refuses to insert one.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::tables {
class Record;
}

namespace kinovar::stored_tests {

browse_form::BrowseLayout maxPowerBrowse();
browse_form::FormLayout maxPowerTrialForm();

// "Select" ends the list as Close does.
void BrowseMaxPowerTest(QWidget* parent = nullptr);
void UpdateTESTDATA(QWidget* parent = nullptr);

// Scales the four results of a trial that grow with its total load (average power and force,
// concentric and eccentric: TES:AVGP, TES:AVGF, TES:AVGPECC, TES:AVGFECC) by the new total over
// the old; false, nothing changed, when the old total is 0.
bool rescaleTrialResults(tables::Record& trial, float oldTotal, float newTotal);

}  // namespace kinovar::stored_tests
