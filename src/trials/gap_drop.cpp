/*
 * Maps each kind of drop after a gap to the one English notice every family shows for it. Each
 * notice begins with the same words about frames lost on the line, so the operator can tell a drop
 * from a reset.
 */
#include "trials/gap_drop.h"

#include "platform/shown_text.h"

namespace kinovar::trials {

const char* gapDropText(GapDrop what) {
  switch (what) {
    case GapDrop::Repetition: return shownText("Frames were lost on the line: the repetition was dropped");
    case GapDrop::Jump: return shownText("Frames were lost on the line: the jump was not measured");
    case GapDrop::Run: return shownText("Frames were lost on the line: the run was dropped");
    case GapDrop::Climb: return shownText("Frames were lost on the line: the climb was dropped");
    case GapDrop::Trial: return shownText("Frames were lost on the line: the trial was dropped");
    case GapDrop::Test: return shownText("Frames were lost on the line: the test was dropped");
    case GapDrop::TestEnded:
      return shownText("Frames were lost on the line: the test ended there, its results so far are kept");
  }
  // Reached only for a value that the switch does not list; such a value gets an empty text.
  return "";
}

}  // namespace kinovar::trials
