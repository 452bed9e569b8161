// The group register: members added and removed at once, a person at most once in a group, a
// new group closed unsaved leaving nothing behind, and the drop list rebuilt after every form.
#include <QListWidget>
#include <QTableView>

#include "lists/drop_lists.h"
#include "tables/record.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "registers/group_register.h"
#include "support/records_fixture.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

// Fixture for the group register tests; the drop lists are shared state, so it resets them on both
// ends of each test to keep one test's choices out of the next.
class GroupRegister : public RecordsTest {
 protected:
  GroupRegister() {
    dropLists().reset();
    // A marker: groupChoices expects the person choice to be empty, so that check passes only if
    // something between the constructor and the check cleared this text.
    dropLists().person = QStringLiteral("chosen before");
  }
  // Resets again so the next fixture starts from empty lists, whatever this test left behind.
  ~GroupRegister() override { dropLists().reset(); }

  // The group drop list as the test windows offer it after a group form ended.
  static QStringList groupChoices() {
    // Fails the test if the rebuild left the person choice from the constructor in place.
    EXPECT_TRUE(dropLists().person.isEmpty());
    QStringList texts;
    // Reads the rows in queue order; the tests expect "All persons" first and then the stored
    // group names.
    for (const GroupRow& row : dropLists().groupQueue.rows) texts << row.NGQ;
    return texts;
  }

  // Stores a Group row with only its description set and returns the GRO:GROUPNO read back from
  // the stored record, for use by link.
  int32_t addGroup(const QString& name) {
    return store("Group", [&](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), name); })
        .get<int32_t>(u"GRO:GROUPNO");
  }
  // Writes one Group2 row pairing a group number with a person id directly, without any form, so
  // tests can start with existing memberships.
  void link(int32_t group, int32_t person) {
    store("Group2", [&](tables::Record& r) {
      r.set(u"GRO2:GROUPNO", group);
      r.set(u"GRO2:ATHID", person);
    });
  }
};

// Returns null when the form has no QListWidget of that object name; choose asserts on this,
// members does not.
QListWidget* listOf(QWidget* form, const char* name) { return form->findChild<QListWidget*>(QString::fromLatin1(name)); }

void choose(QWidget* form, const char* list, const QString& name) {
  QListWidget* widget = listOf(form, list);
  ASSERT_TRUE(widget) << list;
  // The item's whole text must match, so "Berg, Ola" cannot pick a longer name that starts the
  // same way.
  const auto found = widget->findItems(name, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << name.toStdString();
  // The form's add and remove buttons act on the current item. A failed ASSERT above returns only
  // from choose, and the test goes on.
  widget->setCurrentItem(found.front());
}

// Collects the member names in the order the list shows them.
QStringList members(QWidget* form) {
  QStringList names;
  QListWidget* widget = listOf(form, "Members");
  for (int i = 0; i < widget->count(); ++i) names << widget->item(i)->text();
  return names;
}

TEST_F(GroupRegister, MembersOfANewGroupAreWrittenAtOnceAndOnlyOnce) {
  addPerson(QStringLiteral("Berg, Ola"));
  addPerson(QStringLiteral("Moe, Lars"));
  BrowseWindow browse(groupBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a Group Record"));
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("Cancel"))->isHidden());
    ASSERT_NE(form->focusWidget(), nullptr);  // what is typed first goes into the name
    EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("GRO:GROUPDESCR"));
    type(form, "GRO:GROUPDESCR", QStringLiteral("Juniors"));
    choose(form, "AllPersons", QStringLiteral("Berg, Ola"));
    click(form, "AddToGroup");
    // The first click used up the current choice, so this second click adds nobody and raises no
    // prompt.
    click(form, "AddToGroup");  // the choice was used up: nothing happens
    EXPECT_TRUE(prompts_.shown().empty());
    choose(form, "AllPersons", QStringLiteral("Moe, Lars"));
    click(form, "AddToGroup");
    choose(form, "AllPersons", QStringLiteral("Berg, Ola"));
    click(form, "AddToGroup");
    // Berg is chosen a second time and refused with a single prompt; the member list below stays
    // at two names.
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Person already in group"));
    EXPECT_EQ(members(form), (QStringList{QStringLiteral("Berg, Ola"), QStringLiteral("Moe, Lars")}));
    // The links are already stored while the form is open, one row per member added, before OK is
    // pressed.
    EXPECT_EQ(count("Group2"), 2);  // before OK
    choose(form, "Members", QStringLiteral("Berg, Ola"));
    click(form, "RemoveFromGroup");
    EXPECT_EQ(members(form), QStringList{QStringLiteral("Moe, Lars")});
    click(form, "OK");
  });
  // insertRecord runs the modal form, and the script above runs inside it.
  browse.insertRecord();
  EXPECT_EQ(context_.response, Response::Completed);
  EXPECT_EQ(storedTexts("Group", "GRO:GROUPDESCR"), QStringList{QStringLiteral("Juniors")});
  // Of the two links, only Moe's is left after the removal.
  EXPECT_EQ(count("Group2"), 1);
  EXPECT_EQ(count("ATHLETE"), 2);  // removing a member keeps the person
  EXPECT_EQ(groupChoices(), (QStringList{QStringLiteral("All persons"), QStringLiteral("Juniors")}));
}

