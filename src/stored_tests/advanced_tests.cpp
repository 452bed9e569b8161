/*
 * Sets out the list and the update form of the stored advanced tests as layout structures that
 * runBrowse and runForm carry out. One shared header layout drives the header's fields, choices,
 * channel flags, id checks, opening and refreshing, so every one of those steps works with the
 * same ADV1: prefix and exercise naming. The form adds a Side choice and a load-correction button
 * on the General tab to what the header helpers build. UpdateAdvanced empties the drop-list queues
 * only after runForm has returned.
 */
#include "stored_tests/advanced_tests.h"

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "registers/form_controls.h"
#include "stored_tests/form_load_correction.h"
#include "stored_tests/test_header_form.h"
#include "tables/record.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// A function-local static, built on the first call; every later call returns the same object by
// reference, so the fields, the checks and the open and refresh lambdas in advancedForm all see
// one layout without capturing a copy.
const TestHeaderLayout& header() {
  static const TestHeaderLayout layout{
      .prefix = QStringLiteral("ADV1:"),
      .exerciseKind = exercise_kind::kAll,
      .exerciseName = registers::ExerciseName::Standard,
      .exerciseColumns = {QStringLiteral("Exercise"), QStringLiteral("Standard")},
      .numberEntries = true,
      .angle2Text = QStringLiteral("Angle2"),
  };
  return layout;
}

void buildAdvancedControls(RecordForm& form) {
  const QString general = QStringLiteral("General");
  buildTestHeaderChoices(form, header());
  buildChannelFlags(form, header());
  // Side offers three numbered values (1 Both, 2 Left, 3 Right) stored in ADV1:SIDE, and is placed
  // at the row that form.rowOf gives for ADV1:ANGLE1DESCR, so the header controls must already be
  // built.
  registers::addChoice(form, general, QStringLiteral("Side"), QStringLiteral("ADV1:SIDE"), {{1, "Both"}, {2, "Left"}, {3, "Right"}},
            "ADV1:SIDE", QString(), form.rowOf(QStringLiteral("ADV1:ANGLE1DESCR")));
  // Looks up by name the control added just above, so this call must follow addChoice.
  form.enableRecall(form.control(QStringLiteral("ADV1:SIDE")), QStringLiteral("ADV1:SIDE"));
  // The header keeps no results derived from the load: the figures and the total are all.
  addCorrectLoadButton(form, general,
                       {QStringLiteral("ADV1:BODYWEIGHT"), QStringLiteral("ADV1:PERCENTBW"),
                        QStringLiteral("ADV1:EXTERNALLOAD"), QStringLiteral("ADV1:TOTALLOAD")});
}

}  // namespace

// The third join runs through MAC:STDMACHINEID, a field of the MACHINE join, so it must stay after
// that join.
BrowseLayout advancedBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseAdvanced"),
      .caption = QStringLiteral("advanced tests|Browse file"),
      .primary = QStringLiteral("Advanced1"),
      .joins = {{QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                 {{QStringLiteral("ADV1:SUBJECTIDCODE"), QStringLiteral("ATH:ATHID")}}},
                {QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("ADV1:EXERCISENO"), QStringLiteral("MAC:MACHINEID")}}},
                {QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
                 {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}}},
      .columns = {{QStringLiteral("Test No"), QStringLiteral("ADV1:TESTNO"), QStringLiteral("@n_5")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s30")},
                  {QStringLiteral("Exercise"), QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Standard exercise"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Date"), QStringLiteral("ADV1:DATE"), QStringLiteral("@D6")},
                  {QStringLiteral("time of day|Time"), QStringLiteral("ADV1:TIME"), QStringLiteral("@T4")}},
      .tabs = {{QStringLiteral("Tests"), QString(), ThumbSteps::None, Locator::None}},
      .update = [] { UpdateAdvanced(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

FormLayout advancedForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateAdvanced"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a Advanced Record"),
      .changeTitle = QStringLiteral("Changing a Advanced Record"),
      .primary = QStringLiteral("Advanced1"),
      .otherTables = {QStringLiteral("ATHLETE"), QStringLiteral("STDMachine"), QStringLiteral("Group"),
                      QStringLiteral("MACHINE")},
      .fields = testHeaderFields(header()),
      .firstField = QStringLiteral("GLO:GROUP"),
      .check =
          [](RecordForm& form) {
            // With &&, the refusal of a second unnumbered header runs only when the header ids
            // have passed; the form is accepted only when both return true.
            return checkTestHeaderIds(form, header()) && refuseSecondUnnumberedHeader(form, header());
          },
      .build = buildAdvancedControls,
      .opened = [](RecordForm& form) { openTestHeader(form, header()); },
      .refreshed =
          [](RecordForm& form) {
            // The header helper shows only the shared header; Side is specific to this table, so
            // its choice is set here from the record's 16-bit ADV1:SIDE value on each refresh.
            showTestHeader(form, header());
            registers::showChoice(form.control(QStringLiteral("ADV1:SIDE")), form.record().get<int16_t>(u"ADV1:SIDE"));
          },
      .helpTopic = QStringLiteral("1071.htm"),
  };
}

void BrowseAdvanced(QWidget* parent) { runBrowse(advancedBrowse(), parent); }

void UpdateAdvanced(QWidget* parent) {
  // runForm must return before the queues are emptied.
  runForm(advancedForm(), parent);
  dropLists().emptyQueues();
}

}  // namespace kinovar::stored_tests
