// A process killed in the middle of a write transaction leaves the database intact, with that
// transaction either whole or absent.
#include "relation_fixture.h"
#include "support/sqlite_integrity.h"
#include "table_fixture.h"

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kinovar::tables::testing {
namespace {

class CrashTest : public TableTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Inserts `count` steps of test `testNo`, in one transaction.
  static bool addSteps(TableAccess& step, int testNo, int count, bool commit) {
    if (!step.beginTransaction(Prompting::Interactive)) return false;
    for (int i = 0; i < count; ++i) {
      step.record().clear();
      step.record().set(step.field(u"TESTNO"), testNo);
      if (!step.insert(Prompting::Interactive)) return false;
    }
    return !commit || step.commit();
  }
};

TEST_P(CrashTest, KilledWriterLeavesTheTransactionWholeOrAbsent) {
  const bool committedBeforeKill = GetParam();
  {
    TableAccess& step = table("Step");
    ASSERT_TRUE(step.open());
    ASSERT_TRUE(addSteps(step, 1, 100, true));
    step.close();
  }
  context_.releaseSlots();
  Databases::closeAll();  // the child must not share the parent's connection

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ThreadContext writer(QStringLiteral("writer"));
    TableAccess& step = TableAccess::of(def("Step"), writer);
    const bool ok = step.open() && addSteps(step, 2, 2000, committedBeforeKill);
    const char byte = ok ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    for (;;) pause();  // killed here, the transaction still open unless it was committed
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(byte, 'y');

  EXPECT_EQ(kinovar::testing::integrityOf(home_.path(QStringLiteral("data/kinovar.db"))), "ok");

  TableAccess& step = table("Step");
  ASSERT_TRUE(step.open());
  EXPECT_EQ(step.records(), committedBeforeKill ? 2100 : 100);
}

INSTANTIATE_TEST_SUITE_P(CommittedOrNot, CrashTest, ::testing::Bool());

// A killed process loses nothing that was committed (above); a power cut neither, because every
// commit of a database that keeps a write-ahead log waits for that log to reach the disk.
TEST_F(TableTest, ACommitThatReturnedIsOnTheDisk) {
  ASSERT_TRUE(table("Step").open());
  SqliteDatabase* db = Databases::forKind(Database::Main, {}, nullptr);
  ASSERT_NE(db, nullptr);
  Statement* s = db->prepare("PRAGMA synchronous");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->step(), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s->get(), 0), 2) << "FULL";
  s->reset();
}

// Kills its own process at the 150th row a statement deletes.
void killAtDelete(void*, int operation, const char*, const char*, sqlite3_int64) {
  static int deleted = 0;
  if (operation == SQLITE_DELETE && ++deleted == 150) raise(SIGKILL);
}

TEST_F(RelationTest, AProcessKilledInTheMiddleOfACascadeLeavesEverythingInPlace) {
  add("Person", {});
  for (int test = 1; test <= 50; ++test) {
    add("Test", {{"TST:PERSONID", 1}});
    for (int step = 1; step <= 10; ++step) add("Detail", {{"DET:TESTNO", test}, {"DET:STEP", step}});
  }
  EndThreadTables(context_);
  Databases::closeAll();  // the child must not share the parent's connection

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ThreadContext remover(QStringLiteral("remover"));
    RelationTree& person = RelationTree::of(def("Person"), remover);
    if (!person.open()) _exit(2);
    person.access().record().set(person.access().field(u"ID"), 1);
    if (!person.access().fetch(person.access().key(u"KeyId"))) _exit(2);
    sqlite3_update_hook(Databases::forKind(Database::Main, {}, nullptr)->handle(), killAtDelete, nullptr);
    person.remove(Prompting::Interactive);
    _exit(3);  // the cascade should not have got this far
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

  EXPECT_EQ(count("Person", "PRS:ID", 1), 1);
  EXPECT_EQ(count("Test", "TST:PERSONID", 1), 50);
  TableAccess& detail = table("Detail");
  ASSERT_TRUE(detail.open());
  EXPECT_EQ(detail.records(), 500);
}

}  // namespace
}  // namespace kinovar::tables::testing
