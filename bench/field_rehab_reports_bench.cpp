// The running report and the rehab exports and transfer over large registers, each beside a bare
// TableAccess::scan of the rows it reads, in the same run. Targets: the running work tables and
// report over 1,000 tests under 1 s; each export of 1,000 tests under 2 s; 100 marked rehab tests
// transferred into a TESTDATA of 10,000 records under 1 s.
#include <benchmark/benchmark.h>

#include <QDir>
#include <xlsxwriter.h>

#include "bench_folder.h"
#include "core/last_test_numbers.h"
#include "exchange/exchange_kind.h"
#include "exchange/exchange_writer.h"
#include "file_windows/export_names.h"
#include "lists/drop_lists.h"
#include "report/report_run.h"
#include "reports_field_rehab/rehab_exports.h"
#include "reports_field_rehab/rehab_transfer.h"
#include "reports_field_rehab/run_report_build.h"
#include "reports_field_rehab/run_report_output.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::reports_field_rehab {
namespace {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

// Each of the 1,000 runs gets 2 × kTimesPerKind = 40 rows in RunAnalyse2, 40,000 rows for
// BM_ScanRunTimesAlone.
constexpr int kPersons = 100;
constexpr int kRuns = 1000;
constexpr int kTimesPerKind = 20;
constexpr int kRehabTests = 1000;
// Each rehab test stores kSamples pairs in REH1:DATA, at indices 2k and 2k + 1, which gives 600
// values per test.
constexpr int kSamples = 300;
// TESTDATA records are numbered 1 to kLifts; the transfer benchmark resets the last number back to
// this count after each iteration.
constexpr int kLifts = 10000;
constexpr int kTransferred = 100;

// Fills every table the reports read once, in the shared benchmark folder, and closes them again.
struct Register {
  bench::BenchFolder folder;

  Register() {
    fixedTexts().fill({});
    QDir(folder.dir.path()).mkpath(QStringLiteral("export"));
    QDir(folder.dir.path()).mkpath(QStringLiteral("mascii"));
    // The opener is replaced by one that does nothing, so finished workbooks are not handed on to
    // be opened.
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    TableAccess& runs = TableAccess::of(u"RunAnalyse1");
    TableAccess& times = TableAccess::of(u"RunAnalyse2");
    TableAccess& rehab = TableAccess::of(u"Rehab1");
    TableAccess& lifts = TableAccess::of(u"TESTDATA");
    for (TableAccess* t : {&persons, &runs, &times, &rehab, &lifts}) t->open();
    persons.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kPersons; ++i) {
      persons.record().clear();
      // Names are zero-padded to three digits, for example Person 007.
      persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(i, 3, 10, QChar(u'0')));
      persons.insert(Prompting::Silent, TableAccess::Numbering::Next);
    }
    for (int i = 1; i <= kRuns; ++i) {
      Record& r = runs.record();
      r.clear();
      r.set(u"RUN1:TESTNO", i);
      // Person ids cycle 1 to 100; for example, run 100 gives 1 + 0 = 1.
      r.set(u"RUN1:ATHLETEID", 1 + i % kPersons);
      r.set(u"RUN1:DATE", 80000 + i);
      r.set(u"RUN1:DISTANCE", 20.0f);
      // Total times cycle from 4.0 to 4.9 over each ten runs.
      r.set(u"RUN1:TOTALTIME", 4.0f + float(i % 10) / 10);
      r.set(u"RUN1:AVGVEL", 5.0f);
      r.set(u"RUN1:LEGLENGTH", 94.5f);
      r.set(u"RUN1:SEX", int16_t(1 + i % 2));
      r.set(u"RUN1:BODYWEIGHT", 70.0f);
      runs.insert(Prompting::Silent);
      for (int k = 0; k < 2 * kTimesPerKind; ++k) {
        times.record().clear();
        times.record().set(u"RUN2:TESTNO", i);
        times.record().set(u"RUN2:RESULTTYPE", int16_t(1 + k % 2));
        // The addition belongs to the false branch only. Odd k gets 0.15; even k gets 0.2 + (k %
        // 5) / 100, so k = 4 gives 0.24.
        times.record().set(u"RUN2:RESULT", k % 2 ? 0.15f : 0.2f + float(k % 5) / 100);
        times.insert(Prompting::Silent);
      }
    }
    // The field is looked up once and reused for all 300,000 indexed sets below.
    const tables::FieldDef* data = rehab.field(u"REH1:DATA");
    for (int i = 1; i <= kRehabTests; ++i) {
      Record& r = rehab.record();
      r.clear();
      r.set(u"REH1:TESTNO", i);
      r.set(u"REH1:SUBJECTIDCODE", 1 + i % kPersons);
      r.set(u"REH1:TESTTYPE", 1);
      r.set(u"REH1:SUBTYPE", 13);
      r.set(u"REH1:DATE", 70000 + i);
      r.set(u"REH1:SAMPLES", kSamples);
      r.set(u"REH1:SHIFTPOINT", 100);
      r.set(u"REH1:TOTALLOAD", 20.0f);
      for (int k = 0; k < kSamples; ++k) {
        // For example, k = 299 stores 499 at index 598 and 0.3995 at index 599.
        r.set(data, 200.0 + k, 2 * k);
        r.set(data, 0.25 + 0.0005 * k, 2 * k + 1);
      }
      rehab.insert(Prompting::Silent);
    }
    for (int i = 1; i <= kLifts; ++i) {
      Record& r = lifts.record();
      r.clear();
      r.set(u"TES:TESTNO", i);
      r.set(u"TES:ATHLETEID", 1 + i % kPersons);
      r.set(u"TES:DATE", 60000 + i);
      r.set(u"TES:LOAD", 40.0f);
      lifts.insert(Prompting::Silent);
    }
    persons.commit();
    for (TableAccess* t : {&persons, &runs, &times, &rehab, &lifts}) t->close();

