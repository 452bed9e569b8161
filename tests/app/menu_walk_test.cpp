// Every item of the main menu chosen as a user chooses it, on the program's own start road, in each
// language, on a new empty program folder and on one that holds a test of every kind: the window it
// opens shows, answers Escape (or its close box), closes and leaves nothing behind; it says only the
// messages its state calls for, reads in the chosen language with every text whole (no first letter
// lost, no mark of a capital cut off), and F1 finds its help page. Pictures
// of every window in each of the six languages are left in screenshots/menu_walk/<language>/.
// Built a second time for the smallest screen the program is used on (KINOVAR_WALK_SCREEN,
// 1024x768): every window stands inside it with room for its title bar and, maximised, fills it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/provided_windows.h"
#include "core/thread_context.h"
#include "platform/help_viewer.h"
#include "platform/prompt.h"
#include "shell/main_frame.h"
#include "shell/menu_definition.h"
#include "shell/menu_definition.h"
#include "shell/shell.h"
#include "shell/shell_fixture.h"
#include "shell/window_entry_points.h"
#include "support/full_program_folder.h"
#include "support/on_screen.h"
#include "support/screenshots.h"
#include "support/shown_whole.h"
#include "tables/sqlite_database.h"
#include "translation/tp_str.h"

namespace kinovar {
namespace {

#ifdef KINOVAR_WALK_SCREEN
// Read by the test main before the application starts.
const bool kWalkScreen = qputenv("KINOVAR_TEST_SCREEN", KINOVAR_WALK_SCREEN);
constexpr const char* kPictures = "menu_walk_" KINOVAR_WALK_SCREEN;
#else
constexpr const char* kPictures = "menu_walk";
#endif

struct Walk {
  const char* code;
  int languageId;
  bool full;
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.code << (walk.full ? "_full" : "_empty"); }

// What sets an item apart on the walk: the messages it gives by folder state (every other message is
// a fault), and why some of its windows' checks do not apply.
struct ItemRow {
  int control;
  // The messages on an empty folder, in English, a line each translated; a line "@LABEL" is the
  // way to the menu item LABEL as the menu shows it.
  QStringList empty;
  QStringList full;   // on a full one
  bool needsUnit = false;  // a test window: without a unit it says so, and a window it shows closes itself
  bool noTopic = false;    // its window has no help topic of its own
  bool qtDialog = false;   // Qt's own dialog, which keeps Qt's texts in every language
};

const std::vector<ItemRow>& itemRows() {
  const QString notConnected = QStringLiteral("Kinovar is not connected");
  static const std::vector<ItemRow> table = {
      {-24, {}, {}, false, true, true},  // "P&rint Setup...": Qt's printer dialog
      {-38, {}, {}, false, true},        // "Report - Fitts test": its window sets no topic
      {-40, {QStringLiteral("Register linear encoder and set to default\n@SENSORREGISTRATION")}, {notConnected}, true},
      {-41, {notConnected}, {notConnected}, true},
      {-42, {notConnected}, {notConnected}, true},
      {-43, {notConnected}, {notConnected}, true},
      {-44, {notConnected}, {notConnected}, true},
      {-45, {notConnected}, {notConnected}, true},
      {-46, {notConnected}, {notConnected}, true},
      {-47, {notConnected}, {notConnected}, true},
      // The tapping test needs the model with the pads, whatever the folder holds.
      {-51, {QStringLiteral("This test is only available using Kinovar model Q75x")},
       {QStringLiteral("This test is only available using Kinovar model Q75x")}, true},
      {-56, {}, {}, false, true},  // "&About Kinovar": no topic
  };
  return table;
}

const ItemRow& rowOf(int control) {
  static const ItemRow plain{};
  for (const ItemRow& row : itemRows())
    if (row.control == control) return row;
  return plain;
}

// Qt's warnings that mean a programming fault: a null object handed on, a connection that failed.
QStringList& qtFaults() {
  static QStringList faults;
  return faults;
}

void recordQtFault(QtMsgType type, const QMessageLogContext&, const QString& message) {
  static const QRegularExpression fault(
      QStringLiteral("null|QObject::connect|No such (signal|slot)|invalid nullptr|Cannot (connect|queue)"),
      QRegularExpression::CaseInsensitiveOption);
  if (type != QtDebugMsg && type != QtInfoMsg && fault.match(message).hasMatch()) qtFaults() << message;
  fprintf(stderr, "%s\n", qPrintable(message));
}

// The top-level widgets alive now.
std::set<QWidget*> topLevels() {
  const QWidgetList list = QApplication::topLevelWidgets();
  return {list.begin(), list.end()};
}

class MenuWalk : public ::testing::TestWithParam<Walk> {
 protected:
  void SetUp() override {
#ifdef KINOVAR_WALK_SCREEN
    ASSERT_TRUE(kWalkScreen);
#endif
    previousHandler_ = qInstallMessageHandler(recordQtFault);
    fixture.translateForReal();
    fixture.setGlobal("KVType", QStringLiteral("2"));
    fixture.setGlobal("LanguageId", QString::number(GetParam().languageId));
    HelpViewer::setOpener([this](const QString& path) {
      helpPages << path;
      return true;
    });
    provideWindows();
    shell.setServiceName(service.filePath(QStringLiteral("KINOVAR")));
    ASSERT_EQ(shell.start(), StartOutcome::Running);
    startMessages = prompts.texts();
    if (!english())
      translations = testing::catalogueTranslations(
          QStringLiteral(KINOVAR_TEXTS_DIR "/%1.po").arg(QLatin1String(GetParam().code)));
    if (GetParam().full) {
      const QStringList failures = testing::fillProgramFolder();
      ASSERT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    }
  }
  void TearDown() override {
    if (shell.frame()) shell.frame()->close();
    HelpViewer::setOpener({});
    PromptService::setTranslator({});
    TPStr::instance().TPStrKill();
    qInstallMessageHandler(previousHandler_);
  }

