/*
 * Tests the pairing of database groups with file groups: fillGroupLists builds both lists,
 * pairGroupsByDescription or makePair move a pair out of them and queue a GroupXref, and undoPair
 * puts both back and drops that entry. The queue from groupXrefQueue outlives each call, so every
 * case clears it first.
 */
#include "exchange/group_pairing.h"

#include <gtest/gtest.h>

namespace kinovar::exchange {
namespace {

using namespace Qt::StringLiterals;

std::vector<int32_t> numbers(const std::vector<GroupRow>& rows) {
  std::vector<int32_t> n;
  for (const GroupRow& r : rows) n.push_back(r.number);
  return n;
}

TEST(GroupPairing, PairsByExactDescription) {
  const struct {
    const char* what;
    std::vector<GroupRow> database, file;
    std::vector<GroupXref> pairs;
    std::vector<int32_t> existingLeft, importedLeft;
  } cases[] = {
      {"one of two", {{3, u"Veterans"_s}, {1, u"Seniors"_s}}, {{7, u"Juniors"_s}, {8, u"Seniors"_s}}, {{1, 8}}, {3}, {7}},
      {"all", {{1, u"A"_s}, {2, u"B"_s}}, {{5, u"B"_s}, {6, u"A"_s}}, {{1, 6}, {2, 5}}, {}, {}},
      {"letter case counts", {{1, u"Juniors"_s}}, {{4, u"juniors"_s}}, {}, {1}, {4}},
      {"two file groups of one name: the lower number", {{1, u"A"_s}}, {{9, u"A"_s}, {4, u"A"_s}}, {{1, 4}}, {}, {9}},
  };
  // Descriptions must match exactly with letter case; of two file groups named A, the lower
  // number, 4, is paired and 9 remains.
  for (const auto& c : cases) {
    groupXrefQueue().clear();
    GroupLists lists = fillGroupLists(c.database, c.file);
    pairGroupsByDescription(lists);
    EXPECT_EQ(groupXrefQueue(), c.pairs) << c.what;
    EXPECT_EQ(numbers(lists.existing), c.existingLeft) << c.what;
    EXPECT_EQ(numbers(lists.imported), c.importedLeft) << c.what;
    ASSERT_EQ(lists.pairs.size(), c.pairs.size()) << c.what;
  }
}

TEST(GroupPairing, UndoPutsBothGroupsBackInOrderAndDropsTheTwinRow) {
  groupXrefQueue().clear();
  GroupLists lists = fillGroupLists({{2, u"B"_s}, {5, u"E"_s}, {9, u"I"_s}}, {{4, u"D"_s}, {6, u"F"_s}, {8, u"H"_s}});
  makePair(lists, 1, 2);  // 5 = 8
  // makePair takes indexes into the current lists: once 5 and 8 have left, existing is 2, 9 and
  // imported 4, 6, so (0, 0) pairs 2 with 4.
  makePair(lists, 0, 0);  // 2 = 4
  EXPECT_EQ(groupXrefQueue(), (std::vector<GroupXref>{{5, 8}, {2, 4}}));

  // undoPair takes an index into pairs: 0 is the 5 = 8 pair, so both return in number order,
  // giving 5, 9 and 6, 8, and only 2 = 4 stays queued.
  undoPair(lists, 0);

  EXPECT_EQ(numbers(lists.existing), (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(numbers(lists.imported), (std::vector<int32_t>{6, 8}));
  ASSERT_EQ(lists.pairs.size(), 1u);
  EXPECT_EQ(lists.pairs[0].database.number, 2);
  EXPECT_EQ(groupXrefQueue(), (std::vector<GroupXref>{{2, 4}}));
}

}  // namespace
}  // namespace kinovar::exchange
