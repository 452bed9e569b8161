// Deleting a person through the relation tree: the person's tests and their detail rows go in
// one transaction.
#include "tables/dictionary.h"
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

std::vector<TableDecl> personTables() {
  using namespace decl;
  return {
      TableDecl{.label = "Person",
                .prefix = "PRS:",
                .file = R"(data\Person.tps)",
                .recordSize = 24,
                .fields = {Long("ID"), String("NAME", 20)},
                .keys = {Key("KeyId", {"ID"}).unique().primary().emptyOut().numbered(1)},
                .children = {Child("Test", "TST:KeyPerson", {{"PRS:ID", "TST:PERSONID"}}, Action::Cascade,
                                   Action::Cascade)}},
      TableDecl{.label = "Test",
                .prefix = "TST:",
                .file = R"(data\Test.tps)",
                .recordSize = 48,
                .fields = {Long("TESTNO"), ULong("PERSONID"), String("DESCR", 40)},
                .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                         Key("KeyPerson", {"PERSONID"})},
                .children = {Child("Detail", "DET:KeyTestNo", {{"TST:TESTNO", "DET:TESTNO"}}, Action::Cascade,
                                   Action::Cascade)}},
      TableDecl{.label = "Detail",
                .prefix = "DET:",
                .file = R"(data\Detail.tps)",
                .recordSize = 88,
                .fields = {Long("TESTNO"), Long("STEP"), SReal("VALUE").dim(20)},
                .keys = {Key("KeyTestNo", {"TESTNO", "STEP"})}},
  };
}

constexpr int kTests = 1000;
constexpr int kDetails = 10;

void BM_DeletePersonWithTests(benchmark::State& state) {
  QTemporaryDir dir;
  ProgramFolder::select(dir.path());
  QDir(dir.path()).mkpath(QStringLiteral("data"));
  Dictionary dictionary(personTables());
  ThreadContext context(QStringLiteral("bench"));
  RelationTree& person = RelationTree::of(*dictionary.table(u"Person"), context);
  TableAccess& test = TableAccess::of(*dictionary.table(u"Test"), context);
  TableAccess& detail = TableAccess::of(*dictionary.table(u"Detail"), context);
  person.open();
  for (auto _ : state) {
    state.PauseTiming();
    TableAccess& p = person.access();
    p.beginTransaction(Prompting::Interactive);
    p.record().clear();
    p.insert(Prompting::Interactive);
    const int id = p.record().get<int>(u"PRS:ID");
    for (int t = 0; t < kTests; ++t) {
      test.record().clear();
      test.record().set(u"TST:PERSONID", id);
      test.insert(Prompting::Interactive);
      const int testNo = test.record().get<int>(u"TST:TESTNO");
      for (int d = 1; d <= kDetails; ++d) {
        detail.record().clear();
        detail.record().set(u"DET:TESTNO", testNo);
        detail.record().set(u"DET:STEP", d);
        detail.insert(Prompting::Interactive);
      }
    }
    p.commit();
    state.ResumeTiming();
    if (!person.remove(Prompting::Interactive)) state.SkipWithError("delete failed");
  }
  person.close();
  EndThreadTables(context);
  Databases::closeAll();
}
BENCHMARK(BM_DeletePersonWithTests)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kinovar::tables
