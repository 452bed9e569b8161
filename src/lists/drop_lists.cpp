/*
 * Resets or empties the shared drop-list queues and returns the single DropLists of the process,
 * built at first use.
 */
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

void DropLists::emptyQueues() {
  // Each emptied queue bumps changes and emits its signal, so lists that show it redraw as empty.
  auto empty = [](auto& queue) {
    queue.rows.clear();
    queue.buffer = {};
    ++queue.changes;
  };
  empty(personQueue);
  empty(groupQueue);
  empty(exerciseQueue);
  emit personQueueFilled();
  emit groupQueueFilled();
  emit exerciseQueueFilled();
}

DropLists& dropLists() {
  static DropLists lists;
  return lists;
}

}  // namespace kinovar
