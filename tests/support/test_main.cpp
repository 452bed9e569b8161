// Runs the tests of one executable inside a headless application, with the settings and the
// program folder pointed at a scratch folder so no test touches the user's own.
//
// With KINOVAR_TEXT_HARVEST naming a folder, the process also harvests the texts it shows: TPStr
// runs on an empty language table that keeps every text asked of it (ExportFlag), message boxes
// included, and writes them into <folder>/harvest-<pid>.tps at the end, where the step
// text_harvest_check (tools/texts/harvest.py) compares them with the text catalogue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "translation/tp_str.h"
#include "translation/window_translator.h"

namespace {

bool startHarvest() {
  const QString folder = qEnvironmentVariable("KINOVAR_TEXT_HARVEST");
  if (folder.isEmpty()) return false;
  QDir().mkpath(folder);
  kinovar::TPStr& tp = kinovar::TPStr::instance();
  tp.TPStrInit(kinovar::TPStr::ExportFlag);
  tp.SetExportFile(
      QDir(folder).absoluteFilePath(QStringLiteral("harvest-%1.tps").arg(QCoreApplication::applicationPid())));
  kinovar::InstallPromptTranslation();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qputenv("KINOVAR_SILENT", "1");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QTemporaryDir scratch;
  kinovar::ProgramFolder::select(scratch.path());
  kinovar::SettingsStore::redirect(scratch.filePath(QStringLiteral("settings.ini")));
  const bool harvesting = startHarvest();
  const int result = RUN_ALL_TESTS();
  if (harvesting) kinovar::TPStr::instance().PrepareExport();
  return result;
}
