/*
 * Builds the windows of the stored flywheel tests, the layouts for the test list, the test form
 * with its repetitions, the repetition form, the log list and the log form, and opens them through
 * runBrowse or runForm in the entry points at the end. Each layout is a plain value built again on
 * every call. The form hooks (build, opened, refreshed, check) are free functions that act on the
 * RecordForm they are given. The test form's exercise drop list is bound to dropLists().exercise,
 * which openTest sets from the stored exercise id and showTest reads back. The browse's person
 * choice lives in one shared optional that both the "Select person" button and the "Name" tab's
 * range capture.
 */
#include "stored_tests/stored_flywheel_tests.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <memory>
#include <optional>

#include "core/latin1.h"
#include "core/picture.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "registers/form_controls.h"
#include "registers/register_lookups.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// The tab that every field and added control of these forms is placed on.
const QString kGeneral = QStringLiteral("General");
// The object name given to the exercise drop list, which is also the key form.control uses to find
// it again in exerciseList.
const QString kExercise = QStringLiteral("GLO:EXERCISE");

// The exercise of the test, and the standard exercise it stands for.
std::vector<JoinLayout> exerciseJoins(const char* exerciseField) {
  // The second join reads MAC:STDMACHINEID, which only the first join brings in, so the MACHINE
  // join has to come first.
  return {{latin1("MACHINE"), latin1("MAC:MachineIdKey"), {{latin1(exerciseField), latin1("MAC:MACHINEID")}}},
          {latin1("STDMachine"), latin1("STDMAC1:KeySTDMachineId"), {{latin1("MAC:STDMACHINEID"), latin1("STDMAC1:STDMACHINEID")}}}};
}

// The person join comes after both exercise joins. The test browse and the log browse share this
// list, each passing its own table's fields.
std::vector<JoinLayout> testJoins(const char* exerciseField, const char* personField) {
  std::vector<JoinLayout> joins = exerciseJoins(exerciseField);
  joins.push_back(personJoin(latin1(personField)));
  return joins;
}

// The cast relies on buildTestControls having added a QComboBox under kExercise. It must not run
// before that hook has built the control.
QComboBox* exerciseList(RecordForm& form) { return static_cast<QComboBox*>(form.control(kExercise)); }

void buildTestControls(RecordForm& form) {
  // The side option takes the row the time field holds, so it sits above the time.
  addOption(form, kGeneral, latin1("Side"), latin1("YOSP1:SIDE"), sideOptions(), latin1("YOSP1:SIDE"), form.rowOf(latin1("YOSP1:TIME")));
  form.enableRecall(form.control(latin1("YOSP1:SIDE")), latin1("YOSP1:SIDE"));
  addPersonList(form, kGeneral, latin1("YOSP1:PERSONID"));
  // A two-column drop list: the exercise's own name and the standard exercise it stands for.
  QComboBox* exercise = registers::makeLookupDropList(kExercise, {latin1("Exercise"), latin1("Standard")});
  registers::bindDropList(form, exercise, latin1("YOSP1:EXERCISEID"), dropLists().exercise);
  form.addControl(kGeneral, latin1("Exercise:"), exercise);
}

// The exercise shows the name of the standard exercise it stands for, if any.
void openTest(RecordForm& form) {
  fillPersonList(form);
  // Only flywheel exercises are offered, so the list cannot move a test to an exercise of another
  // kind.
  registers::fillDropList(exerciseList(form), registers::exercisesOf(exercise_kind::kFlywheel));
  // The standard name is looked up once, when the form opens, from the id stored in the record.
  dropLists().exercise = registers::RegisterLookup().exercise(form.record().get<int32_t>(u"YOSP1:EXERCISEID"), registers::ExerciseName::Standard);
}

void showTest(RecordForm& form) {
  // The shared controls are refreshed first. The exercise text is then set from the stored id and
  // the name kept in dropLists().exercise.
  showControls(form);
  registers::showDropListText(exerciseList(form), form.record().get<int32_t>(u"YOSP1:EXERCISEID"), dropLists().exercise);
}

