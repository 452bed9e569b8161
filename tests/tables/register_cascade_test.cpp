// The relations of the register tables as the catalogue declares them: the group that opens
// with a person, and what deleting or renumbering a person or a group does to the rest.
#include "tables/relation_tree.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>

namespace kinovar::tables {
namespace {

// Each test gets a scratch home, one thread context over the full catalogue dictionary, and
// scripted prompts that record every dialog instead of showing it.
class RegisterCascade : public ::testing::Test {
 protected:
  RegisterCascade() {
    // Both folders are made before any table opens, since table file names such as those of the
    // language tables point below them.
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    QDir(home_.root()).mkpath(QStringLiteral("lang"));
  }
  ~RegisterCascade() override {
    // The context's tables end before every database closes, so the next test finds no table or
    // connection left open.
    EndThreadTables(context_);
    Databases::closeAll();
  }

  // The label must name a table of the dictionary, because the pointer it returns is dereferenced
  // without a check.
  const TableDef& def(const char* label) { return *Dictionary::instance().table(QString::fromLatin1(label)); }
  TableAccess& table(const TableDef& t) { return TableAccess::of(t, context_); }

  // Stores a record of `t`; components of unique keys left empty are made distinct, so that
  // tests and their details find each other by their own numbers.
  Record store(const TableDef& t, const Record& links) {
    TableAccess& a = table(t);
    EXPECT_TRUE(a.open());
    // The caller's links overwrite the whole buffer. Clearing rowId afterwards keeps a row
    // identity copied from another record out of the insert.
    a.record() = links;
    a.record().rowId = 0;
    // Only unique keys are filled, and only their non-text components that are still empty. Each
    // takes the next serial: the first filled field gets 101 and the next 102, so records stored
    // one after another never collide on a unique number.
    for (const KeyDef& key : t.keys) {
      if (!key.unique) continue;
      for (const FieldDef* f : key.components)
        if (!f->isText() && a.record().isEmpty(f)) a.record().setNumber(f, ++serial_);
    }
    // An insert failure names the table and carries its error text.
    EXPECT_TRUE(a.insert(Prompting::Interactive)) << t.label.toStdString() << " " << a.errorText().toStdString();
    // The buffer after the insert is returned, so numbers assigned during the insert reach the
    // caller and the next level of fillBelow.
    Record stored = a.record();
    a.close();
    return stored;
  }

  // A record in every table below `parent` that a cascade reaches, linked to it.
  void fillBelow(const Record& parent) {
    // Relations that do not cascade on delete are skipped. Each cascading one gets one child,
    // whose own children are filled in turn, so a table reached by two paths gets one record per
    // path.
    for (const RelationDef* r : parent.table().children) {
      if (r->onDelete != Action::Cascade) continue;
      Record child(*r->child);
      // The child holds only the parent's link values before store fills its unique numbers.
      ASSERT_TRUE(copyLinkValues(*r, parent, child));
      fillBelow(store(*r->child, child));
    }
  }

  Record person() {
    // A blank athlete gets distinct unique numbers from store, then fillBelow adds one record
    // along every cascading path below it.
    Record blank(def("ATHLETE"));
    Record stored = store(def("ATHLETE"), blank);
    fillBelow(stored);
    return stored;
  }

