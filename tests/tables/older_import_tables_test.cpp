// The declared-only, import-only and older-version tables as the dictionary holds them: counts
// over the whole area, then spot checks of the details a transcription slip would change.
#include "tables/catalogue/catalogue.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace kinovar::tables {
namespace {

// Copies each declaration's label into a list in catalogue order; the labels are Latin-1 C
// strings, so fromLatin1 converts them byte for byte.
QStringList labelsOf(const std::vector<TableDecl>& declarations) {
  QStringList labels;
  for (const TableDecl& t : declarations) labels << QString::fromLatin1(t.label);
  return labels;
}

// The three label lists are built afresh from the catalogue on every call; AreaCounts expects 4, 5
// and 13 entries.
QStringList declaredOnly() { return labelsOf(catalogue::declaredOnlyTables()); }
QStringList importOnly() { return labelsOf(catalogue::importOnlyTables()); }
QStringList olderVersions() { return labelsOf(catalogue::olderVersionTables()); }

// Looks up every label of the three groups in the dictionary singleton: declared-only first, then
// import-only, then older versions, 22 tables when the counts hold. A label the dictionary lacks
// is kept as a null entry rather than dropped, and AreaCounts asserts against that.
std::vector<const TableDef*> area() {
  std::vector<const TableDef*> tables;
  for (const QString& label : declaredOnly() + importOnly() + olderVersions())
    tables.push_back(Dictionary::instance().table(label));
  return tables;
}

// Unlike area(), a label the dictionary lacks throws here, so a mistyped label in a spot check
// fails with the label named instead of dereferencing null.
const TableDef& table(const char* label) {
  const TableDef* t = Dictionary::instance().table(QString::fromLatin1(label));
  if (!t) throw std::runtime_error(std::string("no table ") + label);
  return *t;
}

// Checks the size of each group, then sums keys, key flags, checks, defaults, memo fields and
// child relations over the whole area; a slip in any one table moves at least one of these totals.
TEST(OlderImportTablesTest, AreaCounts) {
  EXPECT_EQ(declaredOnly().size(), 4);
  EXPECT_EQ(importOnly().size(), 5);
  EXPECT_EQ(olderVersions().size(), 13);

  // Each bool flag adds 0 or 1. numbered counts keys whose numbered value is nonzero, not the sum
  // of those values.
  int keys = 0, unique = 0, primary = 0, emptyOut = 0, numbered = 0, keyless = 0;
  int checks = 0, defaults = 0, memos = 0, cascades = 0, noActions = 0;
  for (const TableDef* t : area()) {
    ASSERT_NE(t, nullptr);
    // The expected keyless count of 0 means every table of the area declares at least one key.
    if (t->keys.empty()) ++keyless;
    for (const KeyDef& k : t->keys) {
      ++keys;
      unique += k.unique;
      primary += k.primary;
      emptyOut += k.excludeEmpty;
      numbered += k.numbered != 0;
    }
    checks += int(t->checks.size());
    defaults += int(t->defaults.size());
    for (const FieldDef& f : t->fields) memos += f.type == FieldType::Memo;
    // Only the children side is walked, so each relation is counted once, from its parent. A
    // relation with Cascade on one action and None on the other falls into neither count.
    for (const RelationDef* r : t->children) {
      if (r->onUpdate == Action::Cascade && r->onDelete == Action::Cascade) ++cascades;
      if (r->onUpdate == Action::None && r->onDelete == Action::None) ++noActions;
    }
  }
  EXPECT_EQ(keys, 84);
  EXPECT_EQ(unique, 15);
  EXPECT_EQ(primary, 14);
  EXPECT_EQ(emptyOut, 69);
  EXPECT_EQ(numbered, 6);
  EXPECT_EQ(keyless, 0);
  EXPECT_EQ(checks, 7);
  EXPECT_EQ(defaults, 2);
  EXPECT_EQ(memos, 3);
  EXPECT_EQ(cascades, 4);
  EXPECT_EQ(noActions, 0);
}

// The conversion reads these tables only; no relation may reach them, or deleting a person
// would delete the rows still waiting to be converted.
TEST(OlderImportTablesTest, OlderVersionsTakePartInNoRelation) {
  // The label is streamed into each failure so the message names the table; both directions are
  // checked, so the table may be neither parent nor child.
  for (const QString& label : olderVersions()) {
    const TableDef* t = Dictionary::instance().table(label);
    ASSERT_NE(t, nullptr) << label.toStdString();
    EXPECT_TRUE(t->children.empty()) << label.toStdString();
    EXPECT_TRUE(t->parents.empty()) << label.toStdString();
  }
}

// Offsets the older layouts state; a field out of order keeps the record size but moves these.
TEST(OlderImportTablesTest, FieldOffsets) {
  // Each entry names a table, a prefixed field label, and the offset and size the older record
  // layout gives that field.
  struct Expect {
    const char* table;
    const char* field;
    int offset, size;
  };
  for (const Expect& e : {
           Expect{"Varnholt1", "VNH1:PATH", 136, 8},
           Expect{"Varnholt1", "VNH1:SHORTFORM", 186, 2},
           Expect{"SwayTest1", "SW1:GENERALDATA", 36, 44},
           Expect{"ATHLETE2", "ATH2:PROFESSION", 214, 2},
           Expect{"JumpTest1V1", "JUMP1V1:STIFFNESS", 94, 8},
           Expect{"Advanced1V2", "ADV1V2:EMG4DESCR", 308, 20},
           Expect{"Advanced1V3", "ADV1V3:EMGMAX", 232, 16},
           Expect{"Advanced1V3", "ADV1V3:GENERALDATA", 424, 44},
           Expect{"Rehab1V1", "REH1V1:DATA", 174, 5120},
           Expect{"ForcePlatformTest1V1", "FPLT1V1:EMG1", 218, 2},
           Expect{"SensorV1", "SENV1:ENCODERTICKSMETER", 37, 4},
           Expect{"VuVeSpin3V1", "YOSP3V1:TIME", 14, 4},
           Expect{"VuVeTest1", "YOTE1:MACHINEIDCODE", 38, 3},
           Expect{"VuVeTest1", "YOTE1:ENCODERTICKSREV", 332, 4},
           Expect{"AdvTest1", "ADVT1:TRANSFERRED", 358, 4},
           Expect{"IsoTest", "ISO1:EMGMODE", 288, 2},
       }) {
    // The table() helper throws on an unknown table; a null field stops only this entry, and the
    // message names the field.
    const FieldDef* f = table(e.table).field(QString::fromLatin1(e.field));
    ASSERT_NE(f, nullptr) << e.field;
    EXPECT_EQ(f->offset, e.offset) << e.field;
    EXPECT_EQ(f->size, e.size) << e.field;
  }
}

TEST(OlderImportTablesTest, KeyFlagsAndComponents) {
  // components is the expected comma-joined list of component labels in key order; numbered is
  // compared as an int, not as a flag.
  struct Expect {
    const char* table;
    const char* key;
    const char* components;
    bool unique, primary, emptyOut;
    int numbered;
  };
  for (const Expect& e : {
           Expect{"Varnholt1", "VNH1:KeyTestNo", "VNH1:TESTNO", true, true, true, 1},
           Expect{"SwayTest1", "SW1:KeySubjectIdCode", "SW1:SUBJECTIDCODE", false, false, false, 0},
           Expect{"VuVeTest2", "YOTE2:KeyTestNo", "YOTE2:TESTNO,YOTE2:REPNO,YOTE2:DATACODE", false,
                  false, false, 0},
           Expect{"AdvTest1", "ADVT1:AthMacKey", "ADVT1:SUBJECTIDCODE,ADVT1:MACHINEIDCODE", false,
                  false, true, 0},
           Expect{"VuVeSpin1V1", "YOSP1V1:KeyTestNo", "YOSP1V1:TESTNO", true, false, true, 1},
           Expect{"SensorV1", "SENV1:SensorDescrKey", "SENV1:SENSORDESCR", true, true, true, 0},
           Expect{"JumpTest1V1", "JUMP1V1:KEYATHID", "JUMP1V1:ATHID,JUMP1V1:JUMPTYPE,JUMP1V1:DATE",
                  false, false, true, 0},
           Expect{"Rehab1V1", "REH1V1:KeyDateTime", "REH1V1:DATE,REH1V1:TIME", false, false, true, 0},
           Expect{"ATHLETEOLD", "ATHO:AthNameKey", "ATHO:ATHNAME", false, false, false, 0},
       }) {
    const KeyDef* k = table(e.table).key(QString::fromLatin1(e.key));
    ASSERT_NE(k, nullptr) << e.key;
    QStringList components;
    // The labels are joined with a bare comma, so a missing, extra or reordered component changes
    // the string, e.g. "YOTE2:TESTNO,YOTE2:REPNO,YOTE2:DATACODE".
    for (const FieldDef* f : k->components) components << f->label;
    EXPECT_EQ(components.join(u','), QString::fromLatin1(e.components)) << e.key;
    EXPECT_EQ(k->unique, e.unique) << e.key;
    EXPECT_EQ(k->primary, e.primary) << e.key;
    EXPECT_EQ(k->excludeEmpty, e.emptyOut) << e.key;
    EXPECT_EQ(k->numbered, e.numbered) << e.key;
  }
  // primaryKey() and key() are dereferenced without a check, so a missing key crashes this test
  // rather than failing an expectation.
  EXPECT_EQ(table("SensorV1").primaryKey()->label, u"SENV1:SensorDescrKey");
  EXPECT_EQ(table("MACHINE_V1").key(u"MACV1:MACHINEKEY")->description, u"Machine key");
}

TEST(OlderImportTablesTest, HeaderToDetailRelations) {
  struct Expect {
    const char* parent;
    const char* child;
    const char* parentField;
    const char* childField;
  };
  // Each header table has exactly one child relation, joined on its test number to the matching
  // detail table.
  for (const Expect& e : {Expect{"Varnholt1", "Varnholt2", "VNH1:TESTNO", "VNH2:TESTNO"},
                          Expect{"SwayTest1", "SwayTest2", "SW1:TESTNO", "SW2:TESTNO"},
                          Expect{"VuVeTest1", "VuVeTest2", "YOTE1:TESTNO", "YOTE2:TESTNO"},
                          Expect{"AdvTest1", "AdvTest2", "ADVT1:TESTNO", "ADVT2:TESTNO"}}) {
    const TableDef& parent = table(e.parent);
    ASSERT_EQ(parent.children.size(), 1u) << e.parent;
    const RelationDef& r = *parent.children.front();
    // The child is compared by address, so the relation must point at the dictionary's own
    // TableDef for the detail table.
    EXPECT_EQ(r.child, &table(e.child));
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].first->label, QString::fromLatin1(e.parentField));
    EXPECT_EQ(r.links[0].second->label, QString::fromLatin1(e.childField));
    // The child's key must begin with the linked field, so that key's first component reaches one
    // header's detail rows.
    EXPECT_EQ(r.childKey->components.front(), r.links[0].second);
  }
}

