/*
 * Collects a fill callback and a record count for each table, then stores them table by table.
 * Each table is opened and a silent transaction begun, and each record is cleared, filled with its
 * index and inserted under the numbers given. Commits run in the reverse of the order begun; once
 * one step fails, every begun table still to come is rolled back. An unknown table name is only
 * remembered, and store() then fails before opening anything; commit() refuses person 0 and tells
 * the user the reason.
 */
#include "testkit/test_save.h"

#include "platform/prompt.h"
#include "tables/table_access.h"

namespace kinovar::testkit {

using tables::Record;
using tables::TableAccess;

TestSave& TestSave::add(QStringView table, std::function<void(Record&)> fill) {
  // One record is the counted form with count 1, so the index passed is always 0.
  return add(table, 1, [fill = std::move(fill)](Record& r, int) { fill(r); });
}

TestSave& TestSave::add(QStringView table, int count, std::function<void(Record&, int)> fill) {
  const tables::TableDef* def = tables::Dictionary::instance().table(table);
  if (!def) {
    // Only the last unknown name is kept, and the chain goes on, so further add() calls still
    // compile.
    missingTable_ = table.toString();
    return *this;
  }
  return add(*def, count, std::move(fill));
}

TestSave& TestSave::add(const tables::TableDef& table, int count, std::function<void(Record&, int)> fill) {
  parts_.push_back({&table, count, std::move(fill)});
  return *this;
}

bool TestSave::store(QString& reason) {
  if (!missingTable_.isEmpty()) {
    reason = missingTable_;
    return false;
  }
  std::vector<TableAccess*> opened;
  std::vector<TableAccess*> begun;
  bool ok = true;
  for (const Part& part : parts_) {
    TableAccess& table = TableAccess::of(*part.table);
    ok = table.open() && table.beginTransaction(tables::Prompting::Silent);
    if (!ok) {
      reason = table.errorText();
      break;
    }
    opened.push_back(&table);
    begun.push_back(&table);
    for (int i = 0; ok && i < part.count; ++i) {
      table.record().clear();
      part.fill(table.record(), i);
      ok = table.insert(tables::Prompting::Silent, TableAccess::Numbering::KeepGiven);
      if (!ok) reason = table.errorText();
    }
    if (!ok) break;
  }
  // With tables A, B and C begun, C commits first; if B's commit fails, B and A are rolled back.
  for (auto it = begun.rbegin(); it != begun.rend(); ++it) {
    if (ok && !(*it)->commit()) {
      ok = false;
      reason = (*it)->errorText();
    }
    if (!ok) (*it)->rollback();
  }
  for (TableAccess* table : opened) table->close();
  return ok;
}

bool TestSave::commit() {
  if (person_ == 0) {
    PromptService::tell(QStringLiteral("Choose a person first. The test was not saved."));
    return false;
  }
  QString reason;
  if (store(reason)) return true;
  PromptService::tell(PromptService::translate(QStringLiteral("The test was not saved:")) + QLatin1Char(' ') + reason);
  return false;
}

}  // namespace kinovar::testkit
