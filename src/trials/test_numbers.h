// Where a family's test numbers are stored: a window that stores tests of the family sets the
// family's LastTestNumbers element from the highest number stored there when it opens.
#pragma once
#include <QString>
#include <vector>

#include "core/last_test_numbers.h"

namespace kinovar::trials {

struct TestNumberSource {
  TestFamily family;
  QString table;  // "JumpTest1": the header table
  QString field;  // "JUMP1:TESTNO"
};

// Sets each family's element from the highest test number stored in its table (0 for none).
void setLastTestNumbers(const std::vector<TestNumberSource>& sources);

}  // namespace kinovar::trials
