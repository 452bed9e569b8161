/*
 * Builds the list and form layouts for stored shuttle-run tests and running analyses, and the
 * Browse/Update entry points that hand them to runBrowse and runForm. The shuttle form adds a
 * person drop list and a button. The button reads the typed level and shuttle, looks up their VO2
 * in ShuttleData through shuttleVO2, and writes it into the record with changeRecord. The analysis
 * form embeds a RunAnalyse2 list with no buttons, linked to the test by RUN1:TESTNO. When a
 * shuttle form run ends, UpdateShuttle empties the shared person queue and counts that as a
 * change.
 */
#include "stored_tests/stored_shuttle_running.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/latin1.h"
#include "core/picture.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "translation/tp_str.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "stored_tests/stored_test_browse.h"
#include "stored_tests/stored_test_controls.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// The tab name shared by every field entry and every added control of these forms, so they all go
// on one general tab.
const QString kGeneral = QStringLiteral("General");

// The person list as row `row` of the general tab (after its rows by default).
void addPersonList(RecordForm& form, const char* field, int row = -1) {
  // Forwards to the shared helper in stored_test_controls, turning the Latin-1 field name into a
  // QString; row -1 appends the list after the tab's rows.
  stored_tests::addPersonList(form, kGeneral, latin1(field), row);
}

// The entry's text as a level or shuttle: a whole number of at least 1, typed as the entries read
// numbers ("3", "3,0").
std::optional<int> positiveWhole(const RecordForm& form, const char* entry) {
  // A missing control, or one that is not a QLineEdit, gives no value, as does text the @n_3
  // picture cannot read.
  const auto* line = qobject_cast<QLineEdit*>(form.control(latin1(entry)));
  const std::optional<double> value = line ? Picture::parse(u"@n_3").read(line->text()) : std::nullopt;
  // Rejects values below 1 and fractions: "3,0" reads as 3.0 and passes as 3, while a read value
  // of 2.5 or 0 gives nothing.
  return value && *value >= 1 && *value == std::floor(*value) ? std::optional<int>(int(*value)) : std::nullopt;
}

// Fills in the VO2 of the level and shuttle typed, or says the pair is not in the level table and
// leaves the record as it was.
void calculateVO2(RecordForm& form) {
  // A form that only views its record is never written, even if this slot runs.
  if (form.request() == Request::View) return;
  const std::optional<int> level = positiveWhole(form, "SHUT:LEVEL");
  const std::optional<int> shuttle = positiveWhole(form, "SHUT:SHUTTLE");
  // shuttleVO2 is asked only when both entries hold whole numbers; if either is missing there is
  // no VO2 and the prompt below is shown.
  const std::optional<double> vo2 = level && shuttle ? shuttleVO2(*level, *shuttle) : std::nullopt;
  if (!vo2) {
    // Bad entries and a pair that ShuttleData lacks both end here, and the record stays untouched.
    PromptService::tell(translated("Invalid input"), latin1("Update the ShuttleRun File"));
    return;
  }
  // The VO2 is captured by value; changeRecord takes the entries first and then redisplays the
  // form, so the new VO2 shows in its entry.
  form.changeRecord([vo2](tables::Record& record) { record.set(u"SHUT:VO2", *vo2); });
}

}  // namespace

// Finds the row by the SHUD:KeyLevShut key: it clears the record buffer, sets level and shuttle as
// the key values, then fetches.
std::optional<double> shuttleVO2(int level, int shuttle) {
  tables::TableAccess& table = tables::TableAccess::of(u"ShuttleData");
  // A table that cannot be opened reads the same as an unknown pair: no value.
  if (!table.open()) return std::nullopt;
  // Clearing first keeps values left from an earlier fetch out of the key.
  table.record().clear();
  table.record().set(u"SHUD:LEVEL", level);
  table.record().set(u"SHUD:SHUTTLE", shuttle);
  const bool found = table.fetch(table.key(u"SHUD:KeyLevShut"));
  // VO2 is read as a float even when the fetch failed; in that case the value is dropped below. It
  // is read before close().
  const double vo2 = table.record().get<float>(u"SHUD:VO2");
  table.close();
  return found ? std::optional<double>(vo2) : std::nullopt;
}

