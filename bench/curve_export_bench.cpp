// The curve window's exports under load. The 101st results-to-Excel export of a session of 15
// result items (each sheet 101 rows, the workbook rewritten whole) beside the bare library writing
// the same cells: target under 0.3 s wall time. The knee and ankle analysis of 500 stored flywheel
// tests of 6,000 samples into a new workbook: under 3 s. The curves text of a 10-minute 1 kHz test
// with eight curves (600,000 lines) beside writing the same bytes with QFile: under 2 s.
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cmath>

#include "bare_xlsx.h"
#include "bench_folder.h"
#include "curve_analysis/knee_ankle_excel.h"
#include "curve_windows/adv_result_excel.h"
#include "curve_windows/curve_text_export.h"
#include "file_windows/text_export.h"
#include "multichannel_test/advanced_channels.h"
#include "platform/prompt.h"
#include "spreadsheet/excel_run.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"
#include "tables/catalogue/catalogue.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::curve_windows {
namespace {

using namespace curve_analysis;
using spreadsheet::ExcelSession;
using tables::TableAccess;

// Fifteen result rows go into every export, one per item, and the bare workbook below writes the
// same number of channel sheets.
constexpr int kItems = 15;
// Exports per timed iteration: all but the last build the session up untimed, and each bare sheet
// also gets this many data rows.
constexpr int kExports = 101;

// Shared setup: the bench folder with export and mascii subfolders, the scripted prompts, and a
// workbook opener that ignores the path it is given.
struct Folder {
  bench::BenchFolder folder;
  ScriptedPrompts prompts;
  Folder() {
    QDir(folder.dir.path()).mkpath(QStringLiteral("export"));
    // The curves text export writes into mascii, and the QFile benchmark reads the file back from
    // there.
    QDir(folder.dir.path()).mkpath(QStringLiteral("mascii"));
    spreadsheet::WorkbookFiles::setOpener([](const QString&) {});
  }
};

// A function-local static built on the first call only, so every benchmark that calls it shares
// one folder and one set of prompts.
Folder& folder() {
  static Folder f;
  return f;
}

// Builds kItems rows named Channel 0[N] to Channel 14[N]; every value cell of a row holds item ×
// 1.25 + 0.125 to three decimals, so item 2 gives 2.625.
ResultQueue resultRows() {
  ResultQueue rows;
  for (int item = 0; item < kItems; ++item) {
    ResultRow row;
    row.item = QStringLiteral("Channel %1[N]").arg(item);
    for (QString* cell : {&row.y1, &row.y2, &row.minimum, &row.minimumAt, &row.maximum, &row.maximumAt, &row.mean,
                          &row.standardDeviation, &row.rms, &row.slope, &row.integral, &row.span, &row.path})
      *cell = QString::number(item * 1.25 + 0.125, 'f', 3);
    rows.push_back(row);
  }
  return rows;
}

const ResultHeader kHeader{.person = QStringLiteral("Berg, Anna"),
                           .exercise = QStringLiteral("Squat"),
                           .test = {.date = 81512, .time = 4523456, .side = 2, .externalLoad = 52.7, .totalLoad = 80,
                                    .description = QStringLiteral("Squat"), .t1 = 1.5, .t2 = 2.25}};

// Opens a session only when none is open, so repeated calls add to the same session instead of
// starting a new one.
void exportResults(const ResultQueue& rows) {
  spreadsheet::beginSessionIfClosed();
  AdvResultToExcel(rows, kHeader, kAdvancedCurveWindow);
}

void BM_HundredAndFirstResultExport(benchmark::State& state) {
  folder();
  const ResultQueue rows = resultRows();
  for (auto _ : state) {
    state.PauseTiming();
    // Ending the session first makes the timed export the 101st of a fresh session; otherwise the
    // exports of the previous iteration would still count.
    ExcelSession::instance().end();
    for (int run = 1; run < kExports; ++run) exportResults(rows);
    state.ResumeTiming();
    exportResults(rows);
  }
  // After the last iteration's 101 exports the session row must be kExports + 2, that is 103; the
  // session is then ended so that none stays open.
  if (ExcelSession::instance().row() != kExports + 2) state.SkipWithError("the exports did not advance the row");
  ExcelSession::instance().end();
}
BENCHMARK(BM_HundredAndFirstResultExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same workbook written straight through the library: 15 sheets of a header and 101 rows.
void BM_BareWorkbookOfTheSameCells(benchmark::State& state) {
  const QByteArray path = QFile::encodeName(folder().folder.dir.filePath(QStringLiteral("bare.xlsx")));
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(path.constData());
    // An unnamed first sheet, which takes the library's default name, comes before the fifteen
    // channel sheets.
    workbook_add_worksheet(book, nullptr);
    lxw_format* head = bench::headerFormat(book);
    lxw_format* date = bench::numberFormat(book, "dd.mm.yy");
    for (int item = 0; item < kItems; ++item) {
      lxw_worksheet* sheet = workbook_add_worksheet(book, QStringLiteral("Channel %1").arg(item).toUtf8().constData());
      for (lxw_col_t c = 0; c < 24; ++c) worksheet_write_string(sheet, 0, c, "Title", head);
      for (lxw_row_t r = 1; r <= kExports; ++r) {
        worksheet_write_string(sheet, r, 0, "Berg, Anna", nullptr);
        worksheet_write_string(sheet, r, 1, "Leg press", nullptr);
        worksheet_write_number(sheet, r, 2, 44000, date);
        worksheet_write_number(sheet, r, 3, 0.5, date);
        worksheet_write_string(sheet, r, 4, "Left", nullptr);
        worksheet_write_string(sheet, r, 5, "Squat", nullptr);
        // Columns 6 to 23, eighteen cells, carry the same per-item value as resultRows.
        for (lxw_col_t c = 6; c < 24; ++c) worksheet_write_number(sheet, r, c, item * 1.25 + 0.125, nullptr);
      }
    }
    // Closing writes the file, and any error from the library marks the run as skipped.
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("the library failed");
  }
}
BENCHMARK(BM_BareWorkbookOfTheSameCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 flywheel tests of 6,000 samples: encoder, one force, two angles and four EMG channels, of
// ten persons on five days.
constexpr int kKneeAnkleTests = 500;
constexpr int32_t kKneeAnkleSamples = 6000;

// Stores ten persons, then 500 headers each followed by its raw blocks; all block appends run in
// one transaction on the raw table.
void storeFlywheelTests() {
  using multichannel_test::kChannelCodes;
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  persons.open();
  for (int p = 1; p <= 10; ++p) {
    persons.record().clear();
    persons.record().set(persons.field(u"ATH:ATHID"), p);
    persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(p));
    persons.insert(tables::Prompting::Silent);
  }
  persons.close();
  TableAccess& header = TableAccess::of(u"Advanced1");
  header.open();
  tables::RawCurveBlocks blocks(TableAccess::of(u"Advanced2"));
  TableAccess& raw = blocks.table();
  raw.open();
  raw.beginTransaction(tables::Prompting::Silent);
  // Two curves are built once and reused for every test: the encoder for channel index 0, and one
  // shape shared by the seven other channels.
  std::vector<uint16_t> encoder(kKneeAnkleSamples), other(kKneeAnkleSamples);
  uint16_t at = 0;
  for (int32_t i = 0; i < kKneeAnkleSamples; ++i) {
    // A repetition every 2 s: the flywheel up to 10 rev/s and back (100 counts a revolution).
    const double phase = std::fmod(i / 200.0, 1.0);
    encoder[size_t(i)] = at = uint16_t(at + uint16_t(10 * std::sin(phase * M_PI)));
    other[size_t(i)] = uint16_t(2000 + 1000 * std::sin(phase * M_PI));
  }
  for (int32_t t = 1; t <= kKneeAnkleTests; ++t) {
    tables::Record& r = header.record();
    r.clear();
    // Test t belongs to person 1 + (t − 1) / 50, so tests 1–50 go to person 1 and tests 451–500 to
    // person 10. Dates step every ten tests through five days, so tests 1–10 and 51–60 share one
    // date.
    const auto set = [&](const char* label, double value) { r.set(header.field(QString::fromLatin1(label)), value); };
    set("ADV1:TESTNO", t);
    set("ADV1:SUBJECTIDCODE", 1 + (t - 1) / 50);
    set("ADV1:DATE", 81512 + ((t - 1) / 10) % 5);
    set("ADV1:SAMPLERATE", 100);
    set("ADV1:SAMPLES", kKneeAnkleSamples);
    set("ADV1:ENCODER", 2);
    set("ADV1:ENCODERTICKSMETER", 100);
    set("ADV1:EXTERNALLOAD", 0.05);
    for (const char* flag : {"ADV1:ADCH1", "ADV1:ANGLE1", "ADV1:ANGLE2", "ADV1:EMG1", "ADV1:EMG2", "ADV1:EMG3",
                             "ADV1:EMG4", "ADV1:AD1GAIN", "ADV1:ANGG1", "ADV1:ANGG2"})
      set(flag, 1);
    set("ADV1:AD1TYPE", 2);
    header.insert(tables::Prompting::Silent);
    // Eight channel indices are used. Each curve is cut into blocks numbered from 1, and the last
    // block takes only what is left of the 6,000 samples.
    for (size_t c : {0u, 1u, 5u, 6u, 7u, 8u, 9u, 10u})
      for (int32_t from = 0, block = 1; from < kKneeAnkleSamples; from += tables::kBlockSamples, ++block)
        blocks.append(t, block, kChannelCodes[c],
                      std::span(c == 0 ? encoder : other)
                          .subspan(size_t(from), size_t(std::min<int32_t>(tables::kBlockSamples, kKneeAnkleSamples - from))));
  }
  raw.commit();
  raw.close();
  header.close();
}

void BM_KneeAnkleAnalysisOf500Tests(benchmark::State& state) {
  // The comma expression runs the folder setup and the store once per process, however often the
  // benchmark runs; stored is then always true.
  static const bool stored = (folder(), storeFlywheelTests(), true);
  std::vector<int32_t> tests(kKneeAnkleTests);
  for (int t = 0; t < kKneeAnkleTests; ++t) tests[size_t(t)] = t + 1;
  for (auto _ : state)
    KneeAnkleAnalysisToExcel({.maxReps = 7, .emgDivisor = 10000}, tests, QStringLiteral("Flywheel squat"));
  // Any prompt text raised during the analysis counts as a test left out.
  if (!stored || !folder().prompts.texts().isEmpty()) state.SkipWithError("a test was left out");
}
BENCHMARK(BM_KneeAnkleAnalysisOf500Tests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 10-minute test at 1 kHz built in memory, with eight curves: two forces, two angles, the
// velocity and the position of a linear encoder, two angular velocities.
LoadedTest tenMinutes() {
  constexpr size_t n = 600000;
  LoadedTest test;
  test.sampleRate = 1000;
  test.samples = int32_t(n);
  test.encoder = Encoder::Linear;
  test.ad = {AdSlot{.channel = 1}, AdSlot{.channel = 2}};
  test.angles = {AngleSlot{.channel = 1}, AngleSlot{.channel = 2}};
  SampleQueue& q = test.curves;
  for (auto* column : {&q.time, &q.velocity, &q.position, &q.ad[0], &q.ad[1], &q.angle[0], &q.angle[1],
                       &q.angularVelocity[0], &q.angularVelocity[1]})
    column->resize(n);
  for (size_t i = 0; i < n; ++i) {
    // Time starts at 0.001 s for the first sample and reaches 600 s at the last.
    const float s = float(i + 1) / 1000;
    q.time[i] = s;
    q.velocity[i] = std::sin(s);
    q.position[i] = 0.5f + 0.4f * std::cos(s);
    q.ad[0][i] = 800 + 300 * std::sin(s * 2);
    q.ad[1][i] = 700 + 250 * std::sin(s * 3);
    q.angle[0][i] = 90 + 45 * std::sin(s);
    q.angle[1][i] = 20 + 10 * std::cos(s);
    q.angularVelocity[0][i] = 45 * std::cos(s);
    q.angularVelocity[1][i] = -10 * std::sin(s);
  }
  return test;
}

void BM_CurvesTextOf600000Lines(benchmark::State& state) {
  folder();
  static const LoadedTest test = tenMinutes();
  // The QFile benchmark reads the file written here back from the folder's mascii/curves.txt.
  tables::catalogue::asciiFileName() = QStringLiteral("mascii\\curves.txt");
  for (auto _ : state) {
    // A fresh export is made per iteration; finish() returning false marks the run as skipped.
    file_windows::TextExport out;
    WriteCurvesBlock(out, ResultHeader{.person = QStringLiteral("Berg, Anna")}, test, DisplayChoices{});
    if (!out.finish()) state.SkipWithError("the file was not written");
  }
}
BENCHMARK(BM_CurvesTextOf600000Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Needs the file that BM_CurvesTextOf600000Lines leaves. It is split on newlines once, untimed,
// and each iteration writes every line back into copy.txt.
void BM_QFileWritesTheSameBytes(benchmark::State& state) {
  folder();
  const QString written = folder().folder.dir.filePath(QStringLiteral("mascii/curves.txt"));
  QFile source(written);
  if (!source.open(QIODevice::ReadOnly)) {
    state.SkipWithError("run BM_CurvesTextOf600000Lines first");
    return;
  }
  const QByteArray bytes = source.readAll();
  const QList<QByteArray> lines = bytes.split('\n');
  for (auto _ : state) {
    QFile file(folder().folder.dir.filePath(QStringLiteral("mascii/copy.txt")));
    file.open(QIODevice::WriteOnly);
    for (const QByteArray& line : lines) {
      file.write(line);
      file.write("\n");
    }
  }
  state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_QFileWritesTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kinovar::curve_windows
