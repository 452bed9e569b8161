/*
 * Gathers the table declarations of every catalogue area into one vector, in a fixed order, moving
 * each declaration out of its area's vector. The order of the add calls here is the order of the
 * dictionary.
 */
#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

std::vector<TableDecl> all() {
  std::vector<TableDecl> tables;
  auto add = [&tables](std::vector<TableDecl> more) {
    for (auto& t : more) tables.push_back(std::move(t));
  };
  add(reportTables());
  add(multichannelTestTables());
  add(jumpLoadTestTables());
  add(fieldTestTables());
  add(parkedJumpTables());
  add(parkedLoadTables());
  add(rehabTrialTables());
  add(declaredOnlyTables());
  add(importOnlyTables());
  add(olderVersionTables());
  add(registerTables());
  add(referenceTables());
  return tables;
}

}  // namespace kinovar::tables::catalogue
