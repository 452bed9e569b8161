/*
 * Tests for the report work tables: the header-to-detail relations declared in the dictionary, the
 * list check on the stair test type, scratch tables emptied by deleteScratchTables, and a text
 * export that lands in a named file. The fixture creates a data folder in a temporary home and
 * gives each test its own ThreadContext and scripted prompts. On teardown it releases the
 * context's slots first and then closes every database.
 */
#include "tables/catalogue/catalogue.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

class ReportTablesTest : public ::testing::Test {
 protected:
  ReportTablesTest() { QDir(home_.root()).mkpath(QStringLiteral("data")); }
  // The accesses held by this context are released before the databases beneath them are closed.
  ~ReportTablesTest() override {
    context_.releaseSlots();
    Databases::closeAll();
  }
  // The label must name a table declared in the shared Dictionary, because the looked-up
  // definition is dereferenced without a check. The access returned is bound to this test's
  // context.
  TableAccess& table(const char* label) {
    return TableAccess::of(*Dictionary::instance().table(QString::fromLatin1(label)), context_);
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("report")};
  ScriptedPrompts prompts_;
};

// Every header-to-detail relation of the work tables is registered on both tables, through the
// detail's key, and leaves the details alone when the header changes or goes.
TEST(ReportTableRelationsTest, HeadersKnowTheirDetailRowsWithoutActions) {
  const Dictionary& dictionary = Dictionary::instance();
  const std::pair<const char*, const char*> relations[] = {
      {"TRAIN1Rep", "TRAIN3Rep"},  {"TRAIN1Rep", "TRAIN2Rep"},     {"JumpRep3a", "JumpRep3b"},
      {"MaxPowRep1a", "MaxPowRep1b"}, {"BioFeedback1", "BioFeedback2"}, {"ReactRep1", "ReactRep2"},
      {"RunRep1", "RunRep2"},      {"SprintCol1", "SprintCol2"},   {"SprintCol1", "SprintCol3"},
      {"StairRep1", "StairRep3"},  {"StairRep1", "StairRep2"}};
  for (const auto& [parentLabel, childLabel] : relations) {
    const TableDef* parent = dictionary.table(QString::fromLatin1(parentLabel));
    const TableDef* child = dictionary.table(QString::fromLatin1(childLabel));
    ASSERT_TRUE(parent && child) << parentLabel << " " << childLabel;
    // Finds, among the parent's child relations, the one whose child is this detail table.
    const auto found = std::find_if(parent->children.begin(), parent->children.end(),
                                    [child](const RelationDef* r) { return r->child == child; });
    ASSERT_NE(found, parent->children.end()) << parentLabel << " -> " << childLabel;
    const RelationDef& relation = **found;
    // The same RelationDef object, compared by pointer, must also be listed among the child's
    // parents, so the relation is registered on both sides.
    EXPECT_NE(std::find(child->parents.begin(), child->parents.end(), &relation), child->parents.end());
    EXPECT_EQ(relation.onUpdate, Action::None);
    EXPECT_EQ(relation.onDelete, Action::None);
    ASSERT_EQ(relation.links.size(), 1u);
    // The detail side of the single link must be the first component of the detail's key.
    EXPECT_EQ(relation.childKey->components.front(), relation.links.front().second);
  }
}

TEST_F(ReportTablesTest, StairTestTypeCheckComparesTrimmedText) {
  TableAccess& stair = table("StairRep1");
  ASSERT_TRUE(stair.open());
  const FieldDef* type = stair.field(u"STRREP1:TESTTYPE");
  // "1   " passes, so the value is trimmed before it is compared; "0" and "" fail.
  for (const auto& [text, passes] : {std::pair{"1   ", true}, std::pair{"3", true}, std::pair{"0", false},
                                     std::pair{"", false}}) {
    stair.record().setText(type, QString::fromLatin1(text));
    // With true, a failed check shows its message. The last message shown therefore comes from the
    // "" case.
    EXPECT_EQ(stair.checkField(type, true), passes) << text;
  }
  EXPECT_EQ(prompts_.texts().last(),
            QStringLiteral("The value of STRREP1:TestType must be in the list : 'Normal','Half','Crutches'."));
}

TEST_F(ReportTablesTest, WorkTablesStartEmptyAfterEveryStart) {
  TableAccess& stair = table("StairRep1");
  ASSERT_TRUE(stair.open());
  // primeNewRecord numbers the record and stores it at once, so the first number in an empty table
  // is 1.
  ASSERT_TRUE(stair.primeNewRecord(Prompting::Interactive));
  EXPECT_EQ(stair.record().get<int>(u"STRREP1:TESTNO"), 1);
  stair.close();
  // ForcePlatformTest2D is never opened here, yet its file must be gone as well.
  deleteScratchTables();
  EXPECT_FALSE(table("StairRep1").exists());
  EXPECT_FALSE(table("ForcePlatformTest2D").exists());
  // The same access object reopens the table, which is created again empty.
  ASSERT_TRUE(stair.open());
  EXPECT_EQ(stair.records(), 0);
}

TEST_F(ReportTablesTest, TextExportGoesToTheNamedFile) {
  QDir(home_.root()).mkpath(QStringLiteral("mascii"));
  // The target name is given with a backslash and in mixed case.
  catalogue::asciiFileName() = QStringLiteral("mascii\\Result.txt");
  TableAccess& ascii = table("ASCII2");
  ASSERT_TRUE(ascii.open());
  ascii.record().setText(ascii.field(u"ASC2:DATASTRING"), QStringLiteral("Name;Height"));
  ASSERT_TRUE(ascii.insert(Prompting::Interactive));
  ascii.close();
  // The file is looked for under the lower-case, forward-slash form of the name set above.
  QFile file(home_.path(QStringLiteral("mascii/result.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The one inserted record is written as a single line ending in a newline.
  EXPECT_EQ(file.readAll(), QByteArray("Name;Height\n"));
}

}  // namespace
}  // namespace kinovar::tables
