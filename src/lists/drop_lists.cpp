#include "lists/drop_lists.h"

namespace kinovar {

void DropLists::reset() {
  personQueue = {};
  groupQueue = {};
  exerciseQueue = {};
  person.clear();
  group.clear();
  exercise.clear();
}

DropLists& dropLists() {
  static DropLists lists;
  return lists;
}

}  // namespace kinovar