    // RehabRep as the rehab window's build leaves it for 1,000 marked tests.
    TableAccess& rep = TableAccess::of(u"RehabRep");
    rep.open();
    rep.beginTransaction(Prompting::Silent);
    for (int i = 0; i < kRehabTests; ++i) {
      Record& r = rep.record();
      r.clear();
      // Unlike the ATHLETE names, these are not zero-padded: Person 7.
      r.setText(rep.field(u"REHREP:NAME"), QStringLiteral("Person %1").arg(i % kPersons));
      r.set(u"REHREP:DATE", 70000 + i);
      for (const char16_t* label : {u"REHREP:BW", u"REHREP:EXTERNALLOAD", u"REHREP:TOTALLOAD", u"REHREP:DISPLECC",
                                    u"REHREP:DISPLCON"})
        r.setText(rep.field(label), QStringLiteral("12.5"));
      // Six result pairs at indices 0 to 5; for example, k = 5 gives "Result 5" and "105.25".
      for (int k = 0; k < 6; ++k) {
        r.setText(rep.field(u"REHREP:RESULTTEXT"), QStringLiteral("Result %1").arg(k), k);
        r.setText(rep.field(u"REHREP:RESULTDATA"), QStringLiteral("%1.25").arg(100 + k), k);
      }
      rep.insert(Prompting::Silent);
    }
    rep.commit();
    rep.close();
  }
};

// Built on the first call only, so the register is filled once per program, and the scan
// benchmarks call it too.
Register& sharedRegister() {
  static Register reg;
  return reg;
}

std::vector<RunListRow> allRunsMarked() {
  // Every row is marked so that the work tables take all 1,000 runs.
  std::vector<RunListRow> rows = FillRunList({});
  for (RunListRow& row : rows) row.mark = 1;
  return rows;
}

// Test numbers run from 1 to count, matching the REH1:TESTNO values stored from 1.
std::vector<int> rehabTests(int count) {
  std::vector<int> tests;
  for (int i = 1; i <= count; ++i) tests.push_back(i);
  return tests;
}

