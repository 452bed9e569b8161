// SaveRehabTrials ("Save test(s)"): the trials of the window's list move from Rehab1D into the
// permanent table Rehab1, in list order, each numbered from the Rehab1 counter of
// LastTestNumbers. Each trial is one save of the one save helper (trials/test_save.h); only after
// its commit does its Rehab1D record go, so a process killed in between loses no trial: at worst
// the saved trial is listed again. A trial whose save fails stays in Rehab1D and in the list (the
// helper told why), and the save goes on with the next row.
#pragma once
#include <QString>
#include <functional>

#include "multichannel_test/rehab_store.h"

namespace kinovar::multichannel_test {

// After "All tests in list will be saved. OK?"; "No tests marked" when nothing was saved. `info`
// gets "Ready" when the list has room again. Returns the trials saved.
int SaveRehabTrials(RehabTrialList& list, const std::function<void(const QString&)>& info = {});

}  // namespace kinovar::multichannel_test
