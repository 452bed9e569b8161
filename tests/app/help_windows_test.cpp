// Every kind of window hands its help topic to the help viewer, by F1 and by its Help button or
// menu item, and finds its page among the pages the program installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* form = QApplication::activeModalWidget();
    ASSERT_NE(form, nullptr);
    pressF1(*form);
    form->findChild<QPushButton*>(QStringLiteral("Help"))->click();
    form->close();
    ran = true;
  });
  person(QStringLiteral("Doe, Jane"));
  ThreadContext::current().request = Request::View;
  browse_form::runForm(registers::athleteForm());
  EXPECT_TRUE(ran);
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

TEST_F(HelpWindows, HelpHelpOpensTheContents) {
  MainFrame frame;
  frame.help().Init(QStringLiteral("kvq75x.chm"), 123);
  frame.menuAction(-55)->trigger();  // Help > Help
  EXPECT_EQ(opened, QStringList{"toc.htm"});
}

}  // namespace
}  // namespace kinovar::testing
