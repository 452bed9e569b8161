/*
 * Browse and change form for stored max power trials (TESTDATA). The browse joins each trial to
 * its person and exercise, and Select ends it. The form adds person, exercise and side controls
 * and a Correct Load button. A load correction rescales the trial's four load-dependent results in
 * the record alone, through rescaleTrialResults, and always reports Adjusted::InRecord, so the
 * corrected record is written in the correction's own transaction with no detail rows. Inserts are
 * refused.
 */
#include "stored_tests/max_power_trials.h"

#include <QComboBox>
#include <array>

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "registers/choice_lists.h"
#include "registers/exercise_name_column.h"
#include "registers/form_controls.h"
#include "stored_tests/form_load_correction.h"
#include "stored_tests/load_correction.h"
#include "registers/register_lookups.h"
#include "tables/record.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

const QString kGeneral = QStringLiteral("General");

// The TESTDATA results that grow with the load; they are read, scaled and written back in this
// order.
constexpr const char* kLoadScaledResults[] = {"TES:AVGP", "TES:AVGF", "TES:AVGPECC", "TES:AVGFECC"};

QComboBox* dropList(RecordForm& form, const char* name) {
  return form.controlAs<QComboBox>(QString::fromLatin1(name));
}

// Builds the same controls as an endurance set, bound to the TES: fields, but has no repetition
// table and no read-only test number.
void buildTrialControls(RecordForm& form) {
  DropLists& lists = dropLists();
  QComboBox* person = registers::makeLookupDropList(QStringLiteral("GLO:PERSON"), {QStringLiteral("Name")});
  registers::bindDropList(form, person, QStringLiteral("TES:ATHLETEID"), lists.person);
  form.addControl(kGeneral, QStringLiteral("Person:"), person);
  QComboBox* exercise =
      registers::makeLookupDropList(QStringLiteral("GLO:EXERCISE"), {QStringLiteral("Exercise"), QStringLiteral("Standard")});
  registers::bindDropList(form, exercise, QStringLiteral("TES:MACHINEID"), lists.exercise);
  form.addControl(kGeneral, QStringLiteral("Exercise:"), exercise);
  registers::addChoice(form, kGeneral, QStringLiteral("Side"), QStringLiteral("TES:SIDE"), {{1, "Both"}, {2, "Left"}, {3, "Right"}},
            "TES:SIDE");
  addCorrectLoadButton(form, kGeneral,
                       {QStringLiteral("TES:BODYWEIGHT"), QStringLiteral("TES:PERCENTBW"),
                        QStringLiteral("TES:EXTERNALLOAD"), QStringLiteral("TES:LOAD")},
                       [](RecordForm& trialForm, float oldTotal, float newTotal) {
                         // An old total of 0 leaves the four results untouched and is only
                         // reported; the corrected load figures still go into the record.
                         if (!rescaleTrialResults(trialForm.record(), oldTotal, newTotal))
                           PromptService::tell(
                               QStringLiteral("The stored total load of this trial is 0, so its power and force "
                                              "could not be rescaled. The load figures were corrected."),
                               QStringLiteral("Correct Load"), PromptIcon::Information);
                         // InRecord in every case, so a refused write keeps the correction in the
                         // form for OK or Cancel.
                         return Adjusted::InRecord;
                       });
}

// Every person can be chosen, but only encoder exercises; the record's ids are looked up so that
// showTrial can show their names.
void openTrial(RecordForm& form) {
  registers::fillDropList(dropList(form, "GLO:PERSON"), registers::everyPerson());
  registers::fillDropList(dropList(form, "GLO:EXERCISE"), registers::exercisesOf(exercise_kind::kEncoder));
  registers::RegisterLookup lookup;
  DropLists& lists = dropLists();
  // The athlete id is read as unsigned 32-bit and converted to the signed id that the lookup
  // takes.
  lists.person = lookup.person(int32_t(form.record().get<uint32_t>(u"TES:ATHLETEID")));
  lists.exercise = lookup.exercise(form.record().get<int32_t>(u"TES:MACHINEID"), registers::ExerciseName::Standard);
}

