// How a family's reading function (Read<Family>... in src/<family>_test, the one road from a
// window's frame reader to the family's logic) takes the reader: with the family's row of the
// frame-rule table pinned on it first, so a rule a side dialog or a mode change left there never
// reads the family's frames. A unit that went away is not the reader's to tell: the window's tick
// says it once for every family (testkit/test_window.h).
#pragma once
#include <functional>

#include "link/frame_rules.h"

namespace kinovar::trials {

// The window's reader, its rule now that of `family` on the unit in use (link/frame_rules.h). An
// event line is read in its own time: the reader keeps its bytes' arrivals (stampFrames()).
FrameReader& familyReader(FrameReader& reader, FrameFamily family, bool serialUnit);

// Where a reading lets the window take an arming that waits for the line's quiet
// (testkit::LiveTestWindow::armAwaitedOnceQuiet): before each frame, event or gap, once the
// family's quiet has counted everything before it, so that a movement right after the quiet is
// measured however many frames one tick reads (a tick held by a question reads them all at once),
// and a gap right after it is judged by the family armed, as when a tick ended at the quiet: what
// the gap may have held (a movement begun in it) is dropped with a word, not taken as the start of
// a measurement or passed over without one. Empty: the arming waits for the tick's end.
using ArmPoint = std::function<void()>;

// An event family's line in its own time (the family's lineHeard(), which tells its QuietTime): an
// event's or a gap's arrival is told before it, and the arm point runs between them; at the end of
// the read, how far the line was heard.
template <class Family>
void eventComing(FrameReader& reader, Family& family, const ArmPoint& armPoint) {
  if (const auto at = reader.frameArrival()) family.lineHeard(*at);
  if (armPoint) armPoint();
}
// A gap on an event family's line, handed to the family (its streamGap()) between its arrival told
// before it, with the arm point, and told again after it: a gap that lost frames began the quiet
// again (QuietTime::lost), which counts from the gap's last byte on, not from wherever the line is
// heard next, seconds later when a question held the ticks.
template <class Family>
void takeGap(FrameReader& reader, Family& family, const StreamGap& gap, const ArmPoint& armPoint) {
  const auto at = reader.gapArrival();
  if (at) family.lineHeard(*at);
  if (armPoint) armPoint();
  family.streamGap(gap);
  if (at) family.lineHeard(*at);
}
template <class Family>
void lineReadTo(FrameReader& reader, Family& family) {
  if (const auto at = reader.heardUntil()) family.lineHeard(*at);
}

}  // namespace kinovar::trials
