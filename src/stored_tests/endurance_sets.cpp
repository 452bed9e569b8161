/*
 * Browse and change form for stored endurance sets (TRAIN1 records), whose repetitions are TRAIN2
 * rows found by the set's test number. The browse joins each set to its person and exercise, and
 * its Change opens UpdateTRAIN1. The form's build hook adds the person, exercise and side
 * controls, a Correct Load button and a read-only repetition table. The opened hook fills the drop
 * lists and looks up the record's person and exercise in the shared DropLists, which the refreshed
 * hook reads back before it reloads the repetitions. A load correction passes through rescaleSet,
 * which scales the set's average power and, through rescaleSetRepetitions, every repetition row in
 * one transaction.
 */
#include "stored_tests/endurance_sets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <array>
#include <memory>
#include <vector>

#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "core/picture.h"
#include "core/thread_context.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "registers/choice_lists.h"
#include "registers/exercise_name_column.h"
#include "registers/form_controls.h"
#include "stored_tests/form_load_correction.h"
#include "stored_tests/load_correction.h"
#include "registers/register_lookups.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// Tab that holds every control of the set except the repetition table.
const QString kGeneral = QStringLiteral("General");
// Tab given only to the repetition table, which is added with an empty label.
const QString kRepetitions = QStringLiteral("Single Rep");

// The TRAIN2 results that grow with the load; the array's length also sizes the scaling buffer in
// rescaleSetRepetitions.
constexpr const char* kScaledRepetitionResults[] = {"TR2:AVGP", "TR2:AVGF", "TR2:AVGPECC", "TR2:AVGFECC"};

QComboBox* dropList(RecordForm& form, const char* name) {
  return form.controlAs<QComboBox>(QString::fromLatin1(name));
}

// The set's repetitions through a table object of their own (the form's buffers stay put).
template <class Each>
bool eachRepetition(tables::TableAccess& rows, int32_t testNo, Each each) {
  // Clearing first leaves every key field except the test number empty, so the key built below
  // starts at the set's first repetition rather than at a leftover repetition number.
  rows.record().clear();
  rows.record().set(u"TR2:TESTNO", testNo);
  rows.setPosition(rows.key(u"TR2:TestNoKey"));
  // Stops at the first row of another set or at the end of the table, and stops early when the
  // callback returns false, which is then the function's result.
  while (rows.next() && rows.record().get<int32_t>(u"TR2:TESTNO") == testNo)
    if (!each(rows.record())) return false;
  return true;
}

// A new TableAccess bound to the current thread's context, so walking TRAIN2 moves none of the
// form's own table buffers; null when the dictionary has no TRAIN2.
std::unique_ptr<tables::TableAccess> repetitionTable() {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"TRAIN2");
  if (!def) return nullptr;
  return std::make_unique<tables::TableAccess>(*def, ThreadContext::current());
}

void showRepetitions(RecordForm& form) {
  auto* list = form.controlAs<QTableWidget>(QStringLiteral("BROWSE:2"));
  // Emptied before reading, so a refresh of another set never keeps the previous set's rows, and a
  // TRAIN2 that cannot be opened leaves the table empty.
  list->setRowCount(0);
  const std::unique_ptr<tables::TableAccess> rows = repetitionTable();
  if (!rows || !rows->open()) return;
  // Only rows whose TR2:TESTNO equals the form record's TR1:TESTNO are listed, in key order.
  eachRepetition(*rows, form.record().get<int32_t>(u"TR1:TESTNO"), [&](const tables::Record& r) {
    const int row = list->rowCount();
    list->insertRow(row);
    // Each stored real as the decimal it was stored for, as the set's report prints it.
    const auto cell = [&](int column, float value, int decimals) {
      list->setItem(row, column, new QTableWidgetItem(shownFigure(value, decimals)));
    };
    // The nine cells follow the order of the header labels set in buildSetControls; the repetition
    // number is widened to a float and shown with 0 decimals.
    cell(0, r.get<float>(u"TR2:TIME"), 2);
    cell(1, r.get<uint16_t>(u"TR2:REPNO"), 0);
    cell(2, r.get<float>(u"TR2:AVGP"), 1);
    cell(3, r.get<float>(u"TR2:AVGF"), 1);
    cell(4, r.get<float>(u"TR2:AVGV"), 2);
    cell(5, r.get<float>(u"TR2:PEAKVEL"), 2);
    cell(6, r.get<float>(u"TR2:TIMETOPEAKVEL"), 2);
    cell(7, r.get<float>(u"TR2:DISPLACEMENT"), 1);
    cell(8, r.get<float>(u"TR2:TIMECON"), 2);
    return true;
  });
  rows->close();
}

