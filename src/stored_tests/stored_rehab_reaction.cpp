/*
 * Builds the windows of the stored rehab tests (Rehab1) and reaction tests (React1, with one
 * React2 row per trial), as layouts opened through runBrowse and runForm by the entry points at
 * the end. rehabExerciseKind maps a rehab test's stored type to the kind of exercise the rehab
 * form offers in its drop list. The reaction form embeds its trials on the "Detail" tab, linked on
 * the test number, and the trials list opens the trial form. Form hooks add person, option and
 * flag controls at given rows, fill the person list on open, and refresh the shared controls.
 */
#include "stored_tests/stored_rehab_reaction.h"

#include <QComboBox>

#include "core/latin1.h"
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

// The person list as row `row` of the general tab.
void addPersonList(RecordForm& form, const char* field, int row) { stored_tests::addPersonList(form, kGeneral, latin1(field), row); }

}  // namespace

// For example, test type 2 gives kFlywheel. Any type other than 1, 2 or 3 gives 0, which the rehab
// form turns into an empty exercise list.
int rehabExerciseKind(int testType) {
  switch (testType) {
    case 1: return exercise_kind::kEncoder;
    case 2: return exercise_kind::kFlywheel;
    case 3: return exercise_kind::kIsometric;
    default: return 0;
  }
}

