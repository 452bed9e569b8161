#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/global_data.h"
#include "tables/table_access.h"
#include "shell/instance_channel.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

class ShellRoad : public ::testing::Test {
 protected:
  ShellRoad() {
    WindowEntryPoints::withdraw(QStringLiteral("AskCopyDataFolder"));
    shell.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
  }
  QTemporaryDir service;
  ShellFixture f;
  ScriptedPrompts prompts;
  Shell shell;
};

TEST_F(ShellRoad, AFreshProgramFolderStartsShowsTheFrameAndClosesCleanly) {
  f.setGlobal("KVType", QStringLiteral("2"));
  ASSERT_FALSE(QDir(ProgramFolder::root()).exists(QStringLiteral("data")));
  shellServices().personTables = defaultServices().personTables;  // the real person table

  ASSERT_EQ(shell.start(), StartOutcome::Running);
  MainFrame* frame = shell.frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->objectName(), QStringLiteral("Main"));
  for (const QString& sub : ProgramFolder::subfolders()) EXPECT_TRUE(QDir(ProgramFolder::root()).exists(sub)) << sub.toStdString();
  EXPECT_TRUE(shell.instanceServer()->isListening());
  EXPECT_EQ(glo().programVersion, QStringLiteral("8.31"));
  EXPECT_EQ(f.global("Version"), QStringLiteral("8.31"));
  EXPECT_FALSE(frame->timeZone()->text().isEmpty());
  // The version check opened the person table, which a fresh folder gets empty.
  EXPECT_TRUE(tables::TableAccess::of(u"ATHLETE").exists());
  // The copy offer of a fresh folder is not built yet: its note was the only message.
  EXPECT_EQ(prompts.texts(), QStringList({WindowEntryPoints::notYetAvailableText()}));
  EXPECT_EQ(f.calls, QStringList({"openUsbUnit"}));

  f.calls.clear();
  QSignalSpy finished(&shell, &Shell::finished);
  frame->close();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(f.calls, QStringList({"closeUnitLink", "closeDisplayPort", "releaseTranslations"}));
  EXPECT_FALSE(shell.instanceServer()->isListening());
}

TEST_F(ShellRoad, OpeningRunsItsStepsInOrder) {
  QStringList names;
  for (const Shell::Step& step : shell.openingSteps()) names.append(step.name);
  EXPECT_EQ(names, QStringList({"OpenFrame", "HelpObject", "ClearReportScratch", "GlobalSettings", "ProgramVersion",
                                "VersionCheck", "StartClock"}));
}

TEST_F(ShellRoad, ASecondStartHandsOverToTheRunningCopyAndEnds) {
  f.setGlobal("KVType", QStringLiteral("2"));
  f.setGlobal("Version", QStringLiteral("8.31"));
  ASSERT_EQ(shell.start(), StartOutcome::Running);
  shell.frame()->showMinimized();
  QSignalSpy inFront(shell.instanceServer(), &InstanceServer::inFrontRequested);

  Shell second;
  second.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
  EXPECT_EQ(second.start(), StartOutcome::HandedOver);
  EXPECT_EQ(second.frame(), nullptr);
  ASSERT_TRUE(inFront.wait(2000));
  EXPECT_FALSE(shell.frame()->windowState() & Qt::WindowMinimized);
}

TEST_F(ShellRoad, WithoutAModelTheModelChoiceOpensFirstAndItsModelIsUsed) {
  f.setGlobal("Version", QStringLiteral("8.31"));
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shownTitle = dialog->windowTitle();
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
      if (radio->text() == QLatin1String("Q71")) radio->click();
    dialog->findChild<QAbstractButton*>(QStringLiteral("BUTTONOK"))->click();
  });
  ASSERT_EQ(shell.start(), StartOutcome::Running);
  EXPECT_EQ(shownTitle, QStringLiteral("Select Kinovar model"));
  EXPECT_EQ(unitLink().kvType, 2);
  EXPECT_EQ(f.global("KVType"), QStringLiteral("2"));
  EXPECT_TRUE(f.calls.contains(QStringLiteral("openUsbUnit")));
}

TEST_F(ShellRoad, ClosingTheFrameWhileItOpensEndsTheRoad) {
  f.setGlobal("KVType", QStringLiteral("2"));
  shell.replaceStep(QStringLiteral("GlobalSettings"), [this] { shell.frame()->close(); });
  EXPECT_EQ(shell.start(), StartOutcome::Closed);
  EXPECT_TRUE(shell.isShutDown());
  EXPECT_FALSE(f.calls.contains(QStringLiteral("openUsbUnit")));
}

}  // namespace
}  // namespace kinovar
