#include "tables/sqlite_database.h"

#include "platform/program_folder.h"

#include <QFileInfo>
#include <map>
#include <sqlite3.h>

namespace kinovar::tables {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// Decodes one UTF-8 code point; malformed bytes are taken one by one as Latin-1.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end) {
  const unsigned char c = *p;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (more == 0 || end - p <= more) {
    ++p;
    return c;
  }
  char32_t value = c & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      ++p;
      return c;
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  p += more + 1;
  return value;
}

char32_t foldLatin1(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À..Þ except ×
  return c;
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return compareLatin1NoCase(static_cast<const unsigned char*>(a), lengthA,
                             static_cast<const unsigned char*>(b), lengthB);
}

}  // namespace

int compareLatin1NoCase(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) {
  const unsigned char* endA = a + lengthA;
  const unsigned char* endB = b + lengthB;
  while (a < endA && b < endB) {
    const char32_t ca = foldLatin1(nextCodePoint(a, endA));
    const char32_t cb = foldLatin1(nextCodePoint(b, endB));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a < endA) return 1;
  if (b < endB) return -1;
  return 0;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::step() { return sqlite3_step(stmt_); }

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open(const QString& path, Mode mode) {
  close();
  mode_ = mode;
  path_ = path;
  const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    // The handle holds the reason; it is kept until the next open.
    return false;
  }
  // A write-protected file is opened for reading only; the tables on it say so when they open.
  if (mode == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
    mode_ = Mode::ReadOnly;
    writeRefused_ = true;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_create_collation_v2(db_, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
  // Files are opened as data, never as code: no triggers or views from a file run with trust.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A quoted name is always a name: without this, a column missing from a damaged or foreign
  // table would read as the text of its own name instead of failing.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  if (mode_ == Mode::ReadWrite) {
    // WAL keeps readers of other contexts and processes going while one writes; a crash leaves
    // each transaction whole or absent.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
  }
  // Keys are read at random (browses, lookups): keep a good part of the file in memory.
  exec("PRAGMA cache_size=-16384");
  return true;
}

void SqliteDatabase::close() {
  statements_.clear();  // the Statement objects only hold pointers; finalize below
  if (db_) {
    sqlite3_stmt* stmt = nullptr;
    while ((stmt = sqlite3_next_stmt(db_, nullptr)) != nullptr) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
  depth_ = 0;
  writeRefused_ = false;
  tables_.clear();
}

Statement* SqliteDatabase::prepare(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second.get();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) != SQLITE_OK)
    return nullptr;
  auto& slot = statements_[sql];
  slot = std::make_unique<Statement>(db_, stmt);
  return slot.get();
}

bool SqliteDatabase::exec(const std::string& sql) {
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteDatabase::tableExists(const QString& name) {
  Statement* s = prepare("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?1");
  if (!s) return false;
  const QByteArray utf8 = name.toUtf8();
  sqlite3_bind_text(s->get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  const bool found = s->step() == SQLITE_ROW;
  s->reset();
  return found;
}

bool SqliteDatabase::indexExists(const std::string& name) {
  Statement* s = prepare("SELECT 1 FROM sqlite_schema WHERE type='index' AND name=?1");
  if (!s) return false;
  sqlite3_bind_text(s->get(), 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
  const bool found = s->step() == SQLITE_ROW;
  s->reset();
  return found;
}

bool SqliteDatabase::begin() {
  const bool ok = depth_ == 0 ? exec("BEGIN IMMEDIATE")
                              : exec("SAVEPOINT level" + std::to_string(depth_));
  if (ok) ++depth_;
  return ok;
}

bool SqliteDatabase::commit() {
  if (depth_ == 0) return false;
  const bool ok = depth_ == 1 ? exec("COMMIT") : exec("RELEASE level" + std::to_string(depth_ - 1));
  if (ok) --depth_;
  return ok;
}

void SqliteDatabase::rollback() {
  if (depth_ == 0) return;
  if (depth_ == 1) {
    exec("ROLLBACK");
  } else {
    const std::string name = "level" + std::to_string(depth_ - 1);
    exec("ROLLBACK TO " + name);
    exec("RELEASE " + name);
  }
  --depth_;
}

QString SqliteDatabase::errorText() const {
  return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database not open");
}

int SqliteDatabase::errorCode() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN; }

namespace {

struct OpenDatabases {
  QString root;
  int generation = 0;
  std::map<QString, std::unique_ptr<SqliteDatabase>> byPath;
};

OpenDatabases& openDatabases() {
  static OpenDatabases databases;
  return databases;
}

}  // namespace

QString Databases::mainFile() { return QStringLiteral("data\\Kinovar.db"); }
QString Databases::scratchFile() { return QStringLiteral("data\\Scratch.db"); }
// Begins with "D" so that the data-folder copy leaves it out, as it leaves out parked trials.
QString Databases::moduleFile() { return QStringLiteral("data\\DModules.db"); }

SqliteDatabase* Databases::forKind(Database kind, const QString& langFile, QString* error) {
  OpenDatabases& open = openDatabases();
  if (open.root != ProgramFolder::root()) {
    open.byPath.clear();
    ++open.generation;
    open.root = ProgramFolder::root();
  }
  QString declared;
  switch (kind) {
    case Database::Main: declared = mainFile(); break;
    case Database::Scratch: declared = scratchFile(); break;
    case Database::Module: declared = moduleFile(); break;
    case Database::Lang: declared = langFile; break;
  }
  const QString path = ProgramFolder::resolve(declared);
  auto& slot = open.byPath[path];
  if (slot) return slot.get();
  // The data folder itself is never created here; a missing folder is an open failure.
  if (!QFileInfo(path).absoluteDir().exists()) {
    if (error) *error = QStringLiteral("folder of %1 not found").arg(declared);
    open.byPath.erase(path);
    return nullptr;
  }
  auto database = std::make_unique<SqliteDatabase>();
  // A shipped lang table is only read; a missing one is created once, then read.
  const bool readOnly = kind == Database::Lang && QFileInfo::exists(path);
  if (!database->open(path, readOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite)) {
    if (error) *error = database->errorText();
    open.byPath.erase(path);
    return nullptr;
  }
  slot = std::move(database);
  return slot.get();
}

void Databases::closeAll() {
  openDatabases().byPath.clear();
  ++openDatabases().generation;
}

int Databases::generation() { return openDatabases().generation; }

}  // namespace kinovar::tables
