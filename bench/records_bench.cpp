// The person browse over 100,000 persons, as the register shows it: the name and number of each
// person with the sport joined from the language file. Opening it (the row order and the first
// screen), scrolling it by name (one page read, never the whole table) and adding a numbered
// person from it (the insert, then the list read again at the new person), each beside the bare
// SQLite work of the same result on the same files, and each checked against it. Opening it from
// the main menu beside the jump descriptions' browse over as many records.
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "registers/person_register.h"
#include "registers/register_windows.h"
#include "shell/window_entry_points.h"

#include <QCoreApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace kinovar::registers {
namespace {

using namespace browse_form;

constexpr int kPersons = 100000;
constexpr int kSports = 50;
constexpr int kScreenRows = 30;
constexpr int kNameTab = 1;

QString fileOf(tables::Database kind, const QString& langFile = {}) {
  QString error;
  return QString::fromUtf8(sqlite3_db_filename(tables::Databases::forKind(kind, langFile, &error)->handle(), "main"));
}

struct Register {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  ScriptedPrompts prompts;
  QString mainFile;
  QString sportFile;

  Register() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    fill(u"Sport", kSports, [](tables::Record& r, int i) { r.setText(r.table().field(u"SPO:SPORT"), QStringLiteral("Sport %1").arg(i)); });
    std::mt19937 random(7);
    fill(u"ATHLETE", kPersons, [&random](tables::Record& r, int) {
      r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(random() % 1000000, 6, 10, QLatin1Char('0')));
      r.set(u"ATH:SPORTIDCODE", int32_t(random() % kSports + 1));
    });
    fill(u"JumpTestDescr", kPersons, [](tables::Record& r, int i) {
      r.setText(r.table().field(u"JTD:JUMPTESTDESCRIPTION"), QStringLiteral("Jump test %1").arg(i, 6, 10, QLatin1Char('0')));
    });
    provideRegisterWindows();
    mainFile = fileOf(tables::Database::Main);
    sportFile = fileOf(tables::Database::Lang, tables::SportFileName());
  }
  ~Register() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }

  // Numbered records, one transaction.
  static void fill(QStringView label, int count, const std::function<void(tables::Record&, int)>& set) {
    tables::TableAccess& table = tables::TableAccess::of(label);
    table.open();
    table.beginTransaction(tables::Prompting::Silent);
    for (int i = 1; i <= count; ++i) {
      table.primeNewRecord(tables::Prompting::Silent);
      set(table.record(), i);
      table.insert(tables::Prompting::Silent);
    }
    table.commit();
    table.close();
  }
};

Register& shared() {
  static Register r;
  return r;
}

