// "Save test" under each list of the jump test: a single-jump list becomes one JumpTest1 record
// per trial; a rebound test or a series one JumpTest1 header with one JumpTest2 row per jump.
// Each save asks first, stores the whole list in one transaction or nothing, and keeps the list
// (with its counter and the rebound or series state) when it fails.
#pragma once
#include <cstdint>

#include "jump_test/jump_test.h"

namespace kinovar::tables {
class Record;
}

namespace kinovar::trials {
struct PersonCopy;
}  // namespace kinovar::trials

namespace kinovar::jump_test {


// The common part of every JumpTest1 record: test number, person, group, the person's copy and
// the feedback fields. Fields the jump type does not set stay 0 or blank.
void FillJumpHeader(tables::Record& record, const JumpTest& test, const trials::PersonCopy& person, int32_t testNo);

// "All tests in list will be saved. OK?", then every row of SJ, CMJ, CMJas, DJ or LJ, marked or
// not; the list is emptied and its counter reset. True when the list was stored.
bool SaveJumpList(JumpTest& test, JumpType type);
// What the save of a rebound test or a series came to. Stored or not (declined, or a series with
// no jump to store), the test is armed again for its next first landing: the window arms the mat
// for it only once it has been still, as after Reset, so the bounces that go on after the save
// begin no test. Refused, nothing of the test changed (no person, a rebound test not ended, a
// store that failed), and the operator was told why.
enum class SetSaved { Refused, NotStored, Stored };

// "Save the test?", then the rebound test. Only an ended test is saved, with the figures its end
// worked out on its rows: one still running (or dropped, or armed over a declined test's rows) is
// refused with a word.
SetSaved SaveReboundTest(JumpTest& test);
// "Save the test?", then the series; stored or not, the series starts again.
SetSaved SaveSeries(JumpTest& test);

}  // namespace kinovar::jump_test