// A name made only of spaces counts as no name.
TEST_F(GroupRegister, AGroupWithoutANameIsRefusedAndTheFormStaysOpen) {
  BrowseWindow browse(groupBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    type(form, "GRO:GROUPDESCR", QStringLiteral("  "));
    click(form, "OK");
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Enter the group name"));
    // After the refusal the form is still open, so the script can correct the name and press OK
    // again.
    EXPECT_TRUE(form->isVisible());
    type(form, "GRO:GROUPDESCR", QStringLiteral("Juniors"));
    click(form, "OK");
  });
  browse.insertRecord();
  // Only one Group row exists, so the refused OK stored nothing.
  EXPECT_EQ(storedTexts("Group", "GRO:GROUPDESCR"), QStringList{QStringLiteral("Juniors")});
}

TEST_F(GroupRegister, ANewGroupClosedUnsavedLeavesNoGroupAndNoMembers) {
  const int32_t berg = addPerson(QStringLiteral("Berg, Ola"));
  // Berg already belongs to Seniors, so Group2 starts with one row.
  link(addGroup(QStringLiteral("Seniors")), berg);
  BrowseWindow browse(groupBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    choose(form, "AllPersons", QStringLiteral("Berg, Ola"));
    click(form, "AddToGroup");
    // Adding a member writes its link immediately, taking Group2 to two rows.
    EXPECT_EQ(count("Group2"), 2);
    form->close();  // the close box; the name was not changed, so nothing is asked
  });
  browse.insertRecord();
  EXPECT_EQ(context_.response, Response::Cancelled);
  EXPECT_TRUE(prompts_.shown().empty());
  // The new group is not kept and neither is its link. The Seniors group and its link are left.
  EXPECT_EQ(count("Group"), 1);
  EXPECT_EQ(count("Group2"), 1);
  EXPECT_EQ(groupChoices(), (QStringList{QStringLiteral("All persons"), QStringLiteral("Seniors")}));
}

TEST_F(GroupRegister, DeletingAGroupRemovesItsLinksButNotItsPersons) {
  const int32_t person = addPerson(QStringLiteral("Berg, Ola"));
  const int32_t juniors = addGroup(QStringLiteral("Juniors"));
  const int32_t seniors = addGroup(QStringLiteral("Seniors"));
  link(juniors, person);
  link(seniors, person);
  BrowseWindow browse(groupBrowse());
  // Row 0 is Juniors: after the delete, only Seniors remains.
  browse.list()->setCurrentIndex(browse.model().index(0, 0));
  // Queues Yes for the prompt that deleteRecord shows before it deletes.
  prompts_.then(ButtonYes);
  browse.deleteRecord();
  EXPECT_EQ(storedTexts("Group", "GRO:GROUPDESCR"), QStringList{QStringLiteral("Seniors")});
  // Both groups were linked to the same person; only the Seniors link remains.
  EXPECT_EQ(count("Group2"), 1);
  EXPECT_EQ(count("ATHLETE"), 1);
  // A delete opens no window, yet the list is rebuilt.
  EXPECT_EQ(groupChoices(), (QStringList{QStringLiteral("All persons"), QStringLiteral("Seniors")}));
}

TEST_F(GroupRegister, ChangingShowsTheGroupsMembers) {
  const int32_t berg = addPerson(QStringLiteral("Berg, Ola"));
  const int32_t moe = addPerson(QStringLiteral("Moe, Lars"));
  const int32_t juniors = addGroup(QStringLiteral("Juniors"));
  const int32_t seniors = addGroup(QStringLiteral("Seniors"));
  link(juniors, berg);
  link(seniors, moe);
  BrowseWindow browse(groupBrowse());
  // Row 1 is Seniors, whose one member is Moe.
  browse.list()->setCurrentIndex(browse.model().index(1, 0));
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a Group Record"));
    ASSERT_NE(form->focusWidget(), nullptr);  // a stored group opens on its members
    EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("Members"));
    EXPECT_EQ(members(form), QStringList{QStringLiteral("Moe, Lars")});
    // AllPersons lists every person, including Berg, who belongs to the other group.
    EXPECT_EQ(listOf(form, "AllPersons")->count(), 2);
    click(form, "OK");
  });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);
}

}  // namespace
}  // namespace kinovar::registers::testing
