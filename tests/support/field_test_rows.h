// Stored field and rehab tests for the report windows' tests: each function stores one test as
// its test window stores it (through storeRecord) and gives its number.
#pragma once

#include "support/stored_rows.h"

namespace kinovar::testing {

}  // namespace kinovar::testing
