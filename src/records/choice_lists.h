// The person and exercise lists that a form offers in its drop combos, read when the form opens.
// These stand where the program's shared drop-list fillers will be called from (every person;
// every exercise with its standard exercise).
#pragma once
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kinovar::records {

struct Choice {
  int32_t id = 0;
  QStringList texts;  // the combo's columns
};

// Every person by name: id ATH:ATHID, text the name.
std::vector<Choice> everyPerson();
// Every exercise by name: id MAC:MACHINEID, texts the exercise and its standard exercise.
std::vector<Choice> everyExercise();

}  // namespace kinovar::records
