/*
 * Checks the main window against its menu definition and the services it calls. Each non-separator
 * entry of mainMenu() must have an action under its control number, with the defined text,
 * visibility and object name, and key chords show or hide one service item. Menu choices reach
 * windows through WindowEntryPoints. A plain procedure runs on the frame's own context with the
 * frame as parent, while a thread window gets a new ThreadContext whose slots end when the window
 * closes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "core/day_time.h"
#include "shell/main_frame.h"
#include "shell/menu_definition.h"
#include "shell/window_entry_points.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

TEST(MainFrame, EveryMenuItemStandsUnderItsNameWithOnlyTheDefinedOnesHidden) {
  MainFrame frame;
  // Control numbers of the entries that must start hidden; every other entry must be visible.
  const QList<int> hidden = {-35, -48, -57, -58, -59, -60, -61, -62};
  int items = 0;
  for (const MenuItem& item : mainMenu()) {
    // Separators have no action to look up, so they are skipped and left out of the count.
    if (item.action == MenuAction::Separator) continue;
    ++items;
    QAction* action = frame.menuAction(item.control);
    ASSERT_NE(action, nullptr) << item.control;
    EXPECT_EQ(action->text(), QString::fromLatin1(item.text));
    EXPECT_EQ(action->isVisible(), !hidden.contains(item.control)) << item.control;
    // A submenu is found as a QMenu child named by its label, while an ordinary item carries its
    // label as the action's object name.
    if (item.action == MenuAction::Menu)
      EXPECT_NE(frame.findChild<QMenu*>(QString::fromLatin1(item.label)), nullptr) << item.label;
    else
      EXPECT_EQ(action->objectName(), QString::fromLatin1(item.label));
  }
  // 62 non-separator entries, so any change to the menu definition must update this count.
  EXPECT_EQ(items, 62);
  EXPECT_EQ(frame.menuAction(-2)->statusTip(), QStringLiteral("Register subject to be tested"));
  EXPECT_NE(frame.findChild<QAction*>(QStringLiteral("BUTTONEXIT")), nullptr);
}

TEST(MainFrame, KeyChordsShowAndHideOnlyTheServiceItem) {
  MainFrame frame;
  frame.show();
  // Key events reach only a window that is exposed and active, so the chords are sent after both.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.activateWindow();
  QTest::keySequence(&frame, MainFrame::showServiceChord());
  EXPECT_TRUE(frame.menuAction(kServiceItem)->isVisible());
  // The show chord must reveal kServiceItem alone, so these other hidden entries stay hidden.
  for (int other : {-35, -48, -57, -59, -60, -61, -62}) EXPECT_FALSE(frame.menuAction(other)->isVisible()) << other;
  QTest::keySequence(&frame, MainFrame::hideServiceChord());
  EXPECT_FALSE(frame.menuAction(kServiceItem)->isVisible());
}

TEST(MainFrame, AWindowNotYetBuiltGivesANote) {
  ShellFixture f;
  // prompts.texts() below lists the messages shown while this lives.
  ScriptedPrompts prompts;
  MainFrame frame;
  // With nothing provided for TestJump, triggering entry -43 must show exactly the
  // not-yet-available note.
  WindowEntryPoints::withdraw(QStringLiteral("TestJump"));
  frame.menuAction(-43)->trigger();
  ASSERT_EQ(prompts.texts(), QStringList({WindowEntryPoints::notYetAvailableText()}));
}

TEST(MainFrame, ACalledWindowRunsOnTheFramesContextAndAThreadWindowOnItsOwn) {
  ShellFixture f;
  MainFrame frame;
  ThreadContext* calledOn = nullptr;
  // The callback records which ThreadContext is current when it runs and checks that the frame is
  // passed as parent.
  WindowEntryPoints::provide(QStringLiteral("TestJump"), [&](QWidget* parent) {
    calledOn = &ThreadContext::current();
    EXPECT_EQ(parent, &frame);
    return true;
  });
  frame.menuAction(-43)->trigger();
  // A called window runs on the first context, the same one the frame lives on.
  EXPECT_EQ(calledOn, &ThreadContext::first());

  // Per-thread state that counts its end.
  struct Tables {
    // Set from inside the thread window's context, and each destructor run adds one to the counter
    // the test reads.
    int* ended = nullptr;
    ~Tables() {
      if (ended) ++*ended;
    }
  };
  int ended = 0;
  QList<ThreadContext*> contexts;
  // The callback gets a new ThreadContext, which is current while it runs, and the Tables slot set
  // here lives as long as that context.
  WindowEntryPoints::provideThread(QStringLiteral("BrowseAthletes"), [&](ThreadContext& context) {
    contexts.append(&context);
    EXPECT_EQ(&ThreadContext::current(), &context);
    ThreadContext::current().slot<Tables>().ended = &ended;
    return new QWidget;
  });
  // Twice: two registers, each with a logical thread of its own.
  frame.menuAction(-2)->trigger();
  frame.menuAction(-2)->trigger();
  // Two triggers must have made two distinct contexts, and neither may be the frame's.
  ASSERT_EQ(contexts.size(), 2);
  EXPECT_NE(contexts[0], contexts[1]);
  EXPECT_NE(contexts[0], &ThreadContext::first());
  EXPECT_EQ(WindowEntryPoints::threadWindows().size(), 2);

  WindowEntryPoints::threadWindows().first()->close();
  // close() defers the window's deletion, so the zero wait and the DeferredDelete flush let the
  // window and its context be destroyed before counting.
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(WindowEntryPoints::threadWindows().size(), 1);
  // Exactly one Tables slot has ended, the one from the closed window's context.
  EXPECT_EQ(ended, 1);
  WindowEntryPoints::closeThreadWindows();
  // closeThreadWindows ends the remaining context at once, with no event flush needed for the
  // second count.
  EXPECT_EQ(ended, 2);
  // Withdrawn so that later tests find neither procedure provided.
  WindowEntryPoints::withdraw(QStringLiteral("TestJump"));
  WindowEntryPoints::withdraw(QStringLiteral("BrowseAthletes"));
}

TEST(MainFrame, StatusBarShowsEnglishWeekdayDateAndTime) {
  // Each date and its text: full weekday, two-digit day, short month name and two-digit year.
  const std::pair<QDate, const char*> dates[] = {{QDate(2024, 10, 6), "Sunday, 06 Oct 24"},
                                                  {QDate(2024, 10, 9), "Wednesday, 09 Oct 24"},
                                                  {QDate(2025, 1, 4), "Saturday, 04 Jan 25"}};
  for (const auto& [date, text] : dates)
    EXPECT_EQ(statusDateText(daytime::dayNumber(date)), QString::fromLatin1(text));
  EXPECT_EQ(statusTimeText(0), QStringLiteral("00:00"));
  // The argument counts hundredths of a second. (14*60+5)*6000 is 14:05:00, and the added 5999 is
  // 59.99 s more, which must still show 14:05.
  EXPECT_EQ(statusTimeText(((14 * 60) + 5) * 6000 + 5999), QStringLiteral("14:05"));

  MainFrame frame;
  frame.startClock(5000);  // out of range: one second
  // Both zones are filled at once, without waiting for a tick.
  EXPECT_FALSE(frame.dateZone()->text().isEmpty());
  EXPECT_FALSE(frame.timeZone()->text().isEmpty());
}

TEST(MainFrame, ComesToTheFrontRestoredFromMinimised) {
  MainFrame frame;
  frame.showMinimized();
  // bringToFront must clear the minimised state and leave the window visible.
  frame.bringToFront();
  EXPECT_FALSE(frame.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(frame.isVisible());
}

}  // namespace
}  // namespace kinovar