  bool english() const { return GetParam().languageId == 0; }
  // Every language's pictures: a control sized for English may cut a longer language's text.
  bool pictures() const { return GetParam().full; }

  // What one item showed and did.
  struct Visit {
    QStringList windows;       // their object names
    QStringList notEscaped;    // windows that Escape left open (closed by their close box)
    QStringList notClosed;     // windows that neither Escape nor their close box closed
    QStringList untranslated;  // English texts the language has words for
    QStringList cut;           // texts shown without a letter or with the marks of a capital cut off
    QStringList noHelp;        // windows where F1 found no page
    QStringList offScreen;     // windows partly off the screen, larger than it, or not filling it maximised
    QStringList messages;
    QStringList leaked;
    QStringList qtFaults;
    bool timedOut = false;
  };

  // `waitMessages`: how many messages come before the window is looked at (a test window without
  // its unit says so first and then closes by itself).
  Visit choose(const MenuItem& item, size_t waitMessages);

  testing::ShellFixture fixture;
  ScriptedPrompts prompts;
  QTemporaryDir service;
  Shell shell;
  QStringList startMessages;
  QStringList helpPages;
  QSet<QString> translations;

 private:
  // One look at a new window: its picture, its texts, its help; then Escape.
  void look(QWidget& window, const MenuItem& item, Visit& visit);

  QtMessageHandler previousHandler_ = nullptr;
};

void MenuWalk::look(QWidget& window, const MenuItem& item, Visit& visit) {
  const QString name = window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                                     : window.objectName();
  visit.windows << name;
  if (pictures()) {
    const QString file = QStringLiteral("%1/%2/%3_%4.png")
                             .arg(QLatin1String(kPictures), QLatin1String(GetParam().code), QLatin1String(item.label), name);
    EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath(file))) << file.toStdString();
  }
  if (!english())
    for (const QString& text : testing::shownTexts(window))
      if (TranslateString(text) != text.trimmed() && !translations.contains(text))
        visit.untranslated << name + QStringLiteral(": ") + text;
  for (const QString& text : testing::textsNotWhole(window, translations)) visit.cut << name + QStringLiteral(": ") + text;
  for (const QString& wrong : testing::offScreen(window) + testing::notFillingWhenMaximised(window))
    visit.offScreen << name + QStringLiteral(": ") + wrong;

