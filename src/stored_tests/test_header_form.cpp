/*
 * Builds the header part that stored-test record forms share, and serves it through the form's
 * life. testHeaderFields yields the entry layouts. buildTestHeaderChoices and buildChannelFlags
 * then place drop lists and flags beside those entries, so the entries must already be laid out.
 * openTestHeader fills the lists and stores the looked-up id texts in the global drop lists, which
 * showTestHeader reuses. On OK, checkTestHeaderIds and refuseSecondUnnumberedHeader each show a
 * table message and return false to stop the save.
 */
#include "stored_tests/test_header_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "browse_form/record_form.h"
#include "lists/drop_lists.h"
#include "platform/shown_text.h"
#include "registers/choice_lists.h"
#include "registers/form_controls.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

namespace kinovar::stored_tests {

using namespace browse_form;

namespace {

// The tab that every header entry and control goes onto.
const QString kGeneral = QStringLiteral("General");

// The three ids of a header: the field behind the prefix, the drop list, its entry's width.
struct IdChoice {
  const char* field;
  const char* list;
  const char* prompt;
  const char* label;      // the form's row title, a text of its own (a language may set the colon apart)
  const char* register_;  // the register's table, as the message names it
  // Sets the widths: the number entry's picture takes digits + 1 places, and its maximum length is
  // digits, with one more for the group.
  int digits;
};

constexpr IdChoice kGroupChoice{"GROUPNO", "GLO:GROUP", "Group No", shownText("Group No:"), "Group", 5};
constexpr IdChoice kPersonChoice{"SUBJECTIDCODE", "GLO:PERSON", "Person", shownText("Person:"), "ATHLETE", 5};
constexpr IdChoice kExerciseChoice{"EXERCISENO", "GLO:EXERCISE", "Exercise", shownText("Exercise:"), "MACHINE", 6};

// Every header field name is the prefix joined to the bare name, e.g. the prefix ADV1: and GROUPNO
// give ADV1:GROUPNO.
QString field(const TestHeaderLayout& header, const char* name) { return header.prefix + QString::fromLatin1(name); }
QString field(const TestHeaderLayout& header, const QString& name) { return header.prefix + name; }

// Channel names: emg(3) is EMG3, and with DESCR appended, EMG3DESCR is that channel's name entry.
QString emg(int n) { return QStringLiteral("EMG%1").arg(n); }
QString angle(int n) { return QStringLiteral("ANGLE%1").arg(n); }

QComboBox* dropList(RecordForm& form, const IdChoice& choice) {
  return form.controlAs<QComboBox>(QString::fromLatin1(choice.list));
}

// Binds the lookup list to the prefixed id field and to the shared shown text. Without number
// entries, the list gets a labelled row at the description's current row. With them, the id entry
// must already exist, because it is sized here and the list is placed to its left.
void addIdChoice(RecordForm& form, const TestHeaderLayout& header, const IdChoice& choice, const QStringList& columns,
                 QString& shown) {
  QComboBox* list = registers::makeLookupDropList(QString::fromLatin1(choice.list), columns);
  registers::bindDropList(form, list, field(header, choice.field), shown);
  if (!header.numberEntries) {
    form.addControl(kGeneral, QString::fromLatin1(choice.label), list, form.rowOf(field(header, "TESTDESCR")));
    return;
  }
  auto* entry = form.controlAs<QLineEdit>(field(header, choice.field));
  // Example: person and group both have 5 digits, so the person entry takes 5 characters and the
  // group entry 6.
  entry->setMaxLength(choice.digits + (&choice == &kGroupChoice ? 1 : 0));  // the group may be -599
  // The width allows three zeros more than the digits, e.g. nine zero advances for the 6-digit
  // exercise.
  entry->setMaximumWidth(entry->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (choice.digits + 3));
  form.addBeside(field(header, choice.field), list, RecordForm::Side::Left);
}

}  // namespace

std::vector<FieldLayout> testHeaderFields(const TestHeaderLayout& header) {
  constexpr bool recall = true;
  std::vector<FieldLayout> fields;
  // The entry pictures come out as @n-_6 for group and person, and @n-_7 for exercise.
  if (header.numberEntries) {
    for (const IdChoice* choice : {&kGroupChoice, &kPersonChoice, &kExerciseChoice})
      fields.push_back({kGeneral, QString::fromLatin1(choice->label), field(header, choice->field),
                        QStringLiteral("@n-_%1").arg(choice->digits + 1), recall});
  }
  fields.push_back({kGeneral, QStringLiteral("Description:"), field(header, "TESTDESCR"), QString(), recall});
  // The channel name entries have no row title; buildChannelFlags puts each channel's flag to
  // their left.
  for (int n = 1; n <= 8; ++n) fields.push_back({kGeneral, QString(), field(header, emg(n) + QStringLiteral("DESCR")), QString(), recall});
  for (int n = 1; n <= 2; ++n) fields.push_back({kGeneral, QString(), field(header, angle(n) + QStringLiteral("DESCR")), QString(), recall});
  return fields;
}

void buildTestHeaderChoices(RecordForm& form, const TestHeaderLayout& header) {
  DropLists& lists = dropLists();
  addIdChoice(form, header, kGroupChoice, {QStringLiteral("Group")}, lists.group);
  addIdChoice(form, header, kPersonChoice, {QStringLiteral("Name")}, lists.person);
  addIdChoice(form, header, kExerciseChoice, header.exerciseColumns, lists.exercise);
  // The tab opens on a prompt of the test number without an entry of its own; its shortcut leads
  // to the group that follows it.
  auto* testNo = new QLabel(QStringLiteral("&Test No:"));
  testNo->setObjectName(QStringLiteral("TestNoPrompt"));
  // The & in the label's text makes a shortcut that moves focus to its buddy, here the group drop
  // list.
  testNo->setBuddy(dropList(form, kGroupChoice));
  form.addControl(kGeneral, QString(), testNo, 0);
}

// Makes ten flags, EMG1 to EMG8 and then ANGLE1 and ANGLE2. Each is bound to its prefixed field,
// recalled like the entries, and placed left of that field's DESCR entry, which testHeaderFields
// must already have laid out.
void buildChannelFlags(RecordForm& form, const TestHeaderLayout& header) {
  std::vector<QString> names, texts;
  for (int n = 1; n <= 8; ++n) {
    names.push_back(emg(n));
    texts.push_back(QStringLiteral("EMG %1").arg(n));
  }
  names.insert(names.end(), {angle(1), angle(2)});
  texts.insert(texts.end(), {QStringLiteral("Angle 1"), header.angle2Text});
  for (size_t i = 0; i < names.size(); ++i) {
    const QString flagField = field(header, names[i]);
    QCheckBox* flag = registers::makeFlag(form, texts[i], flagField);
    form.enableRecall(flag, flagField);
    form.addBeside(flagField + QStringLiteral("DESCR"), flag, RecordForm::Side::Left);
  }
}

// The lists are filled before the texts are looked up. The texts go into the global drop lists
// that the bound lists show, and the group's text is cut to 20 characters.
void openTestHeader(RecordForm& form, const TestHeaderLayout& header) {
  registers::fillDropList(dropList(form, kPersonChoice), registers::everyPerson());
  registers::fillDropList(dropList(form, kGroupChoice), registers::everyGroup());
  registers::fillDropList(dropList(form, kExerciseChoice), registers::exercisesOf(header.exerciseKind));
  const tables::Record& record = form.record();
  registers::RegisterLookup lookup;
  DropLists& lists = dropLists();
  lists.person = lookup.person(record.get<int32_t>(field(header, kPersonChoice.field)));
  lists.exercise = lookup.exercise(record.get<int32_t>(field(header, kExerciseChoice.field)), header.exerciseName);
  lists.group = lookup.group(record.get<int32_t>(field(header, kGroupChoice.field))).left(20);
}

void showTestHeader(RecordForm& form, const TestHeaderLayout& header) {
  const tables::Record& record = form.record();
  const DropLists& lists = dropLists();
  const std::pair<const IdChoice*, const QString*> shown[] = {
      {&kGroupChoice, &lists.group}, {&kPersonChoice, &lists.person}, {&kExerciseChoice, &lists.exercise}};
  for (const auto& [choice, text] : shown)
    registers::showDropListText(dropList(form, *choice), record.get<int32_t>(field(header, choice->field)), *text);
  for (int n = 1; n <= 8; ++n) registers::showFlag(form, field(header, emg(n)));
  for (int n = 1; n <= 2; ++n) registers::showFlag(form, field(header, angle(n)));
}

bool checkTestHeaderIds(RecordForm& form, const TestHeaderLayout& header) {
  // The controls are taken into the record first, so the ids checked are the ones the user
  // entered.
  form.takeControls();
  const tables::Record& record = form.record();
  registers::RegisterLookup lookup;
  const int32_t group = record.get<int32_t>(field(header, kGroupChoice.field));
  const bool groupFound = group == 0 || group == kAllPersonsGroup || lookup.hasGroup(group);
  const std::pair<const IdChoice*, bool> checks[] = {
      {&kGroupChoice, groupFound},
      {&kPersonChoice, lookup.hasPerson(record.get<int32_t>(field(header, kPersonChoice.field)))},
      {&kExerciseChoice, lookup.hasExercise(record.get<int32_t>(field(header, kExerciseChoice.field)))}};
  // All three lookups are done above, and the checks run in the order group, person, exercise.
  // Only the first id not found is reported, and the function returns false there.
  for (const auto& [choice, found] : checks) {
    if (found) continue;
    tables::showMessage(tables::TableMessage::FieldContents,
                        {form.primary().messageName(), {}, {}, QString::fromLatin1(choice->prompt),
                         QString::fromLatin1(choice->register_)});
    return false;
  }
  return true;
}

bool refuseSecondUnnumberedHeader(RecordForm& form, const TestHeaderLayout& header) {
  const QString testNo = field(header, "TESTNO");
  // Only an insert with test number 0 is checked; any other request or number passes.
  if (form.request() != Request::Insert || form.record().get<int32_t>(testNo) != 0) return true;
  // The unique key leaves test number 0 out, so it cannot find one: the table is read through.
  tables::TableAccess headers(form.primary().table(), form.primary().context());
  bool taken = false;
  if (headers.open()) {
    // taken records whether the record just visited has number 0; the callback returns false as
    // soon as one does.
    headers.scan([&](const tables::Record& stored) {
      taken = stored.get<int32_t>(testNo) == 0;
      return !taken;
    });
    headers.close();
  }
  if (!taken) return true;
  const tables::KeyDef* key = form.primary().table().primaryKey();
  tables::showMessage(tables::TableMessage::DuplicateKey,
                      {form.primary().messageName(), {}, {}, {}, key ? key->description : QString()});
  return false;
}

}  // namespace kinovar::stored_tests
