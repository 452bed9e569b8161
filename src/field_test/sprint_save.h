// Storing a sprint run as one test, in one transaction: the header in SprintTest1 (the person as
// the register holds them on the day, the total distance and time of the last split), a
// SprintTest2 row per split (the distance in whole metres) and, with the velocity meter, one
// SprintTest3 record of its samples. And what the window reads beside: the velocity meter's pulses
// per metre and a person's earlier sprint tests.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "field_test/sprint_run.h"
#include "trials/test_clock.h"

namespace kinovar::field_test {

enum class SprintSaved { Declined, Saved, Failed };

struct SprintTestOf {
  int32_t person = 0;
  int32_t group = 0;
  const SprintSetup& setup;
  const SprintRun& run;
};

// Asks "Session will be saved. OK?"; on Yes stores the run whole or not at all (a failure is told
// with its cause). Nothing is stored for person 0 or a run without rows.
SprintSaved SaveSprintTest(const SprintTestOf& test, const trials::TestClock& clock);

// SEN:ENCODERTICKSMETER of the first sensor, in record order, whose description is `sensor`;
// 1.0 when none matches or its value is 0.
double velocityMeterTicksPerMeter(const QString& sensor);

struct EarlierSprint {
  int32_t date = 0;     // day number
  float distance = 0;   // m
  int16_t velocityMeter = 0;
};

// The person's stored sprint tests in the order of the person key; nothing when the table cannot
// be read.
std::optional<std::vector<EarlierSprint>> collectEarlierSprintTests(int32_t person);

}  // namespace kinovar::field_test
