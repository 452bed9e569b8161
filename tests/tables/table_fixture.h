// A program folder with a data and a lang folder, a context of its own and a small dictionary
// of sample tables that show every feature of the table layer.
#pragma once
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace kinovar::tables::testing {

// The language code is a function-local static that tests may reassign; the Sport table's
// file-name lambda reads it on every call, so with "ENU" that table lives in lang\SPOENU and
// changing the code points it at another file.
inline QString& sampleLanguage() {
  static QString code = QStringLiteral("ENU");
  return code;
}

// Builds a new list on each call, one declaration per table-layer feature; Person's record size
// adds one term per fixed field in order (4 for ID, 20 for NAME, 10 for CODE, 1, 2, 4, 3 for
// HEIGHT, 16 for the 2 by 2 CURVE), and its memo adds no term.
inline std::vector<TableDecl> sampleTables() {
  using namespace decl;
  // Sport takes its name from a lambda and sits in the Lang database, Work sits in Scratch, and
  // Lines is stored as text lines with one 300-character field and no keys.
  return {
      TableDecl{
          .label = "Person",
          .prefix = "PER:",
          .file = R"(data\Person.tps)",
          .recordSize = 4 + 20 + 10 + 1 + 2 + 4 + 3 + 16,
          .fields = {Long("ID"), String("NAME", 20), String("CODE", 10), Byte("SIDE"), Short("ENCODER"),
                     Long("SPORT"), Decimal("HEIGHT", 5, 1), SReal("CURVE").dim(2, 2), Memo("NOTES", 100)},
          .keys = {Key("KeyId", {"ID"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyName", {"NAME"}), Key("KeyCode", {"CODE"}).unique().emptyOut().describedAs("Code key"),
                   Key("KeySport", {"SPORT"}).emptyOut()},
          .checks = {ListCheck("SIDE", "PER:Side", {"1", "2", "3"}, "'Both','Left','Right'"),
                     RangeCheck("ENCODER", "PER:Encoder", 1, 16, "1 .. 16"),
                     LookupCheck("SPORT", "PER:Sport", "Sport", "SPO:KeySportId", "Sport")},
          .defaults = {Default("ENCODER", 1.0)},
      },
      TableDecl{
          .label = "Step",
          .prefix = "STP:",
          .file = R"(data\Step.tps)",
          .recordSize = 8,
          .fields = {Long("TESTNO"), Long("STEPNO")},
          .keys = {Key("KeyTestNo", {"TESTNO", "STEPNO"}).unique().numbered(2)},
      },
      TableDecl{
          .label = "Sport",
          .prefix = "SPO:",
          .fileNameVariable = [] { return QStringLiteral("lang\\SPO") + sampleLanguage(); },
          .database = Database::Lang,
          .recordSize = 44,
          .fields = {Long("SPORTID"), String("SPORT", 40)},
          .keys = {Key("KeySportId", {"SPORTID"}).unique().primary().emptyOut().numbered(1)},
      },
      TableDecl{
          .label = "Work",
          .prefix = "WRK:",
          .file = R"(data\Work.rep)",
          .database = Database::Scratch,
          .recordSize = 4,
          .fields = {Long("TESTNO")},
          .keys = {Key("KeyTestNo", {"TESTNO"})},
      },
      TableDecl{
          .label = "Lift",
          .prefix = "LFT:",
          .file = R"(data\Lift.tps)",
          .recordSize = 4 + 4 + 3,
          .fields = {Long("TESTNO"), SReal("LOAD"), Decimal("TIME", 5, 2)},
          .keys = {Key("KeyLoad", {"LOAD"})},
      },
      TableDecl{
          .label = "Lines",
          .prefix = "LIN:",
          .fileNameVariable = [] { return QStringLiteral("mascii\\out.txt"); },
          .storage = Storage::TextLines,
          .recordSize = 300,
          .fields = {String("DATASTRING", 300)},
      },
  };
}

// Each test gets a temporary home, a dictionary built from the sample tables and two thread
// contexts, so one table can be opened in two contexts at once.
class TableTest : public ::testing::Test {
 protected:
  // The folders are created because the sample file names point into data, lang and mascii under
  // the home root.
  TableTest() : dictionary_(sampleTables()), context_(QStringLiteral("test")) {
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    QDir(home_.root()).mkpath(QStringLiteral("lang"));
    QDir(home_.root()).mkpath(QStringLiteral("mascii"));
  }
  // Both contexts give back their slots before every database is closed; the home folder still
  // exists here, since members are destroyed only after this body runs.
  ~TableTest() override {
    context_.releaseSlots();
    other_.releaseSlots();
    Databases::closeAll();
  }

  // The label must be one of the sample tables.
  const TableDef& def(const char* label) { return *dictionary_.table(QString::fromLatin1(label)); }
  // Same definition as inOther, but bound to context_ instead of other_.
  TableAccess& table(const char* label) { return TableAccess::of(def(label), context_); }
  TableAccess& inOther(const char* label) { return TableAccess::of(def(label), other_); }

  // Declared first, so it is built before the dictionary and contexts and destroyed after them.
  kinovar::testing::TempHome home_;
  Dictionary dictionary_;
  ThreadContext context_;
  ThreadContext other_{QStringLiteral("other")};
  ScriptedPrompts prompts_;
};

}  // namespace kinovar::tables::testing
