/*
 * Keeps the counters in one static array indexed by the family's enum value, so slot 0 stays
 * unused; at() throws std::out_of_range for any other index.
 */
#include "core/last_test_numbers.h"

namespace kinovar {

std::array<int32_t, LastTestNumbers::kFamilies + 1> LastTestNumbers::values_{};

int32_t LastTestNumbers::get(TestFamily family) { return values_.at(std::size_t(family)); }

void LastTestNumbers::set(TestFamily family, int32_t highestStored) {
  values_.at(std::size_t(family)) = highestStored;
}

// Pre-increments: a family set to 41 hands out 42, then 43.
int32_t LastTestNumbers::next(TestFamily family) { return ++values_.at(std::size_t(family)); }

void LastTestNumbers::clear() { values_.fill(0); }

}  // namespace kinovar
