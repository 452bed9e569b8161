// The exercise register: the exercises (table MACHINE), each the operator's own or derived from
// a standard exercise of the shipped table STDMachine; the form follows the exercise kind; the
// standard exercises are picked with their pictures; the list prints.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"
#include "report/report_layout.h"

class QWidget;

namespace kinovar::registers {

browse_form::BrowseLayout exerciseBrowse();
browse_form::FormLayout exerciseForm();
browse_form::BrowseLayout standardExercisePicker();
report::ReportLayout machineListLayout();

void BrowseExercise(QWidget* parent = nullptr);
// The list as the window of a logical thread of its own ("General &Exercise Description").
QWidget* BrowseExerciseWindow();
// The form, by the request flag. A change of the encoder number selects that encoder input on
// the unit at once, unless the form only shows the record or a test holds the link.
void UpdateExercise(QWidget* parent = nullptr);
// The picker of standard exercises; leaves the chosen one in the context's STDMachine buffer.
void SelectSTDMachine(QWidget* parent = nullptr);
// "List of machines / exercise", every exercise by name.
void PrintMachines(QWidget* parent = nullptr);

}  // namespace kinovar::registers
