#include "exchange/import_copy.h"

namespace kinovar::exchange {

using tables::FieldDef;
using tables::FieldType;
using tables::Prompting;
using tables::Record;
using Numbering = tables::TableAccess::Numbering;

namespace {

const IdPair* pairOf(const std::vector<IdPair>& pairs, int32_t fileId) {
  // The first pair of a file record counts (a second "Yes" changes nothing).
  for (const IdPair& pair : pairs)
    if (pair.file == fileId) return &pair;
  return nullptr;
}

bool fits(const FieldDef* field, qint64 value) {
  switch (field->type) {
    case FieldType::Byte: return value >= 0 && value <= 0xFF;
    case FieldType::Short: return value >= INT16_MIN && value <= INT16_MAX;
    case FieldType::UShort: return value >= 0 && value <= 0xFFFF;
    case FieldType::ULong: return value >= 0 && value <= UINT32_MAX;
    default: return value >= INT32_MIN && value <= INT32_MAX;
  }
}

// Whether the further key values of a child row (after the test number) lie before `start`.
bool beforeStart(const tables::KeyDef& key, const Record& row, const std::vector<int>& start) {
  for (size_t i = 0; i < start.size() && i + 1 < key.components.size(); ++i) {
    const double value = row.number(key.components[i + 1]);
    if (value != start[i]) return value < start[i];
  }
  return false;
}

}  // namespace

ImportCopy::ImportCopy(const ExchangeKind& kind, const ImportContents& contents, std::vector<IdPair>& personPairs,
                       std::vector<IdPair>& exercisePairs, ImportDialogue& dialogue)
    : kind_(kind), contents_(contents), personPairs_(personPairs), exercisePairs_(exercisePairs), dialogue_(dialogue) {}

OwnTable& ImportCopy::table(const QString& label) {
  auto& slot = tables_[label];
  if (!slot) {
    slot = std::make_unique<OwnTable>(label);
    (*slot)->open();
  }
  return *slot;
}

QString ImportCopy::describe(const ExchangeKind& kind, const Record& test, const QString& why) {
  return QStringLiteral("Test %1: %2").arg(test.get<qint64>(test.table().field(kind.testNumberField))).arg(why);
}

void ImportCopy::run(const std::vector<size_t>& tests, ImportOutcome& outcome) {
  OwnTable& header = table(kind_.header);
  if (!header->beginTransaction(Prompting::Silent)) {
    outcome.ended = ImportOutcome::Ended::NotStored;
    outcome.message = QStringLiteral("The database could not be written: %1").arg(header->errorText());
    return;
  }
  const auto& rows = contents_.of(kind_.header);
  for (size_t position : tests) {
    const Record& fileTest = rows[position].record;
    const size_t persons = personPairs_.size(), exercises = exercisePairs_.size(), groups = groupXrefQueue().size();
    QStringList notes;
    QString why = header->beginTransaction(Prompting::Silent) ? copyTest(fileTest, notes) : header->errorText();
    if (why.isEmpty() && !header->commit()) why = header->errorText();
    if (!why.isEmpty()) {
      // The test goes whole: its rows, and the persons, groups and pairs made for it.
      header->rollback();
      personPairs_.resize(persons);
      exercisePairs_.resize(exercises);
      groupXrefQueue().resize(groups);
      outcome.listed << describe(kind_, fileTest, why);
      continue;
    }
    for (const QString& note : notes) outcome.listed << describe(kind_, fileTest, note);
    dialogue_.imported(++outcome.imported);
  }
  if (!header->commit()) {
    header->rollback();
    outcome.ended = ImportOutcome::Ended::NotStored;
    outcome.message = QStringLiteral("The import could not be stored, nothing of it is in the database: %1")
                          .arg(header->errorText());
    outcome.imported = 0;
    return;
  }
  outcome.ended = ImportOutcome::Ended::Copied;
}

QString ImportCopy::copyTest(const Record& fileTest, QStringList& notes) {
  Record test = fileTest;
  const FieldDef* personField = test.table().field(kind_.personField);
  const int32_t oldPerson = test.get<int32_t>(personField);
  int32_t newPerson = 0;
  if (QString why = mapPerson(oldPerson, newPerson); !why.isEmpty()) return why;
  test.set(personField, newPerson);
  int32_t oldExercise = 0, newExercise = 0;
  if (!kind_.exerciseField.isEmpty()) {
    const FieldDef* exerciseField = test.table().field(kind_.exerciseField);
    oldExercise = test.get<int32_t>(exerciseField);
    if (QString why = mapExercise(oldExercise, newExercise); !why.isEmpty()) return why;
    if (!fits(exerciseField, newExercise))
      return QStringLiteral("its exercise would be number %1, more than this kind of test can hold").arg(newExercise);
    test.set(exerciseField, newExercise);
  }
  if (kind_.referenceLevels)
    if (QString why = importRefLevel(oldPerson, oldExercise, newPerson, newExercise); !why.isEmpty()) return why;
  const FieldDef* groupField = test.table().field(kind_.groupField);
  int32_t group = test.get<int32_t>(groupField);
  if (QString why = mapTestGroup(oldPerson, newPerson, group, notes); !why.isEmpty()) return why;
  test.set(groupField, group);
  const int32_t oldTest = test.get<int32_t>(test.table().field(kind_.testNumberField));
  int32_t newTest = 0;
  if (QString why = writeHeader(test, newTest); !why.isEmpty()) return why;
  return writeChildren(fileTest, oldTest, newTest);
}

QString ImportCopy::insertNumbered(OwnTable& into, const Record& record, int32_t& number) {
  into.record() = record;
  into.record().rowId = 0;
  if (!into->insert(Prompting::Silent, Numbering::Next))
    return QStringLiteral("%1 could not be written: %2").arg(into->table().label, into->errorText());
  number = into.record().get<int32_t>(into->table().primaryKey()->numberedField());
  return {};
}

QString ImportCopy::mapRegister(std::vector<IdPair>& pairs, const TwinRow* fileRecord, const QString& label,
                                int32_t fileId, int32_t& databaseId) {
  if (const IdPair* pair = pairOf(pairs, fileId)) {
    databaseId = pair->database;
    return {};
  }
  if (!fileRecord)
    return QStringLiteral("its %1 %2 is not in the file").arg(label == u"ATHLETE" ? u"person" : u"exercise").arg(fileId);
  if (QString why = insertNumbered(table(label), fileRecord->record, databaseId); !why.isEmpty()) return why;
  pairs.push_back({fileId, databaseId});
  return {};
}

QString ImportCopy::mapPerson(int32_t fileId, int32_t& databaseId) {
  return mapRegister(personPairs_, contents_.person(fileId), QStringLiteral("ATHLETE"), fileId, databaseId);
}

QString ImportCopy::mapExercise(int32_t fileId, int32_t& databaseId) {
  return mapRegister(exercisePairs_, contents_.exercise(fileId), QStringLiteral("MACHINE"), fileId, databaseId);
}

QString ImportCopy::importRefLevel(int32_t oldPerson, int32_t oldExercise, int32_t newPerson, int32_t newExercise) {
  const auto found = contents_.levels.find({oldPerson, oldExercise});
  if (found == contents_.levels.end()) return {};
  OwnTable& levels = table(QStringLiteral("RefLevel"));
  levels.record() = contents_.of(QStringLiteral("RefLevel"))[found->second].record;
  levels.record().rowId = 0;
  levels.record().set(levels.field(u"REF:PERSONID"), newPerson);
  levels.record().set(levels.field(u"REF:EXERCISEID"), newExercise);
  const Record level = levels.record();
  // The database's own level for the person and exercise stays.
  if (levels->fetch(levels.key(u"REF:KeyPerExe"))) return {};
  levels.record() = level;
  if (!levels->insert(Prompting::Silent, Numbering::KeepGiven))
    return QStringLiteral("its reference level could not be written: %1").arg(levels->errorText());
  return {};
}

QString ImportCopy::mapTestGroup(int32_t oldPerson, int32_t newPerson, int32_t& group, QStringList& notes) {
  if (group == 0 && kind_.groupFromMembership) {
    const auto first = contents_.links.find(oldPerson);
    if (first != contents_.links.end())
      group = contents_.of(QStringLiteral("Group2"))[first->second].record.get<int32_t>(u"GRO2:GROUPNO");
  }
  if (group == 0) return {};
  return mapGroupAndLink(newPerson, group, notes);
}

QString ImportCopy::mapGroupAndLink(int32_t newPerson, int32_t& group, QStringList& notes) {
  auto& xref = groupXrefQueue();
  const auto paired = std::find_if(xref.begin(), xref.end(), [&](const GroupXref& x) { return x.file == group; });
  if (paired != xref.end()) {
    group = paired->database;
  } else if (const TwinRow* fileGroup = contents_.group(group)) {
    int32_t stored = 0;
    if (QString why = insertNumbered(table(QStringLiteral("Group")), fileGroup->record, stored); !why.isEmpty()) return why;
    xref.push_back({stored, group});
    group = stored;
  } else {
    notes << QStringLiteral("imported without its group %1, which is not in the file").arg(group);
    group = 0;
    return {};
  }
  OwnTable& links = table(QStringLiteral("Group2"));
  links.record().clear();
  links.record().set(links.field(u"GRO2:GROUPNO"), group);
  links.record().set(links.field(u"GRO2:ATHID"), newPerson);
  const Record link = links.record();
  if (links->fetch(links.key(u"GRO2:KeyGroupAth"))) return {};
  int32_t number = 0;
  return insertNumbered(links, link, number);
}

QString ImportCopy::writeHeader(Record test, int32_t& testNumber) {
  OwnTable& header = table(kind_.header);
  const FieldDef* numberField = test.table().field(kind_.testNumberField);
  if (kind_.headerWrite == HeaderWrite::Insert) return insertNumbered(header, test, testNumber);
  // Written as it stands: the number is the only thing the import gives it.
  testNumber = header->last(header->table().primaryKey()) ? header.record().get<int32_t>(numberField) + 1 : 1;
  header.record() = test;
  header.record().rowId = 0;
  header.record().set(numberField, testNumber);
  if (!header->add()) return QStringLiteral("it could not be written: %1").arg(header->errorText());
  return {};
}

QString ImportCopy::writeChildren(const Record& fileTest, int32_t oldTest, int32_t newTest) {
  for (const ChildTable& child : kind_.children) {
    const auto byTest = contents_.children.find(child.table);
    if (byTest == contents_.children.end()) continue;
    const auto rows = byTest->second.find(oldTest);
    if (rows == byTest->second.end()) continue;
    const bool when = !child.whenField.isEmpty() &&
                      fileTest.get<int32_t>(fileTest.table().field(child.whenField)) == child.whenValue;
    const std::vector<int>& start = when ? child.whenStart : child.start;
    OwnTable& into = table(child.table);
    const tables::KeyDef& key = *into.key(child.key);
    for (size_t position : rows->second) {
      const TwinRow& row = contents_.of(child.table)[position];
      if (row.damaged) return QStringLiteral("a row of it in %1 is damaged").arg(kind_.twinOf(child.table));
      if (beforeStart(key, row.record, start)) continue;
      into.record() = row.record;
      into.record().rowId = 0;
      into.record().set(key.components.front(), newTest);
      if (!into->insert(Prompting::Silent, Numbering::KeepGiven))
        return QStringLiteral("a row of it could not be written: %1").arg(into->errorText());
    }
  }
  return {};
}

}  // namespace kinovar::exchange