  std::map<QString, qint64> rows() {
    std::map<QString, qint64> n;
    for (const auto& t : Dictionary::instance().tables()) {
      // Only indexed tables of the main database are counted. Aliases are left out so that a
      // stored table read through two declarations counts once, and tables with no storage yet are
      // absent from the map.
      if (t->database != Database::Main || t->storage != Storage::Indexed || t->aliasOf) continue;
      TableAccess& a = table(*t);
      if (!a.exists()) continue;
      EXPECT_TRUE(a.open());
      n[t->label] = a.records();
      a.close();
    }
    return n;
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("test")};
  ScriptedPrompts prompts_;
  int serial_ = 100;
};

TEST_F(RegisterCascade, OpeningAPersonOpensAndCreatesTheGroupOf45Tables) {
  RelationTree& athlete = RelationTree::of(def("ATHLETE"), context_);
  ASSERT_TRUE(athlete.open()) << prompts_.texts().join(u'\n').toStdString();
  QStringList open;
  for (const auto& t : Dictionary::instance().tables())
    if (table(*t).isOpen()) open << t->label;
  EXPECT_EQ(open.size(), 45) << open.join(u' ').toStdString();
  for (const char* label : {"ATHLETE", "Sport", "Group", "Group2", "MACHINE", "STDMachine", "STDMacPic",
                            "ExcersiseExportFile", "RefLevel", "EMGCalibration", "TESTDATA", "JumpTest2"})
    EXPECT_TRUE(open.contains(QString::fromLatin1(label))) << label;
  for (const char* label : {"FittsPad1", "Sensor", "JumpTestDescr"}) EXPECT_FALSE(open.contains(QString::fromLatin1(label))) << label;
  // Closing the tree must close each table it opened, which is checked over the whole dictionary.
  athlete.close();
  for (const auto& t : Dictionary::instance().tables()) EXPECT_FALSE(table(*t).isOpen()) << t->label.toStdString();
}

TEST_F(RegisterCascade, DeletingAPersonTakesEverythingLinkedToItAndNothingElse) {
  const Record first = person();
  // A second person built the same way makes every count even, so deleting the first must halve
  // each table exactly: a table with 4 rows before must hold 2 after.
  person();
  const std::map<QString, qint64> before = rows();
  RelationTree& athlete = RelationTree::of(def("ATHLETE"), context_);
  ASSERT_TRUE(athlete.open());
  athlete.access().record() = first;
  ASSERT_TRUE(athlete.remove(Prompting::Interactive));
  athlete.close();
  std::map<QString, qint64> after = rows();
  int halved = 0;
  for (const auto& [label, n] : before) {
    EXPECT_EQ(after[label] * 2, n) << label.toStdString();
    // Tables that were empty also pass the halving check, since 0 times 2 is 0, so halved counts
    // only the tables that had rows.
    halved += n > 0;
  }
  EXPECT_GE(halved, 35);  // the person, its links and reference levels, every test and detail table
  // An interactive delete of a cascade this size still shows no prompt.
  EXPECT_TRUE(prompts_.shown().empty()) << prompts_.texts().join(u'\n').toStdString();
}

TEST_F(RegisterCascade, ChangingThePersonIdReachesEveryLinkedRecord) {
  const Record first = person();
  person();
  RelationTree& athlete = RelationTree::of(def("ATHLETE"), context_);
  ASSERT_TRUE(athlete.open());
  athlete.access().record() = first;
  // Renumbering the first person must move each direct child's link to 5000, while the second
  // person's children keep their own numbers.
  athlete.access().record().set(u"ATH:ATHID", 5000);
  ASSERT_TRUE(athlete.update(Prompting::Interactive)) << prompts_.texts().join(u'\n').toStdString();
  for (const RelationDef* r : def("ATHLETE").children) {
    TableAccess& child = table(*r->child);
    // Only the first link pair of each relation is checked. fillBelow gave each child table one
    // record of the first person, so exactly one must now hold 5000 and none the old number.
    const FieldDef* link = r->links.front().second;
    qint64 moved = 0, old = 0;
    child.setOrder(nullptr);
    while (child.next()) {
      moved += child.record().number(link) == 5000;
      old += child.record().number(link) == first.number(r->links.front().first);
    }
    EXPECT_EQ(moved, 1) << r->child->label.toStdString();
    EXPECT_EQ(old, 0) << r->child->label.toStdString();
  }
  athlete.close();
}

TEST_F(RegisterCascade, DeletingAGroupTakesOnlyItsMemberships) {
  const Record first = person();
  // The group is stored with no members, then the first person joins it through one Group2 record.
  const Record group = store(def("Group"), Record(def("Group")));
  Record member(def("Group2"));
  member.set(u"GRO2:GROUPNO", group.get<int>(u"GRO:GROUPNO"));
  member.set(u"GRO2:ATHID", first.get<int>(u"ATH:ATHID"));
  store(def("Group2"), member);
  const std::map<QString, qint64> before = rows();
  RelationTree& groups = RelationTree::of(def("Group"), context_);
  ASSERT_TRUE(groups.open());
  groups.access().record() = group;
  ASSERT_TRUE(groups.remove(Prompting::Interactive));
  groups.close();
  std::map<QString, qint64> after = rows();
  for (const auto& [label, n] : before) {
    // Only the group and its single membership go; the person, its links and every other table
    // keep their counts.
    const qint64 gone = label == u"Group" || label == u"Group2" ? 1 : 0;
    EXPECT_EQ(after[label], n - gone) << label.toStdString();
  }
}

}  // namespace
}  // namespace kinovar::tables
