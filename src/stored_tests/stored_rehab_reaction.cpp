#include "stored_tests/stored_rehab_reaction.h"

#include <QComboBox>

#include "tables/record.h"
#include "lists/drop_list_fillers.h"
#include "platform/prompt.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "registers/form_controls.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kDetail = QStringLiteral("Detail");

QString s(const char* text) { return QString::fromLatin1(text); }

// The person list as row `row` of the general tab.
void addPersonList(RecordForm& form, const char* field, int row) { stored_tests::addPersonList(form, kGeneral, s(field), row); }

}  // namespace

int rehabExerciseKind(int testType) {
  switch (testType) {
    case 1: return exercise_kind::kEncoder;
    case 2: return exercise_kind::kFlywheel;
    case 3: return exercise_kind::kIsometric;
    default: return 0;
  }
}

BrowseLayout rehabBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseRehab"),
      .caption = s("Browse the Rehab1 File"),
      .primary = s("Rehab1"),
      .joins = {{s("MACHINE"), s("MAC:MachineIdKey"), {{s("REH1:EXERCISENO"), s("MAC:MACHINEID")}}},
                personJoin(s("REH1:SUBJECTIDCODE"))},
      .columns = {{s("Test No"), s("REH1:TESTNO"), s("@n_5")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s30")},
                  {s("Exercise"), s("MAC:MACHINE"), s("@s30")},
                  {s("Date"), s("REH1:DATE"), s("@D6")},
                  {s("Time"), s("REH1:TIME"), s("@T4")}},
      .tabs = {{s("KeyTestNo"), s("REH1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("REH1:TESTNO")}},
      .texts = {.insert = s("Insert new")},
      .update = [] { UpdateRehab(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout rehabForm() {
  return FormLayout{
      .procedure = s("UpdateRehab"),
      .caption = s("Update the Rehab1 File"),
      .insertTitle = s("Adding a Rehab1 Record"),
      .changeTitle = s("Changing a Rehab1 Record"),
      .primary = s("Rehab1"),
      .fields = {{kGeneral, s("&Test No:"), s("REH1:TESTNO"), s("@n_5"), true},
                 {kGeneral, s("&Date:"), s("REH1:DATE"), s("@D6"), true},
                 {kGeneral, s("&Time:"), s("REH1:TIME"), s("@T4"), true},
                 {kGeneral, s("Test Descr:"), s("REH1:TESTDESCR"), s("@s40"), true}},
      .firstField = s("REH1:TESTNO"),
      .lookups = {{s("MACHINE"), s("MAC:MachineIdKey"), {{s("REH1:EXERCISENO"), s("MAC:MACHINEID")}}},
                  {s("ATHLETE"), s("ATH:AthIdCodeKey"), {{s("REH1:SUBJECTIDCODE"), s("ATH:ATHID")}}}},
      // Insert starts on test number 0, which the key leaves out: a test stored under it could
      // never be found by its number.
      .check =
          [](RecordForm& form) {
            form.takeControls();
            if (form.record().get<int32_t>(u"REH1:TESTNO") != 0) return true;
            PromptService::tell(s("Please type the test number: 0 is not a test number."), s("Update the Rehab1 File"));
            return false;
          },
      .build =
          [](RecordForm& form) {
            // Person and exercise between the test number and the date.
            addPersonList(form, "REH1:SUBJECTIDCODE", form.rowOf(s("REH1:DATE")));
            addDropList(form, kGeneral, s("Exercise:"), s("GLO:EXERCISE"), {s("Exercise"), s("Standard")},
                        s("REH1:EXERCISENO"), form.rowOf(s("REH1:DATE")));
            addOption(form, kGeneral, s("Side"), s("REH1:SIDE"), sideOptions(), s("REH1:SIDE"));
            form.enableRecall(form.control(s("REH1:SIDE")), s("REH1:SIDE"));
          },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            const int kind = rehabExerciseKind(form.record().get<int32_t>(u"REH1:TESTTYPE"));
            registers::fillDropList(form.findChild<QComboBox*>(s("GLO:EXERCISE")), kind ? registers::exercisesOf(kind) : std::vector<registers::Choice>{});
          },
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

BrowseLayout reactionBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseReaction"),
      .caption = s("Browse the React1 File"),
      .primary = s("React1"),
      .joins = {personJoin(s("REA1:ATHLETEID"))},
      .columns = {{s("Name"), s("ATH:ATHNAME"), s("@s30")},
                  {s("Test No"), s("REA1:TESTNO"), s("@n_6")},
                  {s("Date"), s("REA1:DATE"), s("@D6")},
                  {s("Time"), s("REA1:TIME"), s("@T4")}},
      .tabs = {{s("Tests"), s("REA1:KeyAthleteId"), ThumbSteps::Numeric, Locator::None}},
      .buttons = ChangeButton | DeleteButton | CloseButton,
      .changeShowsIconOnly = true,
      .update = [] { UpdateReact(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout reactionForm() {
  BrowseLayout trials{
      .procedure = s("React2List"),
      .caption = {},
      .primary = s("React2"),
      .columns = {{s("Test No"), s("REA2:TESTNO"), s("@n_6")},
                  {s("Trial No"), s("REA2:TRIALNO"), s("@n_3")},
                  {s("Reaction Time"), s("REA2:REACTIONTIME"), s("@n-10.3")}},
      .tabs = {{s("Trials"), s("REA2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = ChangeButton | DeleteButton,
      .update = [] { UpdateReact2(); },
      .helpTopic = s("1071.htm"),
  };
  return FormLayout{
      .procedure = s("UpdateReact"),
      .caption = s("Update the React1 File"),
      .insertTitle = s("Adding a React1 Record"),
      .changeTitle = s("Changing a React1 Record"),
      .primary = s("React1"),
      .fields = {{kGeneral, s("Test No:"), s("REA1:TESTNO"), s("@n_6"), true},
                 {kGeneral, s("Date:"), s("REA1:DATE"), s("@D6"), true},
                 {kGeneral, s("Time:"), s("REA1:TIME"), s("@T4"), true},
                 {kGeneral, s("Number of trials:"), s("REA1:NOOFRUNS"), s("@n_6"), true},
                 {kGeneral, s("Failures:"), s("REA1:FAILURES"), s("@n_6"), true}},
      .firstField = s("REA1:TESTNO"),
      .lookups = {{s("ATHLETE"), s("ATH:AthIdCodeKey"), {{s("REA1:ATHLETEID"), s("ATH:ATHID")}}}},
      .lists = {{kDetail, std::move(trials), {s("REA1:TESTNO")}}},
      .build =
          [](RecordForm& form) {
            // The person after the test number; the sides and "Audible" before the trials.
            addPersonList(form, "REA1:ATHLETEID", form.rowOf(s("REA1:DATE")));
            addOption(form, kGeneral, s("Side"), s("REA1:SIDE"), sideOptions(), s("REA1:SIDE"), form.rowOf(s("REA1:NOOFRUNS")));
            addOption(form, kGeneral, s("Dominant Side"), s("REA1:DOMINANTSIDE"), {{2, s("Left")}, {3, s("Right")}},
                      s("REA1:DOMINANTSIDE"), form.rowOf(s("REA1:NOOFRUNS")));
            addFlag(form, kGeneral, s("Audible"), s("REA1:AUDIBLE"), form.rowOf(s("REA1:NOOFRUNS")));
            addFlag(form, kGeneral, s("Visual"), s("REA1:VISUAL"));
            for (const char* field : {"REA1:SIDE", "REA1:DOMINANTSIDE", "REA1:AUDIBLE", "REA1:VISUAL"})
              form.enableRecall(form.control(s(field)), s(field));
          },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

FormLayout reactionTrialForm() {
  return FormLayout{
      .procedure = s("UpdateReact2"),
      .caption = s("Update the React2 File"),
      .insertTitle = s("Adding a React2 Record"),
      .changeTitle = s("Changing a React2 Record"),
      .primary = s("React2"),
      .fields = {{kGeneral, s("Test No:"), s("REA2:TESTNO"), s("@n_6"), true},
                 {kGeneral, s("Trial No:"), s("REA2:TRIALNO"), s("@n_3"), true},
                 {kGeneral, s("Reaction Time:"), s("REA2:REACTIONTIME"), s("@n-10.3"), true}},
      .firstField = s("REA2:TESTNO"),
      .helpTopic = s("1071.htm"),
  };
}

void BrowseRehab(QWidget* parent) { runBrowse(rehabBrowse(), parent); }
void UpdateRehab(QWidget* parent) { runForm(rehabForm(), parent); }
void BrowseReaction(QWidget* parent) { runBrowse(reactionBrowse(), parent); }
void UpdateReact(QWidget* parent) { runForm(reactionForm(), parent); }
void UpdateReact2(QWidget* parent) { runForm(reactionTrialForm(), parent); }

}  // namespace kinovar::stored_tests
