// The group register: named groups of persons (table Group) and their members (table Group2),
// which the test and report windows offer in their group and person drop lists.
#pragma once
#include <functional>

#include "records/framework/browse_spec.h"
#include "records/framework/form_spec.h"

class QWidget;

namespace kinovar::records {

BrowseSpec groupBrowse();
FormSpec groupForm();

void BrowseGroup(QWidget* parent = nullptr);
// The list as the window of a logical thread of its own (the main menu's "&Groups").
QWidget* BrowseGroupWindow();
// The form, by the request flag. Members are written as they are added or removed; whenever the
// form ends, the program's group drop list is rebuilt.
void UpdateGroup(QWidget* parent = nullptr);

// What rebuilds the program's group drop list (and resets the chosen group and person) when a
// group form ends; the program sets it at start.
void setGroupListRefresh(std::function<void()> refresh);

}  // namespace kinovar::records
