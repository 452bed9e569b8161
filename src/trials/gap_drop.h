// What a gap on the line dropped, said the same way by every family. A test that drops something
// because frames were lost (the gap rule, src/testkit/README.md "Stream gaps") shows one of these texts
// in its status line, translated, and keeps it there until the next action of the operator or of
// the test, so a run that vanishes mid-sprint is never mistaken for a reset.
#pragma once

namespace kinovar::trials {

enum class GapDrop {
  Repetition,  // a lift, a pull, a rise: the load, flywheel and rehab tests
  Jump,        // a jump on the mat or on the force platform
  Run,         // a sprint or a running analysis
  Climb,       // the stair test
  Trial,       // an isometric rehab trial
  Test,        // a tapping test; a rebound or series jump test with no jump listed yet
  TestEnded,   // a test whose time cannot go on across the gap ends there and keeps what it
               // measured (a rebound test, a series of jumps, an endurance set after an overrun)
};

// The English text of the notice, a key of the text catalogue.
const char* gapDropText(GapDrop what);

}  // namespace kinovar::trials