TEST(OlderImportTablesTest, ChecksDefaultsAndMemos) {
  // at() throws if Rehab1V1 has fewer than two checks; index 1 is the second check declared.
  const CheckDef& useAngle = table("Rehab1V1").checks.at(1);
  EXPECT_EQ(useAngle.field->label, u"REH1V1:USEANGLE1");
  EXPECT_EQ(useAngle.codes, QStringList({"1", "2"}));
  // The message lists the allowed codes, each quoted and comma-separated.
  EXPECT_EQ(useAngle.message, u"'1','2'");
  const CheckDef& side = table("ForcePlatformTest1V1").checks.at(0);
  EXPECT_EQ(side.shownAs, u"FPLT1V1:Side");
  EXPECT_EQ(side.codes, QStringList({"1", "2", "3"}));

  // With the area's defaults total at 2, these are its only defaults. std::get throws if either
  // value is held as a type other than double.
  for (const auto& [tableLabel, fieldLabel] :
       {std::pair{"AdvTest1", "ADVT1:TOTALLOAD"}, std::pair{"VuVeTest1", "YOTE1:NUMBEROFFLYWHEELS"}}) {
    const auto& defaults = table(tableLabel).defaults;
    ASSERT_EQ(defaults.size(), 1u) << tableLabel;
    EXPECT_EQ(defaults[0].field->label, QString::fromLatin1(fieldLabel));
    EXPECT_EQ(std::get<double>(defaults[0].value), 1.0);
  }

  // With the memos total at 3, these three fields are all the memo fields of the area; the lengths
  // are 800, 800 and 1000.
  for (const auto& [tableLabel, memoLabel, length] :
       {std::tuple{"ATHLETEOLD", "ATHO:ATHMEMO", 800}, std::tuple{"ATHLETE2", "ATH2:ATHMEMO", 800},
        std::tuple{"MACHINE_V1", "MACV1:EXERCISEDETAILS", 1000}}) {
    const FieldDef* memo = table(tableLabel).field(QString::fromLatin1(memoLabel));
    ASSERT_NE(memo, nullptr) << memoLabel;
    EXPECT_EQ(memo->type, FieldType::Memo);
    EXPECT_EQ(memo->length, length);
  }
}

