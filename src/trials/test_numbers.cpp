#include "trials/test_numbers.h"

#include <algorithm>

#include "tables/table_access.h"

namespace kinovar::trials {
namespace {

// The highest stored test number of the table: its last record in the number's order, or a scan
// where no key starts with the number.
int32_t highestStored(const TestNumberSource& source) {
  tables::TableAccess& header = tables::TableAccess::of(source.table);
  int32_t highest = 0;
  const tables::FieldDef* number = header.field(source.field);
  if (!number || !header.open()) return highest;
  const auto& keys = header.table().keys;
  const auto key = std::find_if(keys.begin(), keys.end(),
                                [&](const tables::KeyDef& k) { return k.components.front() == number; });
  if (key != keys.end()) {
    if (header.last(&*key)) highest = header.record().get<int32_t>(number);
  } else {
    header.scan([&](tables::Record& r) {
      highest = std::max(highest, r.get<int32_t>(number));
      return true;
    });
  }
  header.close();
  return highest;
}

}  // namespace

void setLastTestNumbers(const std::vector<TestNumberSource>& sources) {
  for (const TestNumberSource& source : sources) LastTestNumbers::set(source.family, highestStored(source));
}

}  // namespace kinovar::trials
