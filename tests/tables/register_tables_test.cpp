/*
 * Checks the register and reference catalogue first as plain declarations and as the resolved
 * Dictionary::instance(), which needs no files, then as stored tables on a scratch home. The
 * declaration tests add up keys, relations, checks, defaults and field types, and compare sample
 * layouts, keys and relations against fixed figures. RegisterTablesStoredTest gives each test data
 * and lang folders, an active context released at teardown, and the ENU language code, so the
 * range check, the standard-exercise lookup, the EMG defaults and the case-blind sensor key run on
 * real rows. The language code set by setLanguageCode decides the file names of STDMachine and
 * Sport. Tests that change it rely on the next SetUp to put ENU back.
 */
#include "tables/catalogue/catalogue.h"
#include "tables/dictionary.h"
#include "tables/name_variables.h"
#include "tables/reference_files.h"
#include "tables/standard_exercises.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

// Register declarations come first, then the reference declarations moved in after them; the count
// test expects 17 tables in all.
std::vector<TableDecl> areaTables() {
  std::vector<TableDecl> tables = catalogue::registerTables();
  for (auto& t : catalogue::referenceTables()) tables.push_back(std::move(t));
  return tables;
}

// The figures of the registers' and reference tables' catalogue, counted from the declarations
// (relations to test tables resolve only once those are declared too).
TEST(RegisterTablesTest, CountsMatchTheCatalogue) {
  // Each boolean adds 0 or 1. A relation counts as a cascade only if both update and delete
  // cascade, and as unlinked only if both are None. A mixed relation would count as neither, so 35
  // plus 5 equalling the 40 relations shows that none here is mixed.
  int keys = 0, keyless = 0, unique = 0, primary = 0, numbered = 0, emptyOut = 0, cascades = 0,
      unlinked = 0, relations = 0, checks = 0, defaults = 0, tablesWithDefaults = 0, memos = 0,
      blobs = 0, lang = 0;
  // Counted from the declarations rather than the dictionary, so each relation counts once, on its
  // parent's children list, whether or not its child is declared.
  const auto tables = areaTables();
  for (const TableDecl& t : tables) {
    keys += int(t.keys.size());
    // A table with no keys adds 1 here; the catalogue expects none.
    keyless += t.keys.empty();
    for (const KeyDecl& k : t.keys) {
      unique += k.isUnique;
      primary += k.isPrimary;
      // A key counts as numbered when its numberedPosition is anything but 0.
      numbered += k.numberedPosition != 0;
      emptyOut += k.excludesEmpty;
    }
    for (const RelationDecl& r : t.children) {
      ++relations;
      cascades += r.onUpdate == Action::Cascade && r.onDelete == Action::Cascade;
      unlinked += r.onUpdate == Action::None && r.onDelete == Action::None;
    }
    checks += int(t.checks.size());
    defaults += int(t.defaults.size());
    // A table counts once however many defaults it declares: 16 defaults spread over 3 tables.
    tablesWithDefaults += !t.defaults.empty();
    for (const FieldDecl& f : t.fields) {
      memos += f.type == FieldType::Memo;
      blobs += f.type == FieldType::Blob;
    }
    // Four of the 17 tables live in the language database.
    lang += t.database == Database::Lang;
  }
  EXPECT_EQ(tables.size(), 17u);
  EXPECT_EQ(keys, 40);
  EXPECT_EQ(keyless, 0);
  EXPECT_EQ(unique, 14);
  EXPECT_EQ(primary, 10);
  EXPECT_EQ(numbered, 9);
  // 37 of the 40 keys leave out records whose key value is empty.
  EXPECT_EQ(emptyOut, 37);
  EXPECT_EQ(relations, 40);
  EXPECT_EQ(cascades, 35);
  EXPECT_EQ(unlinked, 5);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(defaults, 16);
  EXPECT_EQ(tablesWithDefaults, 3);
  EXPECT_EQ(memos, 4);
  EXPECT_EQ(blobs, 1);
  EXPECT_EQ(lang, 4);
}

