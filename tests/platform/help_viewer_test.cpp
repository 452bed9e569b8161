#include "platform/help_viewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/prompt.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

// Without the program's presenters (no browser took the page, no help window installed) a page is
// not shown, and the caller hears so.
TEST(HelpViewerWithoutPresenters, APageNothingShowsIsNotReportedAsShown) {
  testing::TempHome home;
  QDir(home.root()).mkpath(QStringLiteral("help"));
  QFile page(home.path(QStringLiteral("help/1070.htm")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  HelpViewer::setOpener([](const QString&) { return false; });
  ScriptedPrompts prompts;
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"), 123);
  help.SetTopic(QStringLiteral("1070.htm"));
  const bool shown = help.ShowTopic();
  HelpViewer::setOpener({});
  EXPECT_FALSE(shown);
  EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace kinovar
