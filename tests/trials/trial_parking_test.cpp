// Parking unsaved trials in module tables and bringing them back, on small tables declared here
// in the pattern the test windows use.
#include "trials/trial_parking.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "support/raw_connection.h"
#include "support/read_only_parking.h"
#include "support/temp_home.h"
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::trials {
namespace {

using namespace tables;

std::vector<TableDecl> parkedTables() {
  using namespace decl;
  return {
      TableDecl{.label = "DumpTrial",
                .prefix = "DTR:",
                .file = R"(data\DumpTrial.tps)",
                .database = Database::Module,
                .recordSize = 4 + 4 + 2 + 2 + 8,
                .fields = {Long("PERSONID"), Long("EXERCISEID"), UShort("REPNO"),
                           Group("DUMPQUEUE", {UShort("TRIAL"), Real("HEIGHT")})},
                .keys = {Key("KeyPersonExercise", {"PERSONID", "EXERCISEID"})}},
      // Trial numbers unique per person: lets a test make a park fail halfway.
      TableDecl{.label = "DumpUnique",
                .prefix = "DUN:",
                .file = R"(data\DumpUnique.tps)",
                .database = Database::Module,
                .recordSize = 6,
                .fields = {Long("PERSONID"), UShort("TRIAL")},
                .keys = {Key("KeyPersonTrial", {"PERSONID", "TRIAL"}).unique()}},
      TableDecl{.label = "DumpSet1",
                .prefix = "DS1:",
                .file = R"(data\DumpSet1.tps)",
                .database = Database::Module,
                .recordSize = 10,
                .fields = {Long("DUMPID"), Long("PERSONID"), Group("DUMPGROUP", {UShort("JUMPS")})},
                .keys = {Key("KeyPerson", {"PERSONID"}), Key("KeyDumpId", {"DUMPID"}).unique()}},
      TableDecl{.label = "DumpSet2",
                .prefix = "DS2:",
                .file = R"(data\DumpSet2.tps)",
                .database = Database::Module,
                .recordSize = 6,
                .fields = {Long("DUMPID"), UShort("JUMPNO")},
                .keys = {Key("KeyDumpId", {"DUMPID"})}},
  };
}

struct Trial {
  int trial = 0;
  double height = 0;
  bool operator==(const Trial&) const = default;
};

// A window's lists: trials with a trial counter, and a rebound set with its jump numbers.
struct Lists {
  std::vector<Trial> trials{};
  int counter = 0;
  std::vector<int> jumps{};
  int setJumps = -1;  // the set's state; -1: no set
};

class TrialParkingTest : public ::testing::Test {
 protected:
  TrialParkingTest() { QDir(home.root()).mkpath(QStringLiteral("data")); }
  ~TrialParkingTest() override {
    context.releaseSlots();
    Databases::closeAll();
  }

  const TableDef* def(const char* label) { return dictionary.table(QString::fromLatin1(label)); }

  TrialParking parkingOf(Lists& lists) {
    TrialParking parking;
    parking.list({.table = def("DumpTrial"),
                  .rowCount = int(lists.trials.size()),
                  .writeRow = [&lists](Record& r, int row) {
                    r.set(u"REPNO", lists.counter);
                    r.set(u"TRIAL", lists.trials[size_t(row)].trial);
                    r.set(u"HEIGHT", lists.trials[size_t(row)].height);
                  },
                  .takeRow = [&lists](const Record& r) {
                    lists.counter = r.get<int>(u"REPNO");
                    lists.trials.push_back({r.get<int>(u"TRIAL"), r.get<double>(u"HEIGHT")});
                  }});
    parking.set({.head = def("DumpSet1"),
                 .rows = def("DumpSet2"),
                 .present = lists.setJumps >= 0,
                 .rowCount = int(lists.jumps.size()),
                 .writeHead = [&lists](Record& r) { r.set(u"JUMPS", lists.setJumps); },
                 .writeRow = [&lists](Record& r, int row) { r.set(u"JUMPNO", lists.jumps[size_t(row)]); },
                 .takeHead = [&lists](const Record& r) { lists.setJumps = r.get<int>(u"JUMPS"); },
                 .takeRow = [&lists](const Record& r) { lists.jumps.push_back(r.get<int>(u"JUMPNO")); }});
    return parking;
  }

  qint64 stored(const char* label) {
    TableAccess& table = TableAccess::of(*def(label));
    table.open();
    const qint64 n = table.records();
    table.close();
    return n;
  }

  kinovar::testing::TempHome home;
  Dictionary dictionary{parkedTables()};
  ThreadContext context{QStringLiteral("parking")};
  ContextActivation active{context};
  ScriptedPrompts prompts;
};

TEST_F(TrialParkingTest, RowsComeBackToTheirOwnerInParkedOrderAndLeaveTheTable) {
  Lists anna{.trials = {{1, 30.5}, {2, 31.25}, {3, 29.0}}, .counter = 3};
  Lists ben{.trials = {{1, 40.0}}, .counter = 1};
  ASSERT_TRUE(parkingOf(anna).park({.person = 7, .exercise = 2}));
  ASSERT_TRUE(parkingOf(ben).park({.person = 8, .exercise = 2}));
  EXPECT_EQ(stored("DumpTrial"), 4);

  Lists back;
  ASSERT_TRUE(parkingOf(back).restore({.person = 7, .exercise = 2}));
  EXPECT_EQ(back.trials, anna.trials);
  EXPECT_EQ(back.counter, 3);
  EXPECT_EQ(stored("DumpTrial"), 1);  // only Ben's row is left

  Lists again;
  ASSERT_TRUE(parkingOf(again).restore({.person = 7, .exercise = 2}));
  EXPECT_TRUE(again.trials.empty());
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(TrialParkingTest, AnotherExerciseOfThePersonKeepsItsRowsParked) {
  Lists squat{.trials = {{1, 30.0}}, .counter = 1};
  ASSERT_TRUE(parkingOf(squat).park({.person = 7, .exercise = 2}));
  Lists other;
  ASSERT_TRUE(parkingOf(other).restore({.person = 7, .exercise = 3}));
  EXPECT_TRUE(other.trials.empty());
  EXPECT_EQ(stored("DumpTrial"), 1);
}

TEST_F(TrialParkingTest, SetsParkedInTheSameSecondGetTheirOwnIdsAndRows) {
  Lists first{.jumps = {1, 2, 3}, .setJumps = 3};
  Lists second{.jumps = {1, 2}, .setJumps = 2};
  ASSERT_TRUE(parkingOf(first).park({.person = 7}));
  ASSERT_TRUE(parkingOf(second).park({.person = 8}));
  EXPECT_EQ(stored("DumpSet1"), 2);

  Lists back;
  ASSERT_TRUE(parkingOf(back).restore({.person = 8}));
  EXPECT_EQ(back.setJumps, 2);
  EXPECT_EQ(back.jumps, (std::vector<int>{1, 2}));
  EXPECT_EQ(stored("DumpSet2"), 3);  // the first set's rows stay with it
  Lists firstBack;
  ASSERT_TRUE(parkingOf(firstBack).restore({.person = 7}));
  EXPECT_EQ(firstBack.jumps, (std::vector<int>{1, 2, 3}));
}

TEST_F(TrialParkingTest, AFailedParkStoresNothingAndLeavesTheTellingToTheWindow) {
  Lists lists{.trials = {{1, 30.0}}, .counter = 1, .jumps = {1}, .setJumps = 1};
  TrialParking parking = parkingOf(lists);
  const std::vector<int> clashing{4, 4};  // the second row breaks the unique key
  parking.list({.table = def("DumpUnique"),
                .rowCount = 2,
                .writeRow = [&](Record& r, int row) { r.set(u"TRIAL", clashing[size_t(row)]); },
                .takeRow = [](const Record&) {}});
  EXPECT_FALSE(parking.park({.person = 7}));
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_EQ(stored("DumpTrial"), 0);
  EXPECT_EQ(stored("DumpUnique"), 0);
  EXPECT_EQ(stored("DumpSet1"), 0);
  EXPECT_EQ(stored("DumpSet2"), 0);
}

// A swap parks the current owner's rows and takes out the chosen owner's in one transaction: when
// either fails nothing moves, the window's lists are not emptied and nothing is handed over.
TEST_F(TrialParkingTest, ASwapMovesNothingUnlessBothWaysGoThrough) {
  Lists chosen{.trials = {{1, 40.0}}, .counter = 1};
  ASSERT_TRUE(parkingOf(chosen).park({.person = 8}));
  struct Case {
    const char* name;
    bool clash;  // the park fails: a unique key breaks
    bool held;   // the restore fails: the chosen owner's rows cannot be deleted
    TrialParking::Swap expected;
  };
  for (const Case& c : {Case{"park fails", true, false, TrialParking::Swap::NotParked},
                        Case{"restore fails", false, true, TrialParking::Swap::NotRestored}}) {
    SCOPED_TRACE(c.name);
    Lists window{.trials = {{1, 30.0}, {2, 31.0}}, .counter = 2};
    TrialParking parking = parkingOf(window);
    const std::vector<int> clashing{4, 4};
    if (c.clash)
      parking.list({.table = def("DumpUnique"),
                    .rowCount = 2,
                    .writeRow = [&](Record& r, int row) { r.set(u"TRIAL", clashing[size_t(row)]); },
                    .takeRow = [](const Record&) {}});
    if (c.held) {
      Databases::closeAll();
      kinovar::testing::RawConnection module(Databases::moduleFile());
      ASSERT_TRUE(module.exec("CREATE TRIGGER held BEFORE DELETE ON DumpTrial BEGIN SELECT RAISE(ABORT, 'held'); END"));
    }
    bool emptied = false;
    EXPECT_EQ(parking.swap({.person = 7}, {.person = 8}, false, [&] { emptied = true; }), c.expected);
    EXPECT_FALSE(emptied);
    EXPECT_EQ(window.trials.size(), 2u);  // nothing handed over
    EXPECT_EQ(stored("DumpTrial"), 1);     // the chosen owner's row, and nothing of the window's
    EXPECT_EQ(stored("DumpUnique"), 0);
    if (c.held) {
      Databases::closeAll();
      kinovar::testing::RawConnection module(Databases::moduleFile());
      ASSERT_TRUE(module.exec("DROP TRIGGER held"));
    }
  }
  Lists window{.trials = {{1, 30.0}}, .counter = 1};
  bool emptied = false;
  EXPECT_EQ(parkingOf(window).swap({.person = 7}, {.person = 8}, false, [&] {
    emptied = true;
    window.trials.clear();
  }),
            TrialParking::Swap::Restored);
  EXPECT_TRUE(emptied);
  EXPECT_EQ(window.trials, chosen.trials);
  EXPECT_TRUE(prompts.shown().empty());
}

// A module database that cannot be written (read-only, or held by another program's write lock):
// a park, a restore and a swap fail, nothing moves, and nothing is shown or asked, not even the
// table layer's "trying read-only" notice: the window tells the failure once, and on the delete
// road nobody is there to answer a box.
TEST_F(TrialParkingTest, AModuleDatabaseThatCannotBeWrittenFailsEveryWayAndTellsNothing) {
  Lists parked{.trials = {{1, 40.0}}, .counter = 1};
  ASSERT_TRUE(parkingOf(parked).park({.person = 8}));  // the file and one table exist, the set tables not
  Databases::closeAll();
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>()> hold;  // keeps the file unwritable while it lives
  };
  const Case cases[] = {
      {"read-only", [] { return std::make_shared<kinovar::testing::ReadOnlyParking>(); }},
      {"locked by another program",
       [] {
         auto other = std::make_shared<kinovar::testing::RawConnection>(Databases::moduleFile());
         EXPECT_TRUE(other->exec("BEGIN IMMEDIATE"));
         return other;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const std::shared_ptr<void> held = c.hold();
      Lists window{.trials = {{1, 30.0}, {2, 31.0}}, .counter = 2, .jumps = {1}, .setJumps = 1};
      EXPECT_FALSE(parkingOf(window).park({.person = 7}));
      Lists back;
      EXPECT_FALSE(parkingOf(back).restore({.person = 8}));
      EXPECT_TRUE(back.trials.empty());
      bool emptied = false;
      EXPECT_EQ(parkingOf(window).swap({.person = 7}, {.person = 8}, false, [&] { emptied = true; }),
                TrialParking::Swap::NotParked);
      EXPECT_FALSE(emptied);
      EXPECT_EQ(window.trials.size(), 2u);
      Databases::closeAll();
    }
    EXPECT_EQ(stored("DumpTrial"), 1);  // the parked row, and nothing of the window's
    EXPECT_EQ(stored("DumpSet1"), 0);
    Databases::closeAll();
  }
  for (const PromptRequest& shown : prompts.shown()) ADD_FAILURE() << shown.text.toStdString();
}

// Packing gives back the space of restored rows: the free pages of the tables' file go and the file
// (with its log) shrinks, the rows still parked stay; while a transaction holds the file nothing
// is touched.
TEST_F(TrialParkingTest, PackingGivesBackTheSpaceOfRestoredRows) {
  const auto freePages = [] {
    QString why;
    SqliteDatabase* db = Databases::forKind(Database::Module, QString(), &why);
    Statement* s = db->prepare("PRAGMA freelist_count");
    EXPECT_EQ(s->step(), SQLITE_ROW);
    const int64_t pages = sqlite3_column_int64(s->get(), 0);
    s->reset();
    return pages;
  };
  const auto fileSize = [] {
    const QString path = ProgramFolder::resolve(Databases::moduleFile());
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
  };
  Lists many;
  for (int i = 1; i <= 3000; ++i) many.trials.push_back({i, 30.0 + i});
  ASSERT_TRUE(parkingOf(many).park({.person = 7, .exercise = 2}));
  Lists kept{.trials = {{1, 40.0}}, .counter = 1};
  ASSERT_TRUE(parkingOf(kept).park({.person = 8, .exercise = 2}));
  Lists back;
  ASSERT_TRUE(parkingOf(back).restore({.person = 7, .exercise = 2}));
  const int64_t freeBefore = freePages();
  ASSERT_GT(freeBefore, 0);

  TableAccess& table = TableAccess::of(*def("DumpTrial"));
  ASSERT_TRUE(table.open());
  ASSERT_TRUE(table.beginTransaction(Prompting::Silent));
  parkingOf(back).pack();
  EXPECT_EQ(freePages(), freeBefore);
  table.rollback();
  table.close();

  const qint64 sizeBefore = fileSize();
  parkingOf(back).pack();
  EXPECT_EQ(freePages(), 0);
  EXPECT_LT(fileSize(), sizeBefore);
  EXPECT_EQ(stored("DumpTrial"), 1);
  Lists ben;
  ASSERT_TRUE(parkingOf(ben).restore({.person = 8, .exercise = 2}));
  EXPECT_EQ(ben.trials, kept.trials);
}

}  // namespace
}  // namespace kinovar::trials
