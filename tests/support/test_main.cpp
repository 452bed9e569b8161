// Runs the tests of one executable inside a headless application, with the settings and the
// program folder pointed at a scratch folder so no test touches the user's own. Built twice: as
// kinovar_test_main, a QApplication with the presenters installed (message boxes, help window),
// for tests that show windows; and with KINOVAR_TEST_QT_FREE as kinovar_test_main_core, a
// QCoreApplication that links no widgets, for the tests of logic, which need no display plugin
// and answer every unscripted prompt with its default button. The windows' screen is a desktop's,
// 1600 by 1000 pixels, unless the program names another in KINOVAR_TEST_SCREEN.
//
// With KINOVAR_TEXT_HARVEST naming a folder, the process also harvests the texts it shows: TPStr
// runs on an empty language table that keeps every text asked of it (ExportFlag), message boxes
// included, and writes them into <folder>/harvest-<pid>.tps at the end, where the step
// text_harvest_check (tools/texts/harvest.py) compares them with the text catalogue.
#include <gtest/gtest.h>

#include <QDir>
#include <QSize>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "translation/prompt_translation.h"
#include "translation/tp_str.h"

#ifdef KINOVAR_TEST_QT_FREE
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#else
#include <QApplication>
#include "presenters/presenters.h"
using TestApplication = QApplication;
#endif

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
#ifndef KINOVAR_TEST_QT_FREE
  // Headless, on a screen of a desktop's size: windows are placed and kept inside it as on the
  // users' screens (the headless platform's own screen is 800 by 800 pixels).
  QTemporaryFile screens(QDir::temp().filePath(QStringLiteral("kinovar-screens-XXXXXX.json")));
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == "offscreen") && screens.open()) {
    // A program whose windows are tried on a smaller screen names it ("1024x768") before main().
    QSize size(1600, 1000);
    const QList<QByteArray> asked = qgetenv("KINOVAR_TEST_SCREEN").split('x');
    if (asked.size() == 2 && asked[0].toInt() > 0 && asked[1].toInt() > 0) size = QSize(asked[0].toInt(), asked[1].toInt());
    screens.write(QStringLiteral(R"({"screens": [{"name": "Desk", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                      .arg(size.width())
                      .arg(size.height())
                      .toLatin1());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  } else if (platform.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#endif
  qputenv("KINOVAR_SILENT", "1");
  ::testing::InitGoogleTest(&argc, argv);
  TestApplication app(argc, argv);
#ifndef KINOVAR_TEST_QT_FREE
  kinovar::installPresenters();
#endif
  QTemporaryDir scratch;
  kinovar::ProgramFolder::select(scratch.path());
  kinovar::SettingsStore::redirect(scratch.filePath(QStringLiteral("settings.ini")));
  const bool harvesting = startHarvest();
  const int result = RUN_ALL_TESTS();
  if (harvesting) kinovar::TPStr::instance().PrepareExport();
  return result;
}
