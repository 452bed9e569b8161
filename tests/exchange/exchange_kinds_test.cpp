// Every exchange kind through the writer and the import, checked by the independent reading of
// the files; and the cases where a kind's own rules decide.
#include "import_fixture.h"
#include "tables/dictionary.h"

namespace kinovar::exchange::testing {
namespace {

using tables::FieldDef;
using tables::FieldType;
using tables::Record;
using Ended = ImportOutcome::Ended;

// Opens the table under `label` and returns its access even when opening fails, so the failure
// shows as a test failure naming the label.
tables::TableAccess& tableOf(const QString& label) {
  tables::TableAccess& access = tables::TableAccess::of(label);
  EXPECT_TRUE(access.open()) << label.toStdString();
  return access;
}

// A value in every field of a record, each field and row its own, from `seed`.
void fillEvery(Record& record, int seed) {
  // `i` counts columns from 1, so with seed 1 the first column at element 0 gets n = 1*31 + 1*7 +
  // 0 = 38; columns step n by 7, elements by 1 and each seed by 31.
  int i = 0;
  for (const FieldDef* f : record.table().columns()) {
    ++i;
    for (int e = 0; e < f->elements; ++e) {
      const int n = seed * 31 + i * 7 + e;
      switch (f->type) {
        // Strings are cut to the field's length, so with a length of 2 the value v38 is stored as
        // v3.
        case FieldType::String: record.setText(f, u"v%1"_s.arg(n).left(f->length), e); break;
        // Memo and blob setters take no element index, so these fields get the same value on every
        // pass of the element loop.
        case FieldType::Memo: record.setText(f, u"note %1"_s.arg(n)); break;
        case FieldType::Blob: record.setBlob(f, QByteArray::number(n)); break;
        case FieldType::SReal:
        // The quarter added to n is exact in binary floating point.
        case FieldType::Real: record.setNumber(f, n + 0.25, e); break;
        // The modulo plus one keeps every value at least 1 and at most 250, 9000 or 30000; seed 1,
        // column 1, element 0 gives a byte of 38 % 250 + 1 = 39.
        case FieldType::Byte: record.setNumber(f, n % 250 + 1, e); break;
        case FieldType::Decimal: record.setNumber(f, n % 9000 + 1, e); break;
        default: record.setNumber(f, n % 30000 + 1, e); break;
      }
    }
  }
}

// Builds tests of any exchange kind from the kind's own header, field and child-table names, so
// one set of helpers serves all twelve kinds.
class ExchangeKindTest : public ImportFixture {
 protected:
  // Numbers of the stored records a test points at, in the order person, exercise, group, project;
  // 0 in `group` or `project` is what the group 0 and project 0 cases use.
  struct Refs {
    int person = 0, exercise = 0, group = 0, project = 0;
  };

  // A test of `kind` numbered `number`, every field filled from `seed`, with `rows` rows in each
  // child table whose further key values start at 0 (block 0, channel code 0).
  static int32_t kindTest(const ExchangeKind& kind, int number, int seed, Refs refs, int rows = 4) {
    tables::TableAccess& header = tableOf(kind.header);
    Record& test = header.record();
    test.clear();
    fillEvery(test, seed);
    // The key and reference fields overwrite the filled values, so they are exact while every
    // other field keeps its seed-derived value.
    test.set(kind.testNumberField, number);
    test.set(kind.personField, refs.person);
    test.set(kind.groupField, refs.group);
    // Only kinds that name an exercise or a project field get one set.
    if (!kind.exerciseField.isEmpty()) test.set(kind.exerciseField, refs.exercise);
    if (!kind.projectField.isEmpty()) test.set(kind.projectField, refs.project);
    EXPECT_TRUE(header.add()) << header.errorText().toStdString();
    for (const ChildTable& child : kind.children) {
      tables::TableAccess& into = tableOf(child.table);
      // The child key's components give the row keys: the first ties a row to the test, the second
      // numbers rows 0 to rows-1, the third alternates 0 and 1, so with 4 rows the keys are
      // (n,0,0), (n,1,1), (n,2,0), (n,3,1).
      const auto& components = into.key(child.key)->components;
      for (int j = 0; j < rows; ++j) {
        into.record().clear();
        // Each row gets its own seed, seed*100 + j, so test 1's rows use 100 to 103 and test 2's
        // use 200 to 203.
        fillEvery(into.record(), seed * 100 + j);
        into.record().set(components[0], number);
        if (components.size() > 1) into.record().set(components[1], j);
        if (components.size() > 2) into.record().set(components[2], j % 2);
        EXPECT_TRUE(into.add()) << into.errorText().toStdString();
      }
    }
    return number;
  }

