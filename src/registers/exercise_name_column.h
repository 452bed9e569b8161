// A derived exercise stores "STD" as its own name and takes its name from its standard exercise;
// the drop lists and the exercise form show the standard's name, and so does every list of
// stored tests that names the exercise in one column.
#pragma once
#include <QString>

#include "browse_form/browse_layout.h"

namespace kinovar::registers {

// The join that reads the standard exercise of the row's exercise (the view must join MACHINE
// before it).
browse_form::JoinLayout standardExerciseJoin();

// The column "Exercise" (MAC:MACHINE) that shows a derived exercise by its standard exercise's
// name; its view needs standardExerciseJoin().
browse_form::ColumnLayout exerciseNameColumn(const QString& picture);

}  // namespace kinovar::registers
