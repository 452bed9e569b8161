#include "platform/help_viewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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

TEST_F(HelpViewerTest, APageNoBrowserCouldOpenIsTold) {
  browserFound = false;
  EXPECT_FALSE(viewerOn("1070.htm").ShowTopic());
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_TRUE(prompts.texts().front().contains("1070.htm")) << prompts.texts().front().toStdString();
}

}  // namespace
}  // namespace kinovar