// Every table of the area is created in storage and takes a new record: its columns must be
// distinct and its keys valid. A new record carries the declared defaults and the next number.
TEST(OlderImportTablesTest, EveryTableIsCreatedAndTakesANewRecord) {
  // Creates the data folder under a scratch home before any table is opened.
  testing::TempHome home;
  ASSERT_TRUE(QDir(home.root()).mkpath(QStringLiteral("data")));
  // Every table of the area is opened, primed with a new record and left holding exactly one
  // record.
  for (const TableDef* t : area()) {
    TableAccess& access = TableAccess::of(*t);
    ASSERT_TRUE(access.open()) << t->label.toStdString() << ": " << access.errorText().toStdString();
    ASSERT_TRUE(access.primeNewRecord(Prompting::Interactive)) << t->label.toStdString();
    // Uses the same rule as AreaCounts: a table counts as numbered if any of its keys has a
    // nonzero numbered value.
    const bool numbered = std::any_of(t->keys.begin(), t->keys.end(),
                                      [](const KeyDef& k) { return k.numbered != 0; });
    if (!numbered) {  // a numbered table stores the primed record at once
      EXPECT_TRUE(access.insert(Prompting::Silent)) << t->label.toStdString();
    }
    // The scratch home starts with no tables, so a count of one means the new record was stored
    // exactly once: by priming alone in a numbered table, or by the explicit insert otherwise.
    EXPECT_EQ(access.records(), 1) << t->label.toStdString();
    access.close();
  }
  struct Expect {
    const char* table;
    const char* field;
    double value;
  };
  // After the loop, each table holds only the record just stored. TOTALLOAD and NUMBEROFFLYWHEELS
  // hold their declared default of 1.0. The TESTNO fields of IsoTest and VuVeSpin1V1 hold the
  // first number, 1. SwayTest1's TESTNO reads 0 because no numbering fills it.
  for (const Expect& e : {Expect{"AdvTest1", "TOTALLOAD", 1.0},
                          Expect{"VuVeTest1", "NUMBEROFFLYWHEELS", 1.0},
                          Expect{"IsoTest", "TESTNO", 1.0}, Expect{"VuVeSpin1V1", "TESTNO", 1.0},
                          Expect{"SwayTest1", "TESTNO", 0.0}}) {
    TableAccess& access = TableAccess::of(table(e.table));
    ASSERT_TRUE(access.open());
    ASSERT_TRUE(access.last(nullptr)) << e.table;
    // access.field is given the bare field name here, without the table prefix.
    EXPECT_EQ(access.record().number(access.field(QString::fromLatin1(e.field))), e.value)
        << e.table << " " << e.field;
    access.close();
  }
}

}  // namespace
}  // namespace kinovar::tables
