// The report work tables and raw-curve scratch tables that every start removes: each is filled
// by one selection or curve window for the reports it calls, and created again empty on next use.
#pragma once
#include <QStringList>

namespace kinovar {

// Their declared names, in the order they are removed.
const QStringList& reportScratchFiles();

// Removes each of them below the program folder; a file that is missing or cannot be removed is
// passed over silently. Returns how many were removed.
int deleteReportScratchFiles();

}  // namespace kinovar
