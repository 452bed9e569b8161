// The report windows' exports under a large selection: the max power block of 1,000 tests (21
// cells a row) and the rebound-jump blocks of 1,000 tests of 30 jumps, each from its work table
// into its workbook file, beside the bare library writing the same cells; and the exchange files
// of 1,000 marked max power tests (.MP5) and rebound tests of 30 jumps (.JM5) of 100 persons.
// Target: each export under 2 s wall time.
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "bare_xlsx.h"
#include "exchange/exchange_writer.h"
#include "bench_folder.h"
#include "platform/prompt.h"
#include "reports_strength_jump/jump_exports.h"
#include "reports_strength_jump/power_exports.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook_files.h"

namespace kinovar::reports_strength_jump {
namespace {

using tables::Prompting;
using tables::TableAccess;

// Both the max power and jump tables hold 1,000 tests; the jump detail tables hold 30 rows per
// test, 30,000 in all.
constexpr int kMarkedTests = 1000;
constexpr int kJumpsPerTest = 30;
// TESTReport and TESTDATA use consecutive days from this value, while every jump test uses this
// one day.
constexpr int32_t kDayOfTests = 80000;

// Rows of a work table written in one transaction, each filled by `fill`.
template <typename Fill>
void fillTable(const char16_t* label, int rows, Fill fill) {
  TableAccess& table = TableAccess::of(QStringView(label));
  table.open();
  table.beginTransaction(Prompting::Silent);
  for (int i = 0; i < rows; ++i) {
    // The shared record is cleared before each fill, so fields that fill leaves unset do not carry
    // over from the previous row.
    table.record().clear();
    fill(table.record(), i);
    table.insert(Prompting::Silent);
  }
  table.commit();
  table.close();
}

struct ExportFolder {
  // Declared first so the folder exists before the tables are filled in the constructor.
  bench::BenchFolder home;
  ScriptedPrompts prompts;
  ExportFolder() {
    // The exchange runs write to "export\\Bench", so this subfolder must exist first.
    QDir(home.dir.path()).mkpath(QStringLiteral("export"));
    // The opener is replaced by one that does nothing, so a finished workbook is not opened after
    // each run.
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
    fillTable(u"TESTReport", kMarkedTests, [](tables::Record& r, int i) {
      r.set(u"TESREP:TESTNO", i + 1);
      r.set(u"TESREP:DATE", kDayOfTests + i);
      r.set(u"TESREP:TIME", 3000 * i);
      // Names cycle over 97 persons, while ATHLETE holds 100 ids.
      r.setText(r.table().field(u"TESREP:NAME"), QStringLiteral("Person %1").arg(i % 97));
      r.setText(r.table().field(u"TESREP:MACHINE"), QStringLiteral("Squat"));
      r.set(u"TESREP:LOAD", float(40 + i % 60));
      r.set(u"TESREP:AVGP", float(500 + i));
      r.set(u"TESREP:AVGV", 0.75f);
    });
    fillTable(u"JumpRep3a", kMarkedTests, [](tables::Record& r, int i) {
      r.set(u"JMPR3A:TESTNO", i + 1);
      r.set(u"JMPR3A:DATE", kDayOfTests);
      r.setText(r.table().field(u"JMPR3A:ATHLETE"), QStringLiteral("Person %1").arg(i % 97));
    });
    fillTable(u"JumpRep3b", kMarkedTests * kJumpsPerTest, [](tables::Record& r, int i) {
      // Row i belongs to test i/30+1 as jump i%30. For example, i = 59 gives test 2, jump 29.
      r.set(u"JMPR3B:TESTNO", i / kJumpsPerTest + 1);
      r.set(u"JMPR3B:JUMPNO", int16_t(i % kJumpsPerTest));
      r.setNumber(r.table().field(u"JMPR3B:HCG"), 30 + i % 7);
      r.set(u"JMPR3B:TF", uint16_t(500));
    });
    fillTable(u"ATHLETE", 100, [](tables::Record& r, int i) { r.set(u"ATH:ATHID", i + 1); });
    fillTable(u"MACHINE", 1, [](tables::Record& r, int) { r.set(u"MAC:MACHINEID", int32_t(1)); });
    fillTable(u"TESTDATA", kMarkedTests, [](tables::Record& r, int i) {
      r.set(u"TES:TESTNO", i + 1);
      // Tests are spread cyclically over athlete ids 1 to 100, matching the 100 ATHLETE rows
      // filled above.
      r.set(u"TES:ATHLETEID", uint32_t(i % 100 + 1));
      r.set(u"TES:DATE", kDayOfTests + i);
      r.set(u"TES:MACHINEID", uint16_t(1));
    });
    fillTable(u"JumpTest1", kMarkedTests, [](tables::Record& r, int i) {
      r.set(u"JUMP1:TESTNO", i + 1);
      r.set(u"JUMP1:ATHID", i % 100 + 1);
      r.set(u"JUMP1:JUMPTYPE", int16_t(4));
    });
    fillTable(u"JumpTest2", kMarkedTests * kJumpsPerTest, [](tables::Record& r, int i) {
      r.set(u"JUMP2:TESTNO", i / kJumpsPerTest + 1);
      r.set(u"JUMP2:JUMPNO", int16_t(i % kJumpsPerTest));
    });
  }
};

// The static local fills the tables once per process, and every export benchmark shares them.
ExportFolder& folder() {
  static ExportFolder f;
  return f;
}

template <typename Write>
void exportRuns(benchmark::State& state, Write write) {
  // Called before the loop so the slow fill is never timed.
  folder();
  for (auto _ : state) {
    spreadsheet::ExcelSession::instance().end();  // a new workbook each run
    spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::SessionWorkbook);
    write(run);
    // Each run is checked separately; a failed finish skips the benchmark.
    if (!run.finish()) state.SkipWithError("the workbook was not written");
  }
  // The session is ended again after the last run, so no workbook stays open for the next
  // benchmark.
  spreadsheet::ExcelSession::instance().end();
}

void BM_MaxPowerToExcel1000Tests(benchmark::State& state) { exportRuns(state, MaxPowerToExcel); }
// Iterations(3) fixes three runs, since one export of this size is long.
BENCHMARK(BM_MaxPowerToExcel1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReboundJumpsToExcel1000TestsOf30Jumps(benchmark::State& state) {
  exportRuns(state, [](spreadsheet::ExcelRun& run) { JumpResultsToExcel(run, JumpReportKind::ReboundJumps); });
}
BENCHMARK(BM_ReboundJumpsToExcel1000TestsOf30Jumps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void exchangeRuns(benchmark::State& state, const char* extension) {
  folder();
  // Test numbers 1 to 1,000 match the TESTNO values filled in TESTDATA and JumpTest1.
  std::vector<int32_t> tests(kMarkedTests);
  for (int i = 0; i < kMarkedTests; ++i) tests[size_t(i)] = i + 1;
  for (auto _ : state) {
    // The kind returned by kindOfExtension is dereferenced without a check, so the extension
    // passed in must be one it knows.
    const exchange::WriteOutcome outcome = exchange::writeExchangeFile(
        *exchange::kindOfExtension(QString::fromLatin1(extension)), QStringLiteral("export\\Bench"), tests);
    // The first reported problem becomes the skip message; value(0) gives an empty text when the
    // list is empty.
    if (!outcome.complete) state.SkipWithError(outcome.problems.value(0).toStdString().c_str());
  }
}

void BM_MaxPowerExchange1000Tests(benchmark::State& state) { exchangeRuns(state, "MP5"); }
BENCHMARK(BM_MaxPowerExchange1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_JumpExchange1000TestsOf30Jumps(benchmark::State& state) { exchangeRuns(state, "JM5"); }
BENCHMARK(BM_JumpExchange1000TestsOf30Jumps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The bare library writing the cells of the max power block (21 a row) or of the rebound
// blocks (3 label rows, a title, 30 jump rows of 6 cells and an empty row per test).
void bareWrite(benchmark::State& state, bool jumps) {
  const QString path = folder().home.dir.filePath(QStringLiteral("bare.xlsx"));
  for (auto _ : state) {
    // Each run creates the workbook anew at the same path, overwriting the previous run's file.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* head = bench::headerFormat(book);
    lxw_format* date = bench::numberFormat(book, "dd.mm.yy");
    lxw_row_t row = 0;
    for (int t = 0; t < kMarkedTests; ++t) {
      // Built with the same names as the work tables, so the bare library writes comparable text.
      const QByteArray name = QStringLiteral("Person %1").arg(t % 97).toUtf8();
      if (!jumps) {
        worksheet_write_string(sheet, row, 0, "Squat", nullptr);
        worksheet_write_string(sheet, row, 2, name.constData(), nullptr);
        worksheet_write_number(sheet, row, 3, kDayOfTests + t, date);
        // Columns 4 through 20 get 17 numbers; the row spans columns 0 to 20, with column 1 left
        // empty.
        for (lxw_col_t c = 4; c < 21; ++c) worksheet_write_number(sheet, row, c, t * 1.25 + c, nullptr);
        ++row;
        continue;
      }
      // Each test takes 35 rows: three label rows, a title row, 30 jump rows and an empty row.
      // That makes 35,000 rows for 1,000 tests.
      worksheet_write_string(sheet, row, 0, "Name", head);
      worksheet_write_string(sheet, row++, 1, name.constData(), nullptr);
      worksheet_write_string(sheet, row, 0, "Date", head);
      worksheet_write_number(sheet, row++, 1, kDayOfTests, date);
      worksheet_write_string(sheet, row, 0, "Time", head);
      worksheet_write_number(sheet, row++, 1, 0, nullptr);
      for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(sheet, row, c, "Title", head);
      ++row;
      for (int j = 0; j < kJumpsPerTest; ++j, ++row)
        for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_number(sheet, row, c, j + c * 0.5, nullptr);
      ++row;
    }
    // workbook_close writes the file, so the timed work includes the save.
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("the library failed");
  }
  // The size check runs once after all iterations; a file under 10,000 bytes counts as not
  // written.
  if (QFileInfo(path).size() < 10000) state.SkipWithError("the file was not written");
}

void BM_BareLibraryMaxPowerCells(benchmark::State& state) { bareWrite(state, false); }
BENCHMARK(BM_BareLibraryMaxPowerCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_BareLibraryReboundCells(benchmark::State& state) { bareWrite(state, true); }
BENCHMARK(BM_BareLibraryReboundCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kinovar::reports_strength_jump
