// What START checks alike in the advanced and force-platform tests: the person and the exercise
// chosen, and every joint-angle channel in use ready. A refused start says why in the info line
// or in a message ("Error", information icon, OK).
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace kinovar::multichannel_test {

// "Select person" or "Select exercise" for the info line when one is not chosen; empty when both are.
QString missingPersonOrExercise(int32_t person, int32_t exercise);

// Tells why a start is refused.
void refuseStart(const QString& text);

// Each angle channel in use needs a sensor chosen ("Select Angle sensor to use") and a joint named
// ("Name joint to measure"), and its sensor in the register: `load(n)` looks it up and loads its
// calibration; a sensor the register does not hold refuses without a word.
bool anglesReady(const std::array<bool, 2>& inUse, const std::array<QString, 2>& sensors,
                 const std::array<QString, 2>& joints, const std::function<bool(int)>& load);

}  // namespace kinovar::multichannel_test
