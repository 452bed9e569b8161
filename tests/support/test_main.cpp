// Runs the tests of one executable inside a headless application, with the settings and the
// program folder pointed at a scratch folder so no test touches the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/program_folder.h"
#include "platform/settings_store.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qputenv("KINOVAR_SILENT", "1");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QTemporaryDir scratch;
  kinovar::ProgramFolder::select(scratch.path());
  kinovar::SettingsStore::redirect(scratch.filePath(QStringLiteral("settings.ini")));
  return RUN_ALL_TESTS();
}
