// The closed course the sprint tests run: cells at 0, 20 and 40 m and a lap of 60 m, two laps,
// timed from the first cell; the passages of one run of it in USB ticks.
#pragma once
#include <cstdint>

#include "field_test/sprint_setup.h"

namespace kinovar::field_test {

inline uint32_t usb(double seconds) { return uint32_t(seconds * 14400 + 0.5); }

inline void closedCourse(SprintSetup& setup) {
  setup.startMode = int32_t(StartMode::FirstPhotocell);
  setup.cells = 3;
  setup.distance[1] = 0;
  setup.distance[2] = 20;
  setup.distance[3] = 40;
  setup.distance[4] = 60;
  setup.lastEqualFirst = true;
  setup.cycles = 2;
}

// The start, then the splits at 20, 40, 60, 80, 100 and 120 m.
inline constexpr double kCoursePassages[] = {2.0, 5.0, 8.0, 11.0, 14.5, 17.5, 20.5};

}  // namespace kinovar::field_test