// After a correction of the set's load: its average power and every repetition follow the total.
// The repetitions are written inside the correction's transaction, so a header that cannot be
// written afterwards takes them back with it.
Adjusted rescaleSet(RecordForm& form, float oldTotal, float newTotal) {
  // The set's average power goes through the same scaling as the repetitions, as a one-element
  // array.
  tables::Record& set = form.record();
  std::array<float, 1> average{set.get<float>(u"TR1:TOTAVGPOW")};
  // False only for an old total of 0 or one that is no number: the corrected load figures stand,
  // and the power and the repetitions stay as they were.
  if (!rescaleByTotal(average, oldTotal, newTotal)) {
    PromptService::tell(QStringLiteral("The stored total load of this set is 0, so its power and force could not be "
                                       "rescaled. The load figures were corrected."),
                        QStringLiteral("Correct Load"), PromptIcon::Information);
    return Adjusted::InRecord;
  }
  // The repetitions are written before the record's average is set, so when they are refused the
  // record still holds its old average and the form can restore it.
  if (!rescaleSetRepetitions(set.get<int32_t>(u"TR1:TESTNO"), oldTotal, newTotal)) {
    PromptService::tell(QStringLiteral("The repetitions of this set could not be written, so the correction was not "
                                       "stored. The set is as it was."),
                        QStringLiteral("Correct Load"), PromptIcon::Exclamation);
    return Adjusted::Refused;
  }
  // For example, an average of 738.2 W with the total going from 156.8 to 117.6 kg becomes 553.65
  // W.
  set.set(u"TR1:TOTAVGPOW", average[0]);
  return Adjusted::WithDetailRows;
}

void buildSetControls(RecordForm& form) {
  // The test number identifies the set's repetitions, so it cannot be edited.
  form.controlAs<QLineEdit>(QStringLiteral("TR1:TESTNO"))->setReadOnly(true);
  DropLists& lists = dropLists();
  // The drop list's value is bound to TR1:ATHLETEID, and the looked-up name is cached in the
  // shared lists.person.
  QComboBox* person = registers::makeLookupDropList(QStringLiteral("GLO:PERSON"), {QStringLiteral("Name")});
  registers::bindDropList(form, person, QStringLiteral("TR1:ATHLETEID"), lists.person);
  form.addControl(kGeneral, QStringLiteral("Person:"), person);
  QComboBox* exercise =
      registers::makeLookupDropList(QStringLiteral("GLO:EXERCISE"), {QStringLiteral("Exercise"), QStringLiteral("Standard")});
  registers::bindDropList(form, exercise, QStringLiteral("TR1:MACHINEID"), lists.exercise);
  form.addControl(kGeneral, QStringLiteral("Exercise:"), exercise);
  // Side values are stored as 1 Both, 2 Left, 3 Right.
  registers::addChoice(form, kGeneral, QStringLiteral("Side"), QStringLiteral("TR1:SIDE"), {{1, "Both"}, {2, "Left"}, {3, "Right"}},
            "TR1:SIDE", QStringLiteral("Side tested (Both, Left or Right)"));
  // Body weight, percentage, external load and total load are the four fields corrected, and
  // rescaleSet adjusts the results after the total changes.
  addCorrectLoadButton(form, kGeneral,
                       {QStringLiteral("TR1:BODYWEIGHT"), QStringLiteral("TR1:PERCENTBW"),
                        QStringLiteral("TR1:EXTERNALLOAD"), QStringLiteral("TR1:LOAD")},
                       rescaleSet);
  // Nine columns, one for each cell that showRepetitions writes.
  auto* repetitions = new QTableWidget(0, 9);
  // showRepetitions finds the table by this object name.
  repetitions->setObjectName(QStringLiteral("BROWSE:2"));
  repetitions->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Rep"), QStringLiteral("AP[W]"),
                                          QStringLiteral("AF[N]"), QStringLiteral("AV[m/s]"), QStringLiteral("pV[m/s]"),
                                          QStringLiteral("tpV[s]"), QStringLiteral("D[cm]"), QStringLiteral("t[s]")});
  repetitions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  repetitions->verticalHeader()->hide();
  form.addControl(kRepetitions, QString(), repetitions);
}