  const qsizetype pagesBefore = helpPages.size();
  const size_t messagesBefore = prompts.shown().size();
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && focus->window() == &window ? focus : &window;
  QTest::keyClick(target, Qt::Key_F1);
  const bool pageFound = helpPages.size() > pagesBefore && QFileInfo::exists(helpPages.back());
  if (!pageFound || prompts.shown().size() != messagesBefore) visit.noHelp << name;

  focus = QApplication::focusWidget();
  target = focus && focus->window() == &window ? focus : &window;
  QTest::keyClick(target, Qt::Key_Escape);
  // A window answers Escape at once; one that does not is closed by its close box.
  if (window.isVisible()) {
    visit.notEscaped << name;
    window.close();
  }
}

MenuWalk::Visit MenuWalk::choose(const MenuItem& item, size_t waitMessages) {
  Visit visit;
  const std::set<QWidget*> before = topLevels();
  const size_t messagesBefore = prompts.shown().size();
  qtFaults().clear();

  // The new windows shown now; while a modal one is up, only it (the others wait under it).
  auto shownNew = [&before] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !before.count(modal)) return QList<QWidget*>{modal};
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (!before.count(window) && window->isVisible() && !qobject_cast<QMenu*>(window)) shown << window;
    return shown;
  };

  // Each new window is looked at once it is active: its picture, texts and help, then Escape. The
  // look runs posted, so the watch goes on while a window it opens is up; `walking` ends with this
  // item, so a look still queued then does nothing.
  auto walking = std::make_shared<bool>(true);
  std::map<QWidget*, int> rounds;
  std::map<QWidget*, bool> escaped;
  QDeadlineTimer deadline(30000);
  QTimer watch;
  watch.setInterval(5);
  auto later = [](std::function<void()> run) { QMetaObject::invokeMethod(qApp, std::move(run), Qt::QueuedConnection); };
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* window : shownNew()) {
      if (deadline.hasExpired()) {
        visit.timedOut = true;
        window->close();
        continue;
      }
      auto seen = escaped.find(window);
      if (seen != escaped.end()) {
        // Looked at, Escape pressed and its close box used: a window still open does not close.
        if (seen->second) {
          visit.notClosed << window->objectName();
          window->hide();
        }
        continue;
      }
      if (prompts.shown().size() < messagesBefore + waitMessages) continue;
      int& round = rounds[window];
      if (round++ == 0) {
        window->activateWindow();
        continue;
      }
      // The window settles and becomes active; a window that never does is looked at all the same.
      if (QApplication::activeWindow() != window && round < 200) continue;
      escaped[window] = false;
      later([this, walking, w = QPointer<QWidget>(window), &item, &visit, &escaped] {
        if (!*walking) return;
        if (w) look(*w, item, visit);
        if (w) escaped[w.data()] = true;
      });
    }
  });
  watch.start();
  shell.frame()->menuAction(item.control)->trigger();
  // A window of a thread of its own is still open here; the watch closes it.
  QEventLoop loop;
  QTimer done;
  done.setInterval(5);
  QObject::connect(&done, &QTimer::timeout, [&] {
    const bool told = prompts.shown().size() >= messagesBefore + waitMessages || deadline.hasExpired();
    if (told && shownNew().isEmpty()) loop.quit();
  });
  done.start();
  loop.exec();
  watch.stop();
  *walking = false;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  for (QWidget* window : QApplication::topLevelWidgets())
    if (!before.count(window) && !qobject_cast<QMenu*>(window))
      visit.leaked << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                      : window->objectName());
  for (size_t i = messagesBefore; i < prompts.shown().size(); ++i) visit.messages << prompts.shown()[i].text;
  visit.qtFaults = qtFaults();
  return visit;
}

bool opensWindow(const MenuItem& item) { return item.action == MenuAction::Call || item.action == MenuAction::Thread; }