// Offsets and sizes are in bytes. ATH:BIRTH takes 170 to 173 and ATH:GENERALDATA starts right
// after at 174. Its 44 bytes run to 217, so ATH:SHORTFORM at 216 and 217 lies inside it.
TEST(RegisterTablesTest, FieldOffsets) {
  const Dictionary& dictionary = Dictionary::instance();
  struct Expect {
    const char* table;
    const char* field;
    int offset, size;
  };
  for (const Expect& e : {Expect{"ATHLETE", "ATH:BIRTH", 170, 4},
                          Expect{"ATHLETE", "ATH:GENERALDATA", 174, 44},
                          Expect{"ATHLETE", "ATH:SHORTFORM", 216, 2},
                          Expect{"MACHINE", "MAC:ENCODERNO", 50, 1},
                          Expect{"MACHINE", "MAC:SENSORDESCR", 51, 20},
                          Expect{"Sensor", "SEN:GAINP", 49, 16},
                          Expect{"Sensor", "SEN:ENCODERTICKSMETER", 73, 4},
                          Expect{"SensorLog", "SEL:ENCODERTICKSREV", 56, 4},
                          Expect{"EMGCalibration", "EMGCAL:EMG1", 44, 1},
                          Expect{"EMGCalibration", "EMGCAL:EMG4MAX", 134, 2},
                          Expect{"EMGCalibration2", "EMGCAL2:EMG4MAX", 120, 2},
                          Expect{"EMGCalibration3", "EMGCAL3:EMG2", 53, 1},
                          Expect{"EMGCalibration3", "EMGCAL3:EMG8MAX", 212, 2},
                          Expect{"ExcersiseExportFile", "EXPFILE:FILENAME4", 154, 50},
                          Expect{"STDMachine", "STDMAC1:BODYWEIGHTPERCENT", 42, 4},
                          Expect{"ShuttleData", "SHUD:VO2", 20, 4}}) {
    // ASSERT ends the test at the first table or field that is not found, so a missing one is
    // never dereferenced.
    const TableDef* table = dictionary.table(QString::fromLatin1(e.table));
    ASSERT_NE(table, nullptr) << e.table;
    const FieldDef* f = table->field(QString::fromLatin1(e.field));
    ASSERT_NE(f, nullptr) << e.field;
    EXPECT_EQ(f->offset, e.offset) << e.field;
    EXPECT_EQ(f->size, e.size) << e.field;
  }
  // Looked up by the bare name without the ATH: prefix, unlike the labels above; the 44-byte field
  // reports 15 members.
  EXPECT_EQ(dictionary.table(u"ATHLETE")->field(u"GENERALDATA")->memberCount, 15);
}

TEST(RegisterTablesTest, KeyDeclarations) {
  const Dictionary& dictionary = Dictionary::instance();
  struct Expect {
    const char* table;
    const char* key;
    std::vector<const char*> components;
    bool unique, primary, emptyOut;
    int numbered;
    const char* description;
  };
  // Descriptions mostly repeat the key label, but both machine keys carry the text Machine key.
  // ATH:AthNameKey and SPO:KeySportCode are the only keys here that keep empty values.
  const std::vector<Expect> expected = {
      {"Group2", "GRO2:KeyGroupAth", {"GRO2:GROUPNO", "GRO2:ATHID"}, true, false, true, 0,
       "GRO2:KeyGroupAth"},
      {"Group2", "GRO2:KeyIdNo", {"GRO2:IDNO"}, true, true, true, 1, "GRO2:KeyIdNo"},
      {"ATHLETE", "ATH:AthNameKey", {"ATH:ATHNAME"}, false, false, false, 0, "ATH:AthNameKey"},
      {"MACHINE", "MAC:MACHINEKEY", {"MAC:MACHINE"}, false, false, false, 0, "Machine key"},
      {"STDMachine", "STDMAC1:MACHINEKEY", {"STDMAC1:MACHINE"}, false, false, true, 0,
       "Machine key"},
      {"SensorLog", "SEL:DateKey", {"SEL:DATE", "SEL:TIME", "SEL:SENSORTYPE", "SEL:SENSORDESCR"},
       false, false, true, 0, "SEL:DateKey"},
      {"Sensor", "SEN:SensorDescrKey", {"SEN:SENSORDESCR"}, true, true, true, 0,
       "SEN:SensorDescrKey"},
      {"RefLevel", "REF:KeyPerExe", {"REF:PERSONID", "REF:EXERCISEID"}, true, false, true, 0,
       "REF:KeyPerExe"},
      {"ExcersiseExportFile", "EXPFILE:KeyId", {"EXPFILE:ID"}, true, false, true, 1,
       "EXPFILE:KeyId"},
      {"Sport", "SPO:KeySportCode", {"SPO:SPORT"}, false, false, false, 0, "SPO:KeySportCode"},
      {"ShuttleData", "SHUD:KeyLevShut", {"SHUD:LEVEL", "SHUD:SHUTTLE"}, false, false, true, 0,
       "SHUD:KeyLevShut"},
  };
  for (const Expect& e : expected) {
    // The table pointer is used unchecked, so every table named in the expectations must exist;
    // only the key is asserted.
    const KeyDef* key = dictionary.table(QString::fromLatin1(e.table))->key(QString::fromLatin1(e.key));
    ASSERT_NE(key, nullptr) << e.key;
    // The sizes are asserted first so that indexing key->components stays within range in the
    // loop.
    ASSERT_EQ(key->components.size(), e.components.size()) << e.key;
    for (size_t i = 0; i < e.components.size(); ++i)
      EXPECT_EQ(key->components[i]->label, QString::fromLatin1(e.components[i])) << e.key;
    EXPECT_EQ(key->label, QString::fromLatin1(e.key));
    EXPECT_EQ(key->unique, e.unique) << e.key;
    EXPECT_EQ(key->primary, e.primary) << e.key;
    EXPECT_EQ(key->excludeEmpty, e.emptyOut) << e.key;
    EXPECT_EQ(key->numbered, e.numbered) << e.key;
    EXPECT_EQ(key->description, QString::fromLatin1(e.description)) << e.key;
  }
}

