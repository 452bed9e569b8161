// The choice a test window starts with: the group and person lists with their chooser, the
// new-person button beside the person list where the window has one, and the exercise list with
// its chooser where the window tests an exercise. The lists carry their use variables' names
// (person_choice.h); the window keeps the pieces and says what a choice does.
#pragma once
#include <optional>
#include <tuple>

#include "platform/prompt.h"

class QComboBox;
class QGridLayout;
class QPushButton;
class QWidget;

namespace kinovar::testkit {

class ExerciseChoice;
class PersonChoice;

struct ChoiceBlockSpec {
  const char* groupLabel = "Group:";
  const char* personLabel = "Person:";
  const char* exerciseLabel = "Exercise:";
  const char* newPersonButton = nullptr;  // the button's name; no button without one
  PromptIcon groupQuestionIcon = PromptIcon::Question;  // of the new person's group question
  std::optional<int> exerciseKind = std::nullopt;  // as ExerciseChoice takes it; no exercise list without one
};

struct ChoiceBlock {
  QComboBox* groupList = nullptr;
  QComboBox* personList = nullptr;
  QComboBox* exerciseList = nullptr;  // none without an exercise kind
  PersonChoice* persons = nullptr;
  ExerciseChoice* exercises = nullptr;
  QPushButton* newPerson = nullptr;

  // For the window's members: std::tie(groupList_, personList_, persons_) = block.personParts().
  std::tuple<QComboBox*, QComboBox*, PersonChoice*> personParts() const { return {groupList, personList, persons}; }
  std::tuple<QComboBox*, ExerciseChoice*> exerciseParts() const { return {exerciseList, exercises}; }

  // The rows in `grid` from `row` on, a label in column 0 and its list in columns 1 and 2: the
  // group, the person with the new-person button in column 2, the exercise. Returns the next row.
  int addRows(QGridLayout* grid, int row) const;
  // The same rows with the new-person button in a column of its own, 3, beside both lists.
  int addRowsWithButtonColumn(QGridLayout* grid, int row) const;
  // The exercise row alone, for a window that places it apart from the person.
  void addExerciseRow(QGridLayout* grid, int row) const;
  // The group and person rows alone; returns the next row.
  int addPersonRows(QGridLayout* grid, int row) const;

  ChoiceBlockSpec spec;
};

// The lists and choosers are owned by `window`.
ChoiceBlock buildChoiceBlock(QWidget* window, const ChoiceBlockSpec& spec);

}  // namespace kinovar::testkit
