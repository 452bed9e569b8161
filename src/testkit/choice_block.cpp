/*
 * Builds the group, person and exercise choosers of a test window and lays them into a grid.
 * buildChoiceBlock makes the lists and their choosers, each parented to the window; it makes the
 * exercise parts only when the spec gives an exercise kind, and the new-person button only when
 * the spec names it. The add methods then place a label in column 0 and its list beside it, and
 * each that returns an int returns the next free row.
 */
#include "testkit/choice_block.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "testkit/person_choice.h"
#include "testkit/window_controls.h"

namespace kinovar::testkit {

ChoiceBlock buildChoiceBlock(QWidget* window, const ChoiceBlockSpec& spec) {
  // The spec is kept in the block because the add methods read its label texts later.
  ChoiceBlock block{.spec = spec};
  block.groupList = new QComboBox;
  block.personList = new QComboBox;
  // Without an exercise kind the exercise list stays nullptr, which the add methods test to leave
  // out the exercise row.
  if (spec.exerciseKind) block.exerciseList = new QComboBox;
  block.persons = new PersonChoice(block.groupList, block.personList, window);
  if (spec.exerciseKind) block.exercises = new ExerciseChoice(block.exerciseList, *spec.exerciseKind, window);
  if (spec.newPersonButton) block.newPerson = newPersonButton(spec.newPersonButton, block.persons, spec.groupQuestionIcon);
  return block;
}

int ChoiceBlock::addPersonRows(QGridLayout* grid, int row) const {
  grid->addWidget(new QLabel(translated(spec.groupLabel)), row, 0);
  // The group list spans columns 1 and 2, and row++ moves on to the person row.
  grid->addWidget(groupList, row++, 1, 1, 2);
  grid->addWidget(new QLabel(translated(spec.personLabel)), row, 0);
  // With a button the person list takes column 1 alone and the button column 2; without one it
  // spans both, as the group list does.
  if (newPerson) {
    grid->addWidget(personList, row, 1);
    grid->addWidget(newPerson, row, 2);
  } else {
    grid->addWidget(personList, row, 1, 1, 2);
  }
  return row + 1;
}

void ChoiceBlock::addExerciseRow(QGridLayout* grid, int row) const {
  grid->addWidget(new QLabel(translated(spec.exerciseLabel)), row, 0);
  grid->addWidget(exerciseList, row, 1, 1, 2);
}

int ChoiceBlock::addRowsWithButtonColumn(QGridLayout* grid, int row) const {
  grid->addWidget(new QLabel(translated(spec.groupLabel)), row, 0);
  grid->addWidget(groupList, row++, 1, 1, 2);
  grid->addWidget(new QLabel(translated(spec.personLabel)), row, 0);
  grid->addWidget(personList, row, 1, 1, 2);
  // Column 3 keeps both lists across columns 1 and 2, aligned with each other.
  if (newPerson) grid->addWidget(newPerson, row, 3);
  ++row;
  if (!exerciseList) return row;
  addExerciseRow(grid, row);
  return row + 1;
}

int ChoiceBlock::addRows(QGridLayout* grid, int row) const {
  row = addPersonRows(grid, row);
  // Starting at row 0 with an exercise list: group 0, person 1, exercise 2, and 3 is returned.
  if (!exerciseList) return row;
  addExerciseRow(grid, row);
  return row + 1;
}

}  // namespace kinovar::testkit
