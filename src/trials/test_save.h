// Storing a test: its header, its rows and its raw curve blocks, in one transaction of the main
// database, so a test is stored whole or not at all. The header numbers come from the test
// family's LastTestNumbers element, raised past the highest number stored (another window or
// program may have stored tests meanwhile) inside the transaction, and put back when the save
// fails, so a failed save uses up no number. A failure tells the user once that the test was not
// saved and why; the window keeps its trials and can try again. Nothing is saved for person 0.
//
//   trials::TestSave save(TestFamily::JumpTest1, TableAccess::of(u"JumpTest1"), personId);
//   const bool stored = save.run([&](trials::TestSave& s) {
//     const int32_t testNo = s.nextNumber();
//     return s.add(header, 1, [&](Record& r, int) { r.set(u"JUMP1:TESTNO", testNo); ... }) &&
//            s.add(rows, count, [&](Record& r, int i) { ... });
//   });
//
// Updates and deletes that `write` makes through the table layer (silently) share the transaction.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "core/last_test_numbers.h"

namespace kinovar::tables {
class Record;
class TableAccess;
}  // namespace kinovar::tables

namespace kinovar::trials {

class TestSave {
 public:
  using Fill = std::function<void(tables::Record& record, int index)>;

  // `header` is the header table; its primary key holds the test number. `person` is whose test
  // it is.
  TestSave(TestFamily family, tables::TableAccess& header, int32_t person);

  // Runs `write` in one transaction; `write` stores the records and answers false at the first
  // write that fails. On any failure everything is rolled back, the counter is put back and the
  // user is told once. True when the whole test was stored.
  bool run(const std::function<bool(TestSave&)>& write);

  // The number of the next header stored in this save.
  int32_t nextNumber() { return LastTestNumbers::next(family_); }
  // Stores the buffer of `table` as a new record with the numbers it holds, silently; a failure
  // is kept for the one message of the save.
  bool insert(tables::TableAccess& table);
  // Stores `count` new records of `table` (rows, raw curve blocks), each filled by `fill` on a
  // cleared buffer.
  bool add(tables::TableAccess& table, int count, const Fill& fill);
  // A failure found by the writer itself; always false.
  bool fail(const QString& reason);

 private:
  bool raiseCounter();
  void tellFailure() const;

  TestFamily family_;
  tables::TableAccess& header_;
  int32_t person_;
  QString reason_;
};

}  // namespace kinovar::trials
