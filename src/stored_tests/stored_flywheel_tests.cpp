#include "stored_tests/stored_flywheel_tests.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <memory>
#include <optional>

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

const QString kGeneral = QStringLiteral("General");
const QString kExercise = QStringLiteral("GLO:EXERCISE");

QString s(const char* text) { return QString::fromLatin1(text); }

// The exercise of the test, and the standard exercise it stands for.
std::vector<JoinLayout> exerciseJoins(const char* exerciseField) {
  return {{s("MACHINE"), s("MAC:MachineIdKey"), {{s(exerciseField), s("MAC:MACHINEID")}}},
          {s("STDMachine"), s("STDMAC1:KeySTDMachineId"), {{s("MAC:STDMACHINEID"), s("STDMAC1:STDMACHINEID")}}}};
}

std::vector<JoinLayout> testJoins(const char* exerciseField, const char* personField) {
  std::vector<JoinLayout> joins = exerciseJoins(exerciseField);
  joins.push_back(personJoin(s(personField)));
  return joins;
}

QComboBox* exerciseList(RecordForm& form) { return static_cast<QComboBox*>(form.control(kExercise)); }

void buildTestControls(RecordForm& form) {
  addOption(form, kGeneral, s("Side"), s("YOSP1:SIDE"), sideOptions(), s("YOSP1:SIDE"), form.rowOf(s("YOSP1:TIME")));
  form.enableRecall(form.control(s("YOSP1:SIDE")), s("YOSP1:SIDE"));
  addPersonList(form, kGeneral, s("YOSP1:PERSONID"));
  QComboBox* exercise = registers::makeLookupDropList(kExercise, {s("Exercise"), s("Standard")});
  registers::bindDropList(form, exercise, s("YOSP1:EXERCISEID"), dropLists().exercise);
  form.addControl(kGeneral, s("Exercise:"), exercise);
}

// The exercise shows the name of the standard exercise it stands for, if any.
void openTest(RecordForm& form) {
  fillPersonList(form);
  registers::fillDropList(exerciseList(form), registers::exercisesOf(exercise_kind::kFlywheel));
  dropLists().exercise = registers::RegisterLookup().exercise(form.record().get<int32_t>(u"YOSP1:EXERCISEID"), registers::ExerciseName::Standard);
}

void showTest(RecordForm& form) {
  showControls(form);
  registers::showDropListText(exerciseList(form), form.record().get<int32_t>(u"YOSP1:EXERCISEID"), dropLists().exercise);
}

