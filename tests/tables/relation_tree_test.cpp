#include "tables/table_messages.h"
#include "relation_fixture.h"

#include <QElapsedTimer>
#include <string_view>
#include <sqlite3.h>

namespace kinovar::tables::testing {
namespace {

// Persons 1 and 2 in team 1; person 1 has tests 1 and 2 on exercise 5, person 2 test 3 on
// exercise 6; every test has three detail rows; person 1 plays sport 1.
class Register : public RelationTest {
 protected:
  void SetUp() override {
    add("Sport", {});
    add("Person", {{"PRS:SPORT", 1}});
    add("Person", {});
    add("Team", {});
    add("Member", {{"MEM:TEAMNO", 1}, {"MEM:PERSONID", 1}});
    add("Member", {{"MEM:TEAMNO", 1}, {"MEM:PERSONID", 2}});
    add("Exercise", {{"EXE:ID", 5}});
    add("Exercise", {{"EXE:ID", 6}});
    const std::pair<int, int> tests[] = {{1, 5}, {1, 5}, {2, 6}};
    for (const auto& [person, exercise] : tests) add("Test", {{"TST:PERSONID", person}, {"TST:EXERCISE", exercise}});
    for (int test = 1; test <= 3; ++test)
      for (int step = 1; step <= 3; ++step) add("Detail", {{"DET:TESTNO", test}, {"DET:STEP", step}});
  }

  // Rows per table, in the order Sport, Person, Team, Member, Exercise, Test, Detail.
  std::vector<qint64> rows() {
    std::vector<qint64> n;
    for (const char* label : {"Sport", "Person", "Team", "Member", "Exercise", "Test", "Detail"}) {
      TableAccess& t = table(label);
      EXPECT_TRUE(t.open());
      n.push_back(t.records());
      t.close();
    }
    return n;
  }
  const std::vector<qint64> everything_{1, 2, 1, 2, 2, 3, 9};