// Lists ShuttleRun with the person's name joined from ATHLETE by SHUT:ATHLETEID, on one tab
// ordered by test number with a stepping locator; its update action opens UpdateShuttle.
BrowseLayout shuttleBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseShuttle"),
      .caption = latin1("Browse the ShuttleRun File"),
      .primary = latin1("ShuttleRun"),
      .joins = {personJoin(latin1("SHUT:ATHLETEID"))},
      .columns = {{latin1("Test No"), latin1("SHUT:TESTNO"), latin1("@n_6")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s30")},
                  {latin1("Date"), latin1("SHUT:DATE"), latin1("@D6")},
                  {latin1("time of day|Time"), latin1("SHUT:TIME"), latin1("@T4")},
                  {latin1("Description"), latin1("SHUT:DESCRIPTION"), latin1("@s40")},
                  {latin1("Level"), latin1("SHUT:LEVEL"), latin1("@n_3")},
                  {latin1("Shuttle"), latin1("SHUT:SHUTTLE"), latin1("@n_3")},
                  {latin1("VO2"), latin1("SHUT:VO2"), latin1("@n-7.1")}},
      .tabs = {{latin1("Tests"), latin1("SHUT:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("SHUT:TESTNO")}},
      .texts = {.insert = latin1("Insert new")},
      .update = [] { UpdateShuttle(); },
      .helpTopic = latin1("1070.htm"),
  };
}

// ShuttleData is opened with the form next to ATHLETE, because the Calculate button looks up level
// and shuttle in it while the form is open.
FormLayout shuttleForm() {
  return FormLayout{
      .procedure = latin1("UpdateShuttle"),
      .caption = latin1("Update the ShuttleRun File"),
      .insertTitle = latin1("Adding a ShuttleRun Record"),
      .changeTitle = latin1("Changing a ShuttleRun Record"),
      .primary = latin1("ShuttleRun"),
      .otherTables = {latin1("ATHLETE"), latin1("ShuttleData")},
      .fields = {{kGeneral, latin1("Test No:"), latin1("SHUT:TESTNO"), latin1("@n_6"), true},
                 {kGeneral, latin1("time of day|Time:"), latin1("SHUT:TIME"), latin1("@T4"), true},
                 {kGeneral, latin1("Date:"), latin1("SHUT:DATE"), latin1("@D6"), true},
                 {kGeneral, latin1("Description:"), latin1("SHUT:DESCRIPTION"), latin1("@s40"), true},
                 {kGeneral, latin1("Level:"), latin1("SHUT:LEVEL"), latin1("@n_3"), true},
                 {kGeneral, latin1("Shuttle:"), latin1("SHUT:SHUTTLE"), latin1("@n_3"), true},
                 {kGeneral, latin1("VO2:"), latin1("SHUT:VO2"), latin1("@n-7.1"), true},
                 {kGeneral, latin1("Age:"), latin1("SHUT:AGE"), latin1("@n_3"), true}},
      .firstField = latin1("SHUT:TESTNO"),
      .build =
          [](RecordForm& form) {
            addPersonList(form, "SHUT:ATHLETEID", form.rowOf(latin1("SHUT:TIME")));  // right after the test number
            // The button has no bound field, so showControls leaves it alone. It is disabled in
            // view mode, in step with the early return in calculateVO2.
            auto* calculate = new QPushButton(latin1("Calculate VO2 from level and shuttle"));
            calculate->setObjectName(latin1("CalculateVO2"));
            calculate->setEnabled(form.request() != Request::View);
            form.addControl(kGeneral, QString(), calculate);
            // The form is captured by reference and also serves as the context object, so Qt drops
            // the connection when the form is destroyed.
            QObject::connect(calculate, &QPushButton::clicked, &form, [&form] { calculateVO2(form); });
          },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

// Lists RunAnalyse1 with the person's name and average velocity; unlike the shuttle list, it sets
// no insert text.
BrowseLayout runAnalyseBrowse() {
  return BrowseLayout{
      .procedure = latin1("BrowseRunAnalyse"),
      .caption = latin1("running analyses|Browse file"),
      .primary = latin1("RunAnalyse1"),
      .joins = {personJoin(latin1("RUN1:ATHLETEID"))},
      .columns = {{latin1("Test No"), latin1("RUN1:TESTNO"), latin1("@n_6")},
                  {latin1("Group No"), latin1("RUN1:GROUPNO"), latin1("@n_5")},
                  {latin1("Name"), latin1("ATH:ATHNAME"), latin1("@s20")},
                  {latin1("Velocity[m/s]"), latin1("RUN1:AVGVEL"), latin1("@n-8.2")}},
      .tabs = {{latin1("Test no"), latin1("RUN1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, latin1("RUN1:TESTNO")}},
      .update = [] { UpdateRunAnalyse(); },
      .helpTopic = latin1("1070.htm"),
  };
}

// The RunAnalyse2 rows are keyed by RUN2:KeyTestNo, with no locator and no buttons; the form shows
// them filtered to its test through RUN1:TESTNO.
FormLayout runAnalyseForm() {
  BrowseLayout rows{
      .procedure = latin1("RunAnalyse2List"),
      .caption = {},
      .primary = latin1("RunAnalyse2"),
      .columns = {{latin1("Test"), latin1("RUN2:TESTNO"), latin1("@n_6")},
                  {latin1("Stride"), latin1("RUN2:RESULTTYPE"), latin1("@n-_5")},
                  {latin1("t[s]"), latin1("RUN2:RESULT"), latin1("@n-10.3")}},
      .tabs = {{latin1("Rows"), latin1("RUN2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = 0,
      .helpTopic = latin1("1071.htm"),
  };
  return FormLayout{
      .procedure = latin1("UpdateRunAnalyse"),
      .caption = latin1("Update file"),
      .insertTitle = latin1("Adding a RunAnalyse1 Record"),
      .changeTitle = latin1("Changing a RunAnalyse1 Record"),
      .primary = latin1("RunAnalyse1"),
      .fields = {{kGeneral, latin1("Test No:"), latin1("RUN1:TESTNO"), latin1("@n_6"), true}},
      .firstField = latin1("RUN1:TESTNO"),
      .lists = {{latin1("RunAnalyse2"), std::move(rows), {latin1("RUN1:TESTNO")}}},
      .build = [](RecordForm& form) { addPersonList(form, "RUN1:ATHLETEID"); },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = latin1("1071.htm"),
  };
}

void BrowseShuttle(QWidget* parent) { runBrowse(shuttleBrowse(), parent); }

void UpdateShuttle(QWidget* parent) {
  runForm(shuttleForm(), parent);
  // The shuttle form leaves the shared person list empty behind it.
  dropLists().personQueue.rows.clear();
  // The change count rises together with the clearing, so the emptied queue counts as a change.
  ++dropLists().personQueue.changes;
}

void BrowseRunAnalyse(QWidget* parent) { runBrowse(runAnalyseBrowse(), parent); }
void UpdateRunAnalyse(QWidget* parent) { runForm(runAnalyseForm(), parent); }

}  // namespace kinovar::stored_tests
