// The sprint report window's exports over the column build (SprintCol1 to SprintCol3 as worked
// out by sprintColumns): the tests side by side by distance to the Excel session's workbook and
// to a ";"-separated text file.
#pragma once
#include <QString>
#include <QStringList>

#include "reports_field_rehab/sprint_report_build.h"

namespace kinovar::reports_field_rehab {

// The block at the session's start: "Start mode:" and "Group:" rows, the titles (a distance k
// in column c + 2 + k, column c + 2 left empty), one row per test with its date and its times
// rounded to 0.001, and "Averages:"; the next block starts two rows below the averages.
// False when the workbook file could not be written (the user has been told).
bool writeSprintExcel(const SprintColumns& columns, const QString& groupText);

// The lines of the text export: "StartMode:", "Group:", the titles, then one line per test (test
// number, name, date as D8, the times with three decimals and a decimal comma); no mean line.
QStringList sprintTextLines(const SprintColumns& columns, const QString& groupText);

}  // namespace kinovar::reports_field_rehab
