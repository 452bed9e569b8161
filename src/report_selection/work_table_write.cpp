/*
 * Writes report work tables in one transaction and words the messages about a build.
 * rewriteWorkTables opens each label in turn, begins the transaction on the first opened table,
 * empties each table and runs `fill`. Commit or rollback decides the outcome, and every opened
 * table is closed on every path. toldBuild turns a MarkedRowsBuild into at most one message.
 */
#include "report_selection/work_table_write.h"

#include <QStringList>

#include "platform/prompt.h"
#include "tables/record.h"
#include "translation/tp_str.h"

namespace kinovar::report_selection {

using tables::Prompting;
using tables::TableAccess;

QString notWrittenText(const QString& error) {
  return translated("The report tables could not be written: %1").arg(error);
}

QString goneTestsText(const std::vector<int32_t>& gone) {
  QStringList numbers;
  // For example, gone {12, 40} is listed as "12, 40".
  for (int32_t testNo : gone) numbers << QString::number(testNo);
  return translated("These tests are no longer stored and are left out: %1")
      .arg(numbers.join(QStringLiteral(", ")));
}

bool toldBuild(const MarkedRowsBuild& built) {
  // When the tables were not written, only the error is told, and the gone tests are not named.
  if (!built.written) {
    PromptService::tell(notWrittenText(built.error));
    return false;
  }
  if (!built.gone.empty()) PromptService::tell(goneTestsText(built.gone));
  return true;
}

bool emptyWorkTable(TableAccess& table) {
  table.setOrder(nullptr);
  // The first failed remove stops the walk and returns false; the caller's rollback then restores
  // the rows already removed.
  while (table.next())
    if (!table.remove(Prompting::Silent)) return false;
  return true;
}

bool readByKey(TableAccess& table, const char* field, const char* key, int32_t value) {
  table.record().clear();
  table.record().set(QString::fromLatin1(field), value);
  return table.fetch(table.key(QString::fromLatin1(key)));
}

WorkTableOutcome rewriteWorkTables(std::initializer_list<const char*> labels,
                                   const std::function<bool(std::vector<TableAccess*>&)>& fill) {
  std::vector<TableAccess*> opened;
  WorkTableOutcome outcome;
  const auto closeAll = [&] {
    for (TableAccess* t : opened) t->close();
  };
  for (const char* label : labels) {
    TableAccess& t = TableAccess::of(QString::fromLatin1(label));
    // When a table cannot be opened, its error is kept, the tables opened before it are closed,
    // and no transaction is begun.
    if (!t.open()) {
      outcome.error = t.errorText();
      closeAll();
      return outcome;
    }
    opened.push_back(&t);
  }
  // The transaction is begun on the first table only, so `labels` must not be empty.
  TableAccess& first = *opened.front();
  if (!first.beginTransaction(Prompting::Silent)) {
    outcome.error = first.errorText();
    closeAll();
    return outcome;
  }
  bool ok = true;
  // Because && short-circuits, no table after the first failure is emptied and `fill` is not run.
  for (TableAccess* t : opened) ok = ok && emptyWorkTable(*t);
  ok = ok && fill(opened);
  // A commit that fails falls into the rollback, just like a failed empty or fill.
  if (ok && first.commit()) {
    outcome.written = true;
  } else {
    first.rollback();
    outcome.error = first.errorText();
    // The first table's error text is the default; any opened table with a nonzero errorCode
    // replaces it, so the last such table in `labels` order is the one reported.
    for (TableAccess* t : opened)
      if (t->errorCode() != 0) outcome.error = t->errorText();
  }
  closeAll();
  return outcome;
}

}  // namespace kinovar::report_selection
