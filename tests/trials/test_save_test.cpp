// The one save helper of every test family: a test is stored whole or not at all, its number is
// raised past what others stored and put back when the save fails, and a process killed in the
// middle of a save leaves nothing of it.
#include "trials/test_save.h"

#include <QFile>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/program_folder.h"
#include "support/register_fixture.h"
#include "support/sqlite_integrity.h"
#include "support/without_permission_override.h"
#include "tables/sqlite_database.h"

namespace kinovar::trials {
namespace {

using tables::Record;
using tables::TableAccess;

class TestSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  TestSaveTest() {
    LastTestNumbers::clear();
    person_ = person(QStringLiteral("Aas, Ann"));
  }
  ~TestSaveTest() override { LastTestNumbers::clear(); }

  // A jump test: a header under the next number and `rows` jumps under it.
  static bool writeJumpTest(TestSave& save, int32_t person, int rows) {
    const int32_t number = save.nextNumber();
    return save.add(TableAccess::of(u"JumpTest1"), 1,
                    [&](Record& r, int) {
                      r.set(u"JUMP1:TESTNO", number);
                      r.set(u"JUMP1:ATHID", person);
                    }) &&
           save.add(TableAccess::of(u"JumpTest2"), rows, [&](Record& r, int i) {
             r.set(u"JUMP2:TESTNO", number);
             r.set(u"JUMP2:JUMPNO", i + 1);
             r.set(u"JUMP2:HCG", 30.0 + i);
           });
  }

  void storeHeader(int32_t number) {
    store("JumpTest1", {{"JUMP1:TESTNO", number}, {"JUMP1:ATHID", person_}});
  }

  static qint64 count(const char* label) {
    tables::TableAccess& access = table(label);
    const qint64 records = access.records();
    access.close();
    return records;
  }

  static void removeAll(const char* label) {
    tables::TableAccess& access = table(label);
    access.setOrder(nullptr);
    while (access.next()) access.remove(tables::Prompting::Interactive);
    access.close();
  }

  // Every stored person's name, in record order.
  static QStringList storedNames() {
    tables::TableAccess& persons = table("ATHLETE");
    QStringList names;
    persons.setOrder(nullptr);
    while (persons.next()) names << persons.record().text(persons.field(QStringLiteral("ATH:ATHNAME")));
    persons.close();
    return names;
  }

