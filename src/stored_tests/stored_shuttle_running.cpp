#include "stored_tests/stored_shuttle_running.h"

#include <QLineEdit>
#include <QPushButton>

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

const QString kGeneral = QStringLiteral("General");

QString s(const char* text) { return QString::fromLatin1(text); }

// The person list as row `row` of the general tab (after its rows by default).
void addPersonList(RecordForm& form, const char* field, int row = -1) {
  stored_tests::addPersonList(form, kGeneral, s(field), row);
}

// The entry's text as a level or shuttle: a whole number of at least 1.
std::optional<int> positiveWhole(const RecordForm& form, const char* entry) {
  const auto* line = qobject_cast<QLineEdit*>(form.control(s(entry)));
  bool ok = false;
  const int value = line ? line->text().trimmed().toInt(&ok) : 0;
  return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

// Fills in the VO2 of the level and shuttle typed, or says the pair is not in the level table and
// leaves the record as it was.
void calculateVO2(RecordForm& form) {
  if (form.request() == Request::View) return;
  const std::optional<int> level = positiveWhole(form, "SHUT:LEVEL");
  const std::optional<int> shuttle = positiveWhole(form, "SHUT:SHUTTLE");
  const std::optional<double> vo2 = level && shuttle ? shuttleVO2(*level, *shuttle) : std::nullopt;
  if (!vo2) {
    PromptService::tell(TranslateString(s("Invalid input")), s("Update the ShuttleRun File"));
    return;
  }
  form.changeRecord([vo2](tables::Record& record) { record.set(u"SHUT:VO2", *vo2); });
}

}  // namespace

std::optional<double> shuttleVO2(int level, int shuttle) {
  tables::TableAccess& table = tables::TableAccess::of(u"ShuttleData");
  if (!table.open()) return std::nullopt;
  table.record().clear();
  table.record().set(u"SHUD:LEVEL", level);
  table.record().set(u"SHUD:SHUTTLE", shuttle);
  const bool found = table.fetch(table.key(u"SHUD:KeyLevShut"));
  const double vo2 = table.record().get<float>(u"SHUD:VO2");
  table.close();
  return found ? std::optional<double>(vo2) : std::nullopt;
}

