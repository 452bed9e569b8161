/*
 * The version stored in the settings is compared with this program's. The person tables and any
 * earlier data folder then pick an action, and the matching window entry point runs for a
 * conversion or a copy offer. After that, the new version and the program folder root are stored
 * and synced.
 */
#include "shell/version_check.h"

#include "shell/global_data.h"
#include "shell/global_settings.h"
#include "shell/window_entry_points.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"

namespace kinovar {

VersionAction decideVersionAction(const QString& storedVersion, const QString& programVersion,
                                  const PersonTables& persons, bool earlierDataFound) {
  // Equal strings end the decision here. Otherwise the table test comes first, so a conversion
  // always wins over the folder copy.
  if (storedVersion == programVersion) return VersionAction::None;
  if (persons.currentHasRecords || persons.olderTablesExist) return VersionAction::ConvertTables;
  // A first installation has nothing to copy: the question would only puzzle its user.
  return earlierDataFound ? VersionAction::CopyDataFolder : VersionAction::NewVersionOnly;
}

VersionAction runVersionCheck(QWidget* frame) {
  const QString globals = QString::fromLatin1(kGlobalsKey);
  const QString stored = SettingsStore::readText(globals, QStringLiteral("Version"));
  const ShellServices& services = shellServices();
  // Without the table hook the tables count as empty, and without the folder hook no earlier data
  // is found, so only None or NewVersionOnly can result.
  const PersonTables persons = services.personTables ? services.personTables() : PersonTables{};
  const bool earlierData = services.earlierDataFolder && !services.earlierDataFolder().isEmpty();
  const VersionAction action = decideVersionAction(stored, glo().programVersion, persons, earlierData);

  // `done` stays true for NewVersionOnly and CopyDataFolder, so the copy offer's answer never
  // keeps the version from being stored. Only the data check's result can leave it false.
  bool done = true;
  if (action == VersionAction::ConvertTables)
    done = WindowEntryPoints::call(QStringLiteral("CheckFilesConsistency"), frame);
  else if (action == VersionAction::CopyDataFolder)
    WindowEntryPoints::call(QStringLiteral("AskCopyDataFolder"), frame);

  if (action != VersionAction::None && done) {
    SettingsStore::writeText(globals, QStringLiteral("Version"), glo().programVersion);
    SettingsStore::writeText(globals, QStringLiteral("LastPath"), ProgramFolder::root());
    SettingsStore::sync();
  }
  return action;
}

}  // namespace kinovar