  // Deletes the record of `label` with key value `id` through its tree.
  bool removeThroughTree(const char* label, double id, Prompting prompting = Prompting::Interactive) {
    RelationTree& t = tree(label);
    EXPECT_TRUE(t.open());
    EXPECT_TRUE(fetch(label, id));
    const bool removed = t.remove(prompting);
    t.close();
    return removed;
  }
};

TEST_F(RelationTest, OpeningThroughTheTreeOpensTheWholeGroupAndCreatesItsTables) {
  RelationTree& person = tree("Person");
  ASSERT_TRUE(person.open());
  for (const char* label : {"Sport", "Person", "Team", "Member", "Exercise", "Test", "Detail"}) {
    EXPECT_TRUE(table(label).isOpen()) << label;
    EXPECT_TRUE(table(label).exists()) << label;
  }
  EXPECT_FALSE(table("Sensor").exists());
  // Opened again alone, the table keeps its own use after the tree closes.
  ASSERT_TRUE(table("Detail").open());
  person.close();
  EXPECT_TRUE(table("Detail").isOpen());
  EXPECT_FALSE(table("Team").isOpen());
  EXPECT_FALSE(table("Person").isOpen());
}

TEST_F(RelationTest, AFailedOpeningLeavesNothingOpen) {
  // The sport table is reached last, through the person's lookup entry; without its folder it
  // cannot open, after six tables of the group have opened.
  QDir(home_.path(QStringLiteral("lang"))).removeRecursively();
  EXPECT_FALSE(tree("Person").open());
  for (const char* label : {"Sport", "Person", "Team", "Member", "Exercise", "Test", "Detail"})
    EXPECT_FALSE(table(label).isOpen()) << label;
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("File Access Error"));
}

TEST_F(Register, DeletingAPersonTakesItsLinksTestsAndDetailsOnly) {
  prompts_.then(ButtonNo).then(ButtonYes);
  EXPECT_FALSE(removeThroughTree("Person", 1, Prompting::Confirm));
  EXPECT_EQ(rows(), everything_);
  EXPECT_TRUE(removeThroughTree("Person", 1, Prompting::Confirm));
  EXPECT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(rows(), (std::vector<qint64>{1, 1, 1, 1, 2, 1, 3}));
  EXPECT_EQ(count("Member", "MEM:PERSONID", 2), 1);
  EXPECT_EQ(count("Test", "TST:PERSONID", 2), 1);
  EXPECT_EQ(count("Detail", "DET:TESTNO", 3), 3);
}

struct ParentDelete {
  const char* label;
  double id;
  std::vector<qint64> left;  // Sport, Person, Team, Member, Exercise, Test, Detail
};

class DeleteParent : public Register, public ::testing::WithParamInterface<ParentDelete> {};

TEST_P(DeleteParent, TakesWhatItsRelationsSay) {
  ASSERT_TRUE(removeThroughTree(GetParam().label, GetParam().id));
  EXPECT_EQ(rows(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, DeleteParent,
    ::testing::Values(ParentDelete{"Team", 1, {1, 2, 0, 0, 2, 3, 9}},      // memberships only, never persons
                      ParentDelete{"Exercise", 5, {1, 2, 1, 2, 1, 1, 3}},  // its tests with their details
                      ParentDelete{"Sport", 1, {0, 2, 1, 2, 2, 3, 9}}),    // no action: nothing else
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(Register, ChangingAPersonIdMovesEveryLinkedRecord) {
  // Another window read a test of the person before the change.
  TableAccess& theirs = TableAccess::of(def("Test"), other_);
  ASSERT_TRUE(theirs.open());
  theirs.record().set(theirs.field(u"TESTNO"), 1);
  ASSERT_TRUE(theirs.fetch(theirs.key(u"KeyTestNo")));

  RelationTree& person = tree("Person");
  ASSERT_TRUE(person.open());
  ASSERT_TRUE(fetch("Person", 1));
  person.access().record().set(person.access().field(u"ID"), 7);
  ASSERT_TRUE(person.update(Prompting::Interactive));
  person.close();
  EXPECT_EQ(count("Member", "MEM:PERSONID", 7), 1);
  EXPECT_EQ(count("Test", "TST:PERSONID", 7), 2);
  EXPECT_EQ(count("Test", "TST:PERSONID", 2), 1);
  EXPECT_EQ(count("Member", "MEM:PERSONID", 1), 0);
  EXPECT_EQ(rows(), everything_);
  // Its copy is out of date now: writing it back would undo the move.
  EXPECT_FALSE(theirs.update(Prompting::Interactive));
  EXPECT_EQ(theirs.errorCode(), error::RecordChanged);

  // Changing the sport's number leaves the persons' sport as it was.
  RelationTree& sport = tree("Sport");
  ASSERT_TRUE(sport.open());
  ASSERT_TRUE(fetch("Sport", 1));
  sport.access().record().set(sport.access().field(u"SPORTID"), 9);
  ASSERT_TRUE(sport.update(Prompting::Interactive));
  sport.close();
  EXPECT_EQ(count("Person", "PRS:SPORT", 1), 1);
}

TEST_F(Register, LinkValuesAreHeldInTheChildFieldsOwnType) {
  // Test exercises are unsigned 16-bit: 70000 cannot be held there, and must never be taken
  // for the 65535 or 4464 that a clamped or wrapped copy would give.
  add("Exercise", {{"EXE:ID", 70000}});
  add("Test", {{"TST:PERSONID", 2}, {"TST:EXERCISE", 65535}});
  add("Test", {{"TST:PERSONID", 2}, {"TST:EXERCISE", 4464}});
  EXPECT_TRUE(removeThroughTree("Exercise", 70000));
  EXPECT_EQ(count("Test", "TST:EXERCISE", 65535), 1);
  EXPECT_EQ(count("Test", "TST:EXERCISE", 4464), 1);

  // Renumbering an exercise with tests to a number they cannot hold is refused whole.
  RelationTree& exercise = tree("Exercise");
  ASSERT_TRUE(exercise.open());
  ASSERT_TRUE(fetch("Exercise", 5));
  exercise.access().record().set(exercise.access().field(u"ID"), 70001);
  EXPECT_FALSE(exercise.update(Prompting::Interactive));
  EXPECT_EQ(context_.error.code, error::LinkOutOfRange);
  EXPECT_EQ(prompts_.texts().last(), QStringLiteral("The value of EXE:ID must be in range 0 .. 65535."));
  EXPECT_EQ(count("Exercise", "EXE:ID", 5), 1);
  EXPECT_EQ(count("Test", "TST:EXERCISE", 5), 2);
  // Written back in range, the same buffer is accepted (the failed attempt left no trace).
  exercise.access().record().set(exercise.access().field(u"ID"), 65000);
  EXPECT_TRUE(exercise.update(Prompting::Interactive));
  EXPECT_EQ(count("Test", "TST:EXERCISE", 65000), 2);
  // An exercise without tests may take any number.
  ASSERT_TRUE(removeThroughTree("Person", 2));
  ASSERT_TRUE(fetch("Exercise", 6));
  exercise.access().record().set(exercise.access().field(u"ID"), 80000);
  EXPECT_TRUE(exercise.update(Prompting::Interactive));
  exercise.close();
}

// Refuses every delete from the detail table, as a damaged or locked table would.
int denyDetailDeletes(void*, int action, const char* table, const char*, const char*, const char*) {
  return action == SQLITE_DELETE && table && std::string_view(table) == "Detail" ? SQLITE_DENY : SQLITE_OK;
}

TEST_F(Register, AFailedCascadeRollsBackAndOffersToTryAgain) {
  sqlite3* db = Databases::forKind(Database::Main, {}, nullptr)->handle();
  sqlite3_set_authorizer(db, denyDetailDeletes, nullptr);
  prompts_.then(ButtonYes).then(ButtonNo);
  EXPECT_FALSE(removeThroughTree("Person", 1));
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Record Delete Error"));
  EXPECT_EQ(rows(), everything_);

  sqlite3_set_authorizer(db, nullptr, nullptr);
  prompts_.then(ButtonYes);
  EXPECT_TRUE(removeThroughTree("Person", 1));
  EXPECT_EQ(count("Detail", "DET:TESTNO", 1), 0);
}

// A silent delete (a batch, an import) asks nothing and shows nothing: the tree's table holds
// the cause for the caller's one report, and nothing changed.
TEST_F(Register, ASilentDeleteThatFailsAsksNothing) {
  sqlite3* db = Databases::forKind(Database::Main, {}, nullptr)->handle();
  sqlite3_set_authorizer(db, denyDetailDeletes, nullptr);
  EXPECT_FALSE(removeThroughTree("Person", 1, Prompting::Silent));
  sqlite3_set_authorizer(db, nullptr, nullptr);
  EXPECT_TRUE(prompts_.shown().empty());
  EXPECT_EQ(tree("Person").access().errorCode(), error::StorageFailed);
  EXPECT_EQ(tree("Person").access().errorText(), QStringLiteral("cascade: not authorized"));
  EXPECT_EQ(context_.error.code, error::StorageFailed);
  EXPECT_EQ(rows(), everything_);
}

TEST_F(Register, ADeleteThatCannotGetTheLockChangesNothing) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(home_.path(QStringLiteral("data/kinovar.db")).toUtf8().constData(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const Prompting prompting : {Prompting::Interactive, Prompting::Silent}) {
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(removeThroughTree("Person", 1, prompting));
    EXPECT_GE(waited.elapsed(), 1500);
    EXPECT_EQ(tree("Person").access().errorCode(), error::AccessDenied);
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  ASSERT_EQ(prompts_.shown().size(), 1u);  // the interactive one only
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Transaction cancelled"));
  EXPECT_EQ(rows(), everything_);
}

TEST_F(Register, ChildrenOfTheBufferedParentAreReadInKeyOrder) {
  RelationTree& person = tree("Person");
  ASSERT_TRUE(person.open());
  ASSERT_TRUE(fetch("Person", 1));
  const RelationDef& tests = *person.children()[1];
  TableAccess& test = table("Test");
  ASSERT_TRUE(person.positionChildren(tests));
  std::vector<int> seen;
  while (test.next() && person.isChild(tests)) seen.push_back(test.record().get<int>(u"TST:TESTNO"));
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  person.close();
}

TEST_F(RelationTest, AnAliasReadsTheSameRowsThroughItsOwnBuffer) {
  TableAccess& sensor = table("Sensor");
  TableAccess& alias = table("SensorAlias");
  ASSERT_TRUE(sensor.open());
  ASSERT_TRUE(alias.open());
  EXPECT_EQ(tree("SensorAlias").aliasOf(), &tree("Sensor"));
  for (const char* name : {"Force", "Encoder"}) {
    sensor.record().clear();
    sensor.record().setText(sensor.field(u"SENSORDESCR"), QString::fromLatin1(name));
    ASSERT_TRUE(sensor.insert(Prompting::Interactive));
  }
  sensor.setOrder(sensor.key(u"SensorDescrKey"));
  alias.setOrder(alias.key(u"SensorDescrKey"));
  ASSERT_TRUE(sensor.next());
  ASSERT_TRUE(alias.next());
  ASSERT_TRUE(alias.next());
  EXPECT_EQ(sensor.record().text(sensor.field(u"SENSORDESCR")), QStringLiteral("Encoder"));
  EXPECT_EQ(alias.record().text(alias.field(u"SENSORDESCR")), QStringLiteral("Force"));
  // The key is one: the alias cannot add what the table already holds.
  alias.record().setText(alias.field(u"SENSORDESCR"), QStringLiteral("FORCE"));
  EXPECT_FALSE(alias.insert(Prompting::Silent));
  EXPECT_EQ(sensor.records(), 2);
}

TEST_F(RelationTest, TheSportBufferIsOneForEveryContext) {
  StartThreadTables(dictionary_, context_);
  StartThreadTables(dictionary_, other_);
  TableAccess& mine = table("Sport");
  TableAccess& theirs = TableAccess::of(def("Sport"), other_);
  EXPECT_NE(&mine, &theirs);
  mine.record().setText(mine.field(u"SPORT"), QStringLiteral("Rowing"));
  EXPECT_EQ(theirs.record().text(theirs.field(u"SPORT")), QStringLiteral("Rowing"));
  EXPECT_NE(&table("Person").record(), &TableAccess::of(def("Person"), other_).record());
}

TEST_F(RelationTest, EndingTheThreadClosesItsTables) {
  StartThreadTables(dictionary_, context_);
  ASSERT_TRUE(tree("Person").open());
  ASSERT_TRUE(table("Sensor").open());
  EndThreadTables(context_);
  EXPECT_FALSE(table("Person").isOpen());
  EXPECT_FALSE(table("Sensor").isOpen());
  EXPECT_TRUE(tree("Person").open());  // a new thread starts afresh
}

}  // namespace
}  // namespace kinovar::tables::testing
