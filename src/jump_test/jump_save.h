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
// "Save the test?", then the rebound test; stored or not, the test is armed again (unless the
// save failed). Only an ended test is saved, with the figures its end worked out on its rows: one
// still running (or dropped, or armed over a declined test's rows) is refused with a word, and
// nothing of it changes.
bool SaveReboundTest(JumpTest& test);
// "Save the test?", then the series; stored or not, the series starts again (unless the save
// failed).
bool SaveSeries(JumpTest& test);

}  // namespace kinovar::jump_test
