#include "stored_tests/stored_jump_tests.h"

#include "tables/record.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kDetail = QStringLiteral("RJ/SER Detail");
const QString kJumpType = QStringLiteral("JUMP1:JUMPTYPE");

QString s(const char* text) { return QString::fromLatin1(text); }

// The jump types a single jump may become in the form are the other single jumps.
constexpr int kSeriesAndSpecialJumps[] = {3, 4, 5, 7};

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

BrowseLayout jumpList() {
  return BrowseLayout{
      .procedure = s("JumpTest2List"),
      .caption = {},
      .primary = s("JumpTest2"),
      .columns = {{s("Time"), s("JUMP2:JUMPTIME"), s("@n-10.2")},
                  {s("Jump"), s("JUMP2:JUMPNO"), s("@n_3")},
                  {s("hcg[cm]"), s("JUMP2:HCG"), s("@n-10.2")},
                  {s("tc[ms]"), s("JUMP2:TC"), s("@n_5")},
                  {s("tf[ms]"), s("JUMP2:TF"), s("@n_5")},
                  {s("AP[W/kg]"), s("JUMP2:POWER"), s("@n-10.2")}},
      .tabs = {{s("Jumps"), s("JUMP2:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("JUMP2:JUMPNO")}},
      .buttons = 0,
      .helpTopic = s("1071.htm"),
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
    default: return {};
  }
}

BrowseLayout jumpBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseJumpData"),
      .caption = s("Browse file"),
      .primary = s("JumpTest1"),
      .joins = {personJoin(s("JUMP1:ATHID"))},
      .columns = {{s("Test"), s("JUMP1:TESTNO"), s("@n_6")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s20")},
                  {s("Jump Type"), kJumpType, s("@n-7")},
                  {s("Date"), s("JUMP1:DATE"), s("@D6")},
                  {s("Time"), s("JUMP1:TIME"), s("@T4")}},
      .tabs = {{s("Sort on Test No"), s("JUMP1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("JUMP1:TESTNO")},
               {s("Sort on Athlete Id"), s("JUMP1:KeyAthId"), ThumbSteps::Numeric, Locator::Step, kJumpType, {},
                currentPersonRange},
               {s("Sort on jump type"), s("JUMP1:KeyJumpType"), ThumbSteps::Numeric, Locator::Step, kJumpType}},
      .buttons = SelectButton | InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = s("Insert new")},
      .ownButtons = {selectPersonButton(s("Select Athlete"), s("SelectAthlete"), s("Sort on Athlete Id"))},
      .update = [] { UpdateJumpTest1(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout jumpForm() {
  return FormLayout{
      .procedure = s("UpdateJumpTest1"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a JumpTest1 Record"),
      .changeTitle = s("Changing a JumpTest1 Record"),
      .primary = s("JumpTest1"),
      .otherTables = {s("ATHLETE")},
      .fields = {{kGeneral, s("Test No:"), s("JUMP1:TESTNO"), s("@n_6")},
                 {kGeneral, s("Date:"), s("JUMP1:DATE"), s("@D6")},
                 {kGeneral, s("Time:"), s("JUMP1:TIME"), s("@T4")}},
      .firstField = s("JUMP1:TESTNO"),
      .lookups = {{s("ATHLETE"), s("ATH:AthIdCodeKey"), {{s("JUMP1:ATHID"), s("ATH:ATHID")}}}},
      .lists = {{kDetail, jumpList(), {s("JUMP1:TESTNO")}}},
      .build =
          [](RecordForm& form) {
            addPersonList(form, kGeneral, s("JUMP1:ATHID"), form.rowOf(s("JUMP1:DATE")));
            addOption(form, kGeneral, s("Jump Type"), kJumpType,
                      {{1, s("SJ")}, {2, s("CMJ")}, {3, s("DJ")}, {4, s("RJ")}, {5, s("LJ")}, {6, s("CMJas")},
                       {7, s("SER")}},
                      kJumpType, form.rowOf(s("JUMP1:DATE")));
            addOption(form, kGeneral, s("Side"), s("JUMP1:SIDE"), sideOptions(), s("JUMP1:SIDE"));
          },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            applyJumpTypeControls(form);
          },
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

void BrowseJumpData(QWidget* parent) { runBrowse(jumpBrowse(), parent); }
void UpdateJumpTest1(QWidget* parent) { runForm(jumpForm(), parent); }

}  // namespace kinovar::stored_tests
