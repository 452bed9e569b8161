// The version check at start: when the stored `Version` is not this program's, the data of the
// earlier version is converted, or, where there is none, the user is offered a copy of an
// earlier installation's data folder, when one with data exists on this system.
#pragma once
#include <QString>

#include "shell/shell_services.h"

class QWidget;

namespace kinovar {

enum class VersionAction { None, NewVersionOnly, CopyDataFolder, ConvertTables };

// Person tables of this version with records, or of an earlier version at all, are converted;
// otherwise the folder copy is offered when an earlier installation holds data, and else the new
// version is only noted.
VersionAction decideVersionAction(const QString& storedVersion, const QString& programVersion,
                                  const PersonTables& persons, bool earlierDataFound);

// Runs the check. The new version is stored only once the conversion succeeded, so an
// interrupted conversion runs again at the next start; after the copy offer it is stored
// whatever the user chose. Returns what it decided.
VersionAction runVersionCheck(QWidget* frame);

}  // namespace kinovar
