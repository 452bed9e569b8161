// Reading the report work tables for an export: a table open for one pass, every row in stored
// order, and a row's values by field label.
#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>

#include "core/picture.h"
#include "core/work_progress.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

// A table opened for one export's pass and closed again when it is done.
class OpenedTable {
 public:
  explicit OpenedTable(QStringView label) : table_(tables::TableAccess::of(label)) { open_ = table_.open(); }
  ~OpenedTable() {
    if (open_) table_.close();
  }
  OpenedTable(const OpenedTable&) = delete;
  OpenedTable& operator=(const OpenedTable&) = delete;
  bool isOpen() const { return open_; }
  tables::TableAccess* operator->() { return &table_; }

 private:
  tables::TableAccess& table_;
  bool open_ = false;
};

inline double num(const tables::Record& r, QStringView label) { return r.number(r.table().field(label)); }
inline int32_t whole(const tables::Record& r, QStringView label) { return int32_t(num(r, label)); }
inline QString txt(const tables::Record& r, QStringView label) { return r.text(r.table().field(label)); }
// A value in the text exports' W/D picture with a decimal comma.
inline QString comma(const tables::Record& r, QStringView label, int width, int decimals, Sign sign = Sign::Hidden) {
  return commaNumber(num(r, label), width, decimals, sign);
}

// Every row of a table in stored order, each a step of the export (core/work_progress.h): a
// cancelled export reads no further.
template <typename Each>
void eachRow(QStringView label, Each each) {
  OpenedTable table(label);
  if (!table.isOpen()) return;
  WorkSteps steps(table->records());
  table->scan([&](tables::Record& r) {
    if (!steps.next()) return false;
    each(r);
    return true;
  });
}

// The steps of an export that reads a table's rows test by test (eachRowOfTest): one per row of
// the whole table, so the bar runs once over every test's rows.
inline WorkSteps rowSteps(QStringView label) {
  OpenedTable table(label);
  return WorkSteps(table.isOpen() ? table->records() : 0);
}

// Every row of a table of tests whose steps are their own rows' (a test's jumps, repetitions): in
// stored order while the export is not cancelled.
template <typename Each>
void eachTestRow(QStringView label, Each each) {
  OpenedTable table(label);
  if (!table.isOpen()) return;
  table->scan([&](tables::Record& r) {
    if (WorkProgress::cancelled()) return false;
    each(r);
    return true;
  });
}

// The rows of test `testNo` in a table of many tests' rows, by `key` (the test number first) in
// key order; each row a step of `steps` (rowSteps).
template <typename Each>
void eachRowOfTest(QStringView label, QStringView key, QStringView testField, int32_t testNo, WorkSteps& steps,
                   Each each) {
  OpenedTable rows(label);
  if (!rows.isOpen()) return;
  rows->record().clear();
  rows->record().set(testField, testNo);
  rows->scanInOrder(rows->key(key), 1, [&](tables::Record& r) {
    if (!steps.next()) return false;
    each(r);
    return true;
  });
}

}  // namespace kinovar::reports_strength_jump
