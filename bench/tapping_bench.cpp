// The tapping test under its loads: ReadFittsFrames on a stream of pad frames (100 a second, a
// tick every 50 ms finds five; target under 1 us of CPU a frame, no allocation); the report list
// of 1,000 stored tests (target 1 s) and the Excel export of 1,000 marked tests of 21 rows
// (target 2 s, wall time), beside the bare library writing the same cells.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstring>
#include <vector>

#include "bench_folder.h"
#include "field_test/tapping_test.h"
#include "field_windows/tapping_report.h"
#include "link/frame_rules.h"
#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/workbook_files.h"

#include "counted_allocations.h"  // a frame makes no allocation

using kinovar::bench::allocations;

namespace kinovar::field_windows {
namespace {

constexpr int kTests = 1000;
constexpr int kRows = 21;

// A prepared byte stream handed over a tick at a time, as the link's reader thread queues it.
class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void release(size_t count) { end_ = std::min(bytes_.size(), end_ + count); }
  void rewind() { begin_ = end_ = 0; }
  bool exhausted(size_t next) const { return end_ + next > bytes_.size(); }
  Take take(uint8_t* data, size_t max) override {
    const size_t n = std::min(max, end_ - begin_);
    std::memcpy(data, bytes_.data() + begin_, n);
    begin_ += n;
    return {.bytes = n};
  }
  uint64_t generation() override { return 0; }

