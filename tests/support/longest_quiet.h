// The longest a live family waits for its line to be quiet before it arms, taken from the
// families' own times: how long a simulated person rests before a test's script begins, so that
// every family has seen its line quiet before the script's first movement.
#pragma once
#include <algorithm>

#include "field_test/stair_steps.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "jump_test/jump_test.h"
#include "testkit/test_window.h"

namespace kinovar::testing {

inline constexpr double kLongestQuietSeconds =
    std::max({field_windows::kEventsQuietSeconds, jump_test::JumpTest::kMatStillSeconds, testkit::kEncoderStillSeconds,
              field_windows::kPadsFreeSeconds,
              double(field_test::StairDetector::kClearFrames) / 100.0});

}  // namespace kinovar::testing
