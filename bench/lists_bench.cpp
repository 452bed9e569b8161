// Drop-list fillers over a person register of 10,000 persons; the person list of a window that
// opens must fill in under 50 ms.
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kinovar {
namespace {

// Persons in the register; the first kGroupMembers of them also join one group.
constexpr int kPersons = 10000;
constexpr int kGroupMembers = 2000;

// Members are built in order: the temporary folder first, then the context, then its activation,
// so tables open under this context in this folder.
struct Register {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  int32_t group = 0;

  Register() {
    // The program folder and its data subfolder must exist before any table opens.
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    using tables::TableAccess;
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    TableAccess& groups = TableAccess::of(u"Group");
    TableAccess& members = TableAccess::of(u"Group2");
    persons.open();
    groups.open();
    members.open();
    groups.primeNewRecord(tables::Prompting::Interactive);
    group = groups.record().get<int32_t>(u"GRO:GROUPNO");
    persons.beginTransaction(tables::Prompting::Interactive);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      // Names in no particular order, so the sort has work to do.
      persons.record().setText(persons.field(u"ATH:ATHNAME"),
                               QStringLiteral("Person %1").arg((i * 7919) % kPersons));
      // Each person gets a distinct BIRTH value, from 60000 upward.
      persons.record().set(persons.field(u"ATH:BIRTH"), 60000 + i);
      persons.insert(tables::Prompting::Silent);
      // Persons 0 to 1,999 become members, so a group fill should list 2,000 persons.
      if (i < kGroupMembers) {
        members.record().clear();
        members.record().set(members.field(u"GRO2:GROUPNO"), group);
        members.record().set(members.field(u"GRO2:ATHID"), persons.record().get<int32_t>(u"ATH:ATHID"));
        members.insert(tables::Prompting::Silent);
      }
    }
    persons.commit();
  }
  // The destructor body runs before the members are destroyed, so the slots are released and the
  // databases closed while the context and the temporary folder still exist.
  ~Register() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

// Built once on first use and shared by all three benchmarks, outside their timed loops.
Register& sharedRegister() {
  static Register reg;
  return reg;
}

void BM_FillPersonQueueEveryone(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.context);
  for (auto _ : state) {
    // kAllPersonsGroup fills the queue with all 10,000 persons; DoNotOptimize keeps the fill from
    // being dropped.
    FillPersonQueue(kAllPersonsGroup);
    benchmark::DoNotOptimize(dropLists().personQueue.rows.data());
  }
  // Reports the size of the queue after the last fill.
  state.counters["persons"] = double(dropLists().personQueue.size());
}
BENCHMARK(BM_FillPersonQueueEveryone)->Unit(benchmark::kMillisecond);

void BM_FillPersonQueueOfAGroup(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.context);
  // Fills only the group's 2,000 members, against the 10,000 filled above.
  for (auto _ : state) FillPersonQueue(reg.group);
  state.counters["persons"] = double(dropLists().personQueue.size());
}
BENCHMARK(BM_FillPersonQueueOfAGroup)->Unit(benchmark::kMillisecond);

void BM_FillGroupQueue(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.context);
  for (auto _ : state) FillGroupQueue();
}
BENCHMARK(BM_FillGroupQueue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
