#include "tables/schema_upgrade.h"

#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_sql.h"

#include <QFile>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace kinovar::tables {

bool isEarlierSchema(const QString& createSql) {
  return createSql.contains(QLatin1String("COLLATE ") + QLatin1String(kTextCollation));
}

namespace {

std::set<QString> storedColumns(SqliteDatabase& db, const QString& storedName) {
  std::set<QString> columns;
  Statement* info = db.prepare("SELECT name FROM pragma_table_info(?1)");
  if (!info) return columns;
  const QByteArray name = storedName.toUtf8();
  sqlite3_bind_text(info->get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
  while (info->step() == SQLITE_ROW)
    columns.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info->get(), 0))));
  info->reset();
  return columns;
}

}  // namespace

bool addMissingColumns(SqliteDatabase& db, const TableDef& table, const QString& storedName, QString* why) {
  const std::set<QString> stored = storedColumns(db, storedName);
  std::vector<std::string> missing;
  for (const auto& [column, definition] : TableSql::of(table).columnDefinitions)
    if (!stored.count(column)) missing.push_back(definition);
  // A table not of our form (no record order, no write counter: damaged, or made by something
  // else) is left as it is, for the open to fail on as before.
  const bool ours = stored.count(QStringLiteral("_row")) && stored.count(QStringLiteral("_rev"));
  if (missing.empty() || !ours) return true;
  bool done = db.begin();
  for (const std::string& definition : missing)
    done = done && db.exec("ALTER TABLE " + quoted(storedName) + " ADD COLUMN " + definition);
  // A key over a new column has no index yet: it is made here rather than repaired as damaged.
  if (storedName == table.storedName())
    for (const KeySql& key : TableSql::of(table).keys) done = done && db.exec(key.createIndex);
  if (done && db.commit()) return true;
  if (why) *why = db.errorText();
  db.rollback();
  return false;
}

bool upgradeTable(SqliteDatabase& db, const TableDef& table, QString* why) {
  const TableSql& sql = TableSql::of(table);
  const QString earlierName = table.storedName() + QStringLiteral("__earlier");
  const std::string name = quoted(table.storedName());
  const std::string earlier = quoted(earlierName);
  // Renamed first, so today's statement creates the table under its own name; dropping the
  // earlier table drops its indexes, whose names the new keys take. A field declared since is
  // added to the earlier table first, so the copy finds every column.
  bool done = db.begin() && db.exec("ALTER TABLE " + name + " RENAME TO " + earlier) &&
              addMissingColumns(db, table, earlierName, nullptr) && db.exec(sql.create) &&
              db.exec("INSERT INTO " + name + " (" + sql.copyColumns + ") SELECT " + sql.copyValues + " FROM " +
                      earlier) &&
              db.exec("DROP TABLE " + earlier);
  for (const KeySql& key : sql.keys) done = done && db.exec(key.createIndex);
  if (done && db.commit()) return true;
  if (why) *why = db.errorText();
  db.rollback();
  return false;
}

int upgradeTables(SqliteDatabase& db, const Dictionary& dictionary) {
  std::vector<QString> names;
  if (Statement* s = db.prepare("SELECT name, sql FROM sqlite_schema WHERE type='table'")) {
    while (s->step() == SQLITE_ROW) {
      const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s->get(), column)));
      };
      if (isEarlierSchema(text(1))) names.push_back(text(0));
    }
    s->reset();
  }
  int failed = 0;
  for (const QString& name : names) {
    const TableDef* table = dictionary.table(name);
    // A table no declaration names is left to whoever declares it: it is rebuilt when opened.
    if (table && table->storedName() == name && !upgradeTable(db, *table, nullptr)) ++failed;
  }
  return failed;
}

bool isEarlierShippedFile(SqliteDatabase& db) {
  // Byte 18 of the header is 2 for a file in write-ahead mode.
  QFile file(db.path());
  const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
  if (header.size() == 20 && header[18] == 2) return true;
  bool earlier = false;
  if (Statement* s = db.prepare("SELECT sql FROM sqlite_schema WHERE type='table'")) {
    while (!earlier && s->step() == SQLITE_ROW)
      earlier = isEarlierSchema(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s->get(), 0))));
    s->reset();
  }
  return earlier;
}

}  // namespace kinovar::tables