// Each expected relation is sought among the parent's children by child label. It must have
// exactly one link pair and the same action on update and delete.
TEST(RegisterTablesTest, RelationsAmongTheRegisters) {
  const Dictionary& dictionary = Dictionary::instance();
  struct Expect {
    const char* parent;
    const char* child;
    const char* childKey;
    const char* parentField;
    const char* childField;
    Action action;
  };
  for (const Expect& e :
       {Expect{"Group", "Group2", "GRO2:KeyGroupNo", "GRO:GROUPNO", "GRO2:GROUPNO", Action::Cascade},
        Expect{"ATHLETE", "Group2", "GRO2:KeyAthId", "ATH:ATHID", "GRO2:ATHID", Action::Cascade},
        Expect{"MACHINE", "RefLevel", "REF:KeyExreciseId", "MAC:MACHINEID", "REF:EXERCISEID",
               Action::Cascade},
        Expect{"Sport", "ATHLETE", "ATH:KeySportIdCode", "SPO:SPORTID", "ATH:SPORTIDCODE",
               Action::None},
        Expect{"STDMacPic", "STDMachine", "STDMAC1:KeySTDMachineId", "STDMAC2:STDMACHINEID",
               "STDMAC1:STDMACHINEID", Action::None},
        Expect{"ExcersiseExportFile", "MACHINE", "MAC:MachineIdKey", "EXPFILE:ID", "MAC:MACHINEID",
               Action::None}}) {
    const TableDef* parent = dictionary.table(QString::fromLatin1(e.parent));
    const RelationDef* found = nullptr;
    // If a parent held two relations to the same child, the last match would be the one checked.
    for (const RelationDef* r : parent->children)
      if (r->child->label == QString::fromLatin1(e.child)) found = r;
    ASSERT_NE(found, nullptr) << e.parent << " -> " << e.child;
    EXPECT_EQ(found->childKey->label, QString::fromLatin1(e.childKey));
    ASSERT_EQ(found->links.size(), 1u);
    EXPECT_EQ(found->links[0].first->label, QString::fromLatin1(e.parentField));
    EXPECT_EQ(found->links[0].second->label, QString::fromLatin1(e.childField));
    EXPECT_EQ(found->onUpdate, e.action);
    EXPECT_EQ(found->onDelete, e.action);
    // The child side knows its parent as a lookup.
    const auto& parents = found->child->parents;
    // The same RelationDef object must appear in the child's parents, so the dictionary links each
    // relation from both ends.
    EXPECT_NE(std::find(parents.begin(), parents.end(), found), parents.end());
  }
}

