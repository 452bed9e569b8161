/*
 * Builds the list and the form of the stored jump tests and opens them through runBrowse and
 * runForm. jumpTypeControls turns a stored jump type into what the form sets when it opens.
 * applyJumpTypeControls applies that result to the detail tab and to the jump type option. The
 * jumps of a test appear on the detail tab as an embedded list with no buttons. The browse shows
 * the jump type as its name rather than its number.
 */
#include "stored_tests/stored_jump_tests.h"

#include "core/latin1.h"
#include "tables/record.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "browse_form/view_reader.h"
#include "shell/fixed_texts.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// The tab that the fixed fields and the added controls of the form are placed on.
const QString kGeneral = QStringLiteral("General");
// The tab holding the jumps list, whose visibility jumpTypeControls may set.
const QString kDetail = QStringLiteral("RJ/SER Detail");
// Serves as the field name, as the option's control name, and, followed by a type number, as the
// name of each option button.
const QString kJumpType = QStringLiteral("JUMP1:JUMPTYPE");

// The jump types a single jump may become in the form are the other single jumps.
constexpr int kSeriesAndSpecialJumps[] = {3, 4, 5, 7};

// Runs once, from the opened hook, on the type stored in the record. The detail tab is touched
// only when detailShown holds a value. For example, type 2 (CMJ) hides the tab and disables the
// buttons for types 3, 4, 5 and 7, leaving SJ, CMJ and CMJas.
void applyJumpTypeControls(RecordForm& form) {
  const JumpTypeControls controls = jumpTypeControls(form.record().get<int16_t>(kJumpType));
  if (controls.detailShown) form.setTabVisible(kDetail, *controls.detailShown);
  switch (controls.option) {
    case JumpTypeControls::Option::Unchanged: break;
    case JumpTypeControls::Option::Disabled: form.control(kJumpType)->setEnabled(false); break;
    case JumpTypeControls::Option::SingleJumpsOnly:
      for (int type : kSeriesAndSpecialJumps) form.control(kJumpType + QString::number(type))->setEnabled(false);
      break;
  }
}

