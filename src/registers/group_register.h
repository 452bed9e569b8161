// The group register: named groups of persons (table Group) and their members (table Group2),
// which the test and report windows offer in their group and person drop lists.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout groupBrowse();
browse_form::FormLayout groupForm();

void BrowseGroup(QWidget* parent = nullptr);
// The list as the window of a logical thread of its own (the main menu's "&Groups").
QWidget* BrowseGroupWindow();
// The form, by the request flag. Members are written as they are added or removed; whenever the
// form ends, the program's group drop list is rebuilt (only groups with members), and the
// chosen group and person are reset.
void UpdateGroup(QWidget* parent = nullptr);

}  // namespace kinovar::registers