void BM_ScanRunTimesAlone(benchmark::State& state) {
  bench::scanTableAlone(state, sharedRegister().folder.context, u"RunAnalyse2");
}
BENCHMARK(BM_ScanRunTimesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list, the work tables of 1,000 marked tests and the printed report (to PDF).
void BM_RunTablesAndReport(benchmark::State& state) {
  Register& reg = sharedRegister();
  // The register's context stays active until the function returns.
  ContextActivation active(reg.folder.context);
  report::ReportRun::writePdfInstead(reg.folder.dir.filePath(QStringLiteral("pdf")));
  for (auto _ : state) {
    // The work tables are rebuilt in every iteration, so both the list and the build are timed
    // together with the report.
    if (!BuildRunReportTables(allRunsMarked()).written) state.SkipWithError("not written");
    RunAnalyseReport(nullptr);
  }
  report::ReportRun::writePdfInstead({});
}
BENCHMARK(BM_RunTablesAndReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The share of the work tables alone.
void BM_RunTables(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The list is built outside the loop, so only the work tables are timed.
  const std::vector<RunListRow> rows = allRunsMarked();
  for (auto _ : state)
    if (!BuildRunReportTables(rows).written) state.SkipWithError("not written");
}
BENCHMARK(BM_RunTables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunExcelExport(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The work tables are built once, untimed, because the export reads them.
  BuildRunReportTables(allRunsMarked());
  for (auto _ : state) {
    RunAnalyseToExcel();
    spreadsheet::ExcelSession::instance().end();  // each run its own workbook, as a fresh session
  }
}
BENCHMARK(BM_RunExcelExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunExchangeFile(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  std::vector<int32_t> tests;
  for (int i = 1; i <= kRuns; ++i) tests.push_back(i);
  for (auto _ : state)
    exchange::writeExchangeFile(*exchange::kindOfExtension(QStringLiteral("RU5")), QStringLiteral("export\\runs"),
                                tests);
}
BENCHMARK(BM_RunExchangeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanRehabTestsAlone(benchmark::State& state) {
  bench::scanTableAlone(state, sharedRegister().folder.context, u"Rehab1");
}
BENCHMARK(BM_ScanRehabTestsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RehabResultsToExcel(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  for (auto _ : state) {
    RehabResultsToExcel();
    spreadsheet::ExcelSession::instance().end();
  }
}
BENCHMARK(BM_RehabResultsToExcel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RehabRawDataToExcel(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // All 1,000 rehab test numbers are built once, outside the timing.
  const std::vector<int> tests = rehabTests(kRehabTests);
  for (auto _ : state) RehabRawDataToExcel(tests);
}
BENCHMARK(BM_RehabRawDataToExcel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the curve export: the bare library writing the same 1,000 sheets of 310 rows of
// text cells.
void BM_BareLibraryWritesTheCurveSheets(benchmark::State& state) {
  Register& reg = sharedRegister();
  // The UTF-8 bytes are held for the whole loop, so constData stays valid for every workbook_new
  // call.
  const QByteArray path = reg.folder.dir.filePath(QStringLiteral("bare.xlsx")).toUtf8();
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(path.constData());
    // 1,000 sheets, each of 10 label rows plus 300 sample rows, give the 310 rows the comment
    // names.
    for (int t = 0; t < kRehabTests; ++t) {
      lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
      for (int row = 0; row < 10; ++row) {
        worksheet_write_string(sheet, lxw_row_t(row), 0, "Label", nullptr);
        worksheet_write_string(sheet, lxw_row_t(row), 1, "Value", nullptr);
      }
      for (int k = 0; k < kSamples; ++k) {
        const lxw_row_t row = lxw_row_t(10 + k);
        // For example, k = 150 gives "1.50" in column 0, "0.3" in column 1 and "350.0" in column
        // 2.
        worksheet_write_string(sheet, row, 0, QByteArray::number(k * 0.01, 'f', 2).constData(), nullptr);
        worksheet_write_string(sheet, row, 1, QByteArray::number(0.25 + 0.0005 * k, 'f', 1).constData(), nullptr);
        worksheet_write_string(sheet, row, 2, QByteArray::number(200.0 + k, 'f', 1).constData(), nullptr);
      }
    }
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("the library failed");
  }
}
BENCHMARK(BM_BareLibraryWritesTheCurveSheets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RehabTextFile(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  // The text file goes into the mascii subfolder that Register created.
  tables::catalogue::asciiFileName() = QStringLiteral("mascii\\rehab.txt");
  for (auto _ : state) writeRehabTextFile();
}
BENCHMARK(BM_RehabTextFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RehabExchangeFile(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  const std::vector<int> marked = rehabTests(kRehabTests);
  // The marked numbers are copied into int32_t, the element type writeExchangeFile receives here.
  const std::vector<int32_t> tests(marked.begin(), marked.end());
  for (auto _ : state)
    exchange::writeExchangeFile(*exchange::kindOfExtension(QStringLiteral("RE5")), QStringLiteral("export\\rehab"),
                                tests);
}
BENCHMARK(BM_RehabExchangeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanTestDataAlone(benchmark::State& state) {
  bench::scanTableAlone(state, sharedRegister().folder.context, u"TESTDATA");
}
BENCHMARK(BM_ScanTestDataAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 marked tests into 10,000 records; the copies are removed again outside the timing.
void BM_TransferHundredTests(benchmark::State& state) {
  Register& reg = sharedRegister();
  ContextActivation active(reg.folder.context);
  const std::vector<int> tests = rehabTests(kTransferred);
  for (auto _ : state) {
    // The timed transfer must report exactly 100 added records.
    if (TransferRehabToMaxPower(tests, 1).added != kTransferred) state.SkipWithError("not all transferred");
    state.PauseTiming();
    TableAccess& lifts = TableAccess::of(u"TESTDATA");
    lifts.open();
    // The last 100 records by TES:KeyTestNo are removed untimed, which brings TESTDATA back to
    // 10,000. The loop stops early if last() finds nothing.
    for (int i = 0; i < kTransferred && lifts.last(lifts.key(u"TES:KeyTestNo")); ++i) lifts.remove(Prompting::Silent);
    lifts.close();
    // The last number is reset to 10,000 so every iteration starts from the same numbering.
    LastTestNumbers::set(TestFamily::TESTDATA, kLifts);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TransferHundredTests)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::reports_field_rehab