void showTrial(RecordForm& form) {
  const tables::Record& record = form.record();
  const DropLists& lists = dropLists();
  registers::showDropListText(dropList(form, "GLO:PERSON"), int32_t(record.get<uint32_t>(u"TES:ATHLETEID")), lists.person);
  registers::showDropListText(dropList(form, "GLO:EXERCISE"), record.get<int32_t>(u"TES:MACHINEID"), lists.exercise);
  registers::showChoice(form.control(QStringLiteral("TES:SIDE")), record.get<int16_t>(u"TES:SIDE"));
}

}  // namespace

// Writes back only when the scaling succeeded, so an old total of 0 or one that is no number
// leaves the trial unchanged; for example, an AVGP of 738.2 with the total going from 156.8 to
// 117.6 becomes 553.65.
bool rescaleTrialResults(tables::Record& trial, float oldTotal, float newTotal) {
  std::array<float, std::size(kLoadScaledResults)> results{};
  for (size_t i = 0; i < results.size(); ++i) results[i] = trial.get<float>(QString::fromLatin1(kLoadScaledResults[i]));
  if (!rescaleByTotal(results, oldTotal, newTotal)) return false;
  for (size_t i = 0; i < results.size(); ++i) trial.set(QString::fromLatin1(kLoadScaledResults[i]), results[i]);
  return true;
}

// Lists the trials joined to person and exercise, ordered by TES:KeyTestNo; Select closes the
// browse.
BrowseLayout maxPowerBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseMaxPowerTest"),
      .caption = QStringLiteral("max power tests|Browse file"),
      .primary = QStringLiteral("TESTDATA"),
      .joins = {{QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                 {{QStringLiteral("TES:ATHLETEID"), QStringLiteral("ATH:ATHID")}}},
                {QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("TES:MACHINEID"), QStringLiteral("MAC:MACHINEID")}}},
                registers::standardExerciseJoin()},
      .columns = {{QStringLiteral("Test"), QStringLiteral("TES:TESTNO"), QStringLiteral("@n_6")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s20")},
                  registers::exerciseNameColumn(QStringLiteral("@s30")),
                  {QStringLiteral("Date"), QStringLiteral("TES:DATE"), QStringLiteral("@D6")},
                  {QStringLiteral("time of day|Time"), QStringLiteral("TES:TIME"), QStringLiteral("@T4")}},
      .tabs = {{QStringLiteral("Show all"), QStringLiteral("TES:KeyTestNo"), ThumbSteps::None, Locator::None}},
      // No "Insert new": a trial is made by the test, and its form refuses a new one.
      .buttons = SelectButton | ChangeButton | DeleteButton | CloseButton,
      .selectEndsBrowse = true,
      .update = [] { UpdateTESTDATA(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

// The only declared field is the test number; the other controls come from buildTrialControls, and
// InsertAction::Refuse turns down a new trial.
FormLayout maxPowerTrialForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateTESTDATA"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QString(),  // inserts are refused before the window opens
      .changeTitle = QStringLiteral("Changing a TESTDATA Record"),
      .primary = QStringLiteral("TESTDATA"),
      .otherTables = {QStringLiteral("ATHLETE"), QStringLiteral("MACHINE"), QStringLiteral("STDMachine")},
      .fields = {{kGeneral, QStringLiteral("Test Id"), QStringLiteral("TES:TESTNO"), QStringLiteral("@n_7")}},
      .firstField = QStringLiteral("TES:TESTNO"),
      .insertAction = InsertAction::Refuse,
      .lookups = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                   {{QStringLiteral("TES:MACHINEID"), QStringLiteral("MAC:MACHINEID")}}},
                  {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                   {{QStringLiteral("TES:ATHLETEID"), QStringLiteral("ATH:ATHID")}}}},
      .build = buildTrialControls,
      .opened = openTrial,
      .refreshed = showTrial,
      .helpTopic = QStringLiteral("1071.htm"),
  };
}

// Opens the list of every stored trial.
void BrowseMaxPowerTest(QWidget* parent) { runBrowse(maxPowerBrowse(), parent); }

// Opens the change form of one trial.
void UpdateTESTDATA(QWidget* parent) { runForm(maxPowerTrialForm(), parent); }

}  // namespace kinovar::stored_tests
