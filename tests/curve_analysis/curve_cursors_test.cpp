// The cursor rules: a typed time pulled into the test and the cursors never crossing; a click
// pulled into the displayed range, only on a time axis of a graph that is not an XY graph, and
// swapping the cursors when it lands past the other one.
#include <gtest/gtest.h>

#include "curve_analysis/curve_cursors.h"

namespace kinovar::curve_analysis {
namespace {

// cursorFromEntry sets the cursor numbered 1 or 2 from a typed time in seconds. It clamps the time
// to the test's samples, takes the index as the time times the rate, and moves the other cursor
// along when the new one would pass it.
TEST(CurveCursors, FromAnEntry) {
  struct Case {
    const char* name;
    Cursors before;
    int cursor;
    double typed;
    int32_t samples, rate;
    // Cursors hold t1 and t2 in seconds, then index1 and index2 counted from 1, so at 100 Hz index
    // 500 is 5 s.
    Cursors after;
  };
  for (const Case& c : {
           // At 100 Hz the first sample lies at 0.01 s, so 0 becomes 0.01 with index 1. 999 s on
           // 1500 samples stops at 15 s, index 1500. t1 = 8 past t2 = 5 takes t2 to 8 as well.
           Case{"t1 = 0", {0, 5, 1, 500}, 1, 0, 1500, 100, {0.01, 5, 1, 500}},
           Case{"t2 = 999 on 1500 samples", {1, 2, 100, 200}, 2, 999, 1500, 100, {1, 15, 100, 1500}},
           Case{"t1 = 8 while t2 = 5", {1, 5, 100, 500}, 1, 8, 1500, 100, {8, 8, 800, 800}},
           Case{"t2 = 3 while t1 = 4", {4, 6, 400, 600}, 2, 3, 1500, 100, {3, 3, 300, 300}},
           Case{"1 kHz: t1 = 0.0123", {0, 1, 1, 1000}, 1, 0.0123, 1500, 1000, {0.0123, 1, 12, 1000}},
           Case{"1 kHz: beyond the end", {0, 1, 1, 1000}, 2, 2, 1500, 1000, {0, 1.5, 1, 1500}},
           Case{"1 kHz: before the start", {0, 1, 5, 1000}, 1, 0.0001, 1500, 1000, {0.001, 1, 1, 1000}},
       }) {
    // At 1 kHz, 0.0123 s gives index 12, 2 s stops at 1.5 s, and 0.0001 s rises to the first
    // sample at 0.001 s.
    SCOPED_TRACE(c.name);
    const Cursors after = cursorFromEntry(c.before, c.cursor, c.typed, c.samples, c.rate);
    EXPECT_DOUBLE_EQ(after.t1, c.after.t1);
    EXPECT_DOUBLE_EQ(after.t2, c.after.t2);
    EXPECT_EQ(after.index1, c.after.index1);
    EXPECT_EQ(after.index2, c.after.index2);
  }
}

// cursorFromMouse pulls a click into the displayed range rangeStart..rangeEnd rather than the
// whole test, so a click at 0.5 s on a range zoomed to 2.9..5.1 s lands at 2.9 s, index 290.
TEST(CurveCursors, FromTheMouse) {
  struct Case {
    const char* name;
    Cursors before;
    int cursor;
    double clicked;
    double rangeStart, rangeEnd;
    int rate;
    Cursors after;
  };
  for (const Case& c : {
           // When the clicked cursor passes the other, the two trade places: t1 clicked at 3 with
           // t2 at 2 gives t1 = 2 and t2 = 3. With coinciding cursors the other one instead goes
           // to the range's end: t1 clicked at 3 on 0/0 leaves t2 at 15 s, and t2 clicked at 3 on
           // 5/5 leaves t1 at 0.01 s.
           Case{"inside the range", {1, 5, 100, 500}, 1, 2.004, 0.01, 15, 100, {2.004, 5, 200, 500}},
           Case{"left of a zoomed range", {3, 5, 300, 500}, 1, 0.5, 2.9, 5.1, 100, {2.9, 5, 290, 500}},
           Case{"right of the range", {1, 2, 100, 200}, 2, 20, 0.01, 15, 100, {1, 15, 100, 1500}},
           Case{"t1 past t2 swaps them", {1, 2, 100, 200}, 1, 3, 0.01, 15, 100, {2, 3, 200, 300}},
           Case{"t2 before t1 swaps them", {4, 6, 400, 600}, 2, 3, 0.01, 15, 100, {3, 4, 300, 400}},
           Case{"t1 onto t2", {1, 2, 100, 200}, 1, 2, 0.01, 15, 100, {2, 2, 200, 200}},
           Case{"t1 past coinciding cursors", {0, 0, 1, 1}, 1, 3, 0.01, 15, 100, {3, 15, 300, 1500}},
           Case{"t2 before coinciding cursors", {5, 5, 500, 500}, 2, 3, 0.01, 15, 100, {0.01, 3, 1, 300}},
           Case{"t1 past t2 and the range", {1, 2, 100, 200}, 1, 20, 0.01, 15, 100, {2, 15, 200, 1500}},
           Case{"1 kHz", {1, 2, 1000, 2000}, 1, 0.1234, 0.001, 15, 1000, {0.1234, 2, 123, 2000}},
       }) {
    SCOPED_TRACE(c.name);
    const std::optional<Cursors> after =
        cursorFromMouse(c.before, c.cursor, c.clicked, c.rangeStart, c.rangeEnd, 1500 * c.rate / 100, c.rate, true, false);
    ASSERT_TRUE(after);
    EXPECT_DOUBLE_EQ(after->t1, c.after.t1);
    EXPECT_DOUBLE_EQ(after->t2, c.after.t2);
    EXPECT_EQ(after->index1, c.after.index1);
    EXPECT_EQ(after->index2, c.after.index2);
  }
  // Either condition alone makes the click set nothing, whatever the cursors were.
  EXPECT_FALSE(cursorFromMouse({}, 1, 1, 0, 10, 1000, 100, false, false)) << "X axis shows distance";
  EXPECT_FALSE(cursorFromMouse({}, 1, 1, 0, 10, 1000, 100, true, true)) << "an XY graph";
}

// curveCursors() is one state for the whole process, so values left by one test would reach the
// next; CurveFixture's constructor calls the same reset.
TEST(CurveCursors, TheProcessWideStateResets) {
  curveCursors().cursors.t1 = 4;
  curveCursors().values.first[31] = 2;
  resetCurveCursors();
  EXPECT_EQ(curveCursors().cursors.t1, 0);
  EXPECT_EQ(curveCursors().values.first[31], 0);
}

}  // namespace
}  // namespace kinovar::curve_analysis
