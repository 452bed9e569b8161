// The test tables as the catalogue declares them: the figures of the whole area, then the
// details a transcription most easily gets wrong.
#include "tables/catalogue/catalogue.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

#include <set>

namespace kinovar::tables {
namespace {

// Reads the shared dictionary; a missing label is recorded as a failure naming it, while the test
// goes on.
const TableDef& table(const char* label) {
  const TableDef* t = Dictionary::instance().table(QString::fromLatin1(label));
  EXPECT_NE(t, nullptr) << label;
  return *t;
}

// A set, so a label declared in more than one area counts once toward the 28.
std::set<QString> testTableLabels() {
  std::set<QString> labels;
  for (auto* area : {&catalogue::multichannelTestTables, &catalogue::jumpLoadTestTables,
                     &catalogue::fieldTestTables})
    for (const TableDecl& decl : area()) labels.insert(QString::fromLatin1(decl.label));
  return labels;
}

// Counts over the whole test area, so a wrong flag anywhere shifts a total even when each table
// looks plausible alone.
TEST(TestTables, FiguresOfTheArea) {
  const std::set<QString> labels = testTableLabels();
  int keys = 0, keyless = 0, primary = 0, numbered = 0, emptyOut = 0, checks = 0, defaults = 0, memos = 0;
  for (const QString& label : labels) {
    const TableDef* t = Dictionary::instance().table(label);
    ASSERT_NE(t, nullptr) << label.toStdString();
    keys += int(t->keys.size());
    // A bool adds 0 or 1, so this counts tables with no key at all.
    keyless += t->keys.empty();
    for (const KeyDef& k : t->keys) {
      primary += k.primary;
      // Any positive numbering counts once, whether it covers one component or two.
      numbered += k.numbered > 0;
      emptyOut += k.excludeEmpty;
    }
    checks += int(t->checks.size());
    defaults += int(t->defaults.size());
    for (const FieldDef& f : t->fields) memos += f.type == FieldType::Memo;
  }
  // A relation counts only when its parent lies in the area; one whose parent is outside is
  // skipped even if its child is inside.
  int relations = 0, cascading = 0;
  for (const auto& r : Dictionary::instance().relations()) {
    if (!labels.count(r->parent->label)) continue;
    ++relations;
    // Both update and delete must cascade; 14 of 14 means every relation in the area cascades both
    // ways.
    cascading += r->onUpdate == Action::Cascade && r->onDelete == Action::Cascade;
  }
  EXPECT_EQ(labels.size(), 28u);
  EXPECT_EQ(keys, 85);
  EXPECT_EQ(keyless, 0);
  EXPECT_EQ(primary, 15);
  EXPECT_EQ(numbered, 11);
  EXPECT_EQ(emptyOut, 69);
  EXPECT_EQ(relations, 14);
  EXPECT_EQ(cascading, 14);
  EXPECT_EQ(checks, 8);
  EXPECT_EQ(defaults, 0);
  EXPECT_EQ(memos, 0);
}

// Each row gives a key's full prefixed label, its components in order and its flags.
TEST(TestTables, KeysWithTheirFlags) {
  struct Expect {
    const char* table;
    const char* key;
    std::vector<const char*> components;
    bool unique, primary, emptyOut;
    int numbered;
  };
  // ADV1:KeyTestNo is unique, primary and empty-excluding yet numbered 0, while StairTest2's key
  // numbers over two components with 2.
  const Expect expected[] = {
      {"Advanced1", "ADV1:KeyTestNo", {"ADV1:TESTNO"}, true, true, true, 0},  // numbered by the window
      {"Advanced1", "ADV1:KeySubjectIdCode", {"ADV1:SUBJECTIDCODE"}, false, false, false, 0},
      {"Advanced2", "ADV2:KeyTestNo", {"ADV2:TESTNO", "ADV2:SUBTESTNO", "ADV2:DATACODE"}, false, false, false, 0},
      {"ForcePlatformTest2", "FPLT2:KeyTestNo", {"FPLT2:TESTNO", "FPLT2:SUBTESTNO", "FPLT2:DATACODE"},
       false, false, false, 0},
      {"Rehab1", "REH1:KeyTestTypeSubType", {"REH1:TESTTYPE", "REH1:SUBTYPE"}, false, false, true, 0},
      {"TESTDATA", "TES:ATHIDKEY", {"TES:ATHLETEID", "TES:MACHINEID", "TES:DATE", "TES:TIME", "TES:LOAD"},
       false, false, false, 0},
      {"TRAIN1", "TR1:TestNoKey", {"TR1:TESTNO"}, true, true, false, 1},
      {"TRAIN2", "TR2:TestNoKey", {"TR2:TESTNO", "TR2:REPNO"}, false, false, false, 0},
      {"JumpTest2", "JUMP2:KeyTestNo", {"JUMP2:TESTNO", "JUMP2:JUMPNO"}, false, false, true, 0},
      {"SprintTest1", "SPRT1:KeySortTests",
       {"SPRT1:ATHLETEID", "SPRT1:DATE", "SPRT1:TOTALDISTANCE", "SPRT1:TOTALTIME"}, false, false, true, 0},
      {"SprintTest2", "SPRT2:KeyTestDist", {"SPRT2:TESTNO", "SPRT2:DISTANCE"}, false, false, true, 0},
      {"VuVeSpin1", "YOSP1:KeyTestNo", {"YOSP1:TESTNO"}, true, false, true, 1},
      {"StairTest2", "STAIR2:KeyTestNo", {"STAIR2:TESTNO", "STAIR2:STEPNO"}, true, true, true, 2},
      {"FittsPad1", "FITS1:KeyAthId", {"FITS1:ATHID", "FITS1:NOOFTARGETS", "FITS1:DATE"}, false, false, true, 0},
  };
  for (const Expect& e : expected) {
    // Components are compared by position, so the same fields in a different order fail.
    const KeyDef* key = table(e.table).key(QString::fromLatin1(e.key));
    ASSERT_NE(key, nullptr) << e.key;
    ASSERT_EQ(key->components.size(), e.components.size()) << e.key;
    for (size_t i = 0; i < e.components.size(); ++i)
      EXPECT_EQ(key->components[i]->label, QString::fromLatin1(e.components[i])) << e.key;
    EXPECT_EQ(key->unique, e.unique) << e.key;
    EXPECT_EQ(key->primary, e.primary) << e.key;
    EXPECT_EQ(key->excludeEmpty, e.emptyOut) << e.key;
    EXPECT_EQ(key->numbered, e.numbered) << e.key;
  }
  // Descriptions are checked separately because only this key is looked at for one.
  EXPECT_EQ(table("TRAIN1").key(u"TR1:STATIDKEY")->description, u"Station identification key");
}

// Offsets of fields late in a record: a wrong type or a missed field earlier moves them even
// where the total size happens to come out right.
TEST(TestTables, FieldOffsetsFollowTheStoredLayouts) {
  // The elements count catches an array declared with the wrong dimension even when its offset
  // matches.
  struct Expect {
    const char* table;
    const char* field;
    int offset, elements;
  };
  // The detail blocks are the large arrays: 2560 elements in FPLT2:DATA against 640 in FPLT3:DATA,
  // both at offset 10.
  const Expect expected[] = {
      {"Advanced1", "ADV1:FIRSTENCPOS", 94, 1},       {"Advanced1", "ADV1:EMGMAX", 292, 8},
      {"Advanced1", "ADV1:EMG8DESCR", 464, 1},        {"Advanced1", "ADV1:BODYWEIGHT", 504, 1},
      {"ForcePlatformTest1", "FPLT1:FPZ", 116, 4},    {"ForcePlatformTest1", "FPLT1:SUBJECTIDCODE", 184, 1},
      {"ForcePlatformTest1", "FPLT1:ANGLE2DESCR", 438, 1},
      {"ForcePlatformTest2", "FPLT2:DATA", 10, 2560}, {"ForcePlatformTest3", "FPLT3:DATA", 10, 640},
      {"VideoFPLT", "VIDF:VIDEOFILE", 4, 1},          {"Rehab1", "REH1:DATA", 178, 1280},
      {"Rehab1", "REH1:SHORTFORM", 5340, 1},          {"JumpTest1", "JUMP1:STIFFNESS", 144, 1},
      {"JumpTest1", "JUMP1:SENSORTYPE", 164, 1},      {"TESTDATA", "TES:DATETRANSFERRED", 125, 1},
      {"TESTDATA", "TES:REFERENCEDATA", 281, 1},      {"TRAIN1", "TR1:TRAINPOWER", 88, 1},
      {"TRAIN2", "TR2:ANG2MAX", 86, 1},               {"SprintTest1", "SPRT1:USEVELOCITYMETER", 70, 1},
      {"SprintTest3", "SPRT3:VELDATA", 4, 3000},      {"RunAnalyse1", "RUN1:AVGVEL", 66, 1},
      {"VuVeSpin1", "YOSP1:SHORTFORM", 94, 1},        {"VuVeSpin3", "YOSP3:PEAKECCATANGLE", 74, 1},
      {"ShuttleRun", "SHUT:VO2", 68, 1},              {"StairTest1", "STAIR1:TOTALTIME", 70, 1},
      {"React1", "REA1:PROTOCOL", 48, 1},             {"FittsPad1", "FITS1:MEANMOVEMENTTIME", 108, 1},
      {"FittsPad1", "FITS1:SENSORTYPE", 176, 1},      {"FittsPad2", "FITS2:PASS", 24, 1},
  };
  for (const Expect& e : expected) {
    const FieldDef* f = table(e.table).field(QString::fromLatin1(e.field));
    ASSERT_NE(f, nullptr) << e.field;
    EXPECT_EQ(f->offset, e.offset) << e.field;
    EXPECT_EQ(f->elements, e.elements) << e.field;
  }
  // Lookup here uses the bare field name, without its prefix, and checks the type where a near
  // type of the same size would leave offsets unchanged.
  EXPECT_EQ(table("JumpTest1").field(u"SENSORTYPE")->type, FieldType::Long);
  EXPECT_EQ(table("TESTDATA").field(u"MACHINEID")->type, FieldType::UShort);
}

// Every detail table has exactly one parent relation, linked by one pair of TESTNO fields.
TEST(TestTables, HeadersOwnTheirDetailRows) {
  struct Expect {
    const char* child;
    const char* parent;
    const char* parentField;
    const char* childField;
  };
  const Expect expected[] = {
      {"VideoADV", "Advanced1", "ADV1:TESTNO", "VIDA:TESTNO"},
      {"Advanced2", "Advanced1", "ADV1:TESTNO", "ADV2:TESTNO"},
      {"VideoFPLT", "ForcePlatformTest1", "FPLT1:TESTNO", "VIDF:TESTNO"},
      {"ForcePlatformTest2", "ForcePlatformTest1", "FPLT1:TESTNO", "FPLT2:TESTNO"},
      {"ForcePlatformTest3", "ForcePlatformTest1", "FPLT1:TESTNO", "FPLT3:TESTNO"},
      {"JumpTest2", "JumpTest1", "JUMP1:TESTNO", "JUMP2:TESTNO"},
      {"TRAIN2", "TRAIN1", "TR1:TESTNO", "TR2:TESTNO"},
      {"SprintTest2", "SprintTest1", "SPRT1:TESTNO", "SPRT2:TESTNO"},
      {"SprintTest3", "SprintTest1", "SPRT1:TESTNO", "SPRT3:TESTNO"},
      {"RunAnalyse2", "RunAnalyse1", "RUN1:TESTNO", "RUN2:TESTNO"},
      {"VuVeSpin2", "VuVeSpin1", "YOSP1:TESTNO", "YOSP2:TESTNO"},
      {"StairTest2", "StairTest1", "STAIR1:TESTNO", "STAIR2:TESTNO"},
      {"React2", "React1", "REA1:TESTNO", "REA2:TESTNO"},
      {"FittsPad2", "FittsPad1", "FITS1:TESTNO", "FITS2:TESTNO"},
  };
  for (const Expect& e : expected) {
    const TableDef& child = table(e.child);
    ASSERT_EQ(child.parents.size(), 1u) << e.child;
    // The parent's field comes first in the link pair and the child's second.
    const RelationDef& r = *child.parents.front();
    EXPECT_EQ(r.parent->label, QString::fromLatin1(e.parent)) << e.child;
    ASSERT_EQ(r.links.size(), 1u) << e.child;
    EXPECT_EQ(r.links.front().first->label, QString::fromLatin1(e.parentField)) << e.child;
    EXPECT_EQ(r.links.front().second->label, QString::fromLatin1(e.childField)) << e.child;
  }
  // The tapping test stays when its person is deleted; the training log hangs from no test.
  EXPECT_TRUE(table("FittsPad1").parents.empty());
  // VuVeSpin3 may have parents, but none of them is VuVeSpin1.
  for (const RelationDef* r : table("VuVeSpin3").parents) EXPECT_NE(r->parent->label, u"VuVeSpin1");
}

// Each case puts one value into a field and expects checkField to accept or reject it; JumpTest1
// accepts 9 only because no check is declared there.
TEST(TestTables, SideAndCodeChecks) {
  struct Case {
    const char* table;
    const char* field;
    int value;
    bool passes;
  };
  const Case cases[] = {
      {"Advanced1", "ADV1:SIDE", 1, true},          {"Advanced1", "ADV1:SIDE", 4, false},
      {"ForcePlatformTest1", "FPLT1:SIDE", 0, false}, {"Rehab1", "REH1:SIDE", 3, true},
      {"VuVeSpin1", "YOSP1:SIDE", 2, true},         {"StairTest2", "STAIR2:SIDE", 1, true},
      {"React1", "REA1:DOMINANTSIDE", 1, false},    {"React1", "REA1:DOMINANTSIDE", 3, true},
      {"StairTest1", "STAIR1:TESTTYPE", 3, true},   {"StairTest1", "STAIR1:TESTTYPE", 4, false},
      {"FittsPad1", "FITS1:SETTYPE", 2, true},      {"FittsPad1", "FITS1:SETTYPE", 3, false},
      {"JumpTest1", "JUMP1:SIDE", 9, true},  // no check declared
  };
  for (const Case& c : cases) {
    TableAccess& access = TableAccess::of(table(c.table));
    const FieldDef* field = access.field(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr) << c.field;
    // Clearing first keeps values left by an earlier case from touching this check.
    access.record().clear();
    access.record().set(field, c.value);
    EXPECT_EQ(access.checkField(field, false), c.passes) << c.field << " = " << c.value;
  }
}

// Raw curve blocks and sprint splits may repeat their key values; the stored rows stay apart.
TEST(TestTables, DetailKeysAllowRepeatedValues) {
  // The test makes its own home with a data folder, since it does not use the fixture.
  testing::TempHome home;
  ASSERT_TRUE(QDir(home.root()).mkpath(QStringLiteral("data")));
  for (const char* label : {"Advanced2", "ForcePlatformTest3", "SprintTest2"}) {
    TableAccess& access = TableAccess::of(table(label));
    ASSERT_TRUE(access.open()) << label;
    // Two rows with the same TESTNO are inserted without prompts; both inserts succeeding and a
    // count of 2 show that the key lets values repeat.
    for (int copy = 0; copy < 2; ++copy) {
      access.record().clear();
      access.record().set(u"TESTNO", 7);
      EXPECT_TRUE(access.insert(Prompting::Silent)) << label;
    }
    EXPECT_EQ(access.records(), 2) << label;
    // Each table is closed before the next is opened.
    access.close();
  }
}

}  // namespace
}  // namespace kinovar::tables
