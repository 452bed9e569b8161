// One SQLite database file with its connection, shared by every context of the process (all
// windows run on the GUI thread). Writers wait up to 2 seconds for another process's lock;
// prepared statements are cached by their text, which always comes from the dictionary, never
// from a file or a user. A file or folder that cannot be written (a write-protected folder, a
// read-only disk, a copy from one) is opened for reading only.
#pragma once
#include "tables/declaration.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace kinovar::tables {

// The collation that text keys of earlier versions named in the schema. Our connections still
// know it, so such a file can be read before it is converted (tables/schema_upgrade.h).
inline constexpr const char* kTextCollation = "LATIN1_NOCASE";

// Compares two UTF-8 texts letter by letter, folding the case of all Latin-1 letters.
int compareLatin1NoCase(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB);
// A text as a key compares it: the capitals of Latin-1 (A to Z, À to Þ except ×) made small,
// exactly as the folded key columns compute it.
QString foldKeyText(const QString& text);

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  sqlite3_stmt* get() const { return stmt_; }
  // Resets and clears bindings, ready for the next use.
  void reset();
  int step();

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
};

class SqliteDatabase {
 public:
  enum class Mode {
    // Created when missing, with a write-ahead log; a file or folder that refuses writing falls
    // back to ReadOnly (writeRefused()).
    ReadWrite,
    // Never written. Where SQLite cannot even read without writing beside the file (a log left
    // open on a write-protected folder), the file is read as it stands (immutable).
    ReadOnly,
    // A shipped file that does not change while the program runs: read as it stands, so no
    // -wal or -shm file is ever made beside it.
    Shipped,
  };
  // How a database that this connection creates keeps its changes: a write-ahead log lets other
  // contexts and programs read while one writes; a rollback journal leaves nothing beside the
  // file once the connection is closed (the shipped reference files).
  enum class Journal { WriteAhead, Rollback };
  // Whether a table is in the file; Unreadable when the file cannot tell (damaged, not a
  // database, cannot be read): "missing" and "cannot read" never mix.
  enum class Presence { Present, Missing, Unreadable };

  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens (and with ReadWrite creates) the file. Returns false with errorText() set.
  bool open(const QString& path, Mode mode, Journal journal = Journal::WriteAhead);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  bool readOnly() const { return mode_ != Mode::ReadWrite; }
  // Opened for writing, but the file refused it (write-protected): the connection reads only.
  bool writeRefused() const { return writeRefused_; }
  const QString& path() const { return path_; }

  // A cached prepared statement for `sql`; null when it cannot be prepared (errorText()).
  Statement* prepare(const std::string& sql);
  bool exec(const std::string& sql);
  // Whether table `name` is stored, and (when `createSql` is given) the statement that made it.
  Presence table(const QString& name, QString* createSql = nullptr);
  bool tableExists(const QString& name) { return table(name) == Presence::Present; }
  bool indexExists(const std::string& name);

  // What this connection has learnt about one stored table.
  struct TableState {
    bool keysChecked = false;       // the declared keys were looked for once
    bool keysDamaged = false;       // a write met a damaged page: rebuild the keys before the next use
    bool prepared = false;          // found (or made, or converted) once
    // Keys (by index) that could not be rebuilt: told once, read without their index for the
    // rest of the run, never tried again.
    std::set<int> keysWithoutIndex;
    bool rowsDamaged = false;       // a page of the table's own rows could not be read: told once
  };
  TableState& state(const QString& table) { return tables_[table]; }

  // Transactions nest: the outermost takes the write lock at once (BEGIN IMMEDIATE), inner ones
  // are savepoints. Returns false (errorText()) when the lock is not had within the busy timeout.
  bool begin();
  bool commit();
  void rollback();
  int depth() const { return depth_; }

  QString errorText() const;
  int errorCode() const;
  // The reason of the last failure for the user: what SQLite said, the file, and what can be
  // done when the file is damaged.
  QString failureText() const;
  // Whether the user was told that this file opens for reading only (once per file and run).
  bool toldReadOnly = false;
  sqlite3* handle() const { return db_; }

 private:
  bool connect(int flags, bool immutable);
  void disconnect();
  // Sets the journal of a connection that may write: an SQLite result code.
  int setJournal(Journal journal);
  bool openForReading();
  // Reads the schema: an SQLite result code.
  int probe();

  sqlite3* db_ = nullptr;
  Mode mode_ = Mode::ReadWrite;
  QString path_;
  int depth_ = 0;
  bool writeRefused_ = false;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
  std::map<QString, TableState> tables_;
};

// The databases of the process, opened on first need in the current program folder.
class Databases {
 public:
  // The database that holds `kind`'s tables; a lang table has a file of its own, named by
  // `langFile` (a declared name such as "lang\STDENU").
  static SqliteDatabase* forKind(Database kind, const QString& langFile, QString* error);
  // Closes every connection (tests switch program folders; shut-down). Table objects that had a
  // table open find their database again on their next operation.
  static void closeAll();
  // Counts the closings, so a table object knows its database pointer is stale.
  static int generation();
  // The declared names of the database files (relative to the program folder).
  static QString mainFile();
  static QString scratchFile();
  static QString moduleFile();
};

}  // namespace kinovar::tables
