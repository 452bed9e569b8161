/*
 * Browse and update form for force-platform test headers in ForcePlatformTest1. Every hook of the
 * form passes the same static TestHeaderLayout to the shared test-header helpers, which take from
 * it the FPLT1: field prefix, the force-platform exercise kind and the exercise naming. The form
 * sets a side before a new header is stored, refuses a second unnumbered header in its check hook,
 * and builds the header choices and channel flags. Once the form has run, the drop-list queues are
 * emptied.
 */
#include "stored_tests/force_platform_tests.h"

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "registers/exercise_name_column.h"
#include "stored_tests/test_header_form.h"
#include "tables/record.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// Built once and returned by reference, so every hook of every form run sees the same layout.
const TestHeaderLayout& header() {
  static const TestHeaderLayout layout{
      .prefix = QStringLiteral("FPLT1:"),
      .exerciseKind = exercise_kind::kForcePlatform,
      .exerciseName = registers::ExerciseName::Own,
      .exerciseColumns = {QStringLiteral("Exercise")},
      .numberEntries = false,
      .angle2Text = QStringLiteral("Angle 2"),
  };
  return layout;
}

}  // namespace

// Lists the headers joined to their exercise, the standard exercise name and the person, under a
// single tab with no key.
BrowseLayout forcePlatformBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseForcePlatform"),
      .caption = QStringLiteral("force platform tests|Browse file"),
      .primary = QStringLiteral("ForcePlatformTest1"),
      .joins = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("FPLT1:EXERCISENO"), QStringLiteral("MAC:MACHINEID")}}},
                registers::standardExerciseJoin(),
                {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                 {{QStringLiteral("FPLT1:SUBJECTIDCODE"), QStringLiteral("ATH:ATHID")}}}},
      .columns = {{QStringLiteral("Test No"), QStringLiteral("FPLT1:TESTNO"), QStringLiteral("@n_5")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s30")},
                  registers::exerciseNameColumn(QStringLiteral("@s30")),
                  {QStringLiteral("Date"), QStringLiteral("FPLT1:DATE"), QStringLiteral("@D6")},
                  {QStringLiteral("time of day|Time"), QStringLiteral("FPLT1:TIME"), QStringLiteral("@T4")}},
      .tabs = {{QStringLiteral("Tests"), QString(), ThumbSteps::None, Locator::None}},
      .update = [] { UpdateForcePlatform(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

// Fields come from the shared header layout, and editing starts at the group.
FormLayout forcePlatformForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateForcePlatform"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a ForcePlatformTest1 Record"),
      .changeTitle = QStringLiteral("Changing a ForcePlatformTest1 Record"),
      .primary = QStringLiteral("ForcePlatformTest1"),
      .otherTables = {QStringLiteral("ATHLETE"), QStringLiteral("Group"), QStringLiteral("MACHINE")},
      .fields = testHeaderFields(header()),
      .firstField = QStringLiteral("GLO:GROUP"),
      // The form shows no side, and a side of 0 fails the table's check: without it a new header
      // could never be stored.
      .prime = [](tables::Record& record) { record.set(u"FPLT1:SIDE", int16_t(1)); },
      .check = [](RecordForm& form) { return refuseSecondUnnumberedHeader(form, header()); },
      .build =
          [](RecordForm& form) {
            // The header choices are added before the channel flags, so the channel flags appear
            // after the choices on the form.
            buildTestHeaderChoices(form, header());
            buildChannelFlags(form, header());
          },
      .opened = [](RecordForm& form) { openTestHeader(form, header()); },
      .refreshed = [](RecordForm& form) { showTestHeader(form, header()); },
      .helpTopic = QStringLiteral("1071.htm"),
  };
}

void BrowseForcePlatform(QWidget* parent) { runBrowse(forcePlatformBrowse(), parent); }

// Runs the form, then empties the drop-list queues that its hooks may have filled.
void UpdateForcePlatform(QWidget* parent) {
  runForm(forcePlatformForm(), parent);
  dropLists().emptyQueues();
}

}  // namespace kinovar::stored_tests
