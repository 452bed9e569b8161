// Pads as the tapping tests calibrate them: contact level 3400, reference level 1000, so a pad
// reads 1000 + (position + 60) x 20 where it is touched and 4000 while it is free.
#pragma once
#include <array>
#include <cstdint>

#include "field_test/tapping_test.h"

namespace kinovar::field_test {

inline constexpr uint16_t kFree = 4000;
inline constexpr uint16_t at(double position) { return uint16_t(1000 + (position + 60) * 20); }

inline void calibratePads(TappingTest& test) {
  for (TappingPad& pad : test.pads) pad = {.contact = 3400, .reference = 1000, .found = true};
}

// One frame of readings: every pad free but those given.
struct Touch {
  int pad = 0;  // 1..4, 0 none
  double position = 0;
};
inline std::array<uint16_t, 4> readings(std::initializer_list<Touch> touches) {
  std::array<uint16_t, 4> r{kFree, kFree, kFree, kFree};
  for (const Touch& t : touches)
    if (t.pad >= 1) r[size_t(t.pad - 1)] = at(t.position);
  return r;
}

}  // namespace kinovar::field_test
