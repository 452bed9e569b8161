// Every key of the catalogue is read through its own index: a statement that scans the table
// instead costs milliseconds per call at 50,000 records (numbering, lookups, list order).
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_sql.h"
#include "core/thread_context.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kinovar::tables {
namespace {

// The query plan of `sql` as SQLite reports it, one step per line.
QString planOf(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    return QStringLiteral("cannot prepare: ") + QString::fromUtf8(sqlite3_errmsg(db));
  QStringList steps;
  while (sqlite3_step(stmt) == SQLITE_ROW)
    steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
  sqlite3_finalize(stmt);
  return steps.join(u'\n');
}

class QueryPlan : public ::testing::Test {
 protected:
  QueryPlan() { QDir(home_.root()).mkpath(QStringLiteral("data")); }
  ~QueryPlan() override {
    context_.releaseSlots();
    Databases::closeAll();
  }
  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("plan")};
};

TEST_F(QueryPlan, EveryKeyIsReadThroughItsIndex) {
  for (const auto& table : Dictionary::instance().tables()) {
    if (table->database != Database::Main || table->storage != Storage::Indexed || table->aliasOf) continue;
    TableAccess& access = TableAccess::of(*table, context_);
    ASSERT_TRUE(access.open()) << table->label.toStdString();
    sqlite3* db = Databases::forKind(Database::Main, {}, nullptr)->handle();
    const TableSql& sql = TableSql::of(*table);
    for (const KeyDef& key : table->keys) {
      const KeySql& k = sql.keys[size_t(key.index)];
      const QString index = QString::fromStdString(k.indexName);
      std::vector<std::pair<const char*, std::string>> statements = {
          {"fetch", k.fetch}, {"next", k.next}, {"first", k.first}, {"rows", k.rowsInOrder.back()},
          {"records", k.recordsInOrder.front()},
          // A pass past a damaged page of the rows reads the order off the index alone.
          {"rows after", k.rowsAfter}, {"rows before", k.rowsBefore}};
      if (key.numbered) statements.emplace_back("numbering", k.maxNumbered);
      for (const auto& [what, statement] : statements) {
        const QString plan = planOf(db, statement);
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX ") + index))
            << key.label.toStdString() << " " << what << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"TEMP B-TREE")) << key.label.toStdString() << " " << what << ": " << plan.toStdString();
      }
    }
    access.close();
  }
}

}  // namespace
}  // namespace kinovar::tables