// Joins the exercise number to MACHINE only, with no standard machine join, so the list shows just
// the exercise's own name. There is one order, by test number.
BrowseLayout rehabBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseRehab"),
      .caption = latin1("Browse the Rehab1 File"),
      .primary = latin1("Rehab1"),
      .joins = {{latin1("MACHINE"), latin1("MAC:MachineIdKey"), {{latin1("REH1:EXERCISENO"), latin1("MAC:MACHINEID")}}},
                personJoin(latin1("REH1:SUBJECTIDCODE"))},
      .columns = {{latin1("Test No"), latin1("REH1:TESTNO"), latin1("@n_5")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s30")},
                  {latin1("Exercise"), latin1("MAC:MACHINE"), latin1("@s30")},
                  {latin1("Date"), latin1("REH1:DATE"), latin1("@D6")},
                  {latin1("time of day|Time"), latin1("REH1:TIME"), latin1("@T4")}},
      .tabs = {{latin1("Sort on Test No"), latin1("REH1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("REH1:TESTNO")}},
      .texts = {.insert = latin1("Insert new")},
      .update = [] { UpdateRehab(); },
      .helpTopic = latin1("1070.htm"),
  };
}

FormLayout rehabForm() {
  return FormLayout{
      .procedure = latin1("UpdateRehab"),
      .caption = latin1("Update the Rehab1 File"),
      .insertTitle = latin1("Adding a Rehab1 Record"),
      .changeTitle = latin1("Changing a Rehab1 Record"),
      .primary = latin1("Rehab1"),
      .fields = {{kGeneral, latin1("&Test No:"), latin1("REH1:TESTNO"), latin1("@n_5"), true},
                 {kGeneral, latin1("&Date:"), latin1("REH1:DATE"), latin1("@D6"), true},
                 {kGeneral, latin1("&Time:"), latin1("REH1:TIME"), latin1("@T4"), true},
                 {kGeneral, latin1("Test Descr:"), latin1("REH1:TESTDESCR"), latin1("@s40"), true}},
      .firstField = latin1("REH1:TESTNO"),
      .lookups = {{latin1("MACHINE"), latin1("MAC:MachineIdKey"), {{latin1("REH1:EXERCISENO"), latin1("MAC:MACHINEID")}}},
                  {latin1("ATHLETE"), latin1("ATH:AthIdCodeKey"), {{latin1("REH1:SUBJECTIDCODE"), latin1("ATH:ATHID")}}}},
      // Insert starts on test number 0, which the key leaves out: a test stored under it could
      // never be found by its number.
      .check =
          [](RecordForm& form) {
            // The controls are taken into the record first, so the number checked is the one
            // typed.
            form.takeControls();
            if (form.record().get<int32_t>(u"REH1:TESTNO") != 0) return true;
            PromptService::tell(latin1("Please type the test number: 0 is not a test number."), latin1("Update the Rehab1 File"));
            return false;
          },
      .build =
          [](RecordForm& form) {
            // Person and exercise between the test number and the date.
            addPersonList(form, "REH1:SUBJECTIDCODE", form.rowOf(latin1("REH1:DATE")));
            // The exercise drop list also takes the date's row and is bound to REH1:EXERCISENO.
            // Its two columns are the exercise's own name and its standard exercise.
            addDropList(form, kGeneral, latin1("Exercise:"), latin1("GLO:EXERCISE"), {latin1("Exercise"), latin1("Standard")},
                        latin1("REH1:EXERCISENO"), form.rowOf(latin1("REH1:DATE")));
            addOption(form, kGeneral, latin1("Side"), latin1("REH1:SIDE"), sideOptions(), latin1("REH1:SIDE"));
            form.enableRecall(form.control(latin1("REH1:SIDE")), latin1("REH1:SIDE"));
          },
      .opened =
          [](RecordForm& form) {
            fillPersonList(form);
            // The kind comes from the stored test type. When the kind is 0, an empty list is
            // passed rather than calling exercisesOf with it.
            const int kind = rehabExerciseKind(form.record().get<int32_t>(u"REH1:TESTTYPE"));
            registers::fillDropList(form.findChild<QComboBox*>(latin1("GLO:EXERCISE")), kind ? registers::exercisesOf(kind) : std::vector<registers::Choice>{});
          },
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

// Offers change, delete and close but no insert. Its single tab is ordered by person and has no
// locator.
BrowseLayout reactionBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseReaction"),
      .caption = latin1("Browse the React1 File"),
      .primary = latin1("React1"),
      .joins = {personJoin(latin1("REA1:ATHLETEID"))},
      .columns = {{latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s30")},
                  {latin1("Test No"), latin1("REA1:TESTNO"), latin1("@n_6")},
                  {latin1("Date"), latin1("REA1:DATE"), latin1("@D6")},
                  {latin1("time of day|Time"), latin1("REA1:TIME"), latin1("@T4")}},
      .tabs = {{latin1("Tests"), latin1("REA1:KeyAthleteId"), ThumbSteps::Numeric, Locator::None}},
      .buttons = ChangeButton | DeleteButton | CloseButton,
      .changeShowsIconOnly = true,
      .update = [] { UpdateReact(); },
      .helpTopic = latin1("1070.htm"),
  };
}

FormLayout reactionForm() {
  // The trials list is built here and moved into the form's lists. Like the browse, it offers
  // change and delete but no insert.
  BrowseLayout trials{
      .procedure = latin1("React2List"),
      .caption = {},
      .primary = latin1("React2"),
      .columns = {{latin1("Test No"), latin1("REA2:TESTNO"), latin1("@n_6")},
                  {latin1("Trial No"), latin1("REA2:TRIALNO"), latin1("@n_3")},
                  {latin1("Reaction Time"), latin1("REA2:REACTIONTIME"), latin1("@n-10.3")}},
      .tabs = {{latin1("Trials"), latin1("REA2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = ChangeButton | DeleteButton,
      .update = [] { UpdateReact2(); },
      .helpTopic = latin1("1071.htm"),
  };
  return FormLayout{
      .procedure = latin1("UpdateReact"),
      .caption = latin1("Update the React1 File"),
      .insertTitle = latin1("Adding a React1 Record"),
      .changeTitle = latin1("Changing a React1 Record"),
      .primary = latin1("React1"),
      .fields = {{kGeneral, latin1("Test No:"), latin1("REA1:TESTNO"), latin1("@n_6"), true},
                 {kGeneral, latin1("Date:"), latin1("REA1:DATE"), latin1("@D6"), true},
                 {kGeneral, latin1("time of day|Time:"), latin1("REA1:TIME"), latin1("@T4"), true},
                 {kGeneral, latin1("Number of trials:"), latin1("REA1:NOOFRUNS"), latin1("@n_6"), true},
                 {kGeneral, latin1("Failures:"), latin1("REA1:FAILURES"), latin1("@n_6"), true}},
      .firstField = latin1("REA1:TESTNO"),
      .lookups = {{latin1("ATHLETE"), latin1("ATH:AthIdCodeKey"), {{latin1("REA1:ATHLETEID"), latin1("ATH:ATHID")}}}},
      .lists = {{kDetail, std::move(trials), {latin1("REA1:TESTNO")}}},
      .build =
          [](RecordForm& form) {
            // The person after the test number; the sides and "Audible" before the trials.
            addPersonList(form, "REA1:ATHLETEID", form.rowOf(latin1("REA1:DATE")));
            // Side, dominant side and "Audible" all take the row of the number of trials, so they
            // come before it. "Visual" is appended after the last row.
            addOption(form, kGeneral, latin1("Side"), latin1("REA1:SIDE"), sideOptions(), latin1("REA1:SIDE"), form.rowOf(latin1("REA1:NOOFRUNS")));
            // Only left (2) and right (3) are offered as the dominant side.
            addOption(form, kGeneral, latin1("Dominant Side"), latin1("REA1:DOMINANTSIDE"), {{2, latin1("Left")}, {3, latin1("Right")}},
                      latin1("REA1:DOMINANTSIDE"), form.rowOf(latin1("REA1:NOOFRUNS")));
            addFlag(form, kGeneral, latin1("Audible"), latin1("REA1:AUDIBLE"), form.rowOf(latin1("REA1:NOOFRUNS")));
            addFlag(form, kGeneral, latin1("Visual"), latin1("REA1:VISUAL"));
            // Each of the four controls is registered for recall under its own field name.
            for (const char* field : {"REA1:SIDE", "REA1:DOMINANTSIDE", "REA1:AUDIBLE", "REA1:VISUAL"})
              form.enableRecall(form.control(latin1(field)), latin1(field));
          },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

// The trial form has only typed fields and no hooks, so the reaction time is stored as entered.
FormLayout reactionTrialForm() {
  return FormLayout{
      .procedure = latin1("UpdateReact2"),
      .caption = latin1("Update the React2 File"),
      .insertTitle = latin1("Adding a React2 Record"),
      .changeTitle = latin1("Changing a React2 Record"),
      .primary = latin1("React2"),
      .fields = {{kGeneral, latin1("Test No:"), latin1("REA2:TESTNO"), latin1("@n_6"), true},
                 {kGeneral, latin1("Trial No:"), latin1("REA2:TRIALNO"), latin1("@n_3"), true},
                 {kGeneral, latin1("Reaction Time:"), latin1("REA2:REACTIONTIME"), latin1("@n-10.3"), true}},
      .firstField = latin1("REA2:TESTNO"),
      .helpTopic = latin1("1071.htm"),
  };
}

// Each entry point builds its layout anew on every call.
void BrowseRehab(QWidget* parent) { runBrowse(rehabBrowse(), parent); }
void UpdateRehab(QWidget* parent) { runForm(rehabForm(), parent); }
void BrowseReaction(QWidget* parent) { runBrowse(reactionBrowse(), parent); }
void UpdateReact(QWidget* parent) { runForm(reactionForm(), parent); }
void UpdateReact2(QWidget* parent) { runForm(reactionTrialForm(), parent); }

}  // namespace kinovar::stored_tests