  // Anna (in Juniors, then Seniors) with a test in Seniors and one without group, Bert with one
  // in Juniors; two exercises with reference levels; one EMG calibration project (Bert's)
  // named by Anna's two tests.
  QString kindFile(const ExchangeKind& kind) {
    // The records are stored in the separate program folder exportFrom provides, and the three
    // returned numbers are the tests written into the file.
    return exportFrom(kind.extension, [&kind] {
      const int anna = store("ATHLETE", {{"ATH:ATHNAME", u"Anna"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
      const int bert = store("ATHLETE", {{"ATH:ATHNAME", u"Bert"_s}, {"ATH:BIRTH", 61000}, {"ATH:SEX", 1}});
      const int juniors = group(u"Juniors"_s), seniors = group(u"Seniors"_s);
      member(juniors, anna);
      member(seniors, anna);
      member(juniors, bert);
      const int press = exercise(u"Press"_s, 1), rowing = exercise(u"Rowing"_s, 2);
      level(anna, press, 80);
      level(bert, rowing, 60);
      // Bert's project on Rowing; tests 1 and 2, Anna's, point at it while test 3 has none.
      const int project = store("EMGCalibration", {{"EMGCAL:SUBJECTIDCODE", bert}, {"EMGCAL:MACHINEIDCODE", rowing},
                                                   {"EMGCAL:CALIBRATIONLOAD", 12.5}, {"EMGCAL:TIME", u"10:15"_s}});
      // Test 1 is Anna on Press in Seniors with the project, test 2 Anna on Rowing with group 0
      // and the project, test 3 Bert on Rowing in Juniors without a project.
      return std::vector<int32_t>{kindTest(kind, 1, 1, {anna, press, seniors, project}),
                                  kindTest(kind, 2, 2, {anna, rowing, 0, project}),
                                  kindTest(kind, 3, 3, {bert, rowing, juniors, 0})};
    });
  }

  // Anna (in Juniors, then Seniors), the exercise Press and a calibration project of hers.
  static Refs basics() {
    // The returned group is 0, so tests built from these refs carry no group of their own; the two
    // memberships are there for the cases that decide group 0.
    const int anna = person(u"Anna"_s);
    const int juniors = group(u"Juniors"_s), seniors = group(u"Seniors"_s);
    member(juniors, anna);
    member(seniors, anna);
    const int press = exercise(u"Press"_s, 1);
    return {anna, press, 0, store("EMGCalibration", {{"EMGCAL:SUBJECTIDCODE", anna}, {"EMGCAL:MACHINEIDCODE", press}})};
  }

  // A database with persons, groups, exercises, projects and tests of the kind, whose highest
  // numbers are not stored last; its test 5 is the file's test 3.
  void kindTarget(const ExchangeKind& kind) {
    // Each pair is stored highest number first (50 before 7, 30 before 3, 9 before 4, 20 before
    // 2), so the highest number is never the last stored.
    addAsIs("ATHLETE", {{"ATH:ATHID", 50}, {"ATH:ATHNAME", u"Carl"_s}});
    addAsIs("ATHLETE", {{"ATH:ATHID", 7}, {"ATH:ATHNAME", u"Dora"_s}, {"ATH:BIRTH", 60000}, {"ATH:SEX", 2}});
    addAsIs("Group", {{"GRO:GROUPNO", 30}, {"GRO:GROUPDESCR", u"Seniors"_s}});
    addAsIs("Group", {{"GRO:GROUPNO", 3}, {"GRO:GROUPDESCR", u"Veterans"_s}});
    addAsIs("Group2", {{"GRO2:IDNO", 20}, {"GRO2:GROUPNO", 30}, {"GRO2:ATHID", 50}});
    addAsIs("MACHINE", {{"MAC:MACHINEID", 9}, {"MAC:MACHINE", u"Bench"_s}, {"MAC:MACHINETYPE", 3}});
    addAsIs("MACHINE", {{"MAC:MACHINEID", 4}, {"MAC:MACHINE", u"Squat"_s}, {"MAC:MACHINETYPE", 4}});
    addAsIs("EMGCalibration", {{"EMGCAL:PROJECTNO", 20}, {"EMGCAL:SUBJECTIDCODE", 50}});
    addAsIs("EMGCalibration", {{"EMGCAL:PROJECTNO", 2}, {"EMGCAL:SUBJECTIDCODE", 7}});
    // Test 40 points at Carl, Bench, Seniors and project 20.
    kindTest(kind, 40, 40, {50, 9, 30, 20});
    // Seed 3 gives test 5 the same field values as the file's test 3, so importing the file counts
    // it as a duplicate; its own references are Dora, Squat, Veterans and no project.
    kindTest(kind, 5, 3, {7, 4, 3, 0});
    context.releaseSlots();
  }

};

class EveryKind : public ExchangeKindTest, public ::testing::WithParamInterface<const char*> {
 protected:
  const ExchangeKind& kind() const { return *kindOfExtension(QString::fromLatin1(GetParam())); }
};

// The target is copied after kindTarget and before the import, so the independent check is given
// the database as it was before.
TEST_P(EveryKind, RoundTripCheckedByAnIndependentReading) {
  const QString file = kindFile(kind());
  kindTarget(kind());
  const QString before = keepTarget();

  const ImportOutcome outcome = import(file);

  // Of the file's three tests two are new and one matches the stored test 5.
  ASSERT_EQ(outcome.ended, Ended::Copied) << outcome.message.toStdString();
  EXPECT_EQ(outcome.imported, 2);  // the file's test 3 is the database's test 5
  EXPECT_EQ(outcome.duplicates, 1);
  EXPECT_EQ(outcome.listed, QStringList{});
  // An empty string means the reference script printed nothing and exited with 0.
  EXPECT_EQ(independentCheck(kind().extension, file, before), QString());
}

// Into an empty database all three tests come in, the same file again finds all three stored, and
// one changed duplicate field of test 2 makes it new: 3 + 1 = 4 header records.
TEST_P(EveryKind, TheSameFileTwiceThenOneChangedDuplicateField) {
  const QString file = kindFile(kind());
  ASSERT_EQ(import(file).imported, 3);

  const ImportOutcome again = import(file);
  EXPECT_EQ(again.ended, Ended::AllDuplicates);
  EXPECT_EQ(again.duplicates, 3);

  // The smallest change a stored real can show still makes another test.
  const QString field = kind().duplicateFields.last();
  const FieldDef* def = tables::Dictionary::instance().table(kind().header)->field(field);
  // A real field is raised by 0.0009765625, which is 2 to the power -10 and exact in binary; any
  // other field type is raised by 1.
  const bool real = def->type == FieldType::SReal || def->type == FieldType::Real;
  // The UPDATE goes to the file's table for the header, named by twinOf, and touches only the test
  // numbered 2.
  ASSERT_TRUE(sqlExec(file, u"UPDATE \"%1\" SET \"%2\" = \"%2\" + %3 WHERE TESTNO = 2"_s.arg(
                                kind().twinOf(kind().header), def->name, real ? u"0.0009765625"_s : u"1"_s)));
  const ImportOutcome changed = import(file);
  EXPECT_EQ(changed.imported, 1);
  EXPECT_EQ(changed.duplicates, 2);
  EXPECT_EQ(count(kind().header), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values("MP5", "TR5", "RE5", "JM5", "SP5", "RU5", "AD5", "PL5", "YM5", "IS5", "YO5",
                                           "AV5"));

// The cases where a kind's own rules decide, one import each.
class KindCase : public ExchangeKindTest, public ::testing::WithParamInterface<size_t> {
 public:
  using Fill = std::function<std::vector<int32_t>(const ExchangeKind&)>;
  // One case: the kind, the tests its source holds, SQL run on the file, and a query whose text
  // result after the import must equal `expected`.
  struct Case {
    const char* name;
    const char* kind;
    Fill fill;
    QString fileChange;  // SQL on the file before the import
    QString query;       // on the database after it
    QString expected;
    // By default no message is listed and the target holds nothing before the import.
    QStringList listed = {};
    std::function<void()> target = {};
  };
  // Among the cases, group 0 is kept as 0 with no membership by IS5, while TR5 gives it Anna's
  // first group, Juniors, since she joined Juniors before Seniors.
  static const std::vector<Case>& cases() {
    // A function-local static built on first call; the instantiation below calls cases() for its
    // range, so each added case is one more test.
    static const std::vector<Case> all{
      {"blocks 1 to 25 come in key order under the new number", "PL5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics(), 25)}; },
       u"UPDATE ForcePlatformTest2EXP SET SUBTESTNO = 25 - SUBTESTNO, DATACODE = 1"_s,
       u"SELECT group_concat(TESTNO || '/' || SUBTESTNO) FROM (SELECT * FROM ForcePlatformTest2 ORDER BY _row)"_s,
       [] {
         // The file change reverses the blocks, 0 to 24 becoming 25 to 1, and sets DATACODE to 1
         // in each row; stored in key order the expected list runs 1/1 to 1/25.
         QStringList blocks;
         for (int b = 1; b <= 25; ++b) blocks << u"1/%1"_s.arg(b);
         return blocks.join(u',');
       }()},
      {"two tests of one project make one project record", "YO5",
       [](const ExchangeKind& k) {
         // Both tests share one set of refs and so one source project; with project 20, athlete 50
         // and machine 9 in the target, both rows read 21:51:10, one above each highest number and
         // a single project for the two tests.
         const Refs refs = basics();
         return std::vector<int32_t>{kindTest(k, 1, 1, refs), kindTest(k, 2, 2, refs)};
       },
       {}, u"SELECT group_concat(t.PROJECTNO || ':' || p.SUBJECTIDCODE || ':' || p.MACHINEIDCODE) "
           "FROM VuVeTest1 t JOIN EMGCalibration p ON p.PROJECTNO = t.PROJECTNO"_s,
       u"21:51:10,21:51:10"_s, {},
       [] {
         addAsIs("EMGCalibration", {{"EMGCAL:PROJECTNO", 20}});
         addAsIs("ATHLETE", {{"ATH:ATHID", 50}});
         addAsIs("MACHINE", {{"MAC:MACHINEID", 9}, {"MAC:MACHINETYPE", 7}});
       }},
      {"a project the file lacks leaves the test without one", "AV5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics())}; },
       u"DELETE FROM EMGCalibrationEXP"_s,
       u"SELECT EMGPROJECTNO || ':' || (SELECT COUNT(*) FROM EMGCalibration) FROM AdvTest1"_s, u"0:0"_s,
       {u"Test 1: imported without its EMG calibration project 1, which is not in the file"_s}},
      {"project 0 stays 0", "AV5",
       [](const ExchangeKind& k) {
         // In this case and the one before, project 0 or a project missing from the file leaves
         // EMGPROJECTNO at 0 and adds no project record; only the missing project is listed.
         Refs refs = basics();
         refs.project = 0;
         return std::vector<int32_t>{kindTest(k, 1, 1, refs)};
       },
       {}, u"SELECT EMGPROJECTNO || ':' || (SELECT COUNT(*) FROM EMGCalibration) FROM AdvTest1"_s, u"0:0"_s},
      {"exercise 65 is mapped into the packed field; one past five digits is left out", "YO5",
       [](const ExchangeKind& k) {
         // The target's highest exercise is 99998, so test 1's exercise 65 becomes 99999 and test
         // 2's exercise 66 would become 100000, past five digits, so test 2 is left out and
         // listed.
         Refs refs = basics();
         refs.project = 0;
         addAsIs("MACHINE", {{"MAC:MACHINEID", 65}, {"MAC:MACHINETYPE", 1}});
         addAsIs("MACHINE", {{"MAC:MACHINEID", 66}, {"MAC:MACHINETYPE", 2}});
         return std::vector<int32_t>{kindTest(k, 1, 1, {refs.person, 65, 0, 0}),
                                     kindTest(k, 2, 2, {refs.person, 66, 0, 0})};
       },
       {}, u"SELECT group_concat(MACHINEIDCODE) || ':' || (SELECT MAX(MACHINEID) FROM MACHINE) FROM VuVeTest1"_s,
       u"99999:99999"_s,
       {u"Test 2: its exercise would be number 100000, more than this kind of test can hold"_s},
       [] { addAsIs("MACHINE", {{"MAC:MACHINEID", 99998}, {"MAC:MACHINETYPE", 9}}); }},
      {"group 0 of an older kind stays 0, without a membership", "IS5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics())}; },
       {}, u"SELECT GROUPNO || ':' || (SELECT COUNT(*) FROM Group2) FROM IsoTest"_s, u"0:0"_s},
      {"group 0 of a training takes the person's first group", "TR5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics())}; },
       {}, u"SELECT g.GROUPDESCR FROM TRAIN1 t JOIN \"Group\" g ON g.GROUPNO = t.GROUPNO"_s, u"Juniors"_s},
      {"a missing and an empty child table leave the test without rows", "SP5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics())}; },
       u"DROP TABLE SprintTest2EXP; DELETE FROM SprintTest3EXP"_s,
       u"SELECT COUNT(*) || ':' || (SELECT COUNT(*) FROM SprintTest2) || ':' || (SELECT COUNT(*) FROM SprintTest3) "
       "FROM SprintTest1"_s,
       u"1:0:0"_s},
      {"rows of no test in the file are ignored", "RU5",
       [](const ExchangeKind& k) { return std::vector<int32_t>{kindTest(k, 1, 1, basics())}; },
       u"UPDATE RunAnalyse2EXP SET TESTNO = 99 WHERE _row IN (SELECT _row FROM RunAnalyse2EXP LIMIT 3)"_s,
       u"SELECT (SELECT COUNT(*) FROM RunAnalyse1) || ':' || COUNT(*) FROM RunAnalyse2"_s, u"1:1"_s},
      {"a curve block of the wrong length leaves its test out", "AV5",
       [](const ExchangeKind& k) {
         // Test 1's curve row with REPNO 2 is replaced by a zero blob of 2396 bytes; test 1 is
         // listed as damaged and left out, and file test 2 comes in as test 1 with its four rows,
         // giving 1:4.
         Refs refs = basics();
         refs.project = 0;
         return std::vector<int32_t>{kindTest(k, 1, 1, refs), kindTest(k, 2, 2, refs)};
       },
       u"UPDATE AdvTest2EXP SET DATA = zeroblob(2396) WHERE TESTNO = 1 AND REPNO = 2"_s,
       u"SELECT group_concat(TESTNO) || ':' || (SELECT COUNT(*) FROM AdvTest2) FROM AdvTest1"_s, u"1:4"_s,
       {u"Test 1: a row of it in AdvTest2EXP is damaged"_s}},
      {"a damaged packed decimal leaves its test out", "YO5",
       [](const ExchangeKind& k) {
         // Test 2's MACHINEIDCODE in the file becomes 123456, six digits where the packed field
         // holds five, so only test 1 reaches VuVeTest1.
         Refs refs = basics();
         refs.project = 0;
         return std::vector<int32_t>{kindTest(k, 1, 1, refs), kindTest(k, 2, 2, refs)};
       },
       u"UPDATE VuVeTest1EXP SET MACHINEIDCODE = 123456 WHERE TESTNO = 2"_s,
       u"SELECT COUNT(*) FROM VuVeTest1"_s, u"1"_s, {u"Test 2: a value of it is damaged"_s}},
  };
    return all;
  }
};

// Exports the case's tests from a separate source, changes the file, prepares the target, then
// imports and compares the ending, the listed messages and the query's text.
TEST_P(KindCase, ComesInAsItsKindSays) {
  const auto& c = cases()[GetParam()];
  SCOPED_TRACE(c.name);
  const ExchangeKind& kind = *kindOfExtension(QString::fromLatin1(c.kind));
  const QString file = exportFrom(kind.extension, [&] { return c.fill(kind); });
  if (!c.fileChange.isEmpty()) {
    ASSERT_TRUE(sqlExec(file, c.fileChange));
  }
  if (c.target) c.target();
  context.releaseSlots();

  const ImportOutcome outcome = import(file);

  EXPECT_EQ(outcome.ended, Ended::Copied) << outcome.message.toStdString();
  EXPECT_EQ(outcome.listed, c.listed);
  // In the RU5 case three of the four child rows move to test 99, leaving 1:1; in SP5 a dropped
  // and an emptied child table leave one header and no rows, 1:0:0.
  EXPECT_EQ(sql(c.query).toString(), c.expected);
}

// One test for each index of cases().
INSTANTIATE_TEST_SUITE_P(Cases, KindCase, ::testing::Range(size_t(0), KindCase::cases().size()));

// Checks each kind's names against the table dictionary: the header and its fields, a unique
// one-field test key, the child tables with their keys, and every listed table.
TEST(ExchangeKinds, NameOnlyFieldsAndKeysOfTheirTables) {
  const auto& dictionary = tables::Dictionary::instance();
  ASSERT_EQ(exchangeKinds().size(), 12u);
  for (const ExchangeKind& kind : exchangeKinds()) {
    SCOPED_TRACE(kind.extension.toStdString());
    const tables::TableDef* header = dictionary.table(kind.header);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(kind.has(kind.header));
    // Test number, person and group fields and every duplicate field must exist in the header;
    // exercise and project fields only when the kind names them.
    for (const QString& f : QStringList{kind.testNumberField, kind.personField, kind.groupField} + kind.duplicateFields)
      EXPECT_NE(header->field(f), nullptr) << f.toStdString();
    for (const QString& f : {kind.exerciseField, kind.projectField})
      if (!f.isEmpty()) {
        EXPECT_NE(header->field(f), nullptr) << f.toStdString();
      }
    const tables::KeyDef* testKey = header->key(kind.testKey);
    ASSERT_NE(testKey, nullptr);
    // The test key must be unique and hold the test number field alone.
    EXPECT_TRUE(testKey->unique && testKey->components.size() == 1 &&
                testKey->components.front() == header->field(kind.testNumberField));
    for (const ChildTable& child : kind.children) {
      const tables::TableDef* rows = dictionary.table(child.table);
      ASSERT_NE(rows, nullptr) << child.table.toStdString();
      EXPECT_TRUE(kind.has(child.table));
      ASSERT_NE(rows->key(child.key), nullptr) << child.key.toStdString();
    }
    for (const ExchangeTable& t : kind.tables) EXPECT_NE(dictionary.table(t.table), nullptr) << t.table.toStdString();
    // A kind carries EMGCalibration exactly when it names a project field, and MACHINE exactly
    // when it names an exercise field.
    EXPECT_EQ(kind.has(u"EMGCalibration"_s), !kind.projectField.isEmpty());
    EXPECT_EQ(kind.has(u"MACHINE"_s), !kind.exerciseField.isEmpty());
  }
}

}  // namespace
}  // namespace kinovar::exchange::testing