 private:
  std::vector<uint8_t> bytes_;
  size_t begin_ = 0, end_ = 0;
};

// Pads 1 and 2 touched in turn, a contact every 40 frames, free between.
std::vector<uint8_t> padStream(int frames) {
  std::vector<uint8_t> bytes;
  for (int k = 0; k < frames; ++k) {
    std::array<uint16_t, 4> pads{4000, 4000, 4000, 4000};
    if (k % 40 < 10) pads[size_t(k / 40 % 2)] = uint16_t(2000 + k % 40 * 10);
    bytes.push_back(kUnitSyncByte);
    std::vector<uint8_t> payload(kPayloadG, 0);
    for (size_t p = 0; p < 4; ++p) {
      payload[21 + 2 * p] = uint8_t(pads[p] & 0xFF);
      payload[22 + 2 * p] = uint8_t(pads[p] >> 8);
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
  }
  return bytes;
}

void BM_ReadFittsFramesTick(benchmark::State& state) {
  constexpr int kFrames = 20000;
  constexpr size_t kTickBytes = 5 * (1 + kPayloadG);
  StreamSource source(padStream(kFrames));
  FrameReader reader(frameRuleOf(FrameFamily::Tapping, false), source);
  field_test::TappingTest test;
  for (field_test::TappingPad& pad : test.pads) pad = {.contact = 3400, .reference = 1000, .found = true};
  test.setPersonChosen(true);
  test.limits.duration = 1000000;
  test.chooseType(1);
  // As the window reads: an arm point before every frame, which finds no arming awaited.
  bool armingAwaited = false;
  const trials::ArmPoint armPoint = [&armingAwaited] {
    if (armingAwaited) armingAwaited = false;
  };
  int64_t frames = 0;
  uint64_t allocated = 0;
  source.release(kTickBytes);
  ReadFittsFrames(test, reader, armPoint);  // the reader's first tick makes its buffer
  for (auto _ : state) {
    if (source.exhausted(kTickBytes)) {
      state.PauseTiming();
      source.rewind();
      reader.clear();
      test.ResetFittsTest();  // the list keeps its room
      state.ResumeTiming();
    }
    source.release(kTickBytes);
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    frames += ReadFittsFrames(test, reader, armPoint).frames;
    allocated += allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["cpu_per_frame_us"] =
      benchmark::Counter(double(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] = double(allocated) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_ReadFittsFramesTick);

// 1,000 stored tests of 21 rows each, of 100 persons.
struct StoredTests {
  bench::BenchFolder folder;
  ScriptedPrompts prompts;
  StoredTests() {
    QDir(folder.dir.path()).mkpath(QStringLiteral("export"));
    fixedTexts().fill({});
    spreadsheet::WorkbookFiles::setOpener([](const QString&) { return true; });
    tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
    tables::TableAccess& headers = tables::TableAccess::of(u"FittsPad1");
    tables::TableAccess& rows = tables::TableAccess::of(u"FittsPad2");
    persons.open();
    headers.open();
    rows.open();
    headers.beginTransaction(tables::Prompting::Silent);
    for (int p = 1; p <= 100; ++p) {
      persons.record().clear();
      persons.record().set(u"ATH:ATHID", int32_t(p));
      persons.record().setText(&persons.table().requireField(u"ATH:ATHNAME"), QStringLiteral("Person %1").arg(p));
      persons.insert(tables::Prompting::Silent);
    }
    for (int t = 1; t <= kTests; ++t) {
      tables::Record& h = headers.record();
      h.clear();
      h.set(u"FITS1:TESTNO", int32_t(t));
      h.set(u"FITS1:TESTTYPE", int32_t(1));
      h.set(u"FITS1:ATHID", int32_t(t % 100 + 1));
      h.set(u"FITS1:SETTYPE", int32_t(1));
      h.set(u"FITS1:SIDE", int16_t(t % 3 + 1));
      h.set(u"FITS1:DATE", int32_t(80000 + t));
      h.set(u"FITS1:TIME", int32_t(t * 3000));
      h.set(u"FITS1:TARGETSIZE", int32_t(60));
      h.set(u"FITS1:TARGETDISTANCE", int32_t(500));
      h.set(u"FITS1:LD", 4.06);
      h.set(u"FITS1:NOOFHITS", int32_t(14));
      h.set(u"FITS1:PERCENTHIT", 70.0F);
      h.setText(&headers.table().requireField(u"FITS1:DESCR"), QStringLiteral("Test %1").arg(t));
      headers.insert(tables::Prompting::Silent);
      for (int i = 0; i < kRows; ++i) {
        tables::Record& r = rows.record();
        r.clear();
        r.set(u"FITS2:TESTNO", int32_t(t));
        r.set(u"FITS2:HITNO", int32_t(i));
        r.set(u"FITS2:TIME", float(i * 0.45));
        r.set(u"FITS2:PADNO", int32_t(i % 2 + 1));
        r.set(u"FITS2:POSITION", int32_t(i % 7 - 3));
        r.set(u"FITS2:DTIME", 0.45F);
        r.set(u"FITS2:PASS", int32_t(i % 3 != 0));
        rows.insert(tables::Prompting::Silent);
      }
    }
    headers.commit();
    rows.close();
    headers.close();
    persons.close();
  }
};

StoredTests& stored() {
  static StoredTests s;
  return s;
}

void BM_FillFittsReportListOf1000Tests(benchmark::State& state) {
  stored();
  size_t rows = 0;
  for (auto _ : state) rows = FillFittsReportList().size();
  if (rows != size_t(kTests)) state.SkipWithError("the list misses tests");
}
BENCHMARK(BM_FillFittsReportListOf1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportFittsToExcelOf1000Tests(benchmark::State& state) {
  stored();
  std::vector<TappingReportRow> rows = FillFittsReportList();
  for (TappingReportRow& row : rows) row.mark = 1;
  for (auto _ : state)
    if (!ExportFittsToExcel(rows)) state.SkipWithError("the workbook was not written");
}
BENCHMARK(BM_ExportFittsToExcelOf1000Tests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same cells straight through the library: a sheet a test, twelve labels and values, the
// trial headers and 21 rows of six numbers.
void BM_BareLibraryWritesTheSameCells(benchmark::State& state) {
  const QString path = stored().folder.dir.filePath(QStringLiteral("bare.xlsx"));
  for (auto _ : state) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    for (int t = 1; t <= kTests; ++t) {
      lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
      for (int i = 0; i < 12; ++i) {
        worksheet_write_string(sheet, lxw_row_t(i), 0, QStringLiteral("Label %1").arg(i).toUtf8().constData(), nullptr);
        if (i < 6) worksheet_write_string(sheet, lxw_row_t(i), 1, QStringLiteral("Value %1").arg(t).toUtf8().constData(), nullptr);
        else worksheet_write_number(sheet, lxw_row_t(i), 1, t * 0.5 + i, nullptr);
      }
      for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 12, lxw_col_t(c), "Title", nullptr);
      for (int i = 0; i < kRows; ++i)
        for (int c = 0; c < 6; ++c) worksheet_write_number(sheet, lxw_row_t(13 + i), lxw_col_t(c), i * 0.45 + c, nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("the library failed");
  }
}
BENCHMARK(BM_BareLibraryWritesTheSameCells)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kinovar::field_windows
