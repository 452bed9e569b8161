// One test-number counter per test family, process-wide. A test window sets its counter from the
// highest stored test number when it opens and takes the next number for every test it saves.
#pragma once
#include <array>
#include <cstdint>

namespace kinovar {

enum class TestFamily : int {
  ShuttleRun = 1,
  React1 = 2,
  VuVeSpin1 = 3,
  StairTest1 = 4,
  ForcePlatformTest1 = 5,
  RunAnalyse1 = 6,
  Rehab1 = 7,
  SprintTest1 = 8,
  TESTDATA = 9,
  TRAIN1 = 10,
  Advanced1 = 11,
  JumpTest1 = 12,
  FittsPad1 = 13,  // the tapping test numbers its tests apart from the twelve above
};

class LastTestNumbers {
 public:
  static constexpr int kFamilies = 13;

  static int32_t get(TestFamily family);
  // The highest stored test number of the family's header table (0 when it is empty).
  static void set(TestFamily family, int32_t highestStored);
  // Adds one and returns the number for the test about to be saved.
  static int32_t next(TestFamily family);
  static void clear();

 private:
  static std::array<int32_t, kFamilies + 1> values_;  // indexed 1..13 as the families are numbered
};

}  // namespace kinovar
