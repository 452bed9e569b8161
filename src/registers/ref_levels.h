// One reference level per person and exercise (table RefLevel), which the flywheel test and the
// reports draw as a target.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout refLevelBrowse();
browse_form::FormLayout refLevelForm();

void BrowseRefLevel(QWidget* parent = nullptr);
// The form, by the request flag; an insert stays open for the next level until Cancel.
void UpdateRefLevel(QWidget* parent = nullptr);

}  // namespace kinovar::registers
