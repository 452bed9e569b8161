/*
 * Checks that once provideWindows() has run, each procedure name the menu uses has a window entry
 * point, grouped by the part of the program it opens. The last test starts the video window
 * through WindowEntryPoints::start and follows it from shown, through being listed among the
 * thread windows and showing its fixed note, to being deleted after it is closed.
 */
#include "app/provided_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include "shell/window_entry_points.h"

namespace kinovar {
namespace {

// Each test calls provideWindows() itself, so any one test passes alone or in any order; calling
// it again in the same process must keep the entries already provided.
TEST(ProvidedWindows, BuiltWindowsReplaceTheNote) {
  provideWindows();
  // Streaming the name after the check reports which procedure lacks an entry, since a loop
  // failure alone would not say.
  for (const char* procedure : {"SelectComPort", "TestComm", "TestCommV5", "TestCommCheckStation",
                                "KinovarDownload_V4", "KV5_Download", "RuzevaCaptureOCX",
                                "CheckFilesConsistency", "AskCopyDataFolder", "DefaultSetting",
                                "BrowseJumpTestDescription", "PrintSetup", "BrowseExercise",
                                "BrowseSensor", "BrowseSensorLog", "BrowseAdvanced", "BrowseForcePlatform",
                                "BrowseMaxPowerTest"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheLoadTestAndItsStoredSetsAreOnTheMenu) {
  provideWindows();
  for (const char* procedure : {"TestLoadBasic", "BrowseTRAIN1"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheForcePlateCurveWindowIsOnTheMenu) {
  provideWindows();
  EXPECT_TRUE(WindowEntryPoints::provided(QStringLiteral("ForcePlatformReportR2")));
}

TEST(ProvidedWindows, TheRehabTestIsOnTheMenu) {
  provideWindows();
  EXPECT_TRUE(WindowEntryPoints::provided(QStringLiteral("TestRehab")));
}

TEST(ProvidedWindows, TheStoredJumpFlywheelAndSprintTestsAreOnTheMenu) {
  provideWindows();
  for (const char* procedure : {"BrowseJumpData", "BrowseVuVeSpin1", "BrowseVuVeSpinLog", "BrowseSprintData"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheSprintTestAndItsDisplayChoiceAreOnTheMenu) {
  provideWindows();
  for (const char* procedure : {"TestSprint", "SelectCom2"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheFlywheelTestIsOnTheMenu) {
  provideWindows();
  EXPECT_TRUE(WindowEntryPoints::provided(QStringLiteral("TestVuVeSpin")));
}

TEST(ProvidedWindows, TheShuttleRunAndReactionTestsAreOnTheMenu) {
  provideWindows();
  for (const char* procedure : {"TestShuttle", "TestReaction"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheTappingTestAndItsReportAreOnTheMenu) {
  provideWindows();
  for (const char* procedure : {"FittsTest", "SetupFittsReport"})
    EXPECT_TRUE(WindowEntryPoints::provided(QString::fromLatin1(procedure))) << procedure;
}

TEST(ProvidedWindows, TheVideoWindowRunsAsALogicalThreadOfItsOwn) {
  provideWindows();
  // A QPointer turns null when the widget is deleted, which is what the final check reads.
  QPointer<QWidget> window = WindowEntryPoints::start(QStringLiteral("RuzevaCaptureOCX"));
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(WindowEntryPoints::threadWindows().contains(window.data()));
  auto* text = window->findChild<QLabel*>(QStringLiteral("NOFUNCTION"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), QStringLiteral("The function does not exist in this version"));
  window->close();
  // No event loop runs in the test, so a deferred delete posted by close() is carried out only
  // when the posted events are sent here; only then can the pointer be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

}  // namespace
}  // namespace kinovar
