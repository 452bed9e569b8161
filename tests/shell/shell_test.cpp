/*
 * Follows Shell::start from a clean settings file through its opening steps to a running frame,
 * and back down when the frame closes. ShellFixture puts recording services in place, so f.calls
 * shows which unit and shutdown services ran and in what order, and ScriptedPrompts collects the
 * messages shown. Each test gets its own temporary directory for the single-instance service name,
 * so a second Shell under that name can check the hand-over. The unit link starts only after the
 * frame's first paint, and terminate() or closing the frame ends the road early with
 * StartOutcome::Closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

#include "shell/global_data.h"
#include "tables/table_access.h"
#include "shell/instance_channel.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "shell_fixture.h"
#include "simulated_unit.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

// Runs the event loop until `done` holds or the time is up.
template <class Done>
bool waitUntil(Done done, int ms = 5000) {
  // Measures from the first check, and each processEvents call lasts at most 10 ms.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // done() is asked once more after the loop, so a condition met just as time runs out still
  // counts.
  return done();
}

class ShellRoad : public ::testing::Test {
 protected:
  ShellRoad() {
    // Withdrawn so a fresh folder's copy offer has no window to run and shows the
    // not-yet-available note instead.
    WindowEntryPoints::withdraw(QStringLiteral("AskCopyDataFolder"));
    // A service name inside this test's own temporary directory keeps the instance channel apart
    // from other tests.
    shell.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
  }
  QTemporaryDir service;
  // Declared before the shell, so its recording services are in place when the Shell is built and
  // are put back only after it is destroyed.
  ShellFixture f;
  ScriptedPrompts prompts;
  Shell shell;
};

TEST_F(ShellRoad, AFreshProgramFolderStartsShowsTheFrameAndClosesCleanly) {
  f.setGlobal("KVType", QStringLiteral("2"));
  // A fresh program folder has no data subfolder, so start must create every subfolder.
  ASSERT_FALSE(QDir(ProgramFolder::root()).exists(QStringLiteral("data")));
  // With the real person table service, the version check opens ATHLETE and creates it.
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
  EXPECT_TRUE(f.calls.isEmpty());  // the unit is touched once the frame is painted
  // The unit opens from an event after the first paint, so the loop must spin before the call
  // appears.
  EXPECT_TRUE(waitUntil([&] { return !f.calls.isEmpty(); }));
  EXPECT_TRUE(frame->painted());
  EXPECT_EQ(f.calls, QStringList({"openUsbUnit"}));

  f.calls.clear();
  QSignalSpy finished(&shell, &Shell::finished);
  frame->close();
  // Closing the frame emits finished exactly once, and the services close the unit link, display
  // port and translations in that order.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(f.calls, QStringList({"closeUnitLink", "closeDisplayPort", "releaseTranslations"}));
  // The server stops listening, so a later start would not hand over to this one.
  EXPECT_FALSE(shell.instanceServer()->isListening());
}

TEST_F(ShellRoad, OpeningRunsItsStepsInOrder) {
  QStringList names;
  // openingSteps gives the steps in the order start runs them, and replaceStep finds them by these
  // names.
  for (const Shell::Step& step : shell.openingSteps()) names.append(step.name);
  EXPECT_EQ(names, QStringList({"OpenFrame", "HelpObject", "ClearReportScratch", "GlobalSettings", "ProgramVersion",
                                "VersionCheck", "StartClock", "UnitLink"}));
}

TEST_F(ShellRoad, ASecondStartHandsOverToTheRunningCopyAndEnds) {
  f.setGlobal("KVType", QStringLiteral("2"));
  f.setGlobal("Version", QStringLiteral("8.31"));
  ASSERT_EQ(shell.start(), StartOutcome::Running);
  // Minimised so the effect of the hand-over on the running frame can be seen.
  shell.frame()->showMinimized();
  QSignalSpy inFront(shell.instanceServer(), &InstanceServer::inFrontRequested);

  Shell second;
  second.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
  // The second Shell finds the first one listening under the same name, asks it to come to the
  // front and builds no frame.
  EXPECT_EQ(second.start(), StartOutcome::HandedOver);
  EXPECT_EQ(second.frame(), nullptr);
  // The request crosses the channel asynchronously, so the test waits for the signal.
  ASSERT_TRUE(inFront.wait(2000));
  EXPECT_FALSE(shell.frame()->windowState() & Qt::WindowMinimized);
}

TEST_F(ShellRoad, WithoutAModelTheModelChoiceOpensFirstAndItsModelIsUsed) {
  f.setGlobal("Version", QStringLiteral("8.31"));
  QString shownTitle;
  // Without KVType the model dialog opens modally during start, and this timer answers it with Q71
  // once the dialog's loop runs.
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
  // The text Q71 stands for model 2, which is kept in unitLink() and stored as KVType.
  EXPECT_EQ(unitLink().kvType, 2);
  EXPECT_EQ(f.global("KVType"), QStringLiteral("2"));
  EXPECT_TRUE(waitUntil([&] { return f.calls.contains(QStringLiteral("openUsbUnit")); }));
}

// The start road never waits for the unit: the frame is painted before the first byte reaches
// it, and a unit that is not there is said once the frame shows.
TEST_F(ShellRoad, TheFrameIsPaintedBeforeTheUnitHearsAByte) {
  ShellServices& services = shellServices();
  // The real USB open is put back so the simulated unit receives real bytes at the device path
  // written below.
  services.openUsbUnit = defaultServices().openUsbUnit;
  unitsim::SimulatedUnit unit(unitsim::Options{});
  std::string error;
  ASSERT_TRUE(unit.start(&error)) << error;
  f.setGlobal("KVType", QStringLiteral("4"));
  f.setGlobal("Version", QStringLiteral("8.31"));
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(unit.devicePath()));

  ASSERT_EQ(shell.start(), StartOutcome::Running);
  // Stays 999 if firstPainted never fires, which fails the check below.
  size_t heardAtFirstPaint = 999;
  QObject::connect(shell.frame(), &MainFrame::firstPainted, shell.frame(),
                   [&] { heardAtFirstPaint = unit.received().size(); });
  EXPECT_TRUE(waitUntil([&] { return unit.received().size() >= 3; }));
  EXPECT_TRUE(shell.frame()->painted());
  // No byte had reached the unit when the frame first painted.
  EXPECT_EQ(heardAtFirstPaint, 0u);
  EXPECT_EQ(unit.received(), (std::vector<uint8_t>{'A', 'B', 'I'}));  // the open's reset
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ShellRoad, WithoutAUnitTheMessageComesOnceTheFrameShows) {
  shellServices().openUsbUnit = defaultServices().openUsbUnit;
  f.setGlobal("KVType", QStringLiteral("2"));
  f.setGlobal("Version", QStringLiteral("8.31"));
  // A device path in the scratch home where nothing exists, so the open fails.
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), f.home.path(QStringLiteral("no-unit")));
  ASSERT_EQ(shell.start(), StartOutcome::Running);
  // The failure message must not appear during start, only after the frame shows.
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_TRUE(waitUntil([&] { return !prompts.shown().empty(); }));
  EXPECT_TRUE(shell.frame()->painted());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

// Ended by the session while the model question is open: the question closes unanswered, nothing
// more is asked, the link is never started, and the road ends.
TEST_F(ShellRoad, TerminatedDuringTheFirstQuestionTheRoadEndsAndAsksNothingMore) {
  f.setGlobal("Version", QStringLiteral("8.31"));
  QString asked;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) asked = dialog->windowTitle();
    // terminate() while the model question is open closes it unanswered and makes start return
    // Closed.
    shell.terminate();
  });
  EXPECT_EQ(shell.start(), StartOutcome::Closed);
  EXPECT_EQ(asked, QStringLiteral("Select Kinovar model"));
  EXPECT_TRUE(shell.isShutDown());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Runs any events still queued after start, so a delayed unit open would show up in f.calls.
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.calls.contains(QStringLiteral("openUsbUnit")));
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_EQ(f.global("KVType"), QString());  // nothing chosen, nothing stored
}

TEST_F(ShellRoad, ClosingTheFrameWhileItOpensEndsTheRoad) {
  f.setGlobal("KVType", QStringLiteral("2"));
  // The frame is closed from inside the GlobalSettings step, before the UnitLink step, so start
  // must stop there.
  shell.replaceStep(QStringLiteral("GlobalSettings"), [this] { shell.frame()->close(); });
  EXPECT_EQ(shell.start(), StartOutcome::Closed);
  EXPECT_TRUE(shell.isShutDown());
  EXPECT_FALSE(f.calls.contains(QStringLiteral("openUsbUnit")));
}

}  // namespace
}  // namespace kinovar
