// Deleting a person through the relation tree of the real catalogue: 1,000 tests with their detail
// rows go in one transaction. Spread over every test-header table (each with the tables below
// it), against the same number of jump tests alone, which reach only one table below.
#include "tables/relation_tree.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kinovar::tables {
namespace {

constexpr int kTests = 1000;
constexpr int kDetails = 4;  // rows in each table below a test header

class PersonWithTests {
 public:
  explicit PersonWithTests(ThreadContext& context) : context_(context) {
    ProgramFolder::select(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("lang"));
  }
  ~PersonWithTests() {
    EndThreadTables(context_);
    Databases::closeAll();
  }

  // A person with kTests test headers taken in turn from `headers`, each with kDetails rows in
  // every table that a delete of the header reaches. Returns the rows stored.
  int store(Record& person, const std::vector<const RelationDef*>& headers) {
    int rows = 0;
    TableAccess& a = access(person.table());
    a.beginTransaction(Prompting::Silent);
    person = add(person, rows);
    for (int t = 0; t < kTests; ++t) {
      const RelationDef& header = *headers[size_t(t) % headers.size()];
      Record test(*header.child);
      copyLinkValues(header, person, test);
      const Record stored = add(test, rows);
      for (const RelationDef* r : header.child->children)
        for (int d = 0; d < kDetails; ++d) fillBelow(*r, stored, rows);
    }
    a.commit();
    return rows;
  }

  // Rows in every table of the main database.
  qint64 storedRows() {
    qint64 n = 0;
    for (const auto& t : Dictionary::instance().tables()) {
      if (t->database != Database::Main || t->storage != Storage::Indexed || t->aliasOf) continue;
      TableAccess& a = access(*t);
      if (a.open()) n += a.records();
      a.close();
    }
    return n;
  }

 private:
  TableAccess& access(const TableDef& t) { return TableAccess::of(t, context_); }

  // Stores `links` with every empty unique key component numbered, so rows find their own.
  Record add(const Record& links, int& rows) {
    TableAccess& a = access(links.table());
    a.open();
    a.record() = links;
    a.record().rowId = 0;
    for (const KeyDef& key : links.table().keys)
      if (key.unique)
        for (const FieldDef* f : key.components)
          if (!f->isText() && a.record().isEmpty(f)) a.record().setNumber(f, ++serial_);
    rows += a.insert(Prompting::Silent);
    Record stored = a.record();
    a.close();
    return stored;
  }

  // A row of `relation`'s child linked to `parent`, and one in every table a delete of it reaches.
  void fillBelow(const RelationDef& relation, const Record& parent, int& rows) {
    if (relation.onDelete != Action::Cascade) return;
    Record child(*relation.child);
    if (!copyLinkValues(relation, parent, child)) return;
    const Record stored = add(child, rows);
    for (const RelationDef* r : relation.child->children) fillBelow(*r, stored, rows);
  }

  QTemporaryDir dir_;
  ThreadContext& context_;
  int serial_ = 100;
};

// The person's test-header relations: every table a person delete reaches, but its group
// memberships and reference levels.
std::vector<const RelationDef*> testHeaders(const TableDef& person, bool spread) {
  std::vector<const RelationDef*> headers;
  for (const RelationDef* r : person.children) {
    const QString& label = r->child->label;
    if (spread ? label != u"Group2" && label != u"RefLevel" : label == u"JumpTest1") headers.push_back(r);
  }
  return headers;
}

void BM_DeletePersonWithTests(benchmark::State& state) {
  const bool spread = state.range(0) == 1;
  ThreadContext context(QStringLiteral("bench"));
  PersonWithTests data(context);
  const TableDef& athlete = *Dictionary::instance().table(u"ATHLETE");
  const std::vector<const RelationDef*> headers = testHeaders(athlete, spread);
  RelationTree& person = RelationTree::of(athlete, context);
  person.open();
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Record stored(athlete);
    rows = data.store(stored, headers);
    person.access().record() = stored;
    state.ResumeTiming();
    if (!person.remove(Prompting::Silent)) {
      state.SkipWithError("the delete failed");
      break;
    }
    state.PauseTiming();
    if (data.storedRows() != 0) state.SkipWithError("rows of the person were left");
    state.ResumeTiming();
  }
  person.close();
  state.SetLabel(QStringLiteral("%1 rows in %2 header tables").arg(rows).arg(headers.size()).toStdString());
}
// 1: over every test-header table; 0: jump tests only (the baseline).
BENCHMARK(BM_DeletePersonWithTests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace kinovar::tables
