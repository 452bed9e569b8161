// The stored advanced tests (table Advanced1): the list in the order the tests were stored, with
// person, exercise and standard exercise joined in, and the form of one test header, which moves
// a test to another group, person or exercise, names its channels and corrects its load figures.
// A deleted test takes its raw curve blocks (Advanced2) and its video name (VideoADV) with it.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout advancedBrowse();
browse_form::FormLayout advancedForm();

void BrowseAdvanced(QWidget* parent = nullptr);
// The form by the request flag; it empties the three drop-list queues when it closes.
void UpdateAdvanced(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
