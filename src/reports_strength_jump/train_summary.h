// The summary of one muscle endurance test from its repetitions (SummariseTrainTest): averages,
// total work and time, frequency and the fatigue line of power against time with its indices.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kinovar::reports_strength_jump {

// The measured fields of a TRAIN2 repetition after TESTNO and REPNO, in stored order; TRAIN2Rep
// copies them and TRAIN3Rep averages the same names (TIME excepted).
inline constexpr std::array<const char*, 21> kRepetitionFields{
    "TIME",    "AVGP",    "AVGF",  "AVGV",  "PEAKVEL", "TIMETOPEAKVEL", "DISPLACEMENT",
    "TIMECON", "TIMEECC", "DISPLECC", "AVGVECC", "AVGPECC", "AVGFECC", "IEMG1",
    "IEMG2",   "IEMG3",   "IEMG4", "ANG1MIN", "ANG1MAX", "ANG2MIN",   "ANG2MAX"};
enum RepetitionField : int {
  kRepTime = 0, kRepAvgP = 1, kRepDisplacement = 6, kRepTimeCon = 7,
  kRepFirstEccentric = 8, kRepLastEccentric = 12,  // TIMEECC .. AVGFECC
};

struct Repetition {
  uint16_t repNo = 0;
  std::array<double, kRepetitionFields.size()> values{};
};

struct TrainSummary {
  uint16_t repetitions = 0;
  double totalTime = 0;   // TIME + TIMECON of the last repetition [s]
  double totalWork = 0;   // [J]
  double totalAveragePower = 0;
  double frequency = 0;   // [reps/s]
  double slope = 0, intercept = 0;  // the fatigue line: power = intercept + slope x time
  double wattPerSecond = 0, percentPerSecond = 0, wattPerRepetition = 0, percentPerRepetition = 0;
  // The averages by kRepetitionFields (element 0, TIME, stays 0): the concentric, EMG and angle
  // fields over every repetition, the eccentric ones over all but one.
  std::array<double, kRepetitionFields.size()> means{};
};

// `loadKg`: the test's load in kilograms, whatever unit the window shows. Every repetition
// counts; none gives a summary of zeros, and a zero total time or intercept gives 0 where it
// would divide.
TrainSummary SummariseTrainTest(std::vector<Repetition> repetitions, double loadKg);

}  // namespace kinovar::reports_strength_jump