BrowseLayout shuttleBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseShuttle"),
      .caption = s("Browse the ShuttleRun File"),
      .primary = s("ShuttleRun"),
      .joins = {personJoin(s("SHUT:ATHLETEID"))},
      .columns = {{s("Test No"), s("SHUT:TESTNO"), s("@n_6")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s30")},
                  {s("Date"), s("SHUT:DATE"), s("@D6")},
                  {s("Time"), s("SHUT:TIME"), s("@T4")},
                  {s("Description"), s("SHUT:DESCRIPTION"), s("@s40")},
                  {s("Level"), s("SHUT:LEVEL"), s("@n_3")},
                  {s("Shuttle"), s("SHUT:SHUTTLE"), s("@n_3")},
                  {s("VO2"), s("SHUT:VO2"), s("@n-7.1")}},
      .tabs = {{s("Tests"), s("SHUT:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("SHUT:TESTNO")}},
      .texts = {.insert = s("Insert new")},
      .update = [] { UpdateShuttle(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout shuttleForm() {
  return FormLayout{
      .procedure = s("UpdateShuttle"),
      .caption = s("Update the ShuttleRun File"),
      .insertTitle = s("Adding a ShuttleRun Record"),
      .changeTitle = s("Changing a ShuttleRun Record"),
      .primary = s("ShuttleRun"),
      .otherTables = {s("ATHLETE"), s("ShuttleData")},
      .fields = {{kGeneral, s("Test No:"), s("SHUT:TESTNO"), s("@n_6"), true},
                 {kGeneral, s("Time:"), s("SHUT:TIME"), s("@T4"), true},
                 {kGeneral, s("Date:"), s("SHUT:DATE"), s("@D6"), true},
                 {kGeneral, s("Description:"), s("SHUT:DESCRIPTION"), s("@s40"), true},
                 {kGeneral, s("Level:"), s("SHUT:LEVEL"), s("@n_3"), true},
                 {kGeneral, s("Shuttle:"), s("SHUT:SHUTTLE"), s("@n_3"), true},
                 {kGeneral, s("VO2:"), s("SHUT:VO2"), s("@n-7.1"), true},
                 {kGeneral, s("Age:"), s("SHUT:AGE"), s("@n_3"), true}},
      .firstField = s("SHUT:TESTNO"),
      .build =
          [](RecordForm& form) {
            addPersonList(form, "SHUT:ATHLETEID", form.rowOf(s("SHUT:TIME")));  // right after the test number
            auto* calculate = new QPushButton(s("Calculate VO2 from level and shuttle"));
            calculate->setObjectName(s("CalculateVO2"));
            calculate->setEnabled(form.request() != Request::View);
            form.addControl(kGeneral, QString(), calculate);
            QObject::connect(calculate, &QPushButton::clicked, &form, [&form] { calculateVO2(form); });
          },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

BrowseLayout runAnalyseBrowse() {
  return BrowseLayout{
      .procedure = s("BrowseRunAnalyse"),
      .caption = s("Browse file"),
      .primary = s("RunAnalyse1"),
      .joins = {personJoin(s("RUN1:ATHLETEID"))},
      .columns = {{s("Test No"), s("RUN1:TESTNO"), s("@n_6")},
                  {s("Group No"), s("RUN1:GROUPNO"), s("@n_5")},
                  {s("Name"), s("ATH:ATHNAME"), s("@s20")},
                  {s("Velocity[m/s]"), s("RUN1:AVGVEL"), s("@n-8.2")}},
      .tabs = {{s("Test no"), s("RUN1:KeyTestNo"), ThumbSteps::Numeric, Locator::Step, s("RUN1:TESTNO")}},
      .update = [] { UpdateRunAnalyse(); },
      .helpTopic = s("1070.htm"),
  };
}

FormLayout runAnalyseForm() {
  BrowseLayout rows{
      .procedure = s("RunAnalyse2List"),
      .caption = {},
      .primary = s("RunAnalyse2"),
      .columns = {{s("Test"), s("RUN2:TESTNO"), s("@n_6")},
                  {s("Stride"), s("RUN2:RESULTTYPE"), s("@n-_5")},
                  {s("t[s]"), s("RUN2:RESULT"), s("@n-10.3")}},
      .tabs = {{s("Rows"), s("RUN2:KeyTestNo"), ThumbSteps::Numeric, Locator::None}},
      .buttons = 0,
      .helpTopic = s("1071.htm"),
  };
  return FormLayout{
      .procedure = s("UpdateRunAnalyse"),
      .caption = s("Update file"),
      .insertTitle = s("Adding a RunAnalyse1 Record"),
      .changeTitle = s("Changing a RunAnalyse1 Record"),
      .primary = s("RunAnalyse1"),
      .fields = {{kGeneral, s("Test No:"), s("RUN1:TESTNO"), s("@n_6"), true}},
      .firstField = s("RUN1:TESTNO"),
      .lists = {{s("RunAnalyse2"), std::move(rows), {s("RUN1:TESTNO")}}},
      .build = [](RecordForm& form) { addPersonList(form, "RUN1:ATHLETEID"); },
      .opened = fillPersonList,
      .refreshed = showControls,
      .helpTopic = s("1071.htm"),
  };
}

void BrowseShuttle(QWidget* parent) { runBrowse(shuttleBrowse(), parent); }

void UpdateShuttle(QWidget* parent) {
  runForm(shuttleForm(), parent);
  // The shuttle form leaves the shared person list empty behind it.
  dropLists().personQueue.rows.clear();
  ++dropLists().personQueue.changes;
}

void BrowseRunAnalyse(QWidget* parent) { runBrowse(runAnalyseBrowse(), parent); }
void UpdateRunAnalyse(QWidget* parent) { runForm(runAnalyseForm(), parent); }

}  // namespace kinovar::stored_tests
