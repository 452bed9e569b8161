#include "tables/sqlite_database.h"

#include "tables/dictionary.h"
#include "tables/schema_upgrade.h"
#include "tables/table_sql.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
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

// kinovar_fold(text): the folded twin of a text key column, for statements that copy rows.
void foldFunction(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  const QByteArray folded =
      foldKeyText(QString::fromUtf8(text ? text : "", sqlite3_value_bytes(values[0]))).toUtf8();
  sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// Failures that mean "this file or its folder cannot be written", as against a damaged file.
bool refusesWriting(int code) {
  switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: return true;
    // The shared-memory file beside a database in write-ahead mode could not be made.
    case SQLITE_IOERR:
      return code == SQLITE_IOERR_SHMOPEN || code == SQLITE_IOERR_SHMSIZE || code == SQLITE_IOERR_SHMMAP;
    default: return false;
  }
}

}  // namespace

QString foldKeyText(const QString& text) {
  QString folded = text;
  for (QChar& c : folded) c = QChar(char16_t(foldLatin1(c.unicode())));
  return folded;
}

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

bool SqliteDatabase::connect(int flags, bool immutable) {
  disconnect();
  QByteArray name = path_.toUtf8();
  if (immutable) {
    name = QUrl::fromLocalFile(path_).toEncoded() + "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) return false;  // the handle holds why
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_create_collation_v2(db_, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
  sqlite3_create_function_v2(db_, kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             foldFunction, nullptr, nullptr, nullptr);
  // Files are opened as data, never as code: no triggers or views from a file run with trust.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // A quoted name is always a name: without this, a column missing from a damaged or foreign
  // table would read as the text of its own name instead of failing.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Keys are read at random (browses, lookups): keep a good part of the file in memory.
  exec("PRAGMA cache_size=-16384");
  // Some SQLite builds (Debian's among them) zero every freed page by default, which writes each
  // page a large delete frees once more: a person with a thousand tests took four times as long
  // to delete. FAST still zeroes deleted content on every page the delete writes anyway; only
  // pages that go to the free list keep their old bytes until they are used again.
  exec("PRAGMA secure_delete=FAST");
  return true;
}

int SqliteDatabase::probe() {
  return sqlite3_exec(db_, "SELECT COUNT(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
}

bool SqliteDatabase::open(const QString& path, Mode mode, Journal journal) {
  close();
  path_ = path;
  mode_ = mode;
  if (mode == Mode::Shipped) return connect(SQLITE_OPEN_READONLY, true);
  if (mode == Mode::ReadOnly) return openForReading();
  // A file that exists is opened without asking to create it: the kernel refuses a create-open of
  // another user's file in a shared sticky folder (fs.protected_regular, on by default), though
  // the file itself may be written.
  const bool exists = QFileInfo::exists(path);
  if (!connect(SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE), false)) return false;
  const int rc = sqlite3_db_readonly(db_, "main") == 1 ? SQLITE_READONLY : setJournal(journal);
  // A damaged file stays open as it is: its tables say what is wrong when they are opened.
  if (!refusesWriting(rc)) return true;
  // The file, or the folder where its log and journal must go, cannot be written.
  writeRefused_ = true;
  mode_ = Mode::ReadOnly;
  return openForReading();
}

int SqliteDatabase::setJournal(Journal journal) {
  // The log keeps readers of other contexts and programs going while one writes; a crash leaves
  // each transaction whole or absent.
  const bool wal = journal == Journal::WriteAhead;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // A log that cannot be made beside the file leaves the mode as it was.
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    rc = qstricmp(mode, wal ? "wal" : "delete") == 0 ? SQLITE_OK : SQLITE_READONLY;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;
  // A commit that returned is on the disk, through a power cut too; a batch of writes in one
  // transaction pays a single sync.
  if (wal) exec("PRAGMA synchronous=FULL");
  return probe();
}

bool SqliteDatabase::openForReading() {
  if (!connect(SQLITE_OPEN_READONLY, false)) return false;
  // A file in write-ahead mode can only be read plainly where SQLite may put its shared-memory
  // file beside it; on a write-protected folder it is read as it stands.
  if (refusesWriting(probe())) return connect(SQLITE_OPEN_READONLY, true);
  return true;
}

void SqliteDatabase::disconnect() {
  statements_.clear();  // the Statement objects only hold pointers; finalize below
  if (db_) {
    sqlite3_stmt* stmt = nullptr;
    while ((stmt = sqlite3_next_stmt(db_, nullptr)) != nullptr) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }
  db_ = nullptr;
  depth_ = 0;
}

void SqliteDatabase::close() {
  disconnect();
  writeRefused_ = false;
  toldReadOnly = false;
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

SqliteDatabase::Presence SqliteDatabase::table(const QString& name, QString* createSql) {
  Statement* s = prepare("SELECT sql FROM sqlite_schema WHERE type='table' AND name=?1");
  if (!s) return Presence::Unreadable;
  const QByteArray utf8 = name.toUtf8();
  sqlite3_bind_text(s->get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  const int rc = s->step();
  if (rc == SQLITE_ROW && createSql)
    *createSql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s->get(), 0)));
  s->reset();
  return rc == SQLITE_ROW ? Presence::Present : rc == SQLITE_DONE ? Presence::Missing : Presence::Unreadable;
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

QString SqliteDatabase::failureText() const {
  QString text = QStringLiteral("%1 (%2)").arg(errorText(), QDir::toNativeSeparators(path_));
  const int primary = errorCode() & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    text += QStringLiteral(". The file is damaged: close Kinovar and put back a copy of the data folder");
  return text;
}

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

// A shipped lang file is only read, as it stands. A missing one is created once (then read);
// one written by an earlier version (a write-ahead log, text keys through our own collation)
// is converted once where it can be written, so it too is read without files beside it.
bool openShipped(SqliteDatabase& database, const QString& path) {
  if (!QFileInfo::exists(path))
    return database.open(path, SqliteDatabase::Mode::ReadWrite, SqliteDatabase::Journal::Rollback);
  if (!database.open(path, SqliteDatabase::Mode::Shipped)) return false;
  if (!isEarlierShippedFile(database)) return true;
  if (database.open(path, SqliteDatabase::Mode::ReadWrite, SqliteDatabase::Journal::Rollback) &&
      !database.readOnly())
    upgradeTables(database, Dictionary::instance());
  return database.open(path, SqliteDatabase::Mode::Shipped);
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
  const bool opened = kind == Database::Lang ? openShipped(*database, path)
                                             : database->open(path, SqliteDatabase::Mode::ReadWrite);
  if (!opened) {
    if (error) *error = database->failureText();
    open.byPath.erase(path);
    return nullptr;
  }
  // Tables of earlier versions are converted now, all at once; one that fails stays as it was
  // and is tried again, and reported, when it is opened.
  if (!database->readOnly()) upgradeTables(*database, Dictionary::instance());
  slot = std::move(database);
  return slot.get();
}

void Databases::closeAll() {
  openDatabases().byPath.clear();
  ++openDatabases().generation;
}

int Databases::generation() { return openDatabases().generation; }

}  // namespace kinovar::tables
