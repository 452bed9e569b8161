#include "platform/help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include "platform/prompt.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

class HelpViewerTest : public ::testing::Test {
 protected:
  HelpViewerTest() {
    QDir(home.root()).mkpath("help");
    QFile page(home.path("help/1070.htm"));
    EXPECT_TRUE(page.open(QIODevice::WriteOnly));
    HelpViewer::setOpener([this](const QString& path) {
      opened << path;
      return browserFound;
    });
  }
  ~HelpViewerTest() override { HelpViewer::setOpener({}); }

  // A help page with a title and a body.
  void page(const char* name, const char* title, const char* body) {
    QFile file(home.path(QStringLiteral("help/") + QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArrayLiteral("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>");
  }

  // The help window open now, or nullptr.
  static QWidget* helpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == QLatin1String("HelpWindow") && window->isVisible()) return window;
    return nullptr;
  }

  static HelpViewer viewerOn(const char* topic) {
    HelpViewer help;
    help.Init("kvq75x.chm", 123);
    help.SetTopic(topic);
    return help;
  }

  testing::TempHome home;
  ScriptedPrompts prompts;
  QStringList opened;
  bool browserFound = true;
};

TEST_F(HelpViewerTest, OpensTheTopicPageOfAnInitialisedViewer) {
  HelpViewer help;
  EXPECT_FALSE(help.ShowTopic()) << "not initialised";
  help.Init("kvq75x.chm", 123);
  help.SetTopic("1070.htm");
  EXPECT_TRUE(help.ShowTopic());
  help.Kill();
  EXPECT_FALSE(help.ShowTopic());
  EXPECT_EQ(opened, QStringList{home.path("help/1070.htm")});
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(HelpViewerTest, AMissingPageIsToldOnceNamingIt) {
  const HelpViewer help = viewerOn("9999.htm");
  EXPECT_FALSE(help.ShowTopic());
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.texts().front().contains("9999.htm")) << prompts.texts().front().toStdString();
  EXPECT_FALSE(help.ShowIndex());
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_TRUE(prompts.texts().back().contains("index.htm")) << prompts.texts().back().toStdString();
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpViewerTest, APageNoBrowserTookShowsInTheHelpWindowAndFollowsItsLinks) {
  page("1071.htm", "Record forms", "<a href=\"1070.htm\">Lists of records</a>");
  page("1070.htm", "Lists of records", "A list.");
  browserFound = false;
  EXPECT_TRUE(viewerOn("1071.htm").ShowTopic());
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
  QPointer<QWidget> window = helpWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Record forms"));
  auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
  ASSERT_TRUE(browser);
  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_EQ(browser->source().fileName(), QStringLiteral("1070.htm"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lists of records"));

  // A second page asked for shows in the same window; Escape closes it.
  EXPECT_TRUE(viewerOn("1071.htm").ShowTopic());
  EXPECT_EQ(helpWindow(), window.data());
  EXPECT_EQ(browser->source().fileName(), QStringLiteral("1071.htm"));
  QTest::keyClick(browser, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

// F1 or Help in a modal window (a test window, a form) shows the page over that window: the help
// window is that window's own, so the window system keeps it in front and the modal window, which
// blocks every other, lets it be read. Asked from another window later, it moves over that one.
TEST_F(HelpViewerTest, ThePageStandsOverTheWindowThatAskedEvenAModalOne) {
  page("1071.htm", "Record forms", "A form.");
  browserFound = false;
  // The page asked for from `asker`, the active window: the help window is its own.
  const auto shownOver = [this](QWidget& asker) {
    asker.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&asker));
    EXPECT_TRUE(viewerOn("1071.htm").ShowTopic());
    QPointer<QWidget> window = helpWindow();
    EXPECT_TRUE(window && window->isWindow() && window->parentWidget() == &asker);
    return window;
  };
  QWidget frame;
  frame.show();
  {
    QDialog modal(&frame);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    const QPointer<QWidget> window = shownOver(modal);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowHandle()->transientParent(), modal.windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.data())) << "blocked by the modal window";
    modal.close();
  }
  const QPointer<QWidget> window = shownOver(frame);
  ASSERT_TRUE(window);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

TEST_F(HelpViewerTest, APageABrowserTookOpensNoHelpWindow) {
  EXPECT_TRUE(viewerOn("1070.htm").ShowTopic());
  EXPECT_EQ(helpWindow(), nullptr);
}

}  // namespace
}  // namespace kinovar
