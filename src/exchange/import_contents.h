// An exchange file read whole into memory for one import, with the look-ups the import makes:
// so the file is read once, never again per database record.
#pragma once
#include "exchange/exchange_file.h"
#include "exchange/exchange_kind.h"

#include <map>
#include <vector>

namespace kinovar::exchange {

struct ImportContents {
  const ExchangeKind* kind = nullptr;
  // The rows of each twin, by database label; empty for a twin the file does not hold.
  std::map<QString, std::vector<TwinRow>> rows;
  // Row positions by number: the first row of each person, exercise and group.
  std::map<int32_t, size_t> persons, exercises, groups, projects;
  // Memberships by person, in the person key's order.
  std::multimap<int32_t, size_t> links;
  std::map<std::pair<int32_t, int32_t>, size_t> levels;
  // Per child table: the rows of each test number, in the child key's order.
  std::map<QString, std::map<int32_t, std::vector<size_t>>> children;

  const std::vector<TwinRow>& of(const QString& table) const;
  const TwinRow* person(int32_t id) const;
  const TwinRow* exercise(int32_t id) const;
  const TwinRow* group(int32_t number) const;
  const TwinRow* project(int32_t number) const;  // may be damaged

  // Reads every twin of `file`'s kind and builds the look-ups.
  bool read(ExchangeFile& file, const ExchangeKind& ofKind);
};

}  // namespace kinovar::exchange
