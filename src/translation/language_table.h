// A language file: one SQLite database holding the table TP_ (SOURCE, REPLACEMENT), keyed
// case-sensitively on SOURCE. It is outside input, so it is opened read-only, only that table and
// those two columns are accepted, and every statement is fixed text.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace kinovar {

class LanguageTable {
 public:
  // Both fields of a record hold at most this many characters; longer values are cut.
  static constexpr int kFieldLength = 255;

  enum class OpenStatus { Opened, NotFound, Failed };

  LanguageTable() = default;
  ~LanguageTable();
  LanguageTable(const LanguageTable&) = delete;
  LanguageTable& operator=(const LanguageTable&) = delete;

  // Opens the file at `path` for reading and starts at its first record.
  OpenStatus open(const QString& path);
  void close();
  bool isOpen() const { return db_ != nullptr; }

  // Creates an empty language table at `path` (which must not exist yet).
  static bool create(const QString& path, QString* error);
  // Adds each of `sources` with a blank replacement to the table at `path` (created when missing),
  // leaving the records it holds; one transaction.
  static bool addSources(const QString& path, const QStringList& sources, QString* error);

  // The number of records, or -1 when it cannot be counted.
  int64_t count();

  // Reads the next record in the table's own order; false at the end or on a read error.
  // A value that is not text reads as blank.
  bool next(QString* source, QString* replacement);

  // The reason of the last failure, empty after success.
  const QString& errorText() const { return error_; }

 private:
  bool fail(const QString& text);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* rows_ = nullptr;
  QString error_;
};

}  // namespace kinovar