void openSet(RecordForm& form) {
  // Every person can be chosen, but only encoder exercises.
  registers::fillDropList(dropList(form, "GLO:PERSON"), registers::everyPerson());
  registers::fillDropList(dropList(form, "GLO:EXERCISE"), registers::exercisesOf(exercise_kind::kEncoder));
  registers::RegisterLookup lookup;
  DropLists& lists = dropLists();
  // Cached here so that showSet can show the names of the record's current person and exercise.
  lists.person = lookup.person(form.record().get<int32_t>(u"TR1:ATHLETEID"));
  lists.exercise = lookup.exercise(form.record().get<int32_t>(u"TR1:MACHINEID"), registers::ExerciseName::Standard);
}

void showSet(RecordForm& form) {
  const tables::Record& record = form.record();
  const DropLists& lists = dropLists();
  registers::showDropListText(dropList(form, "GLO:PERSON"), record.get<int32_t>(u"TR1:ATHLETEID"), lists.person);
  registers::showDropListText(dropList(form, "GLO:EXERCISE"), record.get<int32_t>(u"TR1:MACHINEID"), lists.exercise);
  registers::showChoice(form.control(QStringLiteral("TR1:SIDE")), record.get<int16_t>(u"TR1:SIDE"));
  showRepetitions(form);
}

}  // namespace

bool rescaleSetRepetitions(int32_t testNo, float oldTotal, float newTotal) {
  // Rejects a total of 0 and a total that is no number before any table is opened.
  if (!(oldTotal > 0 || oldTotal < 0)) return false;
  const std::unique_ptr<tables::TableAccess> rows = repetitionTable();
  if (!rows || !rows->open()) return false;
  // A transaction that cannot be begun returns false with nothing changed, after closing the
  // table.
  if (!rows->beginTransaction(tables::Prompting::Silent)) {
    rows->close();
    return false;
  }
  // Every repetition of the set, whatever its number: a gap in the numbering stops nothing.
  std::vector<uint16_t> numbers;
  // All numbers are gathered before any row is written, because the fetch and update below reuse
  // the same record buffer that the sequential walk reads from.
  eachRepetition(*rows, testNo, [&](const tables::Record& r) {
    numbers.push_back(r.get<uint16_t>(u"TR2:REPNO"));
    return true;
  });
  bool written = true;
  for (uint16_t number : numbers) {
    tables::Record& r = rows->record();
    r.clear();
    r.set(u"TR2:TESTNO", testNo);
    r.set(u"TR2:REPNO", number);
    // Each row is fetched again by test number and repetition number; a row that is no longer
    // found stops the loop and rolls everything back.
    if (!(written = rows->fetch(rows->key(u"TR2:TestNoKey")))) break;
    std::array<float, std::size(kScaledRepetitionResults)> results{};
    for (size_t i = 0; i < results.size(); ++i) results[i] = r.get<float>(QString::fromLatin1(kScaledRepetitionResults[i]));
    rescaleByTotal(results, oldTotal, newTotal);
    for (size_t i = 0; i < results.size(); ++i) r.set(QString::fromLatin1(kScaledRepetitionResults[i]), results[i]);
    if (!(written = rows->update(tables::Prompting::Silent))) break;
  }
  // Either every repetition of the set is scaled or none is.
  if (written) {
    rows->commit();
  } else {
    rows->rollback();
  }
  rows->close();
  return written;
}

