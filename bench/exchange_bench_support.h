// What the exchange benchmarks share: an import that asks nothing (every person and exercise is a
// new one, groups stay unpaired) and a stored row given as field values.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "exchange/exchange_import.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::exchange::bench {

class NewEverything : public ImportDialogue {
 public:
  bool samePerson(const tables::Record&, const tables::Record&) override { return false; }
  bool sameExercise(const tables::Record&, const tables::Record&) override { return false; }
  void synchroniseGroups(std::vector<GroupRow>, std::vector<GroupRow>) override {}
};

// Clears the buffer of `table` and sets the given fields.
inline void setValues(tables::TableAccess& table, std::initializer_list<std::pair<const char*, double>> values) {
  table.record().clear();
  for (const auto& [field, value] : values) table.record().setNumber(table.field(QString::fromLatin1(field)), value);
}

}  // namespace kinovar::exchange::bench
