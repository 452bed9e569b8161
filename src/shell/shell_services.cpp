#include "shell/shell_services.h"

#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "translation/prompt_translation.h"
#include "presenters/calendar_language.h"
#include "presenters/window_translator.h"
#include "link/unit_link.h"
#include "platform/program_folder.h"

namespace kinovar {

namespace {

// The person table of this version, opened as the version check opens it (a missing table is
// created empty, which the check treats as empty), and whether an earlier version's is present.
PersonTables readPersonTables() {
  PersonTables persons;
  tables::TableAccess& athlete = tables::TableAccess::of(u"ATHLETE");
  if (athlete.open()) {
    persons.currentHasRecords = athlete.records() > 0;
    athlete.close();
  }
  for (const char16_t* older : {u"ATHLETEOLD", u"ATHLETE2"})
    if (tables::TableAccess::of(older).exists()) persons.olderTablesExist = true;
  return persons;
}

}  // namespace

ShellServices& shellServices() {
  static ShellServices services = defaultServices();
  return services;
}

ShellServices defaultServices() {
  ShellServices services;
  services.translate = [](const QString& text) { return TranslateString(text); };
  services.loadLanguage = [](int languageId) {
    showCalendarsIn(languageId);
    LoadLanguage(languageId);
  };
  services.translateWindow = [](QWidget* window) { TranslateWindow(window); };
  services.installPromptTranslation = [] { InstallPromptTranslation(); };
  services.releaseTranslations = [] { TPStr::instance().TPStrKill(); };
  services.clearReportScratch = [] { tables::deleteScratchTables(); };
  services.personTables = readPersonTables;
  services.earlierDataFolder = [] { return ProgramFolder::earlierDataFolder(); };
  services.resetUnit = [] { return ResetUnit(); };
  services.openUsbUnit = [] { return OpenUsbUnit(); };
  services.openComUnit = [] { return OpenComUnit(); };
  services.closeUnitLink = [] { CloseUnitLink(); };
  return services;
}

}  // namespace kinovar