// Lists TRAIN1 joined to ATHLETE and MACHINE by their ids plus the standard exercise name, under
// one tab ordered by test number.
BrowseLayout enduranceSetBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseTRAIN1"),
      .caption = QStringLiteral("training and endurance sets|Browse file"),
      .primary = QStringLiteral("TRAIN1"),
      .joins = {{QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                 {{QStringLiteral("TR1:ATHLETEID"), QStringLiteral("ATH:ATHID")}}},
                {QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("TR1:MACHINEID"), QStringLiteral("MAC:MACHINEID")}}},
                registers::standardExerciseJoin()},
      .columns = {{QStringLiteral("Test"), QStringLiteral("TR1:TESTNO"), QStringLiteral("@n_6")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s20")},
                  registers::exerciseNameColumn(QStringLiteral("@s30")),
                  {QStringLiteral("Date"), QStringLiteral("TR1:DATE"), QStringLiteral("@D6")},
                  {QStringLiteral("time of day|Time"), QStringLiteral("TR1:TIME"), QStringLiteral("@T4")},
                  {QStringLiteral("Load"), QStringLiteral("TR1:LOAD"), QStringLiteral("@n7.1")},
                  {QStringLiteral("Target P[W]"), QStringLiteral("TR1:TRAINPOWER"), QStringLiteral("@n7.1")}},
      .tabs = {{QStringLiteral("Show all"), QStringLiteral("TR1:TestNoKey"), ThumbSteps::Numeric, Locator::None}},
      // No Insert: a set is made by the test, and its form refuses a new one.
      .buttons = ChangeButton | DeleteButton | CloseButton,
      .update = [] { UpdateTRAIN1(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

// The only declared field is the test number; the person, exercise, side, load and repetition
// controls all come from buildSetControls.
FormLayout enduranceSetForm() {
  return FormLayout{
      .procedure = QStringLiteral("UpdateTRAIN1"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QString(),  // inserts are refused before the window opens
      .changeTitle = QStringLiteral("Changing a TRAIN1 Record"),
      .primary = QStringLiteral("TRAIN1"),
      .otherTables = {QStringLiteral("ATHLETE"), QStringLiteral("MACHINE"), QStringLiteral("STDMachine")},
      .fields = {{kGeneral, QStringLiteral("Test Id"), QStringLiteral("TR1:TESTNO"), QStringLiteral("@n_7")}},
      .firstField = QStringLiteral("TR1:TESTNO"),
      .insertAction = InsertAction::Refuse,
      .lookups = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                   {{QStringLiteral("TR1:MACHINEID"), QStringLiteral("MAC:MACHINEID")}}},
                  {QStringLiteral("ATHLETE"), QStringLiteral("ATH:AthIdCodeKey"),
                   {{QStringLiteral("TR1:ATHLETEID"), QStringLiteral("ATH:ATHID")}}}},
      .build = buildSetControls,
      .opened = openSet,
      .refreshed = showSet,
      .helpTopic = QStringLiteral("1071.htm"),
  };
}

// Opens the list of every stored set.
void BrowseTRAIN1(QWidget* parent) { runBrowse(enduranceSetBrowse(), parent); }

// Opens the change form of one set; an insert is refused by the layout's InsertAction::Refuse.
void UpdateTRAIN1(QWidget* parent) { runForm(enduranceSetForm(), parent); }

}  // namespace kinovar::stored_tests
