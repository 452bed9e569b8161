// The rows of the load test's three trial lists and the summary of an endurance set, field for
// field as the lists show them and as the parked-trial tables keep them (4-byte reals where the
// tables hold 4-byte reals, so parking gives back exactly what it took).
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::load_test {

enum class LoadTestType : int16_t { None = 0, Concentric = 1, EccentricConcentric = 2, Endurance = 3 };

// A lift of the concentric list (fields ending MPC) or the eccentric-concentric list (MPE).
struct LiftRow {
  uint16_t trialNo = 0;
  float load = 0;          // total load, in the load unit of the moment
  QString side{};          // side text, 10 characters
  float avgPower = 0;      // W
  float avgForce = 0;      // N
  float avgVelocity = 0;   // m/s
  float displacement = 0;  // cm
  float peakVelocity = 0;  // m/s
  float timeToPeak = 0;    // s
  float timeCon = 0;       // s
  float displEcc = 0;      // cm
  float timeEcc = 0;       // s
  int16_t sideCode = 1;
  float externalLoad = 0;  // load unit of the moment
  float percentBw = 0;
  float refPos = 0;        // the lower position, cm
  int32_t date = 0;
  int32_t time = 0;        // hundredths of a second since midnight
  int32_t group = 0;
  uint8_t mark = 0;
};

// A repetition of the endurance list (fields ending T).
struct EnduranceRow {
  float time = 0;  // start of the repetition within the set, s
  uint16_t repNo = 0;
  float avgPower = 0;
  float avgForce = 0;
  double avgVelocity = 0;
  float displacement = 0;
  float peakVelocity = 0;
  float timeToPeak = 0;
  float timeCon = 0;
  float displEcc = 0;
  float timeEcc = 0;
  uint8_t mark = 0;
  int32_t clock = 0;  // not filled by the test
  int32_t date = 0;   // not filled by the test
};

// The summary of an endurance set: counts and totals, and the settings in use at its first
// repetition.
struct SetSummary {
  uint16_t repNo = 0;              // REPNOT1: repetitions counted
  float totTime = 0;               // TOTTIMET: total time at the last closed lift, s
  float externalLoadUsed = 0;      // EXTERNALLOADUSEDT
  float totAvgPower = 0;           // TOTAVGPOWT, W
  float displAcc = 0;              // DISPLACCT: sum of the counted displacements, cm
  float loadUsed = 0;              // LOADUSEDT: total load, load unit of the moment
  int16_t sideUsed = 0;            // SIDEUSEDT
  uint8_t usedEnduranceTime = 0;   // the "Set duration" box
  uint8_t usedEnduranceFeedback = 0;
  uint8_t usedEnduranceTerminate = 0;
  uint16_t usedTerminateReps = 0;
  uint16_t usedFeedbackPercent = 0;
  float usedFeedbackBase = 0;
  float usedFeedbackPower = 0;
  uint16_t usedEnduranceDuration = 0;
  int32_t usedTrainTime = 0;
  int32_t usedTrainDate = 0;
  int32_t usedLoadUnit = 0;        // not set by the test
  int32_t usedGroup = 0;
};

}  // namespace kinovar::load_test
