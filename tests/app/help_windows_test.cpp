// Every kind of window hands its help topic to the help viewer, by F1 and by its Help button or
// menu item, and finds its page among the pages the program installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "platform/help_viewer.h"
#include "platform/shipped_files.h"
#include "registers/jump_test_descriptions.h"
#include "registers/person_register.h"
#include "registers/ref_levels.h"
#include "setup/default_setting.h"
#include "shell/main_frame.h"
#include "support/register_fixture.h"
#include "testkit/test_window.h"

namespace kinovar::testing {
namespace {

class HelpWindows : public RegisterFixture {
 protected:
  HelpWindows() {
    QString error;
    EXPECT_TRUE(installShippedFiles(shippedHelpPages(), InstalledCopy::ReplaceWhenDifferent, &error))
        << error.toStdString();
    HelpViewer::setOpener([this](const QString& path) {
      opened << QFileInfo(path).fileName();
      return true;
    });
  }
  ~HelpWindows() override { HelpViewer::setOpener({}); }

  // F1 as a user presses it: in the active window.
  static void pressF1(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F1);
  }

  // The person form of a stored person, modal as the register runs it, with `inForm` run on it.
  void inPersonForm(const std::function<void(QWidget& form)>& inForm) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      ASSERT_NE(form, nullptr);
      inForm(*form);
      form->close();
      ran = true;
    });
    person(QStringLiteral("Doe, Jane"));
    ThreadContext::current().request = Request::View;
    browse_form::runForm(registers::athleteForm());
    EXPECT_TRUE(ran);
  }

  QStringList opened;
};

TEST_F(HelpWindows, ABrowseShowsItsTopicByF1AndByItsHelpButton) {
  browse_form::BrowseWindow descriptions(registers::jumpTestDescriptionBrowse());
  pressF1(descriptions);
  browse_form::BrowseWindow levels(registers::refLevelBrowse());
  levels.findChild<QPushButton*>(QStringLiteral("Help"))->click();
  EXPECT_EQ(opened, (QStringList{"1070.htm", "browse_ref_level.htm"}));
  EXPECT_TRUE(prompts.shown().empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(HelpWindows, AFormShowsItsTopicByF1AndByItsHelpButton) {
  inPersonForm([](QWidget& form) {
    pressF1(form);
    form.findChild<QPushButton*>(QStringLiteral("Help"))->click();
  });
  EXPECT_EQ(opened, (QStringList{"1073.htm", "1073.htm"}));
}

TEST_F(HelpWindows, TheSetupWindowShowsItsTopicByF1) {
  DefaultSettingWindow window;
  pressF1(window);
  EXPECT_EQ(opened, QStringList{"1093.htm"});
}

TEST_F(HelpWindows, ATestWindowShowsItsTopicByF1) {
  testkit::KitWindow window({.procedure = QStringLiteral("TestHelpProbe"),
                             .caption = QStringLiteral("Probe"),
                             .settingsKey = QStringLiteral("HelpProbeSetup"),
                             .helpTopic = QStringLiteral("1019.htm")});
  window.openTest();
  pressF1(window);
  window.close();
  EXPECT_EQ(opened, QStringList{"1019.htm"});
}

// Without a browser the program's own help window shows the page, in front of the window that asked
// for it and usable while that window is modal: a form's Help button, a test window's F1.
TEST_F(HelpWindows, ThePageComesUpInFrontOfTheModalWindowThatAskedForIt) {
  HelpViewer::setOpener([this](const QString& path) {
    opened << QFileInfo(path).fileName();
    return false;
  });
  const auto helpWindow = [] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == QLatin1String("HelpWindow") && window->isVisible()) return window;
    return static_cast<QWidget*>(nullptr);
  };
  inPersonForm([&](QWidget& form) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.findChild<QPushButton*>(QStringLiteral("Help"))->click();
    QWidget* help = helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), &form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(help)) << "blocked by the form";
  });
  EXPECT_EQ(helpWindow(), nullptr) << "it went with the form";

  testkit::KitWindow test({.procedure = QStringLiteral("TestHelpProbe"),
                           .caption = QStringLiteral("Probe"),
                           .settingsKey = QStringLiteral("HelpProbeSetup"),
                           .helpTopic = QStringLiteral("1028.htm")});
  test.setWindowModality(Qt::ApplicationModal);  // as the menu runs a test window
  test.openTest();
  pressF1(test);
  QWidget* help = helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parentWidget(), &test);
  EXPECT_TRUE(QTest::qWaitForWindowActive(help)) << "blocked by the test window";
  test.close();
  EXPECT_EQ(opened, (QStringList{"1073.htm", "1028.htm"}));
}

TEST_F(HelpWindows, HelpHelpOpensTheContents) {
  MainFrame frame;
  frame.help().Init(QStringLiteral("kvq75x.chm"), 123);
  frame.menuAction(-55)->trigger();  // Help > Help
  EXPECT_EQ(opened, QStringList{"toc.htm"});
}

}  // namespace
}  // namespace kinovar::testing
