// What the exercise form shows for each exercise kind, and the rule that makes an exercise
// derived from a standard exercise: plain functions, so the form only applies them.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace kinovar::tables {
class Record;
}

namespace kinovar::registers {

// The rows of "Type of exercise"; the stored kind is the row number (1-based).
const QStringList& exerciseKindTexts();

// The form's controls for one kind. An empty optional leaves that control as it was.
struct ExerciseKindState {
  std::optional<bool> flywheelTab;
  std::optional<bool> airTab;
  std::optional<bool> isometricTab;
  std::optional<bool> inertiaEditable;  // inertia and flywheel characteristic, unless derived
  bool bodyWeightGroup = false;         // "Percent of body weight ..."
  bool bodyWeightEntry = false;
  bool wingateGroup = false;            // "Standard flywheel resistance for Wingate ..."
  bool encoderGroup = false;

  bool operator==(const ExerciseKindState&) const = default;
};

ExerciseKindState exerciseKindState(int kind);

// The id of a standard exercise from which an exercise derives: 2 and more. Id 1 is the
// operator's own exercise.
inline bool isDerivedExercise(int standardId) { return standardId >= 2; }

// Applies the derived-exercise rule to a MACHINE record, `standard` being the STDMachine record
// of its standard id (cleared when there is none): a derived exercise takes the standard's kind,
// characteristic, inertia and body-weight percent and the name "STD"; any other becomes the
// operator's own (standard id 1) and keeps its values. Returns whether it is derived.
bool applyDerivedRule(tables::Record& machine, const tables::Record& standard);

}  // namespace kinovar::registers
