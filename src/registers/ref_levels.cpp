/*
 * Describes the browse and the form of the RefLevel table and runs them. The browse joins each
 * level to its exercise in MACHINE, that exercise's standard machine in STDMachine and its person
 * in ATHLETE, so it can show names instead of ids. Its Insert, Change and Delete buttons open
 * UpdateRefLevel. The form edits the level number directly and takes the person and the exercise
 * from two drop lists. build creates and binds those lists, opened fills them and selects the rows
 * that match the record, and check refuses a save while either id is still zero.
 */
#include "registers/ref_levels.h"

#include <QComboBox>

#include "tables/record.h"
#include "platform/prompt.h"
#include "registers/choice_lists.h"
#include "registers/form_controls.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

// Whenever the user activates a row, the id behind that row is written into `field` of the form's
// record through changeRecord. The lambda keeps a reference to the form and the raw field pointer,
// so both must outlive the combo box. The callers here pass the owning form and string literals.
void bindChoice(RecordForm& form, QComboBox* combo, const char* field) {
  QObject::connect(combo, &QComboBox::activated, &form, [&form, combo, field](int row) {
    // A negative row names no entry, so the record is left as it was.
    if (row < 0) return;
    const int id = dropListId(combo, row);
    form.changeRecord([field, id](tables::Record& record) { record.set(QString::fromLatin1(field), id); });
  });
}

}  // namespace

// The Standard Machine column is reached through the exercise: REF:EXERCISEID leads to MAC, and
// MAC:STDMACHINEID then leads to STDMAC1. The single tab is ordered by REF:KeyPerExe, and its step
// locator works on REF:PERSONID.
BrowseLayout refLevelBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseRefLevel"),
      .caption = QStringLiteral("reference levels|Browse file"),
      .primary = QStringLiteral("RefLevel"),
      .joins = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("REF:EXERCISEID"), QStringLiteral("MAC:MACHINEID")}}},
                {QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
                 {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}},
                {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                 {{QStringLiteral("REF:PERSONID"), QStringLiteral("ATH:ATHID")}}}},
      .columns = {{QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s30")},
                  {QStringLiteral("Machine"), QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Standard Machine"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Ref Level"), QStringLiteral("REF:REFLEVEL"), QStringLiteral("@n-9.1")}},
      .tabs = {{QStringLiteral("Reference levels"), QStringLiteral("REF:KeyPerExe"), ThumbSteps::Numeric,
                Locator::Step, QStringLiteral("REF:PERSONID")}},
      .buttons = InsertButton | ChangeButton | DeleteButton | CloseButton | HelpButton,
      .closeShowsIconOnly = true,
      .update = [] { UpdateRefLevel(); },
      .helpTopic = QStringLiteral("BROWSE_REF_LEVEL.htm"),
  };
}

FormLayout refLevelForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateRefLevel"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a RefLevel Record"),
      .changeTitle = QStringLiteral("Changing a RefLevel Record"),
      .primary = QStringLiteral("RefLevel"),
      .fields = {{QStringLiteral("General"), QStringLiteral("Ref Level:"), QStringLiteral("REF:REFLEVEL"),
                  QStringLiteral("@n-9.1"), true}},
      .firstField = QStringLiteral("REF:REFLEVEL"),
      .insertAction = InsertAction::StayOpen,
      .prime =
          [](tables::Record& record) {
            // Because all three fields start at zero, a new level begins with no person and no
            // exercise, and check blocks it until both lists have been chosen.
            record.set(u"REF:PERSONID", 0);
            record.set(u"REF:EXERCISEID", 0);
            record.set(u"REF:REFLEVEL", 0);
          },
      .lookups = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                   {{QStringLiteral("REF:EXERCISEID"), QStringLiteral("MAC:MACHINEID")}}},
                  {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                   {{QStringLiteral("REF:PERSONID"), QStringLiteral("ATH:ATHID")}}}},
      // A level that belongs to no person or no exercise could never be found again: the key
      // leaves it out of the list, and no test draws it.
      .check =
          [](RecordForm& form) {
            // Both ids must be non-zero. For example, PERSONID 12 with EXERCISEID 0 shows the
            // prompt and returns false, and the form stays open.
            if (form.record().get<int32_t>(u"REF:PERSONID") != 0 && form.record().get<int32_t>(u"REF:EXERCISEID") != 0)
              return true;
            PromptService::tell(QStringLiteral("Please choose a person and an exercise."), QStringLiteral("Ref Level"));
            return false;
          },
      .build =
          [](RecordForm& form) {
            // These lists carry GLO: names rather than REF fields, so nothing ties them to the
            // record by itself; bindChoice below writes the chosen ids back. The exercise list
            // shows two columns, Exercise and Standard.
            QComboBox* person = makeDropList(QStringLiteral("GLO:PERSON"), {QStringLiteral("Name")});
            QComboBox* exercise =
                makeDropList(QStringLiteral("GLO:EXERCISE"), {QStringLiteral("Exercise"), QStringLiteral("Standard")});
            form.addControl(QStringLiteral("General"), QStringLiteral("Person:"), person);
            form.addControl(QStringLiteral("General"), QStringLiteral("Exercise:"), exercise);
            // Under a View request both lists are disabled, so the ids cannot change even though
            // the bindings remain.
            const bool readOnly = form.request() == Request::View;
            person->setEnabled(!readOnly);
            exercise->setEnabled(!readOnly);
            bindChoice(form, person, "REF:PERSONID");
            bindChoice(form, exercise, "REF:EXERCISEID");
          },
      .opened =
          [](RecordForm& form) {
            // The lists are found again by the names they were made with in build, and they are
            // filled only at this point.
            auto* person = form.controlAs<QComboBox>(QStringLiteral("GLO:PERSON"));
            auto* exercise = form.controlAs<QComboBox>(QStringLiteral("GLO:EXERCISE"));
            fillDropList(person, everyPerson());
            fillDropList(exercise, everyExercise());
            // The row whose id matches the record is selected. A new record carries 0 here, from
            // prime.
            selectDropListRow(person, form.record().get<int32_t>(u"REF:PERSONID"));
            selectDropListRow(exercise, form.record().get<int32_t>(u"REF:EXERCISEID"));
          },
      .helpTopic = QStringLiteral("1071.htm"),
  };
}

void BrowseRefLevel(QWidget* parent) { runBrowse(refLevelBrowse(), parent); }

void UpdateRefLevel(QWidget* parent) { runForm(refLevelForm(), parent); }

}  // namespace kinovar::registers
