// The two cursors of the curve windows, t1 and t2, that mark the interval the result rows measure:
// process-wide (shared by the advanced and the force-platform window), with the rules that move
// them from a typed time or a click as pure functions.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace kinovar::curve_analysis {

// The times as typed or clicked (GPR:X1TIME, GPR:X2TIME) and the sample rows (1-based) they
// stand on (CursorIndex1, CursorIndex2).
struct Cursors {
  double t1 = 0;
  double t2 = 0;
  int32_t index1 = 1;
  int32_t index2 = 1;
};

// CursorValues: per result row slot (interval_statistics.h) the row's first and last value and
// its mean (the angle rows: |last - first|).
struct CursorValues {
  std::array<float, 100> first{};
  std::array<float, 100> last{};
  std::array<float, 100> mean{};
};

struct CursorState {
  Cursors cursors;
  float timeAt1 = 0;  // the time of the rows the cursors stand on
  float timeAt2 = 0;
  CursorValues values;
};

CursorState& curveCursors();
void resetCurveCursors();

// A time typed for cursor 1 or 2 of a test of `samples` samples at `rate` per second: the sample
// at round(t x rate), pulled back into 1..samples (the time then that of the end: samples / rate,
// or one interval); the other cursor follows when the two would cross.
Cursors cursorFromEntry(Cursors cursors, int cursor, double t, int32_t samples, int32_t rate);

// A click at time t on a graph for cursor 1 or 2: the time pulled into the displayed range
// [rangeStart, rangeEnd]; a click past the other cursor swaps them (cursor 1 clicked right of t2
// gives t1 = the old t2 and t2 = the click, and the mirror of it; cursors that coincide leave the
// other cursor at the far end of the range instead), both rows from
// their times (kept within 1..samples). Nothing (empty) unless the X axis shows time and the
// graph is not an XY graph.
std::optional<Cursors> cursorFromMouse(Cursors cursors, int cursor, double t, double rangeStart, double rangeEnd,
                                       int32_t samples, int32_t rate, bool timeAxis, bool xyGraph);

}  // namespace kinovar::curve_analysis
