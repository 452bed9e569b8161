// The questions and messages of the list buttons under every trial list, shared by the jump test and
// the load test. Each asks through the prompt service, so tests script the answers.
#pragma once
#include "platform/prompt.h"
#include "trials/trial_list.h"

namespace kinovar::trials {

// "All tests in list will be saved. OK?" (caption "Question", question icon, Yes and No, Yes the default).
bool confirmSaveAll();
// "Save the test?" (caption "Question", question icon, Yes and No, Yes the default).
bool confirmSaveTest();
// "All tests in list will be deleted, OK?" (caption "Warning", warning icon, Yes and No, No the default).
bool confirmDeleteAll();
// "The test will be deleted, OK?" (caption "Warning", warning icon, Yes and No, No the default): the
// reset of every window's list of unsaved trials.
bool confirmDeleteTest();
// "No tests marked" (caption "Information", OK).
void tellNoneMarked(PromptIcon icon);
// "Select subject to test" (caption "Error", OK): a test needs a chosen person.
void tellSelectPerson();

// "Delete Marked tests": the marked rows go; with none marked the user is told so and nothing
// changes. True when rows were deleted.
template <class Row, class Mark>
bool deleteMarkedRows(TrialList<Row>& list, Mark Row::*mark, PromptIcon noneMarkedIcon) {
  if (list.deleteMarked(mark)) return true;
  tellNoneMarked(noneMarkedIcon);
  return false;
}

}  // namespace kinovar::trials
