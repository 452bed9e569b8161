/*
 * Tests the drop-list fillers. They read registered persons, groups, memberships and exercises
 * through the register fixture and fill the queues held by the shared DropLists object. Each test
 * starts from a reset DropLists, adds rows with the fixture's helpers, calls a Fill function and
 * compares the filled rows column by column. It also checks the current choice that the fill
 * clears or keeps, the change counter and the fill signal.
 */
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "support/register_fixture.h"

namespace kinovar::testing {
namespace {

// Copies one member of each row, in row order, so a queue's order can be compared against a plain
// vector.
template <class Row, class T>
std::vector<T> column(const std::vector<Row>& rows, T Row::*field) {
  std::vector<T> values;
  for (const Row& row : rows) values.push_back(row.*field);
  return values;
}

class DropListFillers : public RegisterFixture {
 protected:
  // Resets the shared lists before each test, so queues and choices left by an earlier test cannot
  // leak in.
  DropListFillers() { dropLists().reset(); }
  // A reference to the same object that the fill functions write.
  DropLists& lists = dropLists();
};

// A group with no members is left out, which leaves only the All persons row. The fill also sets
// the group choice to that row and clears the person choice.
TEST_F(DropListFillers, GroupsWithoutMembersLeaveOnlyAllPersonsChosen) {
  group(QStringLiteral("Juniors"));
  lists.person = QStringLiteral("Smith");
  FillGroupQueue();
  ASSERT_EQ(lists.groupQueue.size(), 1);
  EXPECT_EQ(lists.groupQueue.rows[0].NGQ, QStringLiteral("All persons"));
  EXPECT_EQ(lists.groupQueue.rows[0].IDGQ, kAllPersonsGroup);
  EXPECT_EQ(lists.group, QStringLiteral("All persons"));
  EXPECT_TRUE(lists.person.isEmpty());
}

// Groups with at least one member follow All persons, sorted by name without regard to case, so
// basket comes before Zulu team. The buffer points at All persons, and the fill signal fires once
// per fill.
TEST_F(DropListFillers, GroupsWithMembersSortAroundAllPersons) {
  const int ann = person(QStringLiteral("Ann"));
  const int zulu = group(QStringLiteral("Zulu team"));
  const int empty = group(QStringLiteral("Empty"));
  const int basket = group(QStringLiteral("basket"));
  member(zulu, ann);
  member(basket, ann);
  int filled = 0;
  QObject listener;  // ends the connection with the test
  // The listener owns the connection, so the lambda that captures filled is cut off when the test
  // ends.
  QObject::connect(&lists, &DropLists::groupQueueFilled, &listener, [&filled] { ++filled; });
  FillGroupQueue();
  EXPECT_EQ(column(lists.groupQueue.rows, &GroupRow::NGQ),
            (std::vector<QString>{"All persons", "basket", "Zulu team"}));
  EXPECT_EQ(column(lists.groupQueue.rows, &GroupRow::IDGQ),
            (std::vector<int32_t>{kAllPersonsGroup, basket, zulu}));
  EXPECT_EQ(lists.groupQueue.buffer.IDGQ, kAllPersonsGroup);
  EXPECT_EQ(filled, 1);

  // As soon as a person is linked, the empty group appears.
  member(empty, ann);
  FillGroupQueue();
  EXPECT_EQ(lists.groupQueue.size(), 4);
}

// Listing everyone sorts by name ignoring case, with the empty name first. A group lists only
// those of its members who still exist, so the link to 999 is skipped, and a group with no links
// gives an empty list. Unlike the group fill, this fill keeps the person choice.
TEST_F(DropListFillers, PersonsOfAGroupOrOfEveryone) {
  const int carl = person(QStringLiteral("Carl"), 40000);
  const int blank = person(QString());
  const int anna = person(QStringLiteral("anna"));
  const int team = group(QStringLiteral("Team"));
  member(team, carl);
  member(team, anna);
  member(team, 999);  // a link whose person is gone

  struct Case {
    int32_t group;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {kAllPersonsGroup, {blank, anna, carl}},  // by name, the empty name first
      {team, {anna, carl}},
      {team + 1, {}},
  };
  for (const Case& c : cases) {
    // Set again each round, so a change made by any one case would show.
    lists.person = QStringLiteral("kept");
    FillPersonQueue(c.group);
    EXPECT_EQ(column(lists.personQueue.rows, &PersonRow::IDPQ), c.ids) << c.group;
    EXPECT_EQ(lists.person, QStringLiteral("kept"));
  }
  FillPersonQueue(kAllPersonsGroup);
  // Carl is third, after the blank name and anna, and carries the 40000 he was stored with.
  EXPECT_EQ(lists.personQueue.rows[2].NPQ, QStringLiteral("Carl"));
  EXPECT_EQ(lists.personQueue.rows[2].BPQ, 40000);
}

// Filling the person queue leaves the test's own cursor on ATHLETE alone. The cursor stays on the
// first record, then moves on to a different second record, and the table stays open.
TEST_F(DropListFillers, TheWindowsOwnBufferAndPositionAreLeftAlone) {
  person(QStringLiteral("Ann"));
  person(QStringLiteral("Bob"));
  tables::TableAccess& persons = table("ATHLETE");
  persons.setOrder(nullptr);
  ASSERT_TRUE(persons.next());
  const QString first = persons.record().text(persons.field(u"ATH:ATHNAME"));
  FillPersonQueue(kAllPersonsGroup);
  EXPECT_EQ(persons.record().text(persons.field(u"ATH:ATHNAME")), first);
  ASSERT_TRUE(persons.next());
  EXPECT_NE(persons.record().text(persons.field(u"ATH:ATHNAME")), first);
  EXPECT_TRUE(persons.isOpen());
}

// Kinds 1 and 2 give the same list, holding both kinds' exercises. Kinds 3, 5 and 6 give only
// their own, 4 and 7 give none, and 10 gives every exercise by name, while kind 10 with mode 1
// gives none. Every fill clears the exercise choice.
TEST_F(DropListFillers, ExercisesByKind) {
  const int press = exercise(QStringLiteral("Bench press"), 1);
  const int squat = exercise(QStringLiteral("Squat"), 2);
  const int wheel = exercise(QStringLiteral("Wheel"), 3);
  const int iso = exercise(QStringLiteral("Iso hold"), 5);
  const int plate = exercise(QStringLiteral("Deck jump"), 6);
  const int curl = exercise(QStringLiteral("Arm curl"), 1);

  struct Case {
    int kind;
    int mode;
    std::vector<int32_t> ids;  // in name order
  };
  const Case cases[] = {
      {1, 0, {curl, press, squat}},
      {2, 0, {curl, press, squat}},
      {3, 0, {wheel}},
      {4, 0, {}},
      {5, 0, {iso}},
      {6, 0, {plate}},
      {7, 0, {}},
      {10, 0, {curl, press, plate, iso, squat, wheel}},
      {10, 1, {}},
  };
  for (const Case& c : cases) {
    lists.exercise = QStringLiteral("Old choice");
    FillExerciseQueue(c.kind, c.mode);
    EXPECT_EQ(column(lists.exerciseQueue.rows, &ExerciseRow::IDEQ), c.ids) << c.kind << "/" << c.mode;
    EXPECT_TRUE(lists.exercise.isEmpty()) << c.kind;
  }
}

// An exercise linked to a standard row takes that row's name, here Leg press. One linked to a
// number with no standard row keeps its own name but is still marked standard, and one with
// standard 0 is not. Rows sort by the name shown.
TEST_F(DropListFillers, StandardExercisesTakeTheLanguagesName) {
  // A first row, so that the standard row stored next gets number 2.
  store("STDMachine", {{"STDMAC1:MACHINE", QStringLiteral("Number 1 names no standard exercise")}});
  const int standard = store("STDMachine", {{"STDMAC1:MACHINE", QStringLiteral("Leg press")}});
  ASSERT_EQ(standard, 2);
  table("STDMachine").close();
  const int own = exercise(QStringLiteral("My press"), 1, 0);
  const int built = exercise(QStringLiteral("Copied name"), 1, standard);
  const int lost = exercise(QStringLiteral("Lost standard"), 1, standard + 5);

  FillExerciseQueue(exercise_kind::kAll);
  ASSERT_EQ(lists.exerciseQueue.size(), 3);
  const auto& rows = lists.exerciseQueue.rows;
  EXPECT_EQ(column(rows, &ExerciseRow::IDEQ), (std::vector<int32_t>{built, lost, own}));
  EXPECT_EQ(column(rows, &ExerciseRow::EEQ),
            (std::vector<QString>{"Leg press", "Lost standard", "My press"}));
  EXPECT_EQ(column(rows, &ExerciseRow::STDTXTEQ), (std::vector<QString>{"Yes", "Yes", "No"}));
  EXPECT_EQ(column(rows, &ExerciseRow::STDEQ), (std::vector<int16_t>{1, 1, 0}));
  // The last row, My press, carries encoder 2 with its description.
  EXPECT_EQ(rows[2].ENCODERNOEQ, 2);
  EXPECT_EQ(rows[2].SENSORDESCREQ, QStringLiteral("Encoder A"));
}

// With DEU as the language there is no standard table to read. The exercise is still listed under
// its own name, no prompt is shown, and no lang/stddeu file is created.
TEST_F(DropListFillers, AMissingStandardTableStillListsTheExercise) {
  tables::setLanguageCode(QStringLiteral("DEU"));  // no lang\STDDEU here
  const int built = exercise(QStringLiteral("Own name"), 3, 4);
  FillExerciseQueue(exercise_kind::kFlywheel);
  ASSERT_EQ(lists.exerciseQueue.size(), 1);
  EXPECT_EQ(lists.exerciseQueue.rows[0].IDEQ, built);
  EXPECT_EQ(lists.exerciseQueue.rows[0].EEQ, QStringLiteral("Own name"));
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("lang/stddeu"))));
}

// The change counter goes up on every fill, even when two fills give the same rows.
TEST_F(DropListFillers, EveryFillCountsAChange) {
  const uint64_t before = lists.personQueue.changes;
  FillPersonQueue(kAllPersonsGroup);
  FillPersonQueue(kAllPersonsGroup);
  EXPECT_EQ(lists.personQueue.changes, before + 2);
}

}  // namespace
}  // namespace kinovar::testing