// The repetitions of one test, shown inside the test form. It has no caption of its own, and its
// one tab has no locator. Insert, change and delete open the repetition form.
BrowseLayout repetitionList() {
  return BrowseLayout{
      .procedure = latin1("VuVeSpin2List"),
      .caption = {},
      .primary = latin1("VuVeSpin2"),
      .columns = {{latin1("Test No"), latin1("YOSP2:TESTNO"), latin1("@n_6")},
                  {latin1("Rep No"), latin1("YOSP2:REPNO"), latin1("@n_5")},
                  {latin1("Work[J]"), latin1("YOSP2:WORK"), latin1("@n-10.1")},
                  {latin1("Work Time[s]"), latin1("YOSP2:WORKTIME"), latin1("@n-10.2")},
                  {latin1("Power[W]"), latin1("YOSP2:POWER"), latin1("@n-10.1")}},
      .tabs = {{latin1("Repetitions"), latin1("YOSP2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = InsertButton | ChangeButton | DeleteButton,
      .update = [] { UpdateVuVeSpin2(); },
      .helpTopic = latin1("1071.htm"),
  };
}

// A log row names its person and exercise by typed ids: one that names no stored record would
// leave a row no list can name and no removal reaches.
bool checkLogIds(RecordForm& form) {
  // The controls are taken into the record first, so the ids checked are the ones typed, not those
  // the row had when it opened.
  form.takeControls();
  registers::RegisterLookup lookup;
  // The person is checked first. If both ids name no record, the message names "Person Id" and
  // ATHLETE. For example, person 7 present and exercise 99 missing gives "Exercise Id" and
  // MACHINE.
  const bool person = lookup.hasPerson(form.record().get<int32_t>(u"YOSP3:PERSONID"));
  if (person && lookup.hasExercise(form.record().get<int32_t>(u"YOSP3:EXERCISEID"))) return true;
  tables::showMessage(tables::TableMessage::FieldContents,
                      {form.primary().messageName(), {}, {}, person ? latin1("Exercise Id") : latin1("Person Id"),
                       person ? latin1("MACHINE") : latin1("ATHLETE")});
  return false;
}

// OK and Cancel of the log form show icons only.
void showIconButtons(RecordForm& form) {
  // Each name serves both as the object name searched for and as the tooltip, so the button can
  // still be told apart once its text is cleared. A button that is not found is skipped.
  for (const auto& [name, icon] : {std::pair{"OK", QStyle::SP_DialogOkButton}, std::pair{"Cancel", QStyle::SP_DialogCancelButton}}) {
    auto* button = form.findChild<QPushButton*>(latin1(name));
    if (!button) continue;
    button->setText(QString());
    button->setIcon(form.style()->standardIcon(icon));
    button->setToolTip(latin1(name));
  }
}

}  // namespace

// `chosen` is shared by the tab range and the button callback, so a person picked through the
// button limits the "Name" tab. For example, after picking person 12 the range is {12}. The
// optional is new for each built layout, so every browse starts with no choice.
BrowseLayout flywheelBrowse() {
  // "Select person" lists the chosen person's tests on the tab "Name"; before a choice it lists
  // every test by person id.
  auto chosen = std::make_shared<std::optional<int32_t>>();
  return BrowseLayout{
      .procedure = latin1("BrowseVuVeSpin1"),
      .caption = latin1("flywheel tests|Browse file"),
      .primary = latin1("VuVeSpin1"),
      .joins = testJoins("YOSP1:EXERCISEID", "YOSP1:PERSONID"),
      .columns = {{latin1("Test No"), latin1("YOSP1:TESTNO"), latin1("@n_6")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s30")},
                  {latin1("Machine"), latin1("MAC:MACHINE"), latin1("@s30")},
                  {latin1("Standard Machine"), latin1("STDMAC1:MACHINE"), latin1("@s30")},
                  {latin1("time of day|Time"), latin1("YOSP1:TIME"), latin1("@T8")},
                  {latin1("Date"), latin1("YOSP1:DATE"), localeDatePicture()}},
      .tabs = {{latin1("Test No"), latin1("YOSP1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("YOSP1:TESTNO")},
               {latin1("Name"), latin1("YOSP1:KeyPerson"), ThumbSteps::Numeric, Locator::None, {}, {},
                [chosen] { return *chosen ? QVariantList{**chosen} : QVariantList{}; }},
               {latin1("Exercise"), latin1("YOSP1:KeyExercise"), ThumbSteps::Numeric, Locator::Step, latin1("YOSP1:EXERCISEID")}},
      .ownButtons = {selectPersonButton(latin1("Select person"), latin1("SelectPerson"), latin1("Name"),
                                        [chosen] { *chosen = currentPersonRange().front().toInt(); })},
      .update = [] { UpdateVuVeSpin1(); },
      .helpTopic = latin1("1070.htm"),
  };
}

// The test form has three typed fields: number, time and date. Person, side and exercise are added
// by buildTestControls. The lookups resolve the two ids to their ATHLETE and MACHINE rows. The
// "Every rep" tab shows repetitionList linked on YOSP1:TESTNO.
FormLayout flywheelForm() {
  return FormLayout{
      .procedure = latin1("UpdateVuVeSpin1"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a VuVeSpin1 Record"),
      .changeTitle = latin1("Changing a VuVeSpin1 Record"),
      .primary = latin1("VuVeSpin1"),
      .otherTables = {latin1("ATHLETE"), latin1("MACHINE"), latin1("STDMachine")},
      .fields = {{kGeneral, latin1("Test No:"), latin1("YOSP1:TESTNO"), latin1("@n_6"), true},
                 {kGeneral, latin1("time of day|Time:"), latin1("YOSP1:TIME"), latin1("@T8"), true},
                 {kGeneral, latin1("Date:"), latin1("YOSP1:DATE"), localeDatePicture(), true}},
      .firstField = latin1("YOSP1:TESTNO"),
      .lookups = {{latin1("MACHINE"), latin1("MAC:MachineIdKey"), {{latin1("YOSP1:EXERCISEID"), latin1("MAC:MACHINEID")}}},
                  {latin1("ATHLETE"), latin1("ATH:AthIdCodeKey"), {{latin1("YOSP1:PERSONID"), latin1("ATH:ATHID")}}}},
      .lists = {{latin1("Every rep"), repetitionList(), {latin1("YOSP1:TESTNO")}}},
      .build = buildTestControls,
      .opened = openTest,
      .refreshed = showTest,
      .helpTopic = latin1("1071.htm"),
  };
}

// The repetition form has only typed fields and no hooks, so work, work time and power are stored
// exactly as entered.
FormLayout flywheelRepForm() {
  return FormLayout{
      .procedure = latin1("UpdateVuVeSpin2"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a VuVeSpin2 Record"),
      .changeTitle = latin1("Changing a VuVeSpin2 Record"),
      .primary = latin1("VuVeSpin2"),
      .fields = {{kGeneral, latin1("Test No:"), latin1("YOSP2:TESTNO"), latin1("@n_6"), true},
                 {kGeneral, latin1("Rep No:"), latin1("YOSP2:REPNO"), latin1("@n_5"), true},
                 {kGeneral, latin1("Work[J]:"), latin1("YOSP2:WORK"), latin1("@n-10.1"), true},
                 {kGeneral, latin1("Work Time[s]:"), latin1("YOSP2:WORKTIME"), latin1("@n-10.2"), true},
                 {kGeneral, latin1("Power[W]:"), latin1("YOSP2:POWER"), latin1("@n-10.1"), true}},
      .firstField = latin1("YOSP2:TESTNO"),
      .helpTopic = latin1("1071.htm"),
  };
}

// The log has a single order, by person, exercise, date and side, with the locator stepping on the
// person id.
BrowseLayout flywheelLogBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseVuVeSpinLog"),
      .caption = latin1("flywheel log|Browse file"),
      .primary = latin1("VuVeSpin3"),
      .joins = testJoins("YOSP3:EXERCISEID", "YOSP3:PERSONID"),
      .columns = {{latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s30")},
                  {latin1("Machine"), latin1("MAC:MACHINE"), latin1("@s30")},
                  {latin1("Standard Machine"), latin1("STDMAC1:MACHINE"), latin1("@s30")},
                  {latin1("Date"), latin1("YOSP3:DATE"), localeDatePicture()},
                  {latin1("time of day|Time"), latin1("YOSP3:TIME"), latin1("@T8")},
                  {latin1("Work[J]"), latin1("YOSP3:WORK"), latin1("@n-10.1")}},
      .tabs = {{latin1("Log"), latin1("YOSP3:KeyPersExeDatSide"), ThumbSteps::Numeric, Locator::Step, latin1("YOSP3:PERSONID")}},
      .update = [] { UpdateVuVeSpinLog(); },
      .helpTopic = latin1("1070.htm"),
  };
}

// Person and exercise are typed here as plain numbers rather than picked from lists, which is why
// checkLogIds runs before the row is stored. The opened hook changes only the look of the buttons.
FormLayout flywheelLogForm() {
  return FormLayout{
      .procedure = latin1("UpdateVuVeSpinLog"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a VuVeSpin3 Record"),
      .changeTitle = latin1("Changing a VuVeSpin3 Record"),
      .primary = latin1("VuVeSpin3"),
      .fields = {{kGeneral, latin1("Person Id:"), latin1("YOSP3:PERSONID"), latin1("@n_6"), true},
                 {kGeneral, latin1("Exercise Id:"), latin1("YOSP3:EXERCISEID"), latin1("@n_6"), true},
                 {kGeneral, latin1("Date:"), latin1("YOSP3:DATE"), localeDatePicture(), true},
                 {kGeneral, latin1("Side:"), latin1("YOSP3:SIDE"), latin1("@n-7"), true},
                 {kGeneral, latin1("time of day|Time:"), latin1("YOSP3:TIME"), latin1("@T8"), true},
                 {kGeneral, latin1("Work[J]:"), latin1("YOSP3:WORK"), latin1("@n-10.1"), true},
                 {kGeneral, latin1("Work Time:"), latin1("YOSP3:WORKTIME"), latin1("@n-10.2"), true},
                 {kGeneral, latin1("Power[W]:"), latin1("YOSP3:POWER"), latin1("@n-10.1"), true}},
      .firstField = latin1("YOSP3:PERSONID"),
      .check = checkLogIds,
      .opened = showIconButtons,
      .helpTopic = latin1("1071.htm"),
  };
}

// Each entry point builds its layout again, so every browse of the tests gets a fresh person
// choice.
void BrowseVuVeSpin1(QWidget* parent) { runBrowse(flywheelBrowse(), parent); }
void UpdateVuVeSpin1(QWidget* parent) { runForm(flywheelForm(), parent); }
void UpdateVuVeSpin2(QWidget* parent) { runForm(flywheelRepForm(), parent); }
void BrowseVuVeSpinLog(QWidget* parent) { runBrowse(flywheelLogBrowse(), parent); }
void UpdateVuVeSpinLog(QWidget* parent) { runForm(flywheelLogForm(), parent); }

}  // namespace kinovar::stored_tests
