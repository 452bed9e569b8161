// Storing a test from a test window: the whole save in one transaction of its database, or
// nothing. The header numbers come from the test family's LastTestNumbers element, raised past
// the highest number stored (another window or program may have stored tests meanwhile) inside
// the transaction, and put back when the save fails, so a failed save uses up no number.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "core/last_test_numbers.h"

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::tests_jump_load {

class TestSave {
 public:
  // `header` is the header table; its primary key holds the test number.
  TestSave(TestFamily family, tables::TableAccess& header);

  // Runs `write` in one transaction; `write` stores the records and answers false at the first
  // write that fails. On any failure everything is rolled back, the counter is put back and the
  // user is told once that the test was not saved. True when the whole test was stored.
  bool run(const std::function<bool(TestSave&)>& write);

  // The number of the next header stored in this save.
  int32_t nextNumber() { return LastTestNumbers::next(family_); }
  // Stores the buffer of `table` as a new record with the numbers it holds, silently; a failure
  // is kept for the one message of the save.
  bool insert(tables::TableAccess& table);
  // A failure found by the writer itself; always false.
  bool fail(const QString& reason);

 private:
  bool raiseCounter();
  void tellFailure() const;

  TestFamily family_;
  tables::TableAccess& header_;
  QString reason_;
};

}  // namespace kinovar::tests_jump_load
