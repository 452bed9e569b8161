/*
 * Tests how the dictionary turns table declarations into definitions: it lays out field offsets,
 * sizes and columns, collects declaration mistakes as problem texts instead of stopping, keeps
 * later checks intact when one is dropped, matches the counts expected for the whole catalogue,
 * and stops the program, naming the table, key or field, when code asks for one that does not
 * exist. Each test builds a dictionary from inline TableDecl lists or uses the shared instance,
 * then reads problems() before looking anything up. The lookups shown accept labels in any case,
 * with or without the table's prefix, and reject another table's prefix.
 */
#include "tables/dictionary.h"

#include "tables/catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

using namespace decl;
using namespace Qt::StringLiterals;

// The self-test of every transcription: each declared record size must equal the sum of its
// fields, and every name a key, check, default or relation uses must exist.
TEST(DictionaryTest, CatalogueHasNoDeclarationErrors) {
  const Dictionary& dictionary = Dictionary::instance();
  // The problems are joined one per line, so a failure prints every declaration error at once.
  const QStringList problems = dictionary.problems();
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(DictionaryTest, LayoutOffsetsGroupsAndArrays) {
  // The declared size works out as ID 4, the GENERAL group 11 (NAME 10 plus FLAG 1), HEIGHT 3,
  // EMGMAX 3 shorts of 2 bytes each, and CURVE 640 × 2 reals of 4 bytes each (5120), which makes
  // 5144 bytes; the memo adds nothing to the record size.
  const Dictionary dictionary({TableDecl{
      .label = "Sample",
      .prefix = "SAM:",
      .file = R"(data\Sample.tps)",
      .recordSize = 4 + 11 + 3 + 6 + 640 * 2 * 4,
      .fields = {Long("ID"), Memo("NOTES", 800),
                 Group("GENERAL", {String("NAME", 10), Byte("FLAG")}), Decimal("HEIGHT", 5, 1),
                 Short("EMGMAX").dim(3), SReal("CURVE").dim(640, 2)},
      .keys = {Key("KeyId", {"ID"}).unique().numbered(1)},
  }});
  ASSERT_TRUE(dictionary.problems().isEmpty()) << dictionary.problems().join(u'\n').toStdString();
  const TableDef& t = *dictionary.table(u"sample");
  struct Expect {
    const char* label;
    int offset, size, column;
  };
  // The memo takes a column (1) but no bytes, at offset 0 with size 0. The group takes 11 bytes
  // from offset 4 but column -1, so its members NAME (4) and FLAG (14) hold columns 2 and 3.
  // Offsets then run on: HEIGHT at 15, EMGMAX at 18, CURVE at 24.
  for (const Expect& e : {Expect{"SAM:ID", 0, 4, 0}, Expect{"sam:notes", 0, 0, 1},
                          Expect{"GENERAL", 4, 11, -1}, Expect{"NAME", 4, 10, 2},
                          Expect{"FLAG", 14, 1, 3}, Expect{"HEIGHT", 15, 3, 4},
                          Expect{"EMGMAX", 18, 6, 5}, Expect{"CURVE", 24, 5120, 6}}) {
    const FieldDef* f = t.field(QString::fromLatin1(e.label));
    ASSERT_NE(f, nullptr) << e.label;
    EXPECT_EQ(f->offset, e.offset) << e.label;
    EXPECT_EQ(f->size, e.size) << e.label;
    EXPECT_EQ(f->column, e.column) << e.label;
  }
  // The count is the group's members, NAME and FLAG.
  EXPECT_EQ(t.field(u"GENERAL")->memberCount, 2);
  // A label carrying another table's prefix does not match this table's ID.
  EXPECT_EQ(t.field(u"OTHER:ID"), nullptr);
  // The key is looked up in upper case, with the prefix.
  EXPECT_EQ(t.key(u"SAM:KEYID")->numberedField(), t.field(u"ID"));
}

TEST(DictionaryTest, ReportsTranscriptionErrors) {
  // Three mistakes are built in: the size is declared 5 where the fields make 4, a key names a
  // field that does not exist, and the child link uses PARENT while the child's key KeyOther
  // starts with OTHER.
  const Dictionary dictionary({
      TableDecl{.label = "Parent",
                .prefix = "PAR:",
                .file = "data\\p.tps",
                .recordSize = 5,  // the fields make 4
                .fields = {Long("ID")},
                .keys = {Key("KeyId", {"ID", "MISSING"})},
                .children = {Child("Kid", "KID:KeyOther", {{"PAR:ID", "KID:PARENT"}}, Action::Cascade,
                                   Action::Cascade)}},
      TableDecl{.label = "Kid",
                .prefix = "KID:",
                .file = "data\\k.tps",
                .recordSize = 8,
                .fields = {Long("OTHER"), Long("PARENT")},
                .keys = {Key("KeyOther", {"OTHER"})}},
  });
  const QString problems = dictionary.problems().join(u'\n');
  EXPECT_TRUE(problems.contains(u"Parent: fields make 4 bytes, declared 5")) << problems.toStdString();
  EXPECT_TRUE(problems.contains(u"unknown field MISSING")) << problems.toStdString();
  EXPECT_TRUE(problems.contains(u"child key does not start with the link fields")) << problems.toStdString();
}

// A check that names an unknown field is dropped; the checks after it keep their own
// declarations (a lookup stays a lookup of its own table and key).
TEST(DictionaryTest, ChecksAfterAnUnknownFieldKeepTheirOwnDeclaration) {
  const Dictionary dictionary({
      TableDecl{.label = "Person",
                .prefix = "PER:",
                .file = "data\\p.tps",
                .recordSize = 8,
                .fields = {Long("SPORT"), Long("ENCODER")},
                .checks = {ListCheck("MISSING", "PER:Missing", {"1"}, "'One'"),
                           LookupCheck("SPORT", "PER:Sport", "Sport", "SPO:KeySportId", "Sport"),
                           RangeCheck("ENCODER", "PER:Encoder", 1, 16, "1 .. 16")}},
      TableDecl{.label = "Sport",
                .prefix = "SPO:",
                .file = "data\\s.tps",
                .recordSize = 4,
                .fields = {Long("SPORTID")},
                .keys = {Key("KeySportId", {"SPORTID"}).unique()}},
  });
  EXPECT_TRUE(dictionary.problems().join(u'\n').contains(u"unknown field MISSING"));
  const TableDef& person = *dictionary.table(u"Person");
  // The dropped check leaves two, so the lookup moves to index 0 and the range to index 1.
  ASSERT_EQ(person.checks.size(), 2u);
  const CheckDef& lookup = person.checks[0];
  EXPECT_EQ(lookup.field, person.field(u"SPORT"));
  EXPECT_EQ(lookup.lookupTable, dictionary.table(u"Sport"));
  EXPECT_EQ(lookup.lookupKey, dictionary.table(u"Sport")->key(u"KeySportId"));
  const CheckDef& range = person.checks[1];
  EXPECT_EQ(range.field, person.field(u"ENCODER"));
  // A range check has no lookup table, so nothing from the lookup before it carries over.
  EXPECT_EQ(range.lookupTable, nullptr);
  EXPECT_EQ(range.high, 16);
}

}  // namespace
}  // namespace kinovar::tables

