// The export helpers under the load of a large report: an Excel export of 1,000 tests (a header
// and 1,000 rows of 20 cells with a date and a time) written to its file, the tenth such export
// of one session (the workbook of 10,000 rows rewritten whole), each beside the bare library
// writing the same cells; and the text viewer opening a 100,000-line file beside reading the
// file whole. Targets: each export under 2 s, the viewer under 1 s.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "bare_xlsx.h"
#include "core/day_time.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "file_windows/text_file_view.h"
#include "file_windows/text_lines.h"
#include "spreadsheet/easy_excel.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"

namespace kinovar::spreadsheet {
namespace {

// Each export block is kTests rows plus one header row, so ten exports hold 10 × 1,001 rows ×
// kColumns 20 = 200,200 cells, the count checked in BM_TenthExcelExportOfASession.
constexpr int kTests = 1000;
constexpr int kColumns = 20;
// Row t gets the date of day kFirstDay + t, so the 1,000 rows carry 1,000 consecutive day numbers.
constexpr int32_t kFirstDay = 80000;

// Shared by every benchmark in both namespaces through folder(). It makes the temporary directory
// the program folder and creates its export subfolder before any export runs.
struct Folder {
  QTemporaryDir dir;
  ScriptedPrompts prompts;
  Folder() {
    ProgramFolder::select(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("export"));
  }
};

// A function-local static is built on the first call only, so each benchmark calls folder() before
// it touches the session, and longFile reuses the same directory.
Folder& folder() {
  static Folder f;
  return f;
}

QString header(int c) { return QStringLiteral("Result %1").arg(c); }
// For example, test 2 and column 5 give 2 × 1.25 + 5 × 0.001 = 2.505, the same value in both the
// EasyExcel and the bare write.
double value(int test, int c) { return test * 1.25 + c * 0.001; }

// One export run of the session, as a report writes it; the row after its block.
QString exportTests() {
  ExcelSession& session = ExcelSession::instance();
  EasyExcel excel;
  // An open session keeps its workbook, so this export lands below the earlier ones. Otherwise a
  // new workbook is added and the session begun, which is the path each BM_ExcelExportOf1000Tests
  // iteration takes after end().
  if (session.isOpen()) {
    excel.ACTIVATEWORKBOOK();
  } else {
    excel.ADDWORKBOOK();
    session.begin();
  }
  // The session's row is where the previous export's setRow left it, so the header of this block
  // goes there.
  const int top = session.row();
  const int left = session.column();
  for (int c = 0; c < kColumns; ++c) excel.WRITE(top, left + c, header(c));
  excel.SELECTRANGE(top, left, top, left + kColumns - 1);
  excel.SETFONT(kHeaderColour, kHeaderStyle);
  // Columns 0 and 1 get widths 25 and 15, the same widths the bare write gives with
  // worksheet_set_column.
  for (int c : {0, 1}) {
    excel.SELECTRANGE(0, left + c, 0, 0);
    excel.COLUMNWIDTH(c == 0 ? 25 : 15);
  }
  for (int t = 0; t < kTests; ++t) {
    const int row = top + 1 + t;
    excel.WRITE(row, left, QStringLiteral("Person %1").arg(t % 97));
    excel.WRITE(row, left + 1, double(daytime::toSpreadsheetDate(kFirstDay + t)));
    excel.SETFORMAT(kDateFormat, QStringLiteral("dd"), QStringLiteral("mm"), QStringLiteral("yy"));
    excel.WRITE(row, left + 2, daytime::toSpreadsheetTime(t * 3000));
    excel.SETFORMAT(kTimeFormat, QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"));
    for (int c = 3; c < kColumns; ++c) excel.WRITE(row, left + c, value(t, c));
  }
  // The next export starts kTests + 1 rows lower. For example, the first block starts at top, the
  // second at top + 1,001.
  session.setRow(top + kTests + 1);
  // The file name is read from the workbook before KILL ends this EasyExcel run, and it is
  // returned so written() can check the file's size.
  const QString file = excel.workbook()->file;
  excel.KILL();
  return file;
}

// The same cells written straight through the library, `blocks` exports one below the other.
bool bareWrite(const QString& path, int blocks) {
  // QFile::encodeName gives the path in the local 8-bit encoding the C library expects.
  lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* head = bench::headerFormat(book);
  lxw_format* date = bench::numberFormat(book, "dd.mm.yy");
  lxw_format* time = bench::numberFormat(book, "hh:mm:ss");
  worksheet_set_column(sheet, 0, 0, 25, nullptr);
  worksheet_set_column(sheet, 1, 1, 15, nullptr);
  for (int b = 0; b < blocks; ++b) {
    // Blocks are stacked as the session stacks exports: block b starts at row b × 1,001, so block
    // 9 starts at 9,009.
    const lxw_row_t top = lxw_row_t(b * (kTests + 1));
    // The temporary QByteArray from toUtf8 lives to the end of the full expression, so the pointer
    // from constData stays valid for the call.
    for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, top, lxw_col_t(c), header(c).toUtf8().constData(), head);
    for (int t = 0; t < kTests; ++t) {
      const lxw_row_t row = top + 1 + lxw_row_t(t);
      worksheet_write_string(sheet, row, 0, QStringLiteral("Person %1").arg(t % 97).toUtf8().constData(), nullptr);
      worksheet_write_number(sheet, row, 1, daytime::toSpreadsheetDate(kFirstDay + t), date);
      worksheet_write_number(sheet, row, 2, daytime::toSpreadsheetTime(t * 3000), time);
      for (int c = 3; c < kColumns; ++c) worksheet_write_number(sheet, row, lxw_col_t(c), value(t, c), nullptr);
    }
  }
  // workbook_close writes the file and frees the book; only LXW_NO_ERROR counts as success.
  return workbook_close(book) == LXW_NO_ERROR;
}

void written(benchmark::State& state, const QString& file) {
  // Checked once after the timing loop. A missing file has size 0, so it also fails the
  // 10,000-byte floor.
  if (QFileInfo(file).size() < 10000) state.SkipWithError("the file was not written");
}

void BM_BareLibraryWrites1000Tests(benchmark::State& state) {
  const QString path = folder().dir.filePath(QStringLiteral("bare.xlsx"));
  // Every iteration overwrites the same file.
  for (auto _ : state)
    if (!bareWrite(path, 1)) state.SkipWithError("the library failed");
  written(state, path);
}
BENCHMARK(BM_BareLibraryWrites1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExcelExportOf1000Tests(benchmark::State& state) {
  folder();
  QString file;
  for (auto _ : state) {
    // Ending the session first makes every iteration take the new-workbook branch, so each timing
    // is a single 1,000-test export.
    ExcelSession::instance().end();
    file = exportTests();
  }
  written(state, file);
  // The session is ended so later benchmarks do not inherit its workbook.
  ExcelSession::instance().end();
}
BENCHMARK(BM_ExcelExportOf1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLibraryWrites10000Tests(benchmark::State& state) {
  const QString path = folder().dir.filePath(QStringLiteral("bare10.xlsx"));
  for (auto _ : state)
    if (!bareWrite(path, 10)) state.SkipWithError("the library failed");
  written(state, path);
}
BENCHMARK(BM_BareLibraryWrites10000Tests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TenthExcelExportOfASession(benchmark::State& state) {
  folder();
  QString file;
  for (auto _ : state) {
    // The nine earlier exports are built untimed after end(), so only the tenth is measured, the
    // one that rewrites a workbook of ten blocks.
    state.PauseTiming();
    ExcelSession::instance().end();
    for (int run = 0; run < 9; ++run) exportTests();
    state.ResumeTiming();
    file = exportTests();
  }
  written(state, file);
  // The session's active sheet must hold all ten blocks, 200,200 cells. That shows the exports
  // accumulated rather than restarting.
  if (ExcelSession::instance().workbook()->active().cells().size() != size_t(10 * (kTests + 1) * kColumns))
    state.SkipWithError("the session's workbook does not hold ten exports");
  ExcelSession::instance().end();
}
BENCHMARK(BM_TenthExcelExportOfASession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kinovar::spreadsheet

namespace kinovar::file_windows {
namespace {

constexpr int kLines = 100000;

const QString& longFile() {
  // The lambda runs once, on first use, so the 100,000-line file is written a single time for both
  // viewer benchmarks.
  static const QString path = [] {
    // The file is placed under the shared spreadsheet folder's directory, in a mascii subfolder
    // created by mkpath.
    const QString p = spreadsheet::folder().dir.filePath(QStringLiteral("mascii/long.txt"));
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile file(p);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < kLines; ++i)
      file.write(QStringLiteral("Person %1;%2;%3,25;%4,5;0,125;17.03.24;12:30:00\n").arg(i % 97).arg(i).arg(i * 3).arg(i % 1000).toLatin1());
    return p;
  }();
  return path;
}

void BM_ReadWhole100kLineFile(benchmark::State& state) {
  const QString path = longFile();
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    // The count of '\n' must equal kLines; anything fewer means the file was not read whole.
    if (all.count('\n') != kLines) state.SkipWithError("lines missing");
  }
}
BENCHMARK(BM_ReadWhole100kLineFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextFileViewOpens100kLineFile(benchmark::State& state) {
  const QString path = longFile();
  for (auto _ : state) {
    auto lines = std::make_unique<TextLines>();
    // The lines are opened before ownership passes to the window.
    if (!lines->open(path)) state.SkipWithError("cannot open");
    TextFileViewWindow window(std::move(lines));
    window.show();  // the first screen drawn
    // The first 40 rows are asked for, as the first screen would draw them. DoNotOptimize keeps
    // the calls from being dropped.
    for (int row = 0; row < 40; ++row) benchmark::DoNotOptimize(window.lines().text(row, 100));
    // Passes only when some lines are counted but the lines are not complete, so the timing covers
    // the window's partial open and not a full read.
    if (window.lines().count() == 0 || window.lines().complete()) state.SkipWithError("not opened as a window does");
  }
}
BENCHMARK(BM_TextFileViewOpens100kLineFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kinovar::file_windows
