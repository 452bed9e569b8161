// Tables written by earlier versions compared their text keys through a collation of our own
// that no other SQLite tool knows, so such a tool could not even count a table's rows. Each is
// rebuilt once in today's form (folded key columns in the built-in order): its rows keep their
// record order and write counters, and its keys are made again. A table stored before a field was
// declared is given that field's column, empty (0 or blank) in the rows it holds.
#pragma once
#include <QString>

namespace kinovar::tables {

class Dictionary;
class SqliteDatabase;
class TableDef;

// Whether a stored table's CREATE statement is of the earlier form.
bool isEarlierSchema(const QString& createSql);
// Rebuilds one table in its declared form, in one transaction (a savepoint inside the caller's);
// false, with the table as it was and the reason in `why`, when it fails.
bool upgradeTable(SqliteDatabase& db, const TableDef& table, QString* why);
// Adds to stored table `storedName` every column of `table`'s declaration it lacks, empty in its
// rows, in one transaction (a savepoint inside the caller's); false, with the table as it was and
// the reason in `why`, when it fails. True when nothing lacked.
bool addMissingColumns(SqliteDatabase& db, const TableDef& table, const QString& storedName, QString* why);
// Rebuilds every table of the earlier form that `dictionary` declares; returns how many failed.
int upgradeTables(SqliteDatabase& db, const Dictionary& dictionary);
// Whether a shipped file was written by an earlier version: in write-ahead mode, or with a table
// of the earlier form.
bool isEarlierShippedFile(SqliteDatabase& db);

}  // namespace kinovar::tables
