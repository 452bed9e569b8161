/*
 * Copies the chosen tests of an exchange file into the database, with everything each test refers
 * to. `run` opens every table, begins an outer transaction on the header table, and gives each
 * test an inner transaction that `copyTest` fills and that is committed, or else rolled back with
 * the test listed. `copyTest` maps the person and exercise, the reference level, the group and
 * membership and the EMG project, then writes the header and its child rows, and each step returns
 * an empty reason on success. The pair lists carry file numbers to database numbers across tests,
 * so a record the file names in several tests is stored once.
 */
#include "exchange/import_copy.h"

namespace kinovar::exchange {

using tables::FieldDef;
using tables::FieldType;
using tables::Prompting;
using tables::Record;
using Numbering = tables::TableAccess::Numbering;
using namespace Qt::StringLiterals;

namespace {

// A linear search: the first pair with the file number wins.
const IdPair* pairOf(const std::vector<IdPair>& pairs, int32_t fileId) {
  // The first pair of a file record counts (a second "Yes" changes nothing).
  for (const IdPair& pair : pairs)
    if (pair.file == fileId) return &pair;
  return nullptr;
}

// Whether `value` fits the storage of the field; any type not listed is taken as a signed 32-bit
// number.
bool fits(const FieldDef* field, qint64 value) {
  switch (field->type) {
    case FieldType::Byte: return value >= 0 && value <= 0xFF;
    case FieldType::Short: return value >= INT16_MIN && value <= INT16_MAX;
    case FieldType::UShort: return value >= 0 && value <= 0xFFFF;
    case FieldType::ULong: return value >= 0 && value <= UINT32_MAX;
    case FieldType::Decimal: {
      // Whole numbers of a packed decimal: as many digits as it has before its places.
      qint64 limit = 1;
      // A digit for each place before the decimals: length 5 with 2 places gives limit 1000, so
      // -999 to 999 fit.
      for (int d = field->places; d < field->length; ++d) limit *= 10;
      return value > -limit && value < limit;
    }
    default: return value >= INT32_MIN && value <= INT32_MAX;
  }
}

}  // namespace

ImportCopy::ImportCopy(const ExchangeKind& kind, const ImportContents& contents, std::vector<IdPair>& personPairs,
                       std::vector<IdPair>& exercisePairs, ImportDialogue& dialogue)
    : kind_(kind), contents_(contents), personPairs_(personPairs), exercisePairs_(exercisePairs), dialogue_(dialogue) {}

OwnTable& ImportCopy::table(const QString& label) {
  // Made and opened on first use of a label; the unique_ptr keeps each OwnTable at one address, so
  // references handed out stay valid until the ImportCopy goes.
  auto& slot = tables_[label];
  if (!slot) {
    slot = std::make_unique<OwnTable>(label);
    (*slot)->open();
  }
  return *slot;
}

QString ImportCopy::describe(const ExchangeKind& kind, const Record& test, const QString& why) {
  // Uses the file's own test number, not the one given in the database.
  return QStringLiteral("Test %1: %2").arg(test.get<qint64>(test.table().field(kind.testNumberField))).arg(why);
}

void ImportCopy::run(const std::vector<size_t>& tests, ImportOutcome& outcome) {
  // Every table the copy may write is opened (made when missing) before the transaction: one
  // made inside a test's savepoint would go again with a test rolled back. Memberships are
  // made for every kind, whether its files carry them or not.
  for (const QString& label : {u"ATHLETE"_s, u"MACHINE"_s, u"Group"_s, u"Group2"_s, u"RefLevel"_s, u"EMGCalibration"_s})
    if (kind_.has(label) || label == u"Group2") table(label);
  for (const ChildTable& child : kind_.children) table(child.table);
  OwnTable& header = table(kind_.header);
  // The outer transaction goes through the header's table object; if it cannot begin, nothing is
  // copied and the import ends NotStored.
  if (!header->beginTransaction(Prompting::Silent)) {
    outcome.ended = ImportOutcome::Ended::NotStored;
    outcome.message = QStringLiteral("The database could not be written: %1").arg(header->errorText());
    return;
  }
  const auto& rows = contents_.of(kind_.header);
  for (size_t position : tests) {
    const Record& fileTest = rows[position].record;
    // Sizes before the test: during a test the pair lists only grow, so cutting them back to these
    // sizes drops just the pairs of a test that is rolled back.
    const size_t persons = personPairs_.size(), exercises = exercisePairs_.size(), groups = groupXrefQueue().size(),
                 projects = projectPairs_.size();
    QStringList notes;
    // If the inner transaction cannot begin, its error text becomes the reason and the test is
    // skipped like any failed one.
    QString why = header->beginTransaction(Prompting::Silent) ? copyTest(fileTest, notes) : header->errorText();
    if (why.isEmpty() && !header->commit()) why = header->errorText();
    if (!why.isEmpty()) {
      // The test goes whole: its rows, and the persons, groups and pairs made for it.
      header->rollback();
      personPairs_.resize(persons);
      exercisePairs_.resize(exercises);
      groupXrefQueue().resize(groups);
      projectPairs_.resize(projects);
      // Only the reason is listed for a failed test; its notes are dropped with it.
      outcome.listed << describe(kind_, fileTest, why);
      continue;
    }
    // Notes are listed only once the test's own commit has gone through.
    for (const QString& note : notes) outcome.listed << describe(kind_, fileTest, note);
    // The count goes up only for committed tests and is shown at once.
    dialogue_.imported(++outcome.imported);
  }
  // A failed outer commit takes back every test, so the count goes back to zero; the reasons
  // already listed stay in the outcome.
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
  // A copy: the file's row in the contents stays as read.
  Record test = fileTest;
  const FieldDef* personField = test.table().field(kind_.personField);
  // The file's person number is kept, because the reference levels and memberships of the contents
  // are keyed by file numbers.
  const int32_t oldPerson = test.get<int32_t>(personField);
  int32_t newPerson = 0;
  if (QString why = mapNumber(personField, test, &ImportCopy::mapPerson, newPerson); !why.isEmpty()) return why;
  int32_t oldExercise = 0, newExercise = 0;
  // A kind without an exercise field leaves both exercise numbers 0, and its reference level is
  // then looked up under exercise 0.
  if (!kind_.exerciseField.isEmpty()) {
    const FieldDef* exerciseField = test.table().field(kind_.exerciseField);
    oldExercise = test.get<int32_t>(exerciseField);
    if (QString why = mapNumber(exerciseField, test, &ImportCopy::mapExercise, newExercise); !why.isEmpty())
      return why;
  }
  if (kind_.referenceLevels)
    if (QString why = importRefLevel(oldPerson, oldExercise, newPerson, newExercise); !why.isEmpty()) return why;
  const FieldDef* groupField = test.table().field(kind_.groupField);
  int32_t group = test.get<int32_t>(groupField);
  if (QString why = mapTestGroup(oldPerson, newPerson, group, notes); !why.isEmpty()) return why;
  // The group written back is the database's number, or 0 when the file lacks the group.
  test.set(groupField, group);
  if (QString why = mapProject(test, notes); !why.isEmpty()) return why;
  // Still the file's number, read before the header is written, and used to find the test's child
  // rows in the contents.
  const int32_t oldTest = test.get<int32_t>(test.table().field(kind_.testNumberField));
  int32_t newTest = 0;
  if (QString why = writeHeader(test, newTest); !why.isEmpty()) return why;
  return writeChildren(oldTest, newTest);
}

QString ImportCopy::insertNumbered(OwnTable& into, const Record& record, int32_t& number) {
  into.record() = record;
  // Row id 0 makes the table layer store the record as a new row.
  into.record().rowId = 0;
  if (!into->insert(Prompting::Silent, Numbering::Next))
    return QStringLiteral("%1 could not be written: %2").arg(into->table().label, into->errorText());
  // The number the table layer gave is read back from the field its primary key numbers.
  number = into.record().get<int32_t>(into->table().primaryKey()->numberedField());
  return {};
}

QString ImportCopy::mapRegister(std::vector<IdPair>& pairs, const TwinRow* fileRecord, const QString& label,
                                int32_t fileId, int32_t& databaseId) {
  // A file number already paired reuses its database record, so a person named by several tests is
  // stored once.
  if (const IdPair* pair = pairOf(pairs, fileId)) {
    databaseId = pair->database;
    return {};
  }
  // With no pair and no record in the file, the test cannot come in.
  if (!fileRecord)
    return QStringLiteral("its %1 %2 is not in the file").arg(label == u"ATHLETE" ? u"person" : u"exercise").arg(fileId);
  if (QString why = insertNumbered(table(label), fileRecord->record, databaseId); !why.isEmpty()) return why;
  // Paired only after it was stored; `run` drops the pair again if the test later fails.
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
  // A test whose person and exercise have no level in the file is copied without one.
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
  // A test without a group takes the group of its person's membership in the file, for kinds that
  // allow it.
  if (group == 0 && kind_.groupFromMembership) {
    const auto first = contents_.links.find(oldPerson);
    if (first != contents_.links.end())
      group = contents_.of(QStringLiteral("Group2"))[first->second].record.get<int32_t>(u"GRO2:GROUPNO");
  }
  // Group 0 means no group, so no membership is made either.
  if (group == 0) return {};
  return mapGroupAndLink(newPerson, group, notes);
}

QString ImportCopy::mapGroupAndLink(int32_t newPerson, int32_t& group, QStringList& notes) {
  auto& xref = groupXrefQueue();
  // Searched by file group number: these are the pairs made in the group synchronisation and those
  // stored by earlier tests.
  const auto paired = std::find_if(xref.begin(), xref.end(), [&](const GroupXref& x) { return x.file == group; });
  if (paired != xref.end()) {
    group = paired->database;
  } else if (const TwinRow* fileGroup = contents_.group(group)) {
    int32_t stored = 0;
    if (QString why = insertNumbered(table(QStringLiteral("Group")), fileGroup->record, stored); !why.isEmpty()) return why;
    // Stored as database then file number, so later tests naming this file group reuse it.
    xref.push_back({stored, group});
    group = stored;
  } else {
    // A missing group is only a note: the test comes in with group 0 and no membership.
    notes << QStringLiteral("imported without its group %1, which is not in the file").arg(group);
    group = 0;
    return {};
  }
  OwnTable& links = table(QStringLiteral("Group2"));
  links.record().clear();
  links.record().set(links.field(u"GRO2:GROUPNO"), group);
  links.record().set(links.field(u"GRO2:ATHID"), newPerson);
  const Record link = links.record();
  // A membership of this group and person already stored is kept; the fetch overwrites the buffer,
  // so the saved `link` is inserted instead.
  if (links->fetch(links.key(u"GRO2:KeyGroupAth"))) return {};
  int32_t number = 0;
  // The membership's own new number is not needed.
  return insertNumbered(links, link, number);
}

QString ImportCopy::writeHeader(Record test, int32_t& testNumber) {
  OwnTable& header = table(kind_.header);
  const FieldDef* numberField = test.table().field(kind_.testNumberField);
  // Numbered here for both ways: not every header's key is numbered by the table layer.
  testNumber = header->last(header.key(kind_.testKey)) ? header.record().get<int32_t>(numberField) + 1 : 1;
  header.record() = test;
  header.record().rowId = 0;
  header.record().set(numberField, testNumber);
  // Added as it stands, or inserted through the table layer's insert.
  const bool written = kind_.headerWrite == HeaderWrite::Add ? header->add()
                                                             : header->insert(Prompting::Silent, Numbering::KeepGiven);
  if (!written) return QStringLiteral("it could not be written: %1").arg(header->errorText());
  return {};
}

QString ImportCopy::writeChildren(int32_t oldTest, int32_t newTest) {
  for (const ChildTable& child : kind_.children) {
    const auto byTest = contents_.children.find(child.table);
    // A child table the file lacks, or a test without rows in it, is skipped.
    if (byTest == contents_.children.end()) continue;
    const auto rows = byTest->second.find(oldTest);
    if (rows == byTest->second.end()) continue;
    OwnTable& into = table(child.table);
    // The first component of the child key holds the test number, as when the rows were grouped.
    const FieldDef* testField = into.key(child.key)->components.front();
    for (size_t position : rows->second) {
      const TwinRow& row = contents_.of(child.table)[position];
      // One damaged row stops the whole test, which `run` then rolls back.
      if (row.damaged) return QStringLiteral("a row of it in %1 is damaged").arg(kind_.twinOf(child.table));
      into.record() = row.record;
      into.record().rowId = 0;
      into.record().set(testField, newTest);
      const bool written = child.write == HeaderWrite::Add ? into->add()
                                                           : into->insert(Prompting::Silent, Numbering::KeepGiven);
      if (!written) return QStringLiteral("a row of it could not be written: %1").arg(into->errorText());
    }
  }
  return {};
}

QString ImportCopy::mapNumber(const FieldDef* field, Record& record, MapStep step, int32_t& mapped) {
  const int32_t fileNumber = record.get<int32_t>(field);
  // `step` is mapPerson or mapExercise, called through the member pointer.
  if (QString why = (this->*step)(fileNumber, mapped); !why.isEmpty()) return why;
  // Checked against the field's storage: 100000 into a packed field of length 5 and no places
  // (limit 100000) does not fit, and the test is refused.
  if (!fits(field, mapped))
    return QStringLiteral("its %1 would be number %2, more than this kind of test can hold")
        .arg(step == &ImportCopy::mapPerson ? u"person" : u"exercise")
        .arg(mapped);
  record.set(field, mapped);
  return {};
}

QString ImportCopy::mapProject(Record& test, QStringList& notes) {
  if (kind_.projectField.isEmpty()) return {};
  const FieldDef* field = test.table().field(kind_.projectField);
  const int32_t fileProject = test.get<int32_t>(field);
  // A test without a project, or with project 0, keeps 0.
  if (fileProject == 0) return {};
  if (const IdPair* pair = pairOf(projectPairs_, fileProject)) {
    test.set(field, pair->database);
    return {};
  }
  const TwinRow* project = contents_.project(fileProject);
  // A project missing from the file is only a note; the test comes in with project 0.
  if (!project) {
    notes << QStringLiteral("imported without its EMG calibration project %1, which is not in the file").arg(fileProject);
    test.set(field, 0);
    return {};
  }
  // The contents index damaged projects too, so a damaged one is refused here rather than taken
  // for absent.
  if (project->damaged) return QStringLiteral("its EMG calibration project %1 is damaged").arg(fileProject);
  // The project names its own person and exercise: mapped like the test's, so it never points at
  // whichever local person or exercise happens to have the file's number.
  Record record = project->record;
  int32_t mapped = 0;
  for (const auto& [label, step] : {std::pair{u"EMGCAL:SUBJECTIDCODE", &ImportCopy::mapPerson},
                                    std::pair{u"EMGCAL:MACHINEIDCODE", &ImportCopy::mapExercise}}) {
    const FieldDef* f = record.table().field(label);
    // A project's person or exercise of 0 stays 0 and is not mapped.
    if (record.get<int32_t>(f) != 0)
      if (QString why = mapNumber(f, record, step, mapped); !why.isEmpty())
        return QStringLiteral("its EMG calibration project %1: %2").arg(fileProject).arg(why);
  }
  int32_t stored = 0;
  if (QString why = insertNumbered(table(QStringLiteral("EMGCalibration")), record, stored); !why.isEmpty()) return why;
  // Paired as file then database number, so later tests naming the same project reuse it.
  projectPairs_.push_back({fileProject, stored});
  test.set(field, stored);
  return {};
}

}  // namespace kinovar::exchange
