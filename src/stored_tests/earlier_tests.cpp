/*
 * Gathers every stored test of one person from eight test tables and shows them in one modal list.
 * Each Source names a table, the key ordered by person, the person field, the prefix of its DATE
 * and TIME fields, a test-type title and a filler for the table's own columns. collectFrom walks
 * each table from the person's key position while the person field still matches;
 * collectEarlierTests then sorts all rows together by type, exercise, date, time and load.
 * AllEarlierTests formats the rows into a tree widget, and AllEarlierTestsOfCurrentPerson takes
 * the name and id from the current ATHLETE record.
 */
#include "stored_tests/earlier_tests.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

#include "core/day_time.h"
#include "core/picture.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "translation/tp_str.h"
#include "numeric/person_maths.h"
#include "registers/register_lookups.h"

namespace kinovar::stored_tests {

namespace {

using tables::Record;
using tables::TableAccess;

// Texts are cut to this many characters in the fillers and again when the list is filled.
constexpr int kTextWidth = 20;

// A label the dictionary does not know gives null, and collectFrom then skips that table;
// otherwise a new access is made on the current thread's context.
std::unique_ptr<TableAccess> ownAccess(QStringView label) {
  const tables::TableDef* def = tables::Dictionary::instance().table(label);
  if (!def) return nullptr;
  return std::make_unique<TableAccess>(*def, ThreadContext::current());
}

QString textOf(const Record& record, const char* field) {
  return record.text(record.table().field(QString::fromLatin1(field)));
}

// A stored load (a 4-byte real in kilograms) in the display unit, as the decimal it was stored for:
// 4.35 kg shows 4,4 as the load box showed it, not the 4,3 of the real's binary value.
double loadShown(float kilograms) {
  // Zero is returned as exactly 0 without conversion.
  return kilograms == 0 ? 0.0 : ConvertLoad(kLoadFromKilograms, kilograms, glo().loadUnit);
}

// An exercise's name as the list shows it: the standard exercise's where it stands for one.
QString exerciseOf(registers::RegisterLookup& names, int32_t id) {
  // The name is cut to kTextWidth before sorting, so the sort compares the shown text.
  return names.exercise(id, registers::ExerciseName::Standard).left(kTextWidth);
}

// Type 1 depends on the subtype (12 Con, 13 Ecc-Con, any other empty); type 2 is Con and type 3
// Isometric; every other type gives an empty condition.
QString rehabCondition(int32_t type, int32_t subtype) {
  switch (type) {
    case 1: return subtype == 12 ? QStringLiteral("Con") : subtype == 13 ? QStringLiteral("Ecc-Con") : QString();
    case 2: return QStringLiteral("Con");
    case 3: return QStringLiteral("Isometric");
    default: return {};
  }
}

struct Source {
  const char* table;
  const char* key;
  const char* personField;
  const char* prefix;  // of the date and time fields
  const char* testType;
  std::function<void(const Record&, registers::RegisterLookup&, EarlierTest&)> fill;
};

// A positive PERCENTBW selects EXTERNALLOAD, anything else LOAD; for example PERCENTBW 50 with
// EXTERNALLOAD 10 gives 10.
float loadOrExternal(const Record& r, const char* p) {
  const QString prefix = QString::fromLatin1(p);
  return r.get<float>(prefix + QStringLiteral("PERCENTBW")) > 0 ? r.get<float>(prefix + QStringLiteral("EXTERNALLOAD"))
                                                  : r.get<float>(prefix + QStringLiteral("LOAD"));
}

// Built once; its order is the collection order, which the stable sort keeps only for rows equal
// on all five sort keys.
const std::vector<Source>& sources() {
  static const std::vector<Source> list{
      {"TESTDATA", "TES:AthMacKey", "TES:ATHLETEID", "TES:", "Max power",
       [](const Record& r, registers::RegisterLookup& names, EarlierTest& row) {
         row.exercise = exerciseOf(names, r.get<int32_t>(u"TES:MACHINEID"));
         row.condition = LoadTestTypeNames(r.get<int16_t>(u"TES:TESTTYPE"));
         row.externalLoad = loadShown(loadOrExternal(r, "TES:"));
       }},
      {"TRAIN1", "TR1:AthMacKey", "TR1:ATHLETEID", "TR1:", "Training",
       [](const Record& r, registers::RegisterLookup& names, EarlierTest& row) {
         row.exercise = exerciseOf(names, r.get<int32_t>(u"TR1:MACHINEID"));
         row.externalLoad = loadShown(loadOrExternal(r, "TR1:"));
       }},
      {"Rehab1", "REH1:KeyPersonExe", "REH1:SUBJECTIDCODE", "REH1:", "Rehab",
       [](const Record& r, registers::RegisterLookup& names, EarlierTest& row) {
         const int32_t type = r.get<int32_t>(u"REH1:TESTTYPE");
         row.exercise = exerciseOf(names, r.get<int32_t>(u"REH1:EXERCISENO"));
         row.condition = TranslateString(rehabCondition(type, r.get<int32_t>(u"REH1:SUBTYPE")));
         // Only type 1 carries an external load; every other rehab type shows 0.
         row.externalLoad = type == 1 ? loadShown(r.get<float>(u"REH1:EXTERNALLOAD")) : 0.0;
         row.comments = textOf(r, "REH1:TESTDESCR");
       }},
      {"JumpTest1", "JUMP1:AthKey", "JUMP1:ATHID", "JUMP1:", "Jump",
       [](const Record& r, registers::RegisterLookup&, EarlierTest& row) {
         const int type = r.get<int16_t>(u"JUMP1:JUMPTYPE");
         // Jump type 7 shows its own description, any other type its type name; only type 5
         // carries a load.
         row.exercise = (type == 7 ? textOf(r, "JUMP1:JUMPDESCR") : JumpTypeNames(type)).left(kTextWidth);
         row.externalLoad = type == 5 ? loadShown(r.get<float>(u"JUMP1:LOAD")) : 0.0;
       }},
      {"SprintTest1", "SPRT1:KeyAthleteId", "SPRT1:ATHLETEID", "SPRT1:", "Sprint",
       [](const Record& r, registers::RegisterLookup&, EarlierTest& row) {
         // A sprint row has no exercise; its condition is the total distance through shownFigure
         // with 0 as the second argument, followed by "m".
         row.condition = shownFigure(r.get<float>(u"SPRT1:TOTALDISTANCE"), 0) + QStringLiteral("m");
       }},
      {"RunAnalyse1", "RUN1:KeyAthleteId", "RUN1:ATHLETEID", "RUN1:", "Running analysis",
       [](const Record&, registers::RegisterLookup&, EarlierTest&) {}},
      {"Advanced1", "ADV1:KeySubjectIdCode", "ADV1:SUBJECTIDCODE", "ADV1:", "Advanced",
       [](const Record& r, registers::RegisterLookup& names, EarlierTest& row) {
         row.exercise = exerciseOf(names, r.get<int32_t>(u"ADV1:EXERCISENO"));
         row.externalLoad = loadShown(r.get<float>(u"ADV1:EXTERNALLOAD"));
         row.comments = textOf(r, "ADV1:TESTDESCR");
       }},
      {"ForcePlatformTest1", "FPLT1:KeySubjectIdCode", "FPLT1:SUBJECTIDCODE", "FPLT1:", "Force plate",
       [](const Record& r, registers::RegisterLookup& names, EarlierTest& row) {
         row.exercise = exerciseOf(names, r.get<int32_t>(u"FPLT1:EXERCISENO"));
         row.comments = textOf(r, "FPLT1:TESTDESCR");
       }},
  };
  return list;
}

// A table that is unknown or fails to open adds no rows. Only the person field is set in the
// cleared record before positioning on the key, so the walk begins at that person's entries and
// stops at the first record of another person or at the table's end.
void collectFrom(const Source& source, int32_t personId, registers::RegisterLookup& names, std::vector<EarlierTest>& rows) {
  auto table = ownAccess(QString::fromLatin1(source.table));
  if (!table || !table->open()) return;
  const tables::KeyDef* key = table->key(QString::fromLatin1(source.key));
  const tables::FieldDef* person = table->field(QString::fromLatin1(source.personField));
  const QString prefix = QString::fromLatin1(source.prefix);
  Record& record = table->record();
  record.clear();
  record.setNumber(person, personId);
  table->setOrder(key);
  table->setPosition(key);
  // The stored number is widened to 64 bits before it is compared with personId.
  while (table->next() && int64_t(record.number(person)) == personId) {
    EarlierTest row;
    row.testType = translated(source.testType);
    row.date = record.get<int32_t>(prefix + QStringLiteral("DATE"));
    row.time = record.get<int32_t>(prefix + QStringLiteral("TIME"));
    source.fill(record, names, row);
    rows.push_back(std::move(row));
  }
  table->close();
}

// The date as every list shows it (day/month/year) and its time of day (with seconds, without a
// time zone).
QString listDate(int32_t day) { return formatPicture(u"@D6", double(day)); }

// The stored time is in hundredths of a second.
QString timeOfDay(int32_t hundredths) { return formatPicture(u"@T8", double(hundredths)); }

}  // namespace

std::vector<EarlierTest> collectEarlierTests(int32_t personId) {
  std::vector<EarlierTest> rows;
  // One lookup object serves every source's exercise names.
  registers::RegisterLookup names;
  for (const Source& source : sources()) collectFrom(source, personId, names, rows);
  // Tuple order: the translated type first, then exercise, date, time and load, so two Jump rows
  // with the same exercise and date come earliest time first.
  std::stable_sort(rows.begin(), rows.end(), [](const EarlierTest& a, const EarlierTest& b) {
    return std::tie(a.testType, a.exercise, a.date, a.time, a.externalLoad) <
           std::tie(b.testType, b.exercise, b.date, b.time, b.externalLoad);
  });
  return rows;
}

void AllEarlierTests(const QString& name, int32_t personId, QWidget* parent) {
  QDialog window(parent);
  window.setObjectName(QStringLiteral("AllEarlierTests"));
  window.setWindowTitle(translated("All earlier tests"));
  window.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&window);
  // The name is cut to 30 characters.
  auto* label = new QLabel(name.left(30));
  label->setObjectName(QStringLiteral("PersonName"));
  layout->addWidget(label);
  auto* list = new QTreeWidget;
  list->setObjectName(QStringLiteral("EarlierTestsList"));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({translated("Test Type"), translated("Exercise"),
                         translated("Date"), translatedSense("time of day|Time"),
                         translated("Condition"),
                         translated("External Load"),
                         translated("Comments")});
  for (const EarlierTest& test : collectEarlierTests(personId)) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, test.testType.left(kTextWidth));
    item->setText(1, test.exercise.left(kTextWidth));
    item->setText(2, listDate(test.date));
    item->setText(3, timeOfDay(test.time));
    item->setText(4, test.condition.left(kTextWidth));
    // The load with one decimal, right-aligned so the figures line up.
    item->setText(5, shownFigure(test.externalLoad, 1));
    item->setTextAlignment(5, Qt::AlignRight);
    item->setText(6, test.comments.left(kTextWidth));
  }
  // Each column as wide as its title or its widest entry, so no title is cut ("Charge additionnelle").
  for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
  layout->addWidget(list, 1);
  // At least 720 wide, else the header length plus the frame on both sides and 40; for example a
  // 900-pixel header with a 1-pixel frame gives 942.
  window.resize(std::max(720, list->header()->length() + 2 * list->frameWidth() + 40), 360);
  window.exec();
}

void AllEarlierTestsOfCurrentPerson(QWidget* parent) {
  // Uses whatever ATHLETE record is current, so the person must be loaded into it before this
  // call.
  tables::TableAccess& person = tables::TableAccess::of(u"ATHLETE");
  AllEarlierTests(person.record().text(person.field(u"ATH:ATHNAME")), person.record().get<int32_t>(u"ATH:ATHID"),
                  parent);
}

}  // namespace kinovar::stored_tests
