#include "platform/help_viewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/temp_home.h"

namespace kinovar {
namespace {

TEST(HelpViewer, OpensExistingTopicPagesOnly) {
  testing::TempHome home;
  QDir(home.root()).mkpath("help");
  QFile page(home.path("help/1070.htm"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();

  QStringList opened;
  HelpViewer::setOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  HelpViewer help;
  EXPECT_FALSE(help.ShowTopic()) << "not initialised";
  help.Init("kvq75x.chm", 123);
  help.SetTopic("1070.htm");
  EXPECT_TRUE(help.ShowTopic());
  help.SetTopic("9999.htm");
  EXPECT_FALSE(help.ShowTopic()) << "a missing page is no error, it just shows nothing";
  EXPECT_FALSE(help.ShowIndex());
  help.Kill();
  EXPECT_FALSE(help.ShowTopic());
  EXPECT_EQ(opened, QStringList{home.path("help/1070.htm")});
}

}  // namespace
}  // namespace kinovar
