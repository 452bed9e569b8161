// TestJump on the test-window base: keys in its entries click nothing and Escape takes the close
// road; a person whose park fails is refused while no person was chosen before (the list shows
// none, and none is in force).
#include <QComboBox>

#include "jump_window_fixture.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "support/read_only_parking.h"
#include "support/window_keys.h"

namespace kinovar::jump_windows {
namespace {

using kinovar::testing::KeyWatch;

TEST_F(JumpWindowTest, ReturnInAnEntryClicksNothingAndEscapeClosesByTheCloseRoad) {
  startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::DropJump, personId);
  KeyWatch keys(window.get());
  EXPECT_EQ(keys.defaultButtons(), 0);
  keys.expectInert({{"DROPHEIGHT", Qt::Key_Return}, {"DROPHEIGHT", Qt::Key_Enter}, {"GLO:PERSON", Qt::Key_Return},
                    {"COMBO1", Qt::Key_Return}, {"BUTTONNEWPERSON", Qt::Key_Return}});
  w.test().lists.dj.add({});
  ASSERT_TRUE(keys.press("DROPHEIGHT", Qt::Key_Escape));
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(w.test().lists.anyRows());  // parked on the way out, not asked
  EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(JumpWindowTest, APersonWhoseParkFailsIsRefusedAlsoWhenNoneWasChosenBefore) {
  startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, otherId);
  EXPECT_TRUE(w.persons().choosePerson(personId));  // the parking tables now exist
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));  // no person chosen now
  ASSERT_EQ(w.persons().person(), 0);
  {
    kinovar::testing::ReadOnlyParking readOnly;
    w.persons().choosePerson(otherId);
    EXPECT_EQ(w.persons().person(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("GLO:PERSON"))->currentIndex(), -1);
    EXPECT_EQ(w.test().person.id, 0);
    EXPECT_EQ(w.test().listsPerson, personId);
    EXPECT_EQ(w.test().lists.sj.size(), 1u);
  }
  // The same choice again, now that the park goes through.
  EXPECT_TRUE(w.persons().choosePerson(otherId));
  EXPECT_EQ(w.persons().person(), otherId);
  EXPECT_EQ(w.test().person.id, otherId);
  EXPECT_TRUE(w.test().lists.sj.empty());
}

}  // namespace
}  // namespace kinovar::jump_windows
