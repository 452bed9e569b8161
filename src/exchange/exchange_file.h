// An exchange file: one SQLite file whose tables are twins of database tables ("AthleteEXP" has
// the columns and keys of ATHLETE, its SQL made from the same declaration), so a record moves
// between a table and its twin as it is.
//
// A file written here is opened with create(); a file from elsewhere with openForeign(), which
// accepts it only when it holds nothing but the twins expected, with their columns and indexes.
// Its rows are read whole and checked value by value: a value of the wrong type or size makes
// the row damaged rather than read.
#pragma once
#include "exchange/exchange_kind.h"
#include "tables/record.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace kinovar::tables {
class SqliteDatabase;
struct TableSql;
}  // namespace kinovar::tables

namespace kinovar::exchange {

// One row read from a twin: the record, or damaged (a value it cannot hold).
struct TwinRow {
  tables::Record record;
  bool damaged = false;
};

class ExchangeFile {
 public:
  ExchangeFile();
  ~ExchangeFile();
  ExchangeFile(const ExchangeFile&) = delete;
  ExchangeFile& operator=(const ExchangeFile&) = delete;

  // Opens `path` for writing, creating the file when it is missing; the tables in it stay.
  bool create(const QString& path);
  // Opens a file from elsewhere and checks it holds only `kind`'s twins (some may be missing),
  // each with its declared columns and only its declared indexes; no views, no triggers.
  enum class Verdict { Accepted, NotOpened, NotExchangeFile };
  Verdict openForeign(const QString& path, const ExchangeKind& kind);
  void close();

  // Creates `table`'s twin named `twin` with its indexes, replacing one of that name.
  bool createTwin(const tables::TableDef& table, const QString& twin);
  // Knows an existing twin (create() does not look for them).
  void useTwin(const tables::TableDef& table, const QString& twin);
  bool hasTwin(const QString& twin) const;

  // Writes the record as it is into its table's twin.
  bool add(const QString& twin, const tables::Record& record);
  // As add(), unless a row of the twin has the record's values in one of its unique keys.
  enum class Added { Written, AlreadyThere, Failed };
  Added addUnlessThere(const QString& twin, const tables::Record& record);

  // Every row of a twin in stored order; an empty list for a twin the file does not hold.
  bool readAll(const QString& twin, std::vector<TwinRow>& rows);

  bool begin();
  bool commit();
  void rollback();

  int errorCode() const;
  QString errorText() const;

 private:
  struct Twin {
    const tables::TableDef* table = nullptr;
    std::shared_ptr<const tables::TableSql> sql;
  };
  const Twin* twin(const QString& name) const;
  bool schemaAccepted(const ExchangeKind& kind);

  std::unique_ptr<tables::SqliteDatabase> db_;
  std::map<QString, Twin> twins_;
  QString ownError_;
};

}  // namespace kinovar::exchange
