// A small dictionary of related tables: persons in teams, tests with their detail rows, the
// exercises the tests name, and a reference table of sports that nothing cascades from.
//
//   Sport --none--> Person --cascade--> Member <--cascade-- Team   (Sport: a lang table of its own)
//                     |--cascade--> Test --cascade--> Detail
//   Exercise --cascade--> Test            (Test's person is unsigned 32-bit, its exercise 16-bit)
//   Sensor, SensorAlias: one stored table read through two declarations.
#pragma once
#include "tables/dictionary.h"
#include "tables/relation_tree.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kinovar::tables::testing {

// Returns fresh declarations on each call for a fixture's own dictionary. Each recordSize matches
// its fields taken as 4 bytes per Long or ULong, 2 per Short or UShort and n per String(n): Person
// is 4+20+4 = 28 and Test is 4+4+2 = 10.
inline std::vector<TableDecl> relatedTables() {
  using namespace decl;
  // Every Child here gives the same action twice, so each relation behaves alike on update and on
  // delete. Keys marked numbered(1) get their first component on insert, which is why the tests
  // add persons, teams and tests without numbers but give exercises their numbers.
  return {
      TableDecl{
          .label = "Sport",
          .prefix = "SPO:",
          .file = R"(lang\SPOENU)",
          .database = Database::Lang,
          .recordSize = 24,
          .fields = {Long("SPORTID"), String("SPORT", 20)},
          .keys = {Key("KeySportId", {"SPORTID"}).unique().primary().emptyOut().numbered(1)},
          .children = {Child("Person", "PRS:KeySport", {{"SPO:SPORTID", "PRS:SPORT"}}, Action::None, Action::None)},
          .processWideBuffer = true,
      },
      TableDecl{
          .label = "Person",
          .prefix = "PRS:",
          .file = R"(data\Person.tps)",
          .recordSize = 28,
          .fields = {Long("ID"), String("NAME", 20), Long("SPORT")},
          .keys = {Key("KeyId", {"ID"}).unique().primary().emptyOut().numbered(1), Key("KeyName", {"NAME"}),
                   Key("KeySport", {"SPORT"}).emptyOut()},
          .children = {Child("Member", "MEM:KeyPerson", {{"PRS:ID", "MEM:PERSONID"}}, Action::Cascade,
                             Action::Cascade),
                       Child("Test", "TST:KeyPerson", {{"PRS:ID", "TST:PERSONID"}}, Action::Cascade,
                             Action::Cascade)},
      },
      TableDecl{
          .label = "Team",
          .prefix = "TEA:",
          .file = R"(data\Team.tps)",
          .recordSize = 4,
          .fields = {Long("TEAMNO")},
          .keys = {Key("KeyTeamNo", {"TEAMNO"}).unique().primary().emptyOut().numbered(1)},
          .children = {Child("Member", "MEM:KeyTeam", {{"TEA:TEAMNO", "MEM:TEAMNO"}}, Action::Cascade,
                             Action::Cascade)},
      },
      TableDecl{
          .label = "Member",
          .prefix = "MEM:",
          .file = R"(data\Member.tps)",
          .recordSize = 8,
          .fields = {Long("TEAMNO"), Long("PERSONID")},
          .keys = {Key("KeyTeam", {"TEAMNO"}).emptyOut(), Key("KeyPerson", {"PERSONID"}).emptyOut(),
                   Key("KeyTeamPerson", {"TEAMNO", "PERSONID"}).unique().emptyOut()},
      },
      TableDecl{
          .label = "Exercise",
          .prefix = "EXE:",
          .file = R"(data\Exercise.tps)",
          .recordSize = 4,
          .fields = {Long("ID")},
          .keys = {Key("KeyId", {"ID"}).unique().primary().emptyOut()},
          .children = {Child("Test", "TST:KeyExercise", {{"EXE:ID", "TST:EXERCISE"}}, Action::Cascade,
                             Action::Cascade)},
      },
      TableDecl{
          .label = "Test",
          .prefix = "TST:",
          .file = R"(data\Test.tps)",
          .recordSize = 10,
          .fields = {Long("TESTNO"), ULong("PERSONID"), UShort("EXERCISE")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyPerson", {"PERSONID"}), Key("KeyExercise", {"EXERCISE"})},
          .children = {Child("Detail", "DET:KeyTestNo", {{"TST:TESTNO", "DET:TESTNO"}}, Action::Cascade,
                             Action::Cascade)},
      },
      TableDecl{
          .label = "Detail",
          .prefix = "DET:",
          .file = R"(data\Detail.tps)",
          .recordSize = 8,
          .fields = {Long("TESTNO"), Long("STEP")},
          .keys = {Key("KeyTestNo", {"TESTNO", "STEP"})},
      },
      TableDecl{
          .label = "Sensor",
          .prefix = "SEN:",
          .file = R"(data\Sensor.tps)",
          .recordSize = 22,
          .fields = {Short("SENSORTYPE"), String("SENSORDESCR", 20)},
          .keys = {Key("SensorDescrKey", {"SENSORDESCR"}).unique().primary().emptyOut()},
      },
      TableDecl{
          .label = "SensorAlias",
          .prefix = "SEA:",
          .file = R"(data\Sensor.tps)",
          .recordSize = 22,
          .fields = {Short("SENSORTYPE"), String("SENSORDESCR", 20)},
          .keys = {Key("SensorDescrKey", {"SENSORDESCR"}).unique().primary().emptyOut()},
          .aliasOf = "Sensor",
      },
  };
}

// context_ is the context under test. other_ plays another window holding its own buffers, and
// counting_ reads counts without touching either of them. The dictionary is the fixture's own,
// built from relatedTables(), not the global one.
class RelationTest : public ::testing::Test {
 protected:
  RelationTest() {
    // Sport's file lies under lang; removing that folder is how a test makes the group fail to
    // open.
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    QDir(home_.root()).mkpath(QStringLiteral("lang"));
  }
  // All three contexts end their tables before every database closes.
  ~RelationTest() override {
    EndThreadTables(context_);
    EndThreadTables(other_);
    EndThreadTables(counting_);
    Databases::closeAll();
  }

  // The label must be declared in relatedTables(), because the returned pointer is dereferenced
  // unchecked.
  const TableDef& def(const char* label) { return *dictionary_.table(QString::fromLatin1(label)); }
  TableAccess& table(const char* label) { return TableAccess::of(def(label), context_); }
  RelationTree& tree(const char* label) { return RelationTree::of(def(label), context_); }

  // Stores one record with the given field values ("PRS:ID", 3, ...).
  void add(const char* label, std::initializer_list<std::pair<const char*, double>> values) {
    TableAccess& t = table(label);
    // ASSERT in a void helper returns from add only; the failure is still recorded against the
    // running test.
    ASSERT_TRUE(t.open());
    // Clearing leaves unnamed fields empty, so numbered keys assign their own numbers: the two
    // add("Person", {}) calls in the register tests give persons 1 and 2.
    t.record().clear();
    for (const auto& [field, value] : values) t.record().setNumber(t.field(QString::fromLatin1(field)), value);
    ASSERT_TRUE(t.insert(Prompting::Interactive)) << label << " " << t.errorText().toStdString();
    t.close();
  }

  // How many records hold `value` in `field`; read on a context of its own, so the buffers
  // under test stay as they are.
  int count(const char* label, const char* field, double value) {
    // Reading on counting_ leaves the buffers of context_ and other_ as they were.
    TableAccess& t = TableAccess::of(def(label), counting_);
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    int n = 0;
    while (t.next()) n += t.record().number(t.field(QString::fromLatin1(field))) == value;
    t.close();
    return n;
  }

  // Reads the record of `label` whose first key component is `id` into the buffer.
  bool fetch(const char* label, double id) {
    TableAccess& t = table(label);
    // Only the first component of the first declared key is set, on a cleared buffer. For Detail
    // that is TESTNO alone, with STEP left empty.
    const KeyDef& key = t.table().keys.front();
    t.record().clear();
    t.record().setNumber(key.components.front(), id);
    // The table is not opened here, so callers open it first, as removeThroughTree does through
    // the tree.
    return t.fetch(&key);
  }

  // The home is declared first, so it is built first and removed last, after the contexts and the
  // dictionary are gone.
  kinovar::testing::TempHome home_;
  Dictionary dictionary_{relatedTables()};
  ThreadContext context_{QStringLiteral("test")};
  ThreadContext other_{QStringLiteral("other")};
  ThreadContext counting_{QStringLiteral("counting")};
  // Replies are queued with then() and used in order; shown() and texts() keep what each dialog
  // would have shown.
  ScriptedPrompts prompts_;
};

}  // namespace kinovar::tables::testing
