// The list buttons of the jump test besides "Save test": "Delete Marked tests", "Delete all except
// best trials" and "Reset" of each list. Each ends with the best heights (SJ and CMJ) and the
// list's chart brought up to date.
#pragma once
#include "jump_test/jump_test.h"

namespace kinovar::jump_test {

// The marked rows of SJ, CMJ, CMJas, DJ or LJ are deleted; "No tests marked" when none is.
void DeleteMarkedJumps(JumpTest& test, JumpType type);
// Keeps the highest jumps: per side (SJ, CMJ, CMJas), per drop height and side (DJ), per load
// (LJ); jumps of equal height all stay.
void KeepBestJumps(JumpTest& test, JumpType type);
// Empties a list: a single-jump list with its counter, the rebound list re-arming its test, the
// series starting again. The window then arms the mat again once it is still.
void ResetJumpList(JumpTest& test, JumpType type);

}  // namespace kinovar::jump_test
