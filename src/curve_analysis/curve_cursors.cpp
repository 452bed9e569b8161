#include "curve_analysis/curve_cursors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kinovar::curve_analysis {

CursorState& curveCursors() {
  static CursorState state;
  return state;
}

void resetCurveCursors() { curveCursors() = CursorState{}; }

Cursors cursorFromEntry(Cursors c, int cursor, double t, int32_t samples, int32_t rate) {
  const double sample = std::round(t * rate);
  int32_t index = 0;
  if (sample > samples) {
    index = samples;
    t = double(samples) / rate;
  } else if (sample < 1) {
    index = 1;
    t = 1.0 / rate;
  } else {
    index = int32_t(sample);
  }
  if (cursor == 1) {
    c.t1 = t;
    c.index1 = index;
    if (c.index2 < c.index1) {
      c.index2 = c.index1;
      c.t2 = c.t1;
    }
  } else {
    c.t2 = t;
    c.index2 = index;
    if (c.index2 < c.index1) {
      c.index1 = c.index2;
      c.t1 = c.t2;
    }
  }
  return c;
}

std::optional<Cursors> cursorFromMouse(Cursors c, int cursor, double t, double rangeStart, double rangeEnd,
                                       int32_t samples, int32_t rate, bool timeAxis, bool xyGraph) {
  if (!timeAxis || xyGraph) return std::nullopt;
  t = std::clamp(t, rangeStart, std::max(rangeStart, rangeEnd));
  // A click past the other cursor takes the interval between the two: the cursors swap rather than
  // collapse onto one time, which left an empty result list without a word. Cursors that coincide
  // (a test loaded with no interval kept) span no interval to swap: the clicked cursor goes where
  // it was clicked and the other to the far end of the range shown.
  const bool coincide = c.t1 == c.t2;
  if (cursor == 1) {
    if (t <= c.t2) c.t1 = t;
    else if (coincide) c.t1 = t, c.t2 = std::max(rangeStart, rangeEnd);
    else c.t1 = std::exchange(c.t2, t);
  } else {
    if (t >= c.t1) c.t2 = t;
    else if (coincide) c.t2 = t, c.t1 = rangeStart;
    else c.t2 = std::exchange(c.t1, t);
  }
  const auto row = [&](double time) {
    return int32_t(std::clamp<int64_t>(std::llround(time * rate), 1, std::max(samples, 1)));
  };
  c.index1 = row(c.t1);
  c.index2 = row(c.t2);
  return c;
}

}  // namespace kinovar::curve_analysis
