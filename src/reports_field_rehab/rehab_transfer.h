// "&Transfer to Max Power database" of the rehab report window: each marked dynamic rehab test not
// yet in TESTDATA becomes a max power test there, with the averages of its concentric (and, for
// an eccentric-concentric test, eccentric) phase worked out from its stored position curve, so
// the power and force-velocity reports list it.
#pragma once
#include <cstdint>
#include <vector>

namespace kinovar::reports_field_rehab {

// Whether the command is offered for the window's chosen test type (REH1:TESTTYPE): only
// "Dynamic with Load" tests have a position curve to transfer.
bool transferAllowed(int32_t chosenTestType);

struct RehabTransferOutcome {
  int added = 0;    // records stored in TESTDATA
  int already = 0;  // marked tests found there already (date, time and load equal)
  bool stopped = false;  // a save failed: the user was told, and the later tests were left
};

// Transfers the marked tests (their REH1:TESTNO in list order). Tests of another sub type than
// concentric (12) or eccentric-concentric (13) are left out; a test whose exercise number does
// not fit TES:MACHINEID is refused and named in one message. Each record is one save: its number
// is the TESTDATA counter raised past the highest stored, given back when the save fails.
RehabTransferOutcome TransferRehabToMaxPower(const std::vector<int>& markedTests, int32_t chosenTestType);

}  // namespace kinovar::reports_field_rehab
