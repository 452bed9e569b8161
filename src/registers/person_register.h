// The person register (table ATHLETE): the list of every person, the form of one person, and the
// person picker of the stored-result browses.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout athleteBrowse();
browse_form::FormLayout athleteForm();
browse_form::BrowseLayout selectAthleteBrowse();

void BrowseAthletes(QWidget* parent = nullptr);
// The list as the window of a logical thread of its own (the main menu's "&Person file").
QWidget* BrowseAthletesWindow();
// The form, by the request flag; after an insert the new person is the current ATHLETE record.
void UpdateATHLETE(QWidget* parent = nullptr);
// The picker, called with the select request: Select leaves the chosen person as the current
// ATHLETE record.
void SelectAthlete(QWidget* parent = nullptr);

}  // namespace kinovar::registers
