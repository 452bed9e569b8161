// The force-platform test's catch-up tick and its save. Targets: a tick that reads 1,000 queued
// frames (10 s of the stream, as after the save question) with both angles and eight EMG channels
// in use and every graph hook called (no painting) under 2 ms CPU, beside the bare read of the
// same frames; saving a 10-minute test with both angles and eight EMG channels (94 cell blocks,
// 940 channel blocks) under 300 ms wall time, beside bare SQLite copying the same rows in one
// transaction in the same run. The peak resident size is reported, so a leak per iteration shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_folder.h"
#include "peak_memory.h"
#include "core/last_test_numbers.h"
#include "jump_test/force_platform.h"
#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "multichannel_test/platform_reader.h"
#include "platform/prompt.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace multichannel_test;

constexpr int kTenMinutes = 60000;  // frames at 100 a second
constexpr int kCellBlocks = (kTenMinutes + 639) / 640;
constexpr int kChannelBlocks = kCellBlocks * 10;

// F frames of a person swaying on the platform, every EMG and angle word moving.
std::vector<uint8_t> platformFrames(size_t frames) {
  std::vector<uint8_t> bytes;
  for (size_t k = 0; k < frames; ++k) {
    bytes.push_back(kUnitSyncByte);
    for (int w = 0; w < 15; ++w) {
      const uint16_t sway = uint16_t(k % 200 < 100 ? k % 100 : 100 - k % 100);
      const uint16_t word = w >= 9 && w <= 12 ? uint16_t(3000 + (w % 2 ? sway : 100 - sway)) : uint16_t(k * 3 + size_t(w) * 1000);
      bytes.push_back(uint8_t(word));
      bytes.push_back(uint8_t(word >> 8));
    }
  }
  return bytes;
}

void useEverything(PlatformTest& test) {
  PlatformSettings& s = test.settings;
  s.angleInUse.fill(true);
  s.emgInUse.fill(true);
  s.emgMode = EmgMode::Percent;
  s.emgReference.fill(1000);
  test.setPlatform({2000, 2000, 2000, 2000}, {0.5f, 0.5f, 0.5f, 0.5f}, 600, 400);
  test.calibration.angle = {AngleCalibration{0.1f, 2, 3}, AngleCalibration{0.1f, 2, 3}};
  test.headerTexts.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
}

