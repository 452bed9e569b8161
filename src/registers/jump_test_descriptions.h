// The register of named jump series descriptions (table JumpTestDescr), chosen in the jump test.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout jumpTestDescriptionBrowse();
browse_form::FormLayout jumpTestDescriptionForm();

// The register's browse, called directly (modal on the caller's logical thread).
void BrowseJumpTestDescription(QWidget* parent = nullptr);
// The same browse as the window of a logical thread of its own (the main menu starts it so).
QWidget* BrowseJumpTestDescriptionWindow();
// The form, by the request flag; leaves the response flag.
void UpdateJumpTestDescription(QWidget* parent = nullptr);

}  // namespace kinovar::registers
