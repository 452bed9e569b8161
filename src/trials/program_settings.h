// What a test family's logic reads from the program's settings and fixed texts. The window fills
// it from the shell when it makes the test, so the logic links no window library; each reader asks
// at the moment of use, so a unit or language changed in the set-up meanwhile is taken up as before.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

namespace kinovar::trials {

struct ProgramSettings {
  // GLO:LOADUNIT: 2 pounds, anything else kilograms.
  std::function<int16_t()> loadUnit = [] { return int16_t(0); };
  // The side of code 1 both, 2 left, 3 right in the user's language; blank outside.
  std::function<QString(int)> sideName = [](int) { return QString(); };
};

}  // namespace kinovar::trials