  bool readOnly(bool on) {
    context.releaseSlots();
    tables::Databases::closeAll();
    const QString db = ProgramFolder::resolve(tables::Databases::mainFile());
    return QFile::setPermissions(db, on ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  int32_t person_ = 0;
};

TEST_F(TestSaveTest, ATestIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::function<void()> before;  // what stands in the store when the save runs
    bool forPersonZero;
    std::function<bool(TestSave&, int32_t person)> write;
    bool stored;
    qint64 headers, rows;    // in the tables after the save
    int32_t counter;         // LastTestNumbers after the save
    const char* told;        // a text of the one message, or nullptr for none
  };
  const auto jumpTest = [](int rows) {
    return [rows](TestSave& s, int32_t person) { return writeJumpTest(s, person, rows); };
  };
  const Case cases[] = {
      {"whole", {}, false, jumpTest(3), true, 1, 3, 1, nullptr},
      {"a later write fails: the header and rows before it go too",
       {}, false,
       [&](TestSave& s, int32_t person) {
         return writeJumpTest(s, person, 4) && s.add(TableAccess::of(u"JumpTest1"), 1, [](Record& r, int) {
                  r.set(u"JUMP1:TESTNO", 1);  // a number stored already in this save
                });
       },
       false, 0, 0, 0, "not saved"},
      {"the writer's own failure, with its reason",
       {}, false,
       [&](TestSave& s, int32_t person) {
         return writeJumpTest(s, person, 2) && s.fail(QStringLiteral("The person is not in the register."));
       },
       false, 0, 0, 0, "The person is not in the register."},
      {"an update inside the save goes back with it",
       {}, false,
       [&](TestSave& s, int32_t) {
         TableAccess& person = TableAccess::of(u"ATHLETE");
         person.setOrder(nullptr);
         if (!person.open() || !person.next()) return false;
         person.record().setText(person.field(u"ATH:ATHNAME"), QStringLiteral("Changed, Ann"));
         const bool updated = person.update(tables::Prompting::Silent);
         person.close();
         return updated && s.fail(QStringLiteral("stop"));
       },
       false, 0, 0, 0, "stop"},
      {"person 0: nothing written, the user asked to choose one", {}, true, jumpTest(1), false, 0, 0, 0,
       "Select subject to test"},
      {"numbers go past a test stored meanwhile by another writer",
       [this] { storeHeader(5); }, false, jumpTest(1), true, 2, 1, 6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeAll("JumpTest2");
    removeAll("JumpTest1");
    LastTestNumbers::clear();
    const size_t shownBefore = prompts.shown().size();
    if (c.before) c.before();
    bool wrote = false;
    TestSave save(TestFamily::JumpTest1, TableAccess::of(u"JumpTest1"), c.forPersonZero ? 0 : person_);
    EXPECT_EQ(save.run([&](TestSave& s) {
      wrote = true;
      return c.write(s, person_);
    }),
              c.stored);
    EXPECT_EQ(count("JumpTest1"), c.headers);
    EXPECT_EQ(count("JumpTest2"), c.rows);
    EXPECT_EQ(LastTestNumbers::get(TestFamily::JumpTest1), c.counter);
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("Aas, Ann")});
    if (c.forPersonZero) {
      EXPECT_FALSE(wrote);
    }
    if (c.told) {
      ASSERT_EQ(prompts.shown().size(), shownBefore + 1);
      EXPECT_TRUE(prompts.texts().back().contains(QString::fromLatin1(c.told))) << prompts.texts().back().toStdString();
    } else {
      EXPECT_EQ(prompts.shown().size(), shownBefore);
    }
  }
}

TEST_F(TestSaveTest, AReadOnlyDatabaseStoresNothingAndPutsTheNumberBack) {
  LastTestNumbers::set(TestFamily::JumpTest1, 41);
  ASSERT_TRUE(readOnly(true));
  bool stored = true;
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    TestSave save(TestFamily::JumpTest1, TableAccess::of(u"JumpTest1"), person_);
    stored = save.run([&](TestSave& s) { return writeJumpTest(s, person_, 3); });
    context.releaseSlots();
    tables::Databases::closeAll();
  }
  ASSERT_TRUE(readOnly(false));
  EXPECT_FALSE(stored);
  EXPECT_TRUE(prompts.texts().back().contains(QStringLiteral("not saved")));
  EXPECT_EQ(LastTestNumbers::get(TestFamily::JumpTest1), 41);
  EXPECT_EQ(count("JumpTest1"), 0);
  EXPECT_EQ(count("JumpTest2"), 0);
}

// A save killed after its rows were written, before its commit: the database is sound and holds
// nothing of that test; a test saved before it stays whole.
TEST_F(TestSaveTest, AProcessKilledInTheMiddleOfASaveLeavesNothingOfIt) {
  TestSave first(TestFamily::JumpTest1, TableAccess::of(u"JumpTest1"), person_);
  ASSERT_TRUE(first.run([&](TestSave& s) { return writeJumpTest(s, person_, 5); }));
  context.releaseSlots();
  tables::Databases::closeAll();  // the child must not share the parent's connection

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ThreadContext writer(QStringLiteral("writer"));
    ContextActivation active(writer);
    TestSave save(TestFamily::JumpTest1, TableAccess::of(u"JumpTest1"), person_);
    save.run([&](TestSave& s) {
      const char byte = writeJumpTest(s, person_, 2000) ? 'y' : 'n';
      if (write(ready[1], &byte, 1) != 1) _exit(2);
      for (;;) pause();  // killed here, inside the transaction
      return true;
    });
    _exit(3);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(byte, 'y');

  EXPECT_EQ(kinovar::testing::integrityOf(ProgramFolder::resolve(tables::Databases::mainFile())), "ok");
  EXPECT_EQ(count("JumpTest1"), 1);
  EXPECT_EQ(count("JumpTest2"), 5);
}

}  // namespace
}  // namespace kinovar::trials