// The alias stores under Sensor's label and file and repeats its layout field by field. Names are
// compared rather than labels, because the alias uses the prefix SEA: and Sensor uses SEN:.
TEST(RegisterTablesTest, SensorAliasSharesTheSensorFileAndLayout) {
  const Dictionary& dictionary = Dictionary::instance();
  const TableDef& sensor = *dictionary.table(u"Sensor");
  const TableDef& alias = *dictionary.table(u"SensorAlias");
  EXPECT_EQ(alias.aliasOf, &sensor);
  EXPECT_EQ(alias.storedName(), sensor.label);
  EXPECT_EQ(alias.fileName(), sensor.fileName());
  ASSERT_EQ(alias.fields.size(), sensor.fields.size());
  for (size_t i = 0; i < sensor.fields.size(); ++i) {
    EXPECT_EQ(alias.fields[i].name, sensor.fields[i].name);
    EXPECT_EQ(alias.fields[i].type, sensor.fields[i].type);
    EXPECT_EQ(alias.fields[i].offset, sensor.fields[i].offset);
    EXPECT_EQ(alias.fields[i].size, sensor.fields[i].size);
  }
  // The alias's key has its own label under its own prefix and keeps the uniqueness of Sensor's
  // key.
  EXPECT_EQ(alias.key(u"SEA:SensorDescrKey")->unique, true);
}

// Across every table of the dictionary the flag is true for Sport and false for each other table.
TEST(RegisterTablesTest, OnlySportHasOneBufferForTheProcess) {
  for (const auto& t : Dictionary::instance().tables())
    EXPECT_EQ(t->processWideBuffer, t->label == u"Sport") << t->label.toStdString();
}

TEST(RegisterTablesTest, LanguageCodeNamesTheReferenceFiles) {
  const Dictionary& dictionary = Dictionary::instance();
  struct Case {
    const char* code;
    const char* std;
    const char* sport;
  };
  // The code is appended to the base name: DEU gives lang\STDDEU, three spaces give lang\STD with
  // no suffix, and ENU gives lang\STDENU. The last case leaves the code at ENU.
  for (const Case& c : {Case{"DEU", R"(lang\STDDEU)", R"(lang\SPODEU)"},
                        Case{"   ", R"(lang\STD)", R"(lang\SPO)"},
                        Case{"ENU", R"(lang\STDENU)", R"(lang\SPOENU)"}}) {
    setLanguageCode(QString::fromLatin1(c.code));
    EXPECT_EQ(LanguageCode(), QString::fromLatin1(c.code));
    EXPECT_EQ(dictionary.table(u"STDMachine")->fileName(), QString::fromLatin1(c.std));
    EXPECT_EQ(dictionary.table(u"Sport")->fileName(), QString::fromLatin1(c.sport));
  }
}

// The checks and defaults as the table layer applies them, on a scratch program folder.
class RegisterTablesStoredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(home.root()).mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QDir(home.root()).mkpath(QStringLiteral("lang")));
    // ENU makes STDMachine resolve to lang\STDENU, the file the stored tests write.
    setLanguageCode(QStringLiteral("ENU"));
  }
  void TearDown() override { context.releaseSlots(); }

  testing::TempHome home;
  ThreadContext context{QStringLiteral("register tables")};
  // Members are built in declaration order, so the activation wraps an already built context. In
  // reverse order at destruction, the activation ends before the context goes.
  ContextActivation active{context};
};

TEST_F(RegisterTablesStoredTest, EncoderNumberRange) {
  TableAccess& machine = TableAccess::of(u"MACHINE");
  const FieldDef* encoder = machine.field(u"MAC:ENCODERNO");
  // The accepted range is 1 to 16. The pairs test both edges: 0 and 17 fail, while 1 and 16 pass.
  for (const auto& [value, passes] : {std::pair{0, false}, {1, true}, {16, true}, {17, false}}) {
    machine.record().set(encoder, value);
    EXPECT_EQ(machine.checkField(encoder, false), passes) << value;
  }
}

TEST_F(RegisterTablesStoredTest, StandardExerciseMustBeInTheCurrentLanguageFile) {
  TableAccess& standard = TableAccess::of(u"STDMachine");
  ASSERT_TRUE(standard.open());
  standard.record().clear();
  standard.record().setText(standard.field(u"STDMAC1:MACHINE"), QStringLiteral("Leg press"));
  ASSERT_TRUE(standard.insert(Prompting::Silent));  // numbered on insert
  // The identifier is read back after the insert, since the number is assigned by the insert and
  // not by the test.
  const int stored = standard.record().get<int>(u"STDMAC1:STDMACHINEID");
  standard.close();

  TableAccess& machine = TableAccess::of(u"MACHINE");
  const FieldDef* id = machine.field(u"MAC:STDMACHINEID");
  machine.record().set(id, stored);
  EXPECT_TRUE(machine.checkField(id, false));
  // An identifier one past the stored one is not in the file, so the check fails.
  machine.record().set(id, stored + 1);
  EXPECT_FALSE(machine.checkField(id, false));

  // Another language's file does not hold the exercise.
  setLanguageCode(QStringLiteral("DEU"));
  // With DEU the standard exercises come from another file, which does not hold the ENU row just
  // written. The code stays DEU until the next SetUp.
  machine.record().set(id, stored);
  EXPECT_FALSE(machine.checkField(id, false));
}

