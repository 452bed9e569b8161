// The stair test's settings (subkey StairSetup) and its save: one StairTest1 header with the
// set-up, the time of the last event and the person's data as the register holds them, and one
// StairTest2 row per step, in one transaction and without a question.
#pragma once
#include <QString>

#include "field_test/stair_steps.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {

inline const QString kStairSetupKey = QStringLiteral("StairSetup");

struct StairSetupValues {
  QString comments;
  int32_t support = 0;  // walked with support
  int32_t testType = 1;
  int32_t noOfSteps = 5;
  int32_t stepHeight = 170;  // mm
  int32_t stepDepth = 300;   // mm
  int32_t minTime = 20;      // hundredths

  StairSettings detection() const {
    return StairSettings{int16_t(testType), int16_t(noOfSteps), int16_t(stepHeight), minTime};
  }
};

// LoadStairSettings: binds the values in their stored order. Only a value of exactly 0 (or a
// missing one, or one that is not a number) reads as its default; a negative one is used as read.
void bindStairSetup(trials::WindowSettings& settings, StairSetupValues& setup);

struct StairTestOf {
  int32_t person = 0;
  int32_t group = 0;
  int32_t date = 0;  // when the test finished
  int32_t time = 0;
  const StairSetupValues& setup;
  const StairDetector& detector;
};

// Stores the test whole or not at all; a failure is told with its cause (no person: "Select
// subject to test"). False for a failure, and when there is no event.
bool SaveStairTest(const StairTestOf& test);

}  // namespace kinovar::field_test
