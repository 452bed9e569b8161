/*
 * Points the program folder and settings file at this object's temporary directory while it lives,
 * then restores the ones saved beforehand.
 */
#include "support/temp_home.h"

#include "platform/program_folder.h"
#include "platform/settings_store.h"

namespace kinovar::testing {

TempHome::TempHome()
    : previousRoot_(ProgramFolder::root()), previousSettings_(SettingsStore::fileName()) {
  ProgramFolder::select(dir_.path());
  SettingsStore::redirect(dir_.filePath(QStringLiteral("settings.ini")));
}

TempHome::~TempHome() {
  SettingsStore::redirect(previousSettings_);
  ProgramFolder::select(previousRoot_);
}

}  // namespace kinovar::testing
