// The stored rehab tests (table Rehab1) and reaction-time tests (React1, with their trials in
// React2): lists to look through them, forms to correct or remove them. The reaction form lists
// the test's trials on its tab "Detail"; a trial is changed or removed through UpdateReact2.
// A reaction test's average, deviation and number of trials stay as the test recorded them when
// trials change here: the reaction reports compute from the trials themselves.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout rehabBrowse();
browse_form::FormLayout rehabForm();
browse_form::BrowseLayout reactionBrowse();
browse_form::FormLayout reactionForm();
browse_form::FormLayout reactionTrialForm();

// The exercise kind (lists/drop_list_fillers.h) a rehab test of `testType` offers; 0 for a type
// that offers none.
int rehabExerciseKind(int testType);

void BrowseRehab(QWidget* parent = nullptr);
void UpdateRehab(QWidget* parent = nullptr);
void BrowseReaction(QWidget* parent = nullptr);
void UpdateReact(QWidget* parent = nullptr);
void UpdateReact2(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