// Arg 0: the frames taken and decoded, nothing more; arg 1: through the platform test with every
// graph hook.
void BM_PlatformCatchUpTick(benchmark::State& state) {
  const bool bare = state.range(0) == 0;
  constexpr size_t kPerTick = 1000;
  bench::BenchFolder folder;
  resetUnitLink();
  unitLink().kvType = 5;
  const std::vector<uint8_t> stream = platformFrames(kPerTick);
  PlatformTest test;
  useEverything(test);
  double sum = 0;
  const auto graph = [&sum](float v) { sum += v; };
  test.hooks.forceScrolling = test.hooks.forceBar = test.hooks.angle1 = test.hooks.angle2 = graph;
  test.hooks.emgs = [&sum](std::span<const float, 8> emg) { sum += emg[7]; };
  test.hooks.sway = [&sum](float x, float z) { sum += x + z; };
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::ForcePlatform, false), queue);
  for (auto _ : state) {
    queue.add(stream);
    if (bare) {
      reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
    } else {
      ReadPlatformTestFrames(test, reader);
    }
  }
  benchmark::DoNotOptimize(sum);
  if (reader.framesRead() + 3 < uint64_t(state.iterations()) * kPerTick) state.SkipWithError("frames missing");
  state.SetLabel(bare ? "bare frames" : "platform test and graph hooks");
  state.SetItemsProcessed(state.iterations() * int64_t(kPerTick));
  state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
}
BENCHMARK(BM_PlatformCatchUpTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int32_t storePerson() {
  tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
  persons.open();
  persons.primeNewRecord(tables::Prompting::Silent);
  persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bea"));
  persons.update(tables::Prompting::Silent);
  const int32_t id = persons.record().get<int32_t>(u"ATH:ATHID");
  persons.close();
  return id;
}

void bareTables(sqlite3* db) {
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE twin2 (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
               "CREATE TABLE twin3 (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
               "CREATE TABLE stored2 (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
               "CREATE TABLE stored3 (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
               "CREATE INDEX stored2_key ON stored2 (testno, block, code);"
               "CREATE INDEX stored3_key ON stored3 (testno, block, code);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* add2 = nullptr;
  sqlite3_stmt* add3 = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO twin2 VALUES (0, ?, 11, ?)", -1, &add2, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO twin3 VALUES (0, ?, ?, ?)", -1, &add3, nullptr);
  const std::vector<uint16_t> cells(640 * 4, 3000);
  const std::vector<uint16_t> words(640, 1234);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int b = 1; b <= kCellBlocks; ++b) {
    sqlite3_bind_int(add2, 1, b);
    sqlite3_bind_blob(add2, 2, cells.data(), int(cells.size() * 2), SQLITE_TRANSIENT);
    sqlite3_step(add2);
    sqlite3_reset(add2);
    for (const int code : {5, 6, 7, 8, 9, 10, 17, 18, 19, 20}) {
      sqlite3_bind_int(add3, 1, b);
      sqlite3_bind_int(add3, 2, code);
      sqlite3_bind_blob(add3, 3, words.data(), int(words.size() * 2), SQLITE_TRANSIENT);
      sqlite3_step(add3);
      sqlite3_reset(add3);
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(add2);
  sqlite3_finalize(add3);
}

void bareCopy(sqlite3* db, int32_t testNo) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const char* pair : {"twin2 stored2", "twin3 stored3"}) {
    const std::string names(pair);
    const std::string from = names.substr(0, 5), to = names.substr(6);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, ("SELECT block, code, data FROM " + from + " ORDER BY rowid").c_str(), -1, &read, nullptr);
    sqlite3_prepare_v2(db, ("INSERT INTO " + to + " VALUES (?, ?, ?, ?)").c_str(), -1, &write, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
      sqlite3_bind_int(write, 1, testNo);
      sqlite3_bind_int(write, 2, sqlite3_column_int(read, 0));
      sqlite3_bind_int(write, 3, sqlite3_column_int(read, 1));
      sqlite3_bind_blob(write, 4, sqlite3_column_blob(read, 2), sqlite3_column_bytes(read, 2), SQLITE_TRANSIENT);
      sqlite3_step(write);
      sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Arg 0: bare SQLite in a file of its own, the same rows copied from two tables into two others
// in one transaction; arg 1: SavePlatformTest after a 10-minute recording (the question answered
// Yes at once; the twins keep their blocks, so each iteration saves them under a new number).
void BM_SavePlatformTenMinutes(benchmark::State& state) {
  bench::BenchFolder folder;
  const bool bare = state.range(0) == 0;
  resetUnitLink();
  unitLink().kvType = 5;
  LastTestNumbers::clear();
  PromptService::setAnswerer([](const PromptRequest&) { return ButtonYes; });
  sqlite3* db = nullptr;
  std::unique_ptr<PlatformTest> test;
  if (bare) {
    sqlite3_open(folder.dir.filePath(QStringLiteral("bare.db")).toLocal8Bit().constData(), &db);
    bareTables(db);
  } else {
    test = std::make_unique<PlatformTest>();
    useEverything(*test);
    test->settings.skipStandingCheck = true;
    test->settings.terminateAfter = kTenMinutes / 100;
    test->hooks.loadPlatformSensor = [] { return true; };
    test->hooks.loadAngleSensor = [](int) { return true; };
    const PlatformStartChoices choices{.person = storePerson(), .exercise = 1, .platformSensor = QStringLiteral("Plate"),
                                       .angleSensor = {QStringLiteral("Goniometer"), QStringLiteral("Goniometer")}};
    test->StartPlatformTest(choices);
    PlatformWords words;
    for (int k = 0; k < kTenMinutes; ++k) {
      words.cells.fill(uint16_t(3000 + k % 100));
      words.channels.words.fill(uint16_t(k));
      test->onFrame(words);
    }
    test->StartPlatformTest(choices);  // STOP: the last block and the first save
    if (test->lastTestNumber() != 1) state.SkipWithError("the recording was not saved");
  }
  int32_t testNo = 1;
  for (auto _ : state) {
    ++testNo;
    const auto t0 = std::chrono::steady_clock::now();
    if (bare) {
      bareCopy(db, testNo);
    } else if (!test->SavePlatformTest()) {
      state.SkipWithError("save failed");
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!bare) {
    const tables::RawCurves cells =
        tables::RawCurveBlocks(tables::TableAccess::of(u"ForcePlatformTest2")).read(testNo);
    const tables::RawCurves channels =
        tables::RawCurveBlocks(tables::TableAccess::of(u"ForcePlatformTest3")).read(testNo);
    if (cells.at(kCellBlockCode).size() != size_t(kCellBlocks) * 640 * 4 ||
        channels.size() * channels.at(5).size() != size_t(kChannelBlocks) * 640)
      state.SkipWithError("blocks missing");
  }
  test.reset();
  if (db) sqlite3_close(db);
  PromptService::setAnswerer({});
  state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
  state.SetLabel(bare ? "bare SQLite" : "SavePlatformTest");
}
BENCHMARK(BM_SavePlatformTenMinutes)->Arg(0)->Arg(1)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