TEST_P(MenuWalk, EveryMenuItemOpensItsWindowWhichClosesAndLeavesNothingBehind) {
  MainFrame& frame = *shell.frame();
  // The stand-in unit answers, so the start road itself says nothing.
  EXPECT_TRUE(startMessages.isEmpty()) << startMessages.join(u'\n').toStdString();
  // The only hidden item the menu can reach is the service item, which its key chord shows.
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keySequence(&frame, MainFrame::showServiceChord());
  ASSERT_TRUE(frame.menuAction(kServiceItem)->isVisible());

  for (const MenuItem& item : mainMenu()) {
    if (!opensWindow(item) && item.action != MenuAction::HelpContents) continue;
    if (!frame.menuAction(item.control)->isVisible()) continue;
    SCOPED_TRACE(item.label);
    const qsizetype pagesBefore = helpPages.size();
    QElapsedTimer clock;
    clock.start();
    const ItemRow& row = rowOf(item.control);
    QStringList expected;
    for (const QString& text : GetParam().full ? row.full : row.empty) {
      QStringList lines = text.split(u'\n');
      for (QString& line : lines)
        line = line.startsWith(u'@') ? shownMenuPath(line.mid(1).toLatin1().constData()) : PromptService::translate(line);
      expected << lines.join(u'\n');
    }
    const Visit visit = choose(item, row.needsUnit ? size_t(expected.size()) : 0);
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(visit.timedOut);
    EXPECT_TRUE(visit.notClosed.isEmpty()) << visit.notClosed.join(u' ').toStdString();
    if (opensWindow(item)) {
      EXPECT_TRUE(row.needsUnit || !visit.windows.isEmpty());
    } else {
      ASSERT_GT(helpPages.size(), pagesBefore);
      EXPECT_TRUE(QFileInfo::exists(helpPages.back())) << helpPages.back().toStdString();
    }
    EXPECT_TRUE(visit.leaked.isEmpty()) << visit.leaked.join(u' ').toStdString();
    EXPECT_TRUE(visit.qtFaults.isEmpty()) << visit.qtFaults.join(u'\n').toStdString();
    EXPECT_TRUE(row.qtDialog || visit.untranslated.isEmpty()) << visit.untranslated.join(u'\n').toStdString();
    EXPECT_TRUE(visit.cut.isEmpty()) << visit.cut.join(u'\n').toStdString();
    EXPECT_TRUE(visit.offScreen.isEmpty()) << visit.offScreen.join(u'\n').toStdString();
    EXPECT_TRUE(row.noTopic || row.needsUnit || visit.noHelp.isEmpty()) << visit.noHelp.join(u' ').toStdString();
    EXPECT_EQ(visit.messages, expected);
    if (!visit.notEscaped.isEmpty())
      std::fprintf(stderr, "%s: Escape left open %s\n", item.label, qPrintable(visit.notEscaped.join(u' ')));
    // What each item opened and how long it took, for whoever looks for the slowest windows.
    std::fprintf(stderr, "menu item %s: %s in %lld ms\n", item.label, qPrintable(visit.windows.join(u' ')),
                 static_cast<long long>(took));
  }

  // "E&xit Kinovar" ends the program.
  frame.menuAction(-25)->trigger();
  EXPECT_TRUE(shell.isShutDown());
}

#ifdef KINOVAR_WALK_SCREEN
// The full folder, whose lists and reports have rows to widen them.
#define KINOVAR_WALKS                                                                                        \
  ::testing::Values(Walk{"eng", 0, true}, Walk{"deu", 1, true}, Walk{"ita", 2, true}, Walk{"fra", 3, true}, \
                    Walk{"nor", 4, true}, Walk{"swe", 5, true})
#else
#define KINOVAR_WALKS                                                                                                  \
  ::testing::Values(Walk{"eng", 0, false}, Walk{"eng", 0, true}, Walk{"deu", 1, false}, Walk{"deu", 1, true},         \
                    Walk{"ita", 2, false}, Walk{"ita", 2, true}, Walk{"fra", 3, false}, Walk{"fra", 3, true},         \
                    Walk{"nor", 4, false}, Walk{"nor", 4, true}, Walk{"swe", 5, false}, Walk{"swe", 5, true})
#endif

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndFolders, MenuWalk, KINOVAR_WALKS,
    [](const ::testing::TestParamInfo<Walk>& param) {
      return std::string(param.param.code) + (param.param.full ? "_full" : "_empty");
    });

}  // namespace
}  // namespace kinovar
