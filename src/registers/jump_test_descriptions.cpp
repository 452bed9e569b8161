/*
 * Describes the jump test description register as data: a browse of JumpTestDescr sorted by
 * description, and a form with the description on the General tab and its details on a Details
 * tab. The functions below run that browse modally, open it as a window of its own, or run the
 * form.
 */
#include "registers/jump_test_descriptions.h"

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"

namespace kinovar::registers {

using namespace browse_form;

// Unlike the group and person browses, this one has no Select button: it lists, inserts, changes
// and deletes only.
BrowseLayout jumpTestDescriptionBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseJumpTestDescription"),
      .caption = QStringLiteral("jump test descriptions|Browse file"),
      .primary = QStringLiteral("JumpTestDescr"),
      .columns = {{QStringLiteral("Jump Test Description"), QStringLiteral("JTD:JUMPTESTDESCRIPTION"),
                   QStringLiteral("@s40")}},
      .tabs = {{QStringLiteral("Description"), QStringLiteral("JTD:KeyDescription"), ThumbSteps::Alphabetic,
                Locator::Step, QStringLiteral("JTD:JUMPTESTDESCRIPTION")}},
      .buttons = InsertButton | ChangeButton | DeleteButton | CloseButton,
      .update = [] { UpdateJumpTestDescription(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

// There is no check hook, so the form stores whatever was entered in both fields.
FormLayout jumpTestDescriptionForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateJumpTestDescription"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a JumpTestDescr Record"),
      .changeTitle = QStringLiteral("Changing a JumpTestDescr Record"),
      .primary = QStringLiteral("JumpTestDescr"),
      .fields = {{QStringLiteral("General"), QStringLiteral("Jump Test Description:"),
                  QStringLiteral("JTD:JUMPTESTDESCRIPTION"), {}, true},
                 // The recall key brings back the details of the last saved description too.
                 {QStringLiteral("Details"), QString(), QStringLiteral("JTD:DETAILS"), {}, true}},
      .firstField = QStringLiteral("JTD:JUMPTESTDESCRIPTION"),
      .helpTopic = QStringLiteral("1079.htm"),
  };
}

// Modal on the caller, with `parent` as the owner.
void BrowseJumpTestDescription(QWidget* parent) { runBrowse(jumpTestDescriptionBrowse(), parent); }

QWidget* BrowseJumpTestDescriptionWindow() { return openBrowseWindow(jumpTestDescriptionBrowse()); }

// The form reads and writes the request and response flags through runForm, as the header says.
void UpdateJumpTestDescription(QWidget* parent) { runForm(jumpTestDescriptionForm(), parent); }

}  // namespace kinovar::registers
