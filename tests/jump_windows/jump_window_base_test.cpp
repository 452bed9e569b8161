// TestJump on the test-window base: keys in its entries click nothing, Escape leaves the window
// open and its close box takes the close road.
#include <QHeaderView>
#include <QTableView>

#include "jump_window_fixture.h"
#include "platform/prompt.h"
#include "support/window_keys.h"

namespace kinovar::jump_windows {
namespace {

using kinovar::testing::KeyWatch;

TEST_F(JumpWindowTest, ReturnInAnEntryClicksNothingAndEscapeLeavesTheWindowOpen) {
  startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::DropJump, personId);
  KeyWatch keys(window.get());
  EXPECT_EQ(keys.defaultButtons(), 0);
  keys.expectInert({{"DROPHEIGHT", Qt::Key_Return}, {"DROPHEIGHT", Qt::Key_Enter}, {"GLO:PERSON", Qt::Key_Return},
                    {"COMBO1", Qt::Key_Return}, {"BUTTONNEWPERSON", Qt::Key_Return}});
  w.test().lists.dj.add({});
  w.test().UpdateBestJumps();  // the window shows its lists again, as after every jump
  auto* list = window->findChild<QTableView*>(QStringLiteral("LISTDJ"));
  ASSERT_EQ(list->verticalHeader()->count(), 1);
  // What the user sees under the note: no blank row of the trials that went.
  QStringList told;
  int rowsShownUnderTheNote = -1;
  PromptService::setAnswerer([&](const PromptRequest& request) {
    told << request.text;
    rowsShownUnderTheNote = list->verticalHeader()->count();
    return ButtonOk;
  });
  ASSERT_TRUE(keys.press("DROPHEIGHT", Qt::Key_Escape));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(told.isEmpty());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(w.test().lists.anyRows());  // parked on the way out, not asked, and told
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("1 unsaved trial kept for Jumper, Jo (Drop Jump); it comes back")));
  EXPECT_EQ(rowsShownUnderTheNote, 0);
}

}  // namespace
}  // namespace kinovar::jump_windows
