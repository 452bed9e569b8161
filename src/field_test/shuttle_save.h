// Storing a shuttle run: one ShuttleRun record per runner, each under its own test number, all with
// the same time and date of the save and the person as the register holds them that day, in one
// transaction: every runner or none.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "field_test/shuttle_pacing.h"
#include "trials/test_clock.h"

namespace kinovar::field_test {

enum class ShuttleSaved { Declined, Saved, Failed };

struct ShuttleTestOf {
  const std::vector<Runner>& runners;
  QString description;
  int32_t group = 0;  // the group chosen last (-599 "All persons")
};

// Asks "Save the test?"; on Yes stores every runner in list order or none (a failure is told with
// its cause). An empty list asks nothing and stores nothing.
ShuttleSaved SaveShuttleTest(const ShuttleTestOf& test, const trials::TestClock& clock);

}  // namespace kinovar::field_test
