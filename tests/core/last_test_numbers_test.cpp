/*
 * Checks that each test family keeps its own last number: set then next continues from it, an
 * untouched family starts at 1, and clear resets every family to 0.
 */
#include "core/last_test_numbers.h"

#include <gtest/gtest.h>

namespace kinovar {
namespace {

TEST(LastTestNumbers, EachFamilyCountsOnItsOwn) {
  LastTestNumbers::clear();
  LastTestNumbers::set(TestFamily::JumpTest1, 41);
  // 41 was set, so next gives 42, and the second call gives 43.
  EXPECT_EQ(LastTestNumbers::next(TestFamily::JumpTest1), 42);
  EXPECT_EQ(LastTestNumbers::next(TestFamily::JumpTest1), 43);
  EXPECT_EQ(LastTestNumbers::next(TestFamily::ShuttleRun), 1);
  EXPECT_EQ(LastTestNumbers::get(TestFamily::Advanced1), 0);
  EXPECT_EQ(int(TestFamily::TESTDATA), 9);
  LastTestNumbers::clear();
  EXPECT_EQ(LastTestNumbers::get(TestFamily::JumpTest1), 0);
}

}  // namespace
}  // namespace kinovar