// The bare SQLite road on a connection of its own: the row order of a key, then rows by rowid
// with the sport joined.
class BareRegister {
 public:
  BareRegister() {
    sqlite3_open_v2(shared().mainFile.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    exec("ATTACH " + quoted(shared().sportFile) + " AS lang");
    prepare(order_, "SELECT _row FROM ATHLETE WHERE NOT (ATHID=0) ORDER BY ATHID");
    prepare(byName_, "SELECT _row FROM ATHLETE ORDER BY _key_ATHNAME, _row");
    prepare(row_, "SELECT a.ATHID, a.ATHNAME, s.SPORT FROM ATHLETE a LEFT JOIN lang.Sport s ON s.SPORTID = a.SPORTIDCODE "
                  "WHERE a._row = ?");
  }
  ~BareRegister() {
    for (sqlite3_stmt* s : {order_, byName_, row_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  const std::vector<int64_t>& readOrder(bool byName) {
    rows_.clear();
    sqlite3_stmt* s = byName ? byName_ : order_;
    while (sqlite3_step(s) == SQLITE_ROW) rows_.push_back(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    return rows_;
  }
  // The sport of each row on the screen from `first`.
  QStringList screen(int first) {
    QStringList sports;
    for (int r = first; r < first + kScreenRows && r < int(rows_.size()); ++r) {
      sqlite3_bind_int64(row_, 1, rows_[size_t(r)]);
      if (sqlite3_step(row_) == SQLITE_ROW) sports << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row_, 2)));
      sqlite3_reset(row_);
    }
    return sports;
  }

 private:
  static std::string quoted(const QString& path) { return "'" + path.toStdString() + "'"; }
  void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  void prepare(sqlite3_stmt*& statement, const char* sql) { sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr); }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* order_ = nullptr;
  sqlite3_stmt* byName_ = nullptr;
  sqlite3_stmt* row_ = nullptr;
  std::vector<int64_t> rows_;
};

QStringList readScreen(BrowseModel& model, int first) {
  QStringList sports;
  for (int r = first; r < first + kScreenRows && r < model.rowCount(); ++r) {
    for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
    sports << model.index(r, 2).data().toString().trimmed();
  }
  return sports;
}

void checkSame(benchmark::State& state, const QStringList& shown, const QStringList& bare) {
  if (shown != bare || shown.size() != kScreenRows) state.SkipWithError("the browse shows other rows than SQLite reads");
}

void BM_OpenPersonBrowse(benchmark::State& state) {
  shared();
  QStringList first;
  int rows = 0;
  for (auto _ : state) {
    BrowseWindow browse(athleteBrowse());
    first = readScreen(browse.model(), 0);
    rows = browse.model().rowCount();
  }
  BareRegister bare;
  bare.readOrder(false);
  checkSame(state, first, bare.screen(0));
  if (rows != kPersons) state.SkipWithError("the browse lists another number of persons");
}
BENCHMARK(BM_OpenPersonBrowse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPersonBrowseBareSqlite(benchmark::State& state) {
  shared();
  BareRegister bare;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bare.readOrder(false).size());
    benchmark::DoNotOptimize(bare.screen(0));
  }
}
BENCHMARK(BM_OpenPersonBrowseBareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollPersonBrowseByName(benchmark::State& state) {
  shared();
  BrowseWindow browse(athleteBrowse());
  browse.model().reload(kNameTab);
  BareRegister bare;
  bare.readOrder(true);
  std::mt19937 random(11);
  int first = 0;
  QStringList shown;
  for (auto _ : state) {
    first = int(random() % (kPersons - kScreenRows));
    shown = readScreen(browse.model(), first);
  }
  checkSame(state, shown, bare.screen(first));
  state.counters["pages read"] = double(browse.model().pagesRead());
}
BENCHMARK(BM_ScrollPersonBrowseByName)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ScrollPersonBrowseByNameBareSqlite(benchmark::State& state) {
  shared();
  BareRegister bare;
  bare.readOrder(true);
  std::mt19937 random(11);
  for (auto _ : state) benchmark::DoNotOptimize(bare.screen(int(random() % (kPersons - kScreenRows))));
}
BENCHMARK(BM_ScrollPersonBrowseByNameBareSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Insert from the browse: the person numbered by the key (MAX + 1 from its index), then the list
// read again and positioned at the new person, as the browse does after its form.
void BM_InsertNumberedPersonFromBrowse(benchmark::State& state) {
  shared();
  BrowseWindow browse(athleteBrowse());
  tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
  persons.open();
  int32_t last = 0;
  for (auto _ : state) {
    persons.primeNewRecord(tables::Prompting::Silent);
    persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("New person"));
    persons.insert(tables::Prompting::Silent);
    last = persons.record().get<int32_t>(u"ATH:ATHID");
    browse.refresh(persons.record().rowId);
  }
  if (last != kPersons + int(state.iterations())) state.SkipWithError("the new persons were not numbered MAX + 1");
  // Later benchmarks see the register as it was.
  persons.setOrder(persons.key(u"ATH:AthIdCodeKey"));
  while (persons.previous() && persons.record().get<int32_t>(u"ATH:ATHID") > kPersons) persons.remove(tables::Prompting::Silent);
  persons.close();
}
BENCHMARK(BM_InsertNumberedPersonFromBrowse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Notes the first paint of a widget.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    painted = painted || event->type() == QEvent::Paint;
    return false;
  }
};

// A register as the main menu opens it: on a logical thread of its own, built, shown, and its
// list painted with the first screen of rows; closed again outside the time. The person browse
// and the jump descriptions' browse, each over 100,000 records, make a pair: run them interleaved
// in one process and over several (src/browse_form/README.md, "Measured").
void BM_OpenRegisterFromMenu(benchmark::State& state, const char* procedure) {
  shared();
  for (auto _ : state) {
    QWidget* window = WindowEntryPoints::start(QString::fromLatin1(procedure));
    auto* list = window ? window->findChild<QTableView*>(QStringLiteral("Browse")) : nullptr;
    if (!list) {
      state.SkipWithError("the register did not open");
      return;
    }
    PaintWatch watch(list->viewport());
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.PauseTiming();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_OpenRegisterFromMenu, persons, "BrowseAthletes")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenRegisterFromMenu, jump_descriptions, "BrowseJumpTestDescription")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar::registers
