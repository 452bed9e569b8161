#include "core/tables/dictionary.h"

#include "core/tables/catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

using namespace decl;
using namespace Qt::StringLiterals;

// The self-test of every transcription: each declared record size must equal the sum of its
// fields, and every name a key, check, default or relation uses must exist.
TEST(DictionaryTest, CatalogueHasNoDeclarationErrors) {
  const Dictionary& dictionary = Dictionary::instance();
  // The test tables that persons and exercises own are declared in catalogue files still being
  // written; until they are in, only a relation to one of these may name a missing child.
  // Remove this list once every catalogue file is merged.
  const QStringList awaited =
      u"TESTDATA TRAIN1 RunAnalyse1 IsoTest SwayTest1 React1 SprintTest1 JumpTest1 VuVeTest1 "
      u"AdvTest1 ForcePlatformTest1 ShuttleRun Advanced1 Rehab1 VuVeSpin3 VuVeSpin1 StairTest1 "
      u"Varnholt1"_s.split(u' ');
  QStringList problems;
  for (const QString& problem : dictionary.problems()) {
    const bool awaitedChild = std::any_of(awaited.begin(), awaited.end(), [&](const QString& t) {
      return problem.endsWith(u" -> "_s + t + u": unknown child table"_s) && !dictionary.table(t);
    });
    if (!awaitedChild) problems << problem;
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(DictionaryTest, LayoutOffsetsGroupsAndArrays) {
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
  EXPECT_EQ(t.field(u"GENERAL")->memberCount, 2);
  EXPECT_EQ(t.field(u"OTHER:ID"), nullptr);
  EXPECT_EQ(t.key(u"SAM:KEYID")->numberedField(), t.field(u"ID"));
}

TEST(DictionaryTest, ReportsTranscriptionErrors) {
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

}  // namespace
}  // namespace kinovar::tables