namespace kinovar::tables {
namespace {

// The whole dictionary against the figures the table layer is designed around: a table lost or
// doubled in a merge, or a key flag mistyped anywhere, shows here.
TEST(DictionaryTest, WholeCatalogueCounts) {
  const Dictionary& dictionary = Dictionary::instance();
  // The counters below are tallied across every table, key, field and relation of the shared
  // catalogue.
  int keys = 0, keyless = 0, primary = 0, numbered = 0, unique = 0, excludeEmpty = 0;
  int withChecks = 0, withDefaults = 0, memos = 0, blobs = 0;
  for (const auto& table : dictionary.tables()) {
    keys += int(table->keys.size());
    keyless += table->keys.empty();
    withChecks += !table->checks.empty();
    withDefaults += !table->defaults.empty();
    for (const KeyDef& key : table->keys) {
      primary += key.primary;
      numbered += key.numbered != 0;
      unique += key.unique;
      excludeEmpty += key.excludeEmpty;
    }
    for (const FieldDef& field : table->fields) {
      memos += field.type == FieldType::Memo;
      blobs += field.type == FieldType::Blob;
    }
  }
  int cascade = 0, none = 0;
  for (const auto& relation : dictionary.relations()) {
    // Each relation counts as cascade only when both its update and its delete cascade, and as
    // without action only when neither acts. The expected 53 and 16 add up to all 69 relations, so
    // a relation with mixed actions would fall out of both counts.
    cascade += relation->onUpdate == Action::Cascade && relation->onDelete == Action::Cascade;
    none += relation->onUpdate == Action::None && relation->onDelete == Action::None;
  }
  struct Count {
    const char* what;
    int actual, expected;
  } counts[] = {
      {"tables", int(dictionary.tables().size()), 111},
      {"keys", keys, 271},
      {"keyless tables", keyless, 5},
      {"primary keys", primary, 45},
      {"numbered keys", numbered, 28},
      {"unique keys", unique, 58},
      {"exclude-empty keys", excludeEmpty, 206},
      {"relations", int(dictionary.relations().size()), 69},
      {"cascade relations", cascade, 53},
      {"relations without action", none, 16},
      {"tables with checks", withChecks, 16},
      {"tables with defaults", withDefaults, 5},
      {"memos", memos, 7},
      {"blobs", blobs, 1},
  };
  // Each count is reported under its own label, so a failure names the figure that changed.
  for (const Count& c : counts) EXPECT_EQ(c.actual, c.expected) << c.what;
}

}  // namespace
}  // namespace kinovar::tables

#include "tables/record.h"

namespace kinovar::tables {
namespace {

// An assertion is compiled out of the builds users run; a name the code gets wrong must stop the
// program with the name in every build instead of reading through a null pointer.
TEST(DictionaryDeathTest, AnUnknownNameStopsTheProgramWithTheName) {
  // The threadsafe style runs each death statement in a freshly started copy of the test binary,
  // so the dying child builds its own dictionary rather than relying on state copied by fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Dictionary& dictionary = Dictionary::instance();
  const TableDef& athletes = dictionary.requireTable(u"ATHLETE");
  // The expected texts are regular expressions that the stopped program's output must contain.
  EXPECT_DEATH(dictionary.requireTable(u"NOTABLE"), "table NOTABLE");
  EXPECT_DEATH(athletes.requireKey(u"ATH:NOKEY"), "key ATH:NOKEY of table ATHLETE");
  const Record record(athletes);
  // The record is built on a known table, so only the field label is unknown here; the message
  // names the field and its table.
  EXPECT_DEATH(record.get<int32_t>(u"ATH:NOFIELD"), "field ATH:NOFIELD of table ATHLETE");
}

}  // namespace
}  // namespace kinovar::tables
