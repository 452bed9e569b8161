/*
 * Builds combo choices by running a shared drop-list filler and copying the rows it leaves in the
 * dropLists() queue, taking the id and one or two text columns from each row. Each call refills
 * the queue first, so the result reflects the tables as they are now.
 */
#include "registers/choice_lists.h"

#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"

namespace kinovar::registers {

std::vector<Choice> everyPerson() {
  FillPersonQueue(kAllPersonsGroup);
  std::vector<Choice> choices;
  for (const PersonRow& row : dropLists().personQueue.rows) choices.push_back({row.IDPQ, {row.NPQ}});
  return choices;
}

std::vector<Choice> everyExercise() { return exercisesOf(exercise_kind::kAll); }

std::vector<Choice> exercisesOf(int kind) {
  FillExerciseQueue(kind);
  std::vector<Choice> choices;
  for (const ExerciseRow& row : dropLists().exerciseQueue.rows) choices.push_back({row.IDEQ, {row.EEQ, row.STDTXTEQ}});
  return choices;
}

std::vector<Choice> everyGroup() {
  FillGroupQueue();
  std::vector<Choice> choices;
  for (const GroupRow& row : dropLists().groupQueue.rows) choices.push_back({row.IDGQ, {row.NGQ}});
  return choices;
}

}  // namespace kinovar::registers
