// The sprint report window's work over 1,000 stored tests of 10 splits each: the list filled and
// the columns by distance built and written (target under 1 s), and the Excel and the text export
// of the 1,000 tests (target under 2 s each), beside one TableAccess::scan of the split rows alone.
#include <benchmark/benchmark.h>

#include <QDir>

#include "bench_folder.h"
#include "file_windows/text_export.h"
#include "reports_field_rehab/sprint_exports.h"
#include "reports_field_rehab/sprint_list.h"
#include "reports_field_rehab/sprint_report_build.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "tables/catalogue/catalogue.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {
namespace {

using tables::Prompting;
using tables::TableAccess;

// Split rows come to 9,500 rather than 10,000, since 500 of the tests skip one distance.
constexpr int kPersons = 100;
constexpr int kTests = 1000;
constexpr int kSplits = 10;

// Builds the persons, the sprint tests and their splits in the bench folder, inside one
// transaction begun and committed on the persons table.
struct SprintRegister {
  bench::BenchFolder folder;

  SprintRegister() {
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    TableAccess& tests = TableAccess::of(u"SprintTest1");
    TableAccess& splits = TableAccess::of(u"SprintTest2");
    for (TableAccess* t : {&persons, &tests, &splits}) t->open();
    persons.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Runner %1").arg(i));
      // Numbering::Next gives each inserted person the next number.
      persons.insert(Prompting::Silent, TableAccess::Numbering::Next);
    }
    for (int32_t testNo = 1; testNo <= kTests; ++testNo) {
      tests.record().clear();
      tests.record().set(u"SPRT1:TESTNO", testNo);
      // The athlete ids run from 1 to 100, so every person has ten tests.
      tests.record().set(u"SPRT1:ATHLETEID", 1 + testNo % kPersons);
      // Forty distinct dates spread over the 1,000 tests.
      tests.record().set(u"SPRT1:DATE", 80000 + testNo % 40);
      tests.record().set(u"SPRT1:TIME", 3600000 + testNo);
      tests.record().set(u"SPRT1:TOTALDISTANCE", float(kSplits * 10));
      tests.record().set(u"SPRT1:TOTALTIME", 11.0F + float(testNo % 97) / 100.0F);
      tests.record().set(u"SPRT1:STARTMODE", int16_t(2));
      tests.record().set(u"SPRT1:NOOFPHOTOCELLS", int16_t(kSplits + 1));
      tests.insert(Prompting::Silent);
      for (int s = 1; s <= kSplits; ++s) {
        // Every other test skips one of the distances, so the columns have zeros to fill in.
        if (testNo % 2 == 0 && s == testNo % kSplits + 1) continue;
        splits.record().clear();
        splits.record().set(u"SPRT2:TESTNO", testNo);
        splits.record().set(u"SPRT2:DISTANCE", int16_t(10 * s));
        splits.record().set(u"SPRT2:TIME", 1.1F * float(s));
        splits.record().set(u"SPRT2:AVGVEL", 9.0F);
        splits.record().set(u"SPRT2:INTVEL", 9.1F);
        splits.insert(Prompting::Silent);
      }
    }
    persons.commit();
    for (TableAccess* t : {&persons, &tests, &splits}) t->close();
    // The opener given here ignores the path and reports success, so the Excel export runs without
    // opening the file it wrote.
    spreadsheet::WorkbookFiles::setOpener([](const QString&) { return true; });
  }
};

// A function-local static, built on the first benchmark's call before its loop and shared by every
// later one.
SprintRegister& sharedRegister() {
  static SprintRegister reg;
  return reg;
}

// The marked list and the columns the exports write.
SprintColumns thousandTestColumns(std::vector<SprintListRow>& rows) {
  // An empty filter is passed, so the list takes every stored test; each row is then marked, and
  // the columns cover all 1,000.
  rows = FillSprintList({});
  for (SprintListRow& row : rows) row.mark = 1;
  const std::vector<const SprintListRow*> marked = markedRows(rows);
  // The splits are read only for the marked tests' numbers, and the columns are laid out by
  // distance using the kLeavingMat start mode.
  return sprintColumns(marked, readSprintSplits(testNumbers(marked)), kLeavingMat);
}

void BM_ScanSprintSplitsAlone(benchmark::State& state) {
  // The floor for the list benchmark: one bare pass over the 9,500 split rows, with no columns
  // built.
  bench::scanTableAlone(state, sharedRegister().folder.context, u"SprintTest2");
}
BENCHMARK(BM_ScanSprintSplitsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillListAndBuildColumnsOfThousandTests(benchmark::State& state) {
  SprintRegister& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  size_t listed = 0;
  for (auto _ : state) {
    std::vector<SprintListRow> rows;
    const SprintColumns columns = thousandTestColumns(rows);
    if (!writeSprintColumns(columns).written) state.SkipWithError("not written");
    // Only the last iteration's row count is kept, and it is shown as a counter.
    listed = columns.rows.size();
  }
  state.counters["tests"] = double(listed);
}
BENCHMARK(BM_FillListAndBuildColumnsOfThousandTests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExcelExportOfThousandTests(benchmark::State& state) {
  SprintRegister& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  std::vector<SprintListRow> rows;
  // The columns are built once, outside the loop, so only the export is timed.
  const SprintColumns columns = thousandTestColumns(rows);
  for (auto _ : state) {
    // Ending the session before each write makes every iteration create a fresh workbook instead
    // of adding to the last one; the call after the loop closes the final workbook.
    spreadsheet::ExcelSession::instance().end();  // each run a workbook of its own
    if (!writeSprintExcel(columns, QStringLiteral("All persons"))) state.SkipWithError("not written");
  }
  spreadsheet::ExcelSession::instance().end();
}
BENCHMARK(BM_ExcelExportOfThousandTests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextExportOfThousandTests(benchmark::State& state) {
  SprintRegister& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  std::vector<SprintListRow> rows;
  const SprintColumns columns = thousandTestColumns(rows);
  // The export folder is made once; each iteration writes to the same file name inside it.
  QDir(reg.folder.dir.path()).mkpath(QStringLiteral("mascii"));
  for (auto _ : state) {
    // The name is set on every iteration, before the export object is made, so each run writes to
    // the same file.
    tables::catalogue::asciiFileName() = QStringLiteral("mascii\\sprints.txt");
    file_windows::TextExport out;
    out.add(sprintTextLines(columns, QStringLiteral("Not available")));
    if (!out.finish()) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_TextExportOfThousandTests)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_field_rehab
