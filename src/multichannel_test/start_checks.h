// What START checks alike in the advanced and force-platform tests: the person and the exercise
// chosen, and every joint-angle channel in use ready. A refused start says why in the info line,
// where the reason stays, and in a message ("Error", information icon, OK) where the check asks
// one.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kinovar::multichannel_test {

// Why a START is refused: the reason, translated, and whether a message box says it too.
struct StartRefusal {
  QString text;
  bool box = true;
};

// A refusal told in a box as well: `text` is an English text of the catalogue, translated here;
// `number` fills its %1 (a channel), when it has one.
StartRefusal refusalInBox(const char* text, std::optional<int> number = std::nullopt);

// "Select person" or "Select exercise" (untranslated) for the info line when one is not chosen;
// null when both are.
const char* missingPersonOrExercise(int32_t person, int32_t exercise);
// No force platform chosen: the box and the line say on which tab of the window it is chosen.
StartRefusal platformToChoose();

// Refuses a START: the reason into `info` (the test's info line) and its box, where it has one.
void refuseStart(QString& info, const StartRefusal& refusal);
// Shows a refusal's box, where it has one (a check the window runs outside START).
void tellRefusal(const StartRefusal& refusal);

// Each angle channel in use needs a sensor chosen ("Select Angle sensor to use") and a joint named
// ("Name joint to measure"), both told in a box, and its sensor in the register: `load(n)` looks it
// up and loads its calibration; a sensor the register does not hold is named in the info line
// alone. The first channel that is not ready refuses; nothing when every one is.
std::optional<StartRefusal> angleRefusal(const std::array<bool, 2>& inUse, const std::array<QString, 2>& sensors,
                                         const std::array<QString, 2>& joints, const std::function<bool(int)>& load);

}  // namespace kinovar::multichannel_test
