#include "shell/global_settings.h"

#include <QCoreApplication>

#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "shell/shell_services.h"
#include "shell/window_entry_points.h"
#include "tables/name_variables.h"
#include "link/link_outcome.h"
#include "link/unit_link.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"

namespace kinovar {

namespace {

const QString kGlobals = QString::fromLatin1(kGlobalsKey);

}  // namespace

// The unit model decides the link: the serial unit needs its COM port, every other value
// (a USB model, or none chosen) tries the USB unit.
void bringUnitLinkUp(QWidget* frame) {
  const ShellServices& services = shellServices();
  UnitLinkState& link = unitLink();
  QObject* context = frame ? static_cast<QObject*>(frame) : QCoreApplication::instance();
  if (link.kvType == int32_t(UnitModel::Q62x)) {
    callLinkHook(services.resetUnit);
    link.comPort = int16_t(SettingsStore::readInt(kGlobals, QStringLiteral("ComPort")));
    // With a stored port the link is opened here, as the port choice would open it: the test
    // windows of the serial unit use the port without opening it themselves.
    if (link.comPort == 0)
      WindowEntryPoints::call(QStringLiteral("SelectComPort"), frame);
    else
      callLinkHook(services.openComUnit).then(context, tellLinkOutcome);
  } else {
    callLinkHook(services.openUsbUnit).then(context, tellLinkOutcome);
  }
}

QString languageCodeFor(int languageId) {
  switch (languageId) {
    case 0: return QStringLiteral("ENU");
    case 1: return QStringLiteral("DEU");
    case 2: return QStringLiteral("ITA");
    case 4: return QStringLiteral("NOR");
    default: return QStringLiteral("   ");
  }
}

QString languageTableFor(int languageId) {
  static const char* const tables[] = {nullptr, "lang\\deu.tps", "lang\\ita.tps", "lang\\fra.tps",
                                       "lang\\nor.tps", "lang\\swe.tps"};
  if (languageId < 1 || languageId > 5) return {};
  return QString::fromLatin1(tables[languageId]);
}

void applyGlobalSettings(QWidget* frame) {
  const ShellServices& services = shellServices();
  GlobalData& g = glo();
  UnitLinkState& link = unitLink();

  link.kvType = int32_t(SettingsStore::readInt(kGlobals, QStringLiteral("KVType")));
  if (link.kvType == 0) WindowEntryPoints::call(QStringLiteral("SelectKVType"), frame);

  g.loadUnit = int16_t(SettingsStore::readInt(kGlobals, QStringLiteral("LoadUnit")));
  if (g.loadUnit == 0) g.loadUnit = 1;
  g.loadUnitText = g.loadUnit == 2 ? QStringLiteral("lb") : QStringLiteral("kg");
  g.languageId = int32_t(SettingsStore::readInt(kGlobals, QStringLiteral("LanguageId")));
  g.exportPath = SettingsStore::readText(kGlobals, QStringLiteral("ExportPath"));
  g.programFolder = ProgramFolder::root();

  // The reference tables of the language take their names from this code when they open.
  tables::setLanguageCode(languageCodeFor(g.languageId));
  const QString table = languageTableFor(g.languageId);
  // The full path, however long the program folder's name is.
  g.languageFile = table.isEmpty() ? QString() : ProgramFolder::resolve(table);
  if (g.languageId != 0) {
    callHook(services.loadLanguage, g.languageId);
    callHook(services.translateWindow, frame);
  }

  // Message boxes show their button captions in the user's language.
  callHook(services.installPromptTranslation);

  fixedTexts().fill([&services](const QString& text) { return services.tr(text); });
}

}  // namespace kinovar
