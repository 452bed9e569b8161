/*
 * Opens catalogue tables by label through a report thread context inside a temporary home, with
 * prompts scripted so their texts can be read back. The tests cover three cases: how StairRep1's
 * test type is checked, how scratch tables are removed, and how the ASCII2 export reaches its
 * named file.
 */
#include "core/tables/catalogue/catalogue.h"
#include "core/tables/sqlite_database.h"
#include "core/tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace kinovar::tables {
namespace {

class ReportTablesTest : public ::testing::Test {
 protected:
  ReportTablesTest() { QDir(home_.root()).mkpath(QStringLiteral("data")); }
  ~ReportTablesTest() override {
    // The context's slots are released before every database is closed.
    context_.releaseSlots();
    Databases::closeAll();
  }
  // The label must name a table declared in the dictionary, because the lookup result is
  // dereferenced directly.
  TableAccess& table(const char* label) {
    return TableAccess::of(*Dictionary::instance().table(QString::fromLatin1(label)), context_);
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("report")};
  // Records each prompt's text, which the type check test then reads.
  ScriptedPrompts prompts_;
};

TEST_F(ReportTablesTest, StairTestTypeCheckComparesTrimmedText) {
  TableAccess& stair = table("StairRep1");
  ASSERT_TRUE(stair.open());
  const FieldDef* type = stair.field(u"STRREP1:TESTTYPE");
  // "1" followed by blanks passes because the text is trimmed before it is compared; "0" and empty
  // text fail.
  for (const auto& [text, passes] : {std::pair{"1   ", true}, std::pair{"3", true}, std::pair{"0", false},
                                     std::pair{"", false}}) {
    stair.record().setText(type, QString::fromLatin1(text));
    EXPECT_EQ(stair.checkField(type, true), passes) << text;
  }
  // The last failing value leaves the list message that names the allowed entries.
  EXPECT_EQ(prompts_.texts().last(),
            QStringLiteral("The value of STRREP1:TestType must be in the list : 'Normal','Half','Crutches'."));
}

TEST_F(ReportTablesTest, WorkTablesStartEmptyAfterEveryStart) {
  TableAccess& stair = table("StairRep1");
  ASSERT_TRUE(stair.open());
  ASSERT_TRUE(stair.primeNewRecord());
  // In an empty table, the first primed record takes test number 1.
  EXPECT_EQ(stair.record().get<int>(u"STRREP1:TESTNO"), 1);
  stair.close();
  // Removes the files of both StairRep1 and ForcePlatformTest2D, so neither exists afterwards.
  deleteScratchTables();
  EXPECT_FALSE(table("StairRep1").exists());
  EXPECT_FALSE(table("ForcePlatformTest2D").exists());
  // Reopening the same access object gives an empty table.
  ASSERT_TRUE(stair.open());
  EXPECT_EQ(stair.records(), 0);
}

TEST_F(ReportTablesTest, TextExportGoesToTheNamedFile) {
  QDir(home_.root()).mkpath(QStringLiteral("mascii"));
  // Set before the table is opened, in backslash form with capitals; the check below reads it
  // through a lower-case path.
  catalogue::asciiFileName() = QStringLiteral("mascii\\Result.txt");
  TableAccess& ascii = table("ASCII2");
  ASSERT_TRUE(ascii.open());
  ascii.record().setText(ascii.field(u"ASC2:DATASTRING"), QStringLiteral("Name;Height"));
  ASSERT_TRUE(ascii.insert());
  ascii.close();
  QFile file(home_.path(QStringLiteral("mascii/result.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The inserted data string becomes one line ending in a newline.
  EXPECT_EQ(file.readAll(), QByteArray("Name;Height\n"));
}

}  // namespace
}  // namespace kinovar::tables