TEST_F(RegisterTablesStoredTest, EveryShippedStandardExercisePassesTheCheckInEveryLanguage) {
  QDir(home.root()).mkpath(QStringLiteral("lang"));
  QString error;
  // Installs the shipped reference tables so that every language file holds its standard
  // exercises; an error text is reported on failure.
  ASSERT_TRUE(installReferenceTables(&error)) << error.toStdString();
  const QString before = LanguageCode();
  TableAccess& machine = TableAccess::of(u"MACHINE");
  const FieldDef* id = machine.field(u"MAC:STDMACHINEID");
  for (const QString& code : referenceLanguageCodes()) {
    // An empty code stands for the base files and is written as three spaces, the form that names
    // lang\STD with no suffix.
    setLanguageCode(code.isEmpty() ? QStringLiteral("   ") : code);
    for (const StandardExerciseRow& row : standardExercises()) {
      machine.record().set(id, row.id);
      EXPECT_TRUE(machine.checkField(id, false)) << code.toStdString() << " " << row.id;
    }
  }
  // Puts back the code that was active before the loop.
  setLanguageCode(before);
}

TEST_F(RegisterTablesStoredTest, NewEmgSetupsStartWithMaximaOne) {
  struct Case {
    const char* table;
    int channels;
  };
  for (const Case& c : {Case{"EMGCalibration", 4}, Case{"EMGCalibration2", 4},
                        Case{"EMGCalibration3", 8}}) {
    TableAccess& setups = TableAccess::of(QString::fromLatin1(c.table));
    ASSERT_TRUE(setups.open()) << c.table;
    ASSERT_TRUE(setups.primeNewRecord(Prompting::Interactive)) << c.table;
    const QString prefix = setups.table().prefix;
    // Field names are built from the table's own prefix: for EMGCalibration3 and channel 8 this
    // gives EMGCAL3:EMG8MAX. Each must be primed to 1, and the subject link to 0.
    for (int n = 1; n <= c.channels; ++n)
      EXPECT_EQ(setups.record().get<int>(prefix + QStringLiteral("EMG%1MAX").arg(n)), 1)
          << c.table << " channel " << n;
    EXPECT_EQ(setups.record().get<int>(prefix + QStringLiteral("SUBJECTIDCODE")), 0);
    setups.close();
  }
}

TEST_F(RegisterTablesStoredTest, SensorAliasReadsTheSensorRegister) {
  TableAccess& sensor = TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensor.open());
  sensor.record().clear();
  sensor.record().set(u"SEN:SENSORTYPE", 4);
  sensor.record().setText(sensor.field(u"SEN:SENSORDESCR"), QStringLiteral("Encoder A"));
  // The row is written through Sensor, so the alias below can only find it in the shared stored
  // table.
  ASSERT_TRUE(sensor.insert(Prompting::Silent));

  TableAccess& alias = TableAccess::of(u"SensorAlias");
  ASSERT_TRUE(alias.open());
  alias.record().clear();
  alias.record().setText(alias.field(u"SEA:SENSORDESCR"), QStringLiteral("encoder a"));
  // The alias searches with the lower-case text and still finds Encoder A, so the key compares
  // descriptions without regard to case.
  ASSERT_TRUE(alias.fetch(alias.key(u"SEA:SensorDescrKey")));
  EXPECT_EQ(alias.record().get<int>(u"SEA:SENSORTYPE"), 4);
  // The two declarations keep their own buffers.
  EXPECT_EQ(sensor.record().text(sensor.field(u"SEN:SENSORDESCR")), QStringLiteral("Encoder A"));

  // Descriptions are unique regardless of letter case.
  sensor.record().setText(sensor.field(u"SEN:SENSORDESCR"), QStringLiteral("ENCODER A"));
  // A second description that differs only in case is refused by the unique key.
  EXPECT_FALSE(sensor.insert(Prompting::Silent));
  alias.close();
  sensor.close();
}

}  // namespace
}  // namespace kinovar::tables
