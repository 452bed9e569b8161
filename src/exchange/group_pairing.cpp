#include "exchange/group_pairing.h"

#include <algorithm>

namespace kinovar::exchange {

namespace {

void sortByNumber(std::vector<GroupRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const GroupRow& a, const GroupRow& b) { return a.number < b.number; });
}

}  // namespace

std::vector<GroupXref>& groupXrefQueue() {
  static std::vector<GroupXref> queue;
  return queue;
}

GroupLists fillGroupLists(std::vector<GroupRow> existing, std::vector<GroupRow> imported) {
  GroupLists lists{std::move(existing), std::move(imported), {}};
  sortByNumber(lists.existing);
  sortByNumber(lists.imported);
  return lists;
}

void pairGroupsByDescription(GroupLists& lists) {
  // After each pair the lists are sorted again and the search starts over, so every database
  // group meets the lowest-numbered file group of its description.
  for (size_t e = 0; e < lists.existing.size();) {
    const auto same = std::find_if(lists.imported.begin(), lists.imported.end(), [&](const GroupRow& row) {
      return row.description == lists.existing[e].description;
    });
    if (same == lists.imported.end()) {
      ++e;
      continue;
    }
    makePair(lists, e, size_t(same - lists.imported.begin()));
    e = 0;
  }
}

void makePair(GroupLists& lists, size_t existingRow, size_t importedRow) {
  GroupPair pair{lists.existing.at(existingRow), lists.imported.at(importedRow)};
  lists.existing.erase(lists.existing.begin() + std::ptrdiff_t(existingRow));
  lists.imported.erase(lists.imported.begin() + std::ptrdiff_t(importedRow));
  // The pair list and GroupXrefQueue grow together: row n of one is row n of the other.
  groupXrefQueue().push_back({pair.database.number, pair.file.number});
  lists.pairs.push_back(std::move(pair));
  sortByNumber(lists.existing);
  sortByNumber(lists.imported);
}

void undoPair(GroupLists& lists, size_t pairRow) {
  const GroupPair pair = lists.pairs.at(pairRow);
  lists.existing.push_back(pair.database);
  lists.imported.push_back(pair.file);
  sortByNumber(lists.existing);
  sortByNumber(lists.imported);
  lists.pairs.erase(lists.pairs.begin() + std::ptrdiff_t(pairRow));
  auto& xref = groupXrefQueue();
  if (pairRow < xref.size()) xref.erase(xref.begin() + std::ptrdiff_t(pairRow));
}

}  // namespace kinovar::exchange
