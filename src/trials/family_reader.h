// How a family's reading function (Read<Family>... in src/<family>_test, the one road from a
// window's frame reader to the family's logic) takes the reader: with the family's row of the
// frame-rule table pinned on it first, so a rule a side dialog or a mode change left there never
// reads the family's frames. A unit that went away is not the reader's to tell: the window's tick
// says it once for every family (testkit/test_window.h).
#pragma once
#include "link/frame_rules.h"

namespace kinovar::trials {

// The window's reader, its rule now that of `family` on the unit in use (link/frame_rules.h).
FrameReader& familyReader(FrameReader& reader, FrameFamily family, bool serialUnit);

}  // namespace kinovar::trials
