// The pairing of the file's groups with the database's that the import's group synchronisation
// starts from, and the process-wide list of the pairs the import maps groups through.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace kinovar::exchange {

struct GroupRow {
  int32_t number = 0;
  QString description;
  bool operator==(const GroupRow&) const = default;
};

// GroupXrefQueue: one row per pair, GLO:VAR1XREF the database group, GLO:VAR2XREF the file's.
struct GroupXref {
  int32_t database = 0;
  int32_t file = 0;
  bool operator==(const GroupXref&) const = default;
};
std::vector<GroupXref>& groupXrefQueue();

// A pair as the synchronisation window lists it (GroupPairQueue): database group, then file group.
struct GroupPair {
  GroupRow database;
  GroupRow file;
  bool operator==(const GroupPair&) const = default;
};

// The three lists of the synchronisation: groups not yet paired on either side, each in group
// number order, and the pairs in the order they were made.
struct GroupLists {
  std::vector<GroupRow> existing;
  std::vector<GroupRow> imported;
  std::vector<GroupPair> pairs;
};

// Both lists sorted by group number, no pairs yet.
GroupLists fillGroupLists(std::vector<GroupRow> existing, std::vector<GroupRow> imported);
// Pairs every database group with the first file group (by number) of exactly the same
// description, letter case counting.
void pairGroupsByDescription(GroupLists& lists);
// Pairs existing[existingRow] with imported[importedRow]; both leave their lists.
void makePair(GroupLists& lists, size_t existingRow, size_t importedRow);
// Dissolves pairs[pairRow]: both groups go back to their lists in group number order.
void undoPair(GroupLists& lists, size_t pairRow);

}  // namespace kinovar::exchange
