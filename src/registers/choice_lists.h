// The person and exercise lists that a form offers in its drop combos, filled when the form opens
// by the program's shared drop-list fillers (GLO:PERSONQUEUE, GLO:GROUPQUEUE, GLO:EXERCISEQUEUE).
#pragma once
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kinovar::registers {

struct Choice {
  int32_t id = 0;
  QStringList texts;  // the combo's columns
};

// Every person by name: id IDPQ (ATH:ATHID), text the name.
std::vector<Choice> everyPerson();
// Every exercise by name: id IDEQ (MAC:MACHINEID), texts the exercise and whether it is a
// standard exercise ("Yes" or "No", translated).
std::vector<Choice> everyExercise();
// The same for the exercises of one kind (lists/drop_list_fillers.h, exercise_kind).
std::vector<Choice> exercisesOf(int kind);
// Every group with members and "All persons" (kAllPersonsGroup) by text: id IDGQ (GRO:GROUPNO).
std::vector<Choice> everyGroup();

}  // namespace kinovar::registers