BrowseLayout repetitionList() {
  return BrowseLayout{
      .procedure = s("VuVeSpin2List"),
      .caption = {},
      .primary = s("VuVeSpin2"),
      .columns = {{s("Test No"), s("YOSP2:TESTNO"), s("@n_6")},
                  {s("Rep No"), s("YOSP2:REPNO"), s("@n_5")},
                  {s("Work[J]"), s("YOSP2:WORK"), s("@n-10.1")},
                  {s("Work Time[s]"), s("YOSP2:WORKTIME"), s("@n-10.2")},
                  {s("Power[W]"), s("YOSP2:POWER"), s("@n-10.1")}},
      .tabs = {{s("Repetitions"), s("YOSP2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = InsertButton | ChangeButton | DeleteButton,
      .update = [] { UpdateVuVeSpin2(); },
      .helpTopic = s("1071.htm"),
  };
}

// A log row names its person and exercise by typed ids: one that names no stored record would
// leave a row no list can name and no removal reaches.
bool checkLogIds(RecordForm& form) {
  form.takeControls();
  registers::RegisterLookup lookup;
  const bool person = lookup.hasPerson(form.record().get<int32_t>(u"YOSP3:PERSONID"));
  if (person && lookup.hasExercise(form.record().get<int32_t>(u"YOSP3:EXERCISEID"))) return true;
  tables::showMessage(tables::TableMessage::FieldContents,
                      {form.primary().messageName(), {}, {}, person ? s("Exercise Id") : s("Person Id"),
                       person ? s("MACHINE") : s("ATHLETE")});
  return false;
}

// OK and Cancel of the log form show icons only.
void showIconButtons(RecordForm& form) {
  for (const auto& [name, icon] : {std::pair{"OK", QStyle::SP_DialogOkButton}, std::pair{"Cancel", QStyle::SP_DialogCancelButton}}) {
    auto* button = form.findChild<QPushButton*>(s(name));
    if (!button) continue;
    button->setText(QString());
    button->setIcon(form.style()->standardIcon(icon));
    button->setToolTip(s(name));
  }
}

}  // namespace

BrowseLayout flywheelBrowse() {
  // "Select person" lists the chosen person's tests on the tab "Name"; before a choice it lists
  // every test by person id.
  auto chosen = std::make_shared<std::optional<int32_t>>();
  return BrowseLayout{
      .procedure = s("BrowseVuVeSpin1"),
      .caption = s("Browse file"),
      .primary = s("VuVeSpin1"),
      .joins = testJoins("YOSP1:EXERCISEID", "YOSP1:PERSONID"),
      .columns = {{s("Test No"), s("YOSP1:TESTNO"), s("@n_6")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s30")},
                  {s("Machine"), s("MAC:MACHINE"), s("@s30")},
                  {s("Standard Machine"), s("STDMAC1:MACHINE"), s("@s30")},
                  {s("Time"), s("YOSP1:TIME"), s("@T8")},
                  {s("Date"), s("YOSP1:DATE"), localeDatePicture()}},
      .tabs = {{s("TestNo"), s("YOSP1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("YOSP1:TESTNO")},
               {s("Name"), s("YOSP1:KeyPerson"), ThumbSteps::Numeric, Locator::None, {}, {},
                [chosen] { return *chosen ? QVariantList{**chosen} : QVariantList{}; }},
               {s("Exercise"), s("YOSP1:KeyExercise"), ThumbSteps::Numeric, Locator::Step, s("YOSP1:EXERCISEID")}},
      .ownButtons = {selectPersonButton(s("Select person"), s("SelectPerson"), s("Name"),
                                        [chosen] { *chosen = currentPersonRange().front().toInt(); })},
      .update = [] { UpdateVuVeSpin1(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout flywheelForm() {
  return FormLayout{
      .procedure = s("UpdateVuVeSpin1"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a VuVeSpin1 Record"),
      .changeTitle = s("Changing a VuVeSpin1 Record"),
      .primary = s("VuVeSpin1"),
      .otherTables = {s("ATHLETE"), s("MACHINE"), s("STDMachine")},
      .fields = {{kGeneral, s("Test No:"), s("YOSP1:TESTNO"), s("@n_6"), true},
                 {kGeneral, s("Time:"), s("YOSP1:TIME"), s("@T8"), true},
                 {kGeneral, s("Date:"), s("YOSP1:DATE"), localeDatePicture(), true}},
      .firstField = s("YOSP1:TESTNO"),
      .lookups = {{s("MACHINE"), s("MAC:MachineIdKey"), {{s("YOSP1:EXERCISEID"), s("MAC:MACHINEID")}}},
                  {s("ATHLETE"), s("ATH:AthIdCodeKey"), {{s("YOSP1:PERSONID"), s("ATH:ATHID")}}}},
      .lists = {{s("Every rep"), repetitionList(), {s("YOSP1:TESTNO")}}},
      .build = buildTestControls,
      .opened = openTest,
      .refreshed = showTest,
      .helpTopic = s("1071.htm"),
  };
}

FormLayout flywheelRepForm() {
  return FormLayout{
      .procedure = s("UpdateVuVeSpin2"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a VuVeSpin2 Record"),
      .changeTitle = s("Changing a VuVeSpin2 Record"),
      .primary = s("VuVeSpin2"),
      .fields = {{kGeneral, s("Test No:"), s("YOSP2:TESTNO"), s("@n_6"), true},
                 {kGeneral, s("Rep No:"), s("YOSP2:REPNO"), s("@n_5"), true},
                 {kGeneral, s("Work[J]:"), s("YOSP2:WORK"), s("@n-10.1"), true},
                 {kGeneral, s("Work Time[s]:"), s("YOSP2:WORKTIME"), s("@n-10.2"), true},
                 {kGeneral, s("Power[W]:"), s("YOSP2:POWER"), s("@n-10.1"), true}},
      .firstField = s("YOSP2:TESTNO"),
      .helpTopic = s("1071.htm"),
  };
}

BrowseLayout flywheelLogBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseVuVeSpinLog"),
      .caption = s("Browse file"),
      .primary = s("VuVeSpin3"),
      .joins = testJoins("YOSP3:EXERCISEID", "YOSP3:PERSONID"),
      .columns = {{s("Name"), s("ATH:ATHNAME"), s("@s30")},
                  {s("Machine"), s("MAC:MACHINE"), s("@s30")},
                  {s("Standard Machine"), s("STDMAC1:MACHINE"), s("@s30")},
                  {s("Date"), s("YOSP3:DATE"), localeDatePicture()},
                  {s("Time"), s("YOSP3:TIME"), s("@T8")},
                  {s("Work[J]"), s("YOSP3:WORK"), s("@n-10.1")}},
      .tabs = {{s("Log"), s("YOSP3:KeyPersExeDatSide"), ThumbSteps::Numeric, Locator::Step, s("YOSP3:PERSONID")}},
      .update = [] { UpdateVuVeSpinLog(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout flywheelLogForm() {
  return FormLayout{
      .procedure = s("UpdateVuVeSpinLog"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a VuVeSpin3 Record"),
      .changeTitle = s("Changing a VuVeSpin3 Record"),
      .primary = s("VuVeSpin3"),
      .fields = {{kGeneral, s("Person Id:"), s("YOSP3:PERSONID"), s("@n_6"), true},
                 {kGeneral, s("Exercise Id:"), s("YOSP3:EXERCISEID"), s("@n_6"), true},
                 {kGeneral, s("Date:"), s("YOSP3:DATE"), localeDatePicture(), true},
                 {kGeneral, s("Side:"), s("YOSP3:SIDE"), s("@n-7"), true},
                 {kGeneral, s("Time:"), s("YOSP3:TIME"), s("@T8"), true},
                 {kGeneral, s("Work[J]:"), s("YOSP3:WORK"), s("@n-10.1"), true},
                 {kGeneral, s("Work Time:"), s("YOSP3:WORKTIME"), s("@n-10.2"), true},
                 {kGeneral, s("Power[W]:"), s("YOSP3:POWER"), s("@n-10.1"), true}},
      .firstField = s("YOSP3:PERSONID"),
      .check = checkLogIds,
      .opened = showIconButtons,
      .helpTopic = s("1071.htm"),
  };
}

void BrowseVuVeSpin1(QWidget* parent) { runBrowse(flywheelBrowse(), parent); }
void UpdateVuVeSpin1(QWidget* parent) { runForm(flywheelForm(), parent); }
void UpdateVuVeSpin2(QWidget* parent) { runForm(flywheelRepForm(), parent); }
void BrowseVuVeSpinLog(QWidget* parent) { runBrowse(flywheelLogBrowse(), parent); }
void UpdateVuVeSpinLog(QWidget* parent) { runForm(flywheelLogForm(), parent); }

}  // namespace kinovar::stored_tests
