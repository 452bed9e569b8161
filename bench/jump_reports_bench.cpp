// The jump report window's work over a large register: the list of 10,000 jump tests of 500
// persons filled with a group filter (target under 100 ms, beside one TableAccess::scan of the
// same table alone), BuildJumpReports of 1,000 marked rebound tests of 30 jumps (target under
// 1 s), and "Jump test - summary" of 1,000 rows to PDF (target under 1 s; compare bench_report's
// BM_BaselineTextsToPdf).
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include "core/thread_context.h"
#include "report/report_run.h"
#include "reports_strength_jump/jump_report_build.h"
#include "reports_strength_jump/jump_reports.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {
namespace {

using tables::Prompting;
using tables::TableAccess;

// Person names and jump tests use these counts; test rows point at ATHID values 1 + (i * 31) %
// kPersons, and since 31 shares no factor with 500 they cover all 500 values.
constexpr int kPersons = 500;
constexpr int kSingleTests = 10000;
constexpr int kReboundTests = 1000;
// NOOFJUMPS holds 30, but the loop below inserts jump numbers 0 to 30, which is 31 rows per
// rebound test and 31,000 rows in all.
constexpr int kJumpsPerTest = 30;

// Builds the register once in the bench folder and closes its tables again. group keeps the group
// number that the member rows point at.
struct Register {
  bench::BenchFolder folder;
  int32_t group = 0;

  Register() {
    fixedTexts().fill({});
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    TableAccess& groups = TableAccess::of(u"Group");
    TableAccess& members = TableAccess::of(u"Group2");
    TableAccess& tests = TableAccess::of(u"JumpTest1");
    TableAccess& jumps = TableAccess::of(u"JumpTest2");
    for (TableAccess* t : {&persons, &groups, &members, &tests, &jumps}) t->open();
    groups.primeNewRecord(Prompting::Silent);
    // The group number is read from the primed new record of Group; the member rows below reuse
    // it.
    group = groups.record().get<int32_t>(u"GRO:GROUPNO");
    persons.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      // 7919 mod 500 is 419, which shares no factor with 500, so each name comes up once, out of
      // order: i = 1 gives "Person 419", i = 2 gives "Person 338".
      persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg((i * 7919) % kPersons));
      // Numbering::Next sets ATH:ATHID on insert; the member row reads it back from the record.
      persons.insert(Prompting::Silent, TableAccess::Numbering::Next);
      // Every fifth person (i = 0, 5, ..., 495), 100 persons in all, joins the group.
      if (i % 5 == 0) {
        members.record().clear();
        members.record().set(u"GRO2:GROUPNO", group);
        members.record().set(u"GRO2:ATHID", persons.record().get<int32_t>(u"ATH:ATHID"));
        members.insert(Prompting::Silent);
      }
    }
    // The single tests cycle through these jump types, and rebound tests get type 4, so each kind
    // of list picks out its own rows.
    const int16_t singleTypes[] = {1, 2, 6, 3};
    int32_t testNo = 0;
    // Rows 0 to 9,999 are single tests and rows 10,000 to 10,999 are rebound tests; testNo runs
    // from 1 to 11,000 and ties the jump rows to their test.
    for (int i = 0; i < kSingleTests + kReboundTests; ++i) {
      const bool rebound = i >= kSingleTests;
      tests.record().clear();
      tests.record().set(u"JUMP1:TESTNO", ++testNo);
      tests.record().set(u"JUMP1:ATHID", 1 + (i * 31) % kPersons);
      tests.record().set(u"JUMP1:JUMPTYPE", rebound ? int16_t(4) : singleTypes[i % 4]);
      // DATE takes 50 distinct values, while TIME is unique for every row.
      tests.record().set(u"JUMP1:DATE", 80000 + i % 50);
      tests.record().set(u"JUMP1:TIME", 3600000 + i);
      tests.record().set(u"JUMP1:SIDE", int16_t(1 + i % 3));
      // HCG runs from 20.0 to 39.9 in steps of 0.1.
      tests.record().set(u"JUMP1:HCG", 20.0f + float(i % 200) / 10.0f);
      tests.record().set(u"JUMP1:TESTDURATION", 60.0);
      tests.record().set(u"JUMP1:NOOFJUMPS", uint16_t(kJumpsPerTest));
      tests.record().set(u"JUMP1:AGE", 25);
      tests.record().set(u"JUMP1:SEX", int16_t(1));
      tests.record().set(u"JUMP1:SENSORTYPE", 1);
      tests.insert(Prompting::Silent);
      // For single tests the condition fails at once, so only rebound tests get jump rows.
      for (int n = 0; rebound && n <= kJumpsPerTest; ++n) {
        jumps.record().clear();
        jumps.record().set(u"JUMP2:TESTNO", testNo);
        jumps.record().set(u"JUMP2:JUMPNO", int16_t(n));
        jumps.record().set(u"JUMP2:JUMPTIME", float(n) * 1.9f);
        jumps.record().set(u"JUMP2:HCG", 25.0f + float(n % 7));
        jumps.record().set(u"JUMP2:TF", uint16_t(450));
        jumps.insert(Prompting::Silent);
      }
    }
    // Commits the transaction begun on persons before all five tables close.
    persons.commit();
    for (TableAccess* t : {&persons, &groups, &members, &tests, &jumps}) t->close();
  }
};

// The function-local static builds the register on first use, and every benchmark here shares it.
// It is called outside each timed loop, so the build time is not measured.
Register& sharedRegister() {
  static Register reg;
  return reg;
}

void BM_ScanJumpTestsAlone(benchmark::State& state) {
  // This is the baseline: the bare scan of JumpTest1 that the group-filtered list fill is compared
  // against.
  bench::scanTableAlone(state, sharedRegister().folder.context, u"JumpTest1");
}
BENCHMARK(BM_ScanJumpTestsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillJumpListOfAGroup(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  size_t rows = 0;
  // rows keeps the size from the last fill and is reported as a counter.
  for (auto _ : state) rows = FillJumpList({.groupId = reg.group}, JumpReportKind::SingleJumps).rows.size();
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FillJumpListOfAGroup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildThousandReboundTests(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The list is filled and every row marked once, outside the timed loop, so only BuildJumpReports
  // is measured.
  JumpList list = FillJumpList({}, JumpReportKind::ReboundJumps);
  for (JumpListRow& row : list.rows) row.mark = 1;
  for (auto _ : state) {
    const JumpBuildResult built = BuildJumpReports({list.rows, list.facts, JumpReportKind::ReboundJumps, true});
    if (!built.written) state.SkipWithError("not written");
  }
  state.counters["tests"] = double(list.rows.size());
}
BENCHMARK(BM_BuildThousandReboundTests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandRowSummaryToPdf(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  JumpList list = FillJumpList({}, JumpReportKind::SingleJumps);
  // Keeps at most the first 1,000 single-jump rows.
  list.rows.resize(std::min<size_t>(list.rows.size(), 1000));
  for (JumpListRow& row : list.rows) row.mark = 1;
  // Built once, untimed; only JumpReport1 over its counts runs in the loop.
  const JumpBuildResult built = BuildJumpReports({list.rows, list.facts, JumpReportKind::SingleJumps, false});
  // Sends report output to a pdf path in the bench folder only around the timed loop.
  report::ReportRun::writePdfInstead(reg.folder.dir.filePath(QStringLiteral("pdf")));
  for (auto _ : state) benchmark::DoNotOptimize(JumpReport1(built.counts).pages);
  report::ReportRun::writePdfInstead({});
}
BENCHMARK(BM_ThousandRowSummaryToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_strength_jump