// The jumps of one test. With buttons set to 0 it offers no insert, change or delete. Its tab
// steps on the jump number.
BrowseLayout jumpList() {
  return BrowseLayout{
      .procedure = latin1("JumpTest2List"),
      .caption = {},
      .primary = latin1("JumpTest2"),
      .columns = {{latin1("Time"), latin1("JUMP2:JUMPTIME"), latin1("@n-10.2")},
                  {latin1("Jump"), latin1("JUMP2:JUMPNO"), latin1("@n_3")},
                  {latin1("hcg[cm]"), latin1("JUMP2:HCG"), latin1("@n-10.2")},
                  {latin1("tc[ms]"), latin1("JUMP2:TC"), latin1("@n_5")},
                  {latin1("tf[ms]"), latin1("JUMP2:TF"), latin1("@n_5")},
                  {latin1("AP[W/kg]"), latin1("JUMP2:POWER"), latin1("@n-10.2")}},
      .tabs = {{latin1("Jumps"), latin1("JUMP2:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("JUMP2:JUMPNO")}},
      .buttons = 0,
      .helpTopic = latin1("1071.htm"),
  };
}

}  // namespace

JumpTypeControls jumpTypeControls(int jumpType) {
  using Option = JumpTypeControls::Option;
  switch (jumpType) {
    case 1:
    case 2:
    case 6: return {false, Option::SingleJumpsOnly};
    case 3:
    case 5: return {false, Option::Disabled};
    case 4:
    case 7: return {true, Option::Disabled};
    // Any value outside 1 to 7, for example 0, gets a default-built result: no detail setting and
    // Option::Unchanged.
    default: return {};
  }
}

// The "Sort on Athlete Id" tab is limited by currentPersonRange, which the "Select Athlete" button
// sets, and its locator steps on the jump type. The jump type column replaces the stored number
// with JumpTypeNames.
BrowseLayout jumpBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseJumpData"),
      .caption = latin1("jump tests|Browse file"),
      .primary = latin1("JumpTest1"),
      .joins = {personJoin(latin1("JUMP1:ATHID"))},
      .columns = {{latin1("Test"), latin1("JUMP1:TESTNO"), latin1("@n_6")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s20")},
                  // By its name (SJ, CMJ, RJ ...), as every other window shows a jump type.
                  {.header = latin1("Jump Type"),
                   .field = kJumpType,
                   .picture = latin1("@s7"),
                   .text = [](const browse_form::ViewReader& row) { return JumpTypeNames(row.value(kJumpType).toInt()); }},
                  {latin1("Date"), latin1("JUMP1:DATE"), latin1("@D6")},
                  {latin1("time of day|Time"), latin1("JUMP1:TIME"), latin1("@T4")}},
      .tabs = {{latin1("Sort on Test No"), latin1("JUMP1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("JUMP1:TESTNO")},
               {latin1("Sort on Athlete Id"), latin1("JUMP1:KeyAthId"), ThumbSteps::Numeric, Locator::Step, kJumpType, {},
                currentPersonRange},
               {latin1("Sort on jump type"), latin1("JUMP1:KeyJumpType"), ThumbSteps::Numeric, Locator::Step, kJumpType}},
      .buttons = SelectButton | InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = latin1("Insert new")},
      .ownButtons = {selectPersonButton(latin1("Select Athlete"), latin1("SelectAthlete"), latin1("Sort on Athlete Id"))},
      .update = [] { UpdateJumpTest1(); },
      .helpTopic = latin1("1070.htm"),
  };
}

FormLayout jumpForm() {
  return FormLayout{
      .procedure = latin1("UpdateJumpTest1"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a JumpTest1 Record"),
      .changeTitle = latin1("Changing a JumpTest1 Record"),
      .primary = latin1("JumpTest1"),
      .otherTables = {latin1("ATHLETE")},
      .fields = {{kGeneral, latin1("Test No:"), latin1("JUMP1:TESTNO"), latin1("@n_6")},
                 {kGeneral, latin1("Date:"), latin1("JUMP1:DATE"), latin1("@D6")},
                 {kGeneral, latin1("time of day|Time:"), latin1("JUMP1:TIME"), latin1("@T4")}},
      .firstField = latin1("JUMP1:TESTNO"),
      .lookups = {{latin1("ATHLETE"), latin1("ATH:AthIdCodeKey"), {{latin1("JUMP1:ATHID"), latin1("ATH:ATHID")}}}},
      .lists = {{kDetail, jumpList(), {latin1("JUMP1:TESTNO")}}},
      .build =
          [](RecordForm& form) {
            // The person list and the jump type option both take the row of the date, so they come
            // between the test number and the date. The side option is added at the end.
            addPersonList(form, kGeneral, latin1("JUMP1:ATHID"), form.rowOf(latin1("JUMP1:DATE")));
            addOption(form, kGeneral, latin1("Jump Type"), kJumpType,
                      {{1, latin1("SJ")}, {2, latin1("CMJ")}, {3, latin1("DJ")}, {4, latin1("RJ")}, {5, latin1("LJ")}, {6, latin1("CMJas")},
                       {7, latin1("SER")}},
                      kJumpType, form.rowOf(latin1("JUMP1:DATE")));
            addOption(form, kGeneral, latin1("Side"), latin1("JUMP1:SIDE"), sideOptions(), latin1("JUMP1:SIDE"));
          },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            // Must run after build has made the jump type option, since it looks up that option
            // and its buttons by name.
            applyJumpTypeControls(form);
          },
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

// Each entry point builds its layout anew on every call.
void BrowseJumpData(QWidget* parent) { runBrowse(jumpBrowse(), parent); }
void UpdateJumpTest1(QWidget* parent) { runForm(jumpForm(), parent); }

}  // namespace kinovar::stored_tests
