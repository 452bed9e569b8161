// The advanced test's tick and its raw curve blocks. Targets: a tick of 50 frames at 1 kHz with all
// fifteen channels in use and every graph hook called (no painting) under 0.2 ms CPU beside the
// bare read of the same frames; a 10-minute test at 1 kHz (938 blocks of 15 channels: 14,070
// blocks, 18 MB) copied from the twin into Advanced2 in one transaction under 1 s, and read back
// per channel under 200 ms, wall time, each beside bare SQLite doing the same in the same run.
// The peak resident size is reported, so a leak per iteration shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_folder.h"
#include "peak_memory.h"
#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "multichannel_test/advanced_reader.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar {
namespace {

using namespace multichannel_test;
using tables::RawCurveBlocks;
using tables::TableAccess;

// 938 blocks of 640 samples: 600,000 / 640 = 937.5, rounded up, so the check at the end expects
// 600,320 samples per channel.
constexpr int kBlocks = 938;  // 600,000 samples
constexpr int kChannelsInUse = 15;

using Folder = bench::BenchFolder;

// Each frame is the sync byte followed by 15 words, low byte first. Word w of frame k is k*3 +
// w*1000, cut to 16 bits, so every channel changes from frame to frame; for example, frame 2, word
// 1 is 1006.
std::vector<uint8_t> framesOf15Channels(size_t frames) {
  std::vector<uint8_t> bytes;
  for (size_t k = 0; k < frames; ++k) {
    bytes.push_back(kUnitSyncByte);
    for (int w = 0; w < 15; ++w) {
      const uint16_t word = uint16_t(k * 3 + size_t(w) * 1000);
      bytes.push_back(uint8_t(word));
      bytes.push_back(uint8_t(word >> 8));
    }
  }
  return bytes;
}

// Arg 0: the frames taken and decoded, nothing more; arg 1: through the advanced test.
void BM_AdvancedTick(benchmark::State& state) {
  const bool bare = state.range(0) == 0;
  constexpr size_t kPerTick = 50;
  Folder folder;
  resetUnitLink();
  unitLink().kvType = 2;
  // 100 ticks' worth of frames (5,000), reused in a ring, so the stream is built once however many
  // iterations run.
  const std::vector<uint8_t> stream = framesOf15Channels(100 * kPerTick);
  AdvancedTest test;
  AdvancedSettings& s = test.settings;
  s.rate = 1000;
  s.encoderInUse = true;
  s.encoderType = 2;
  s.flywheelEnergy = true;
  s.wheelInertia = 0.1f;
  s.adInUse.fill(true);
  s.angleInUse.fill(true);
  s.emgInUse.fill(true);
  s.emgMode = EmgMode::Percent;
  s.emgReference.fill(1000);
  test.calibration.ticksPerMetre = 400;
  test.calibration.adGain.fill(0.5f);
  test.calibration.angle = {AngleCalibration{1, 2, 3}, AngleCalibration{1, 2, 3}};
  double sum = 0;
  const auto graph = [&sum](float v) { sum += v; };
  // Every float hook is the same lambda adding into sum, so each hook call does work that
  // DoNotOptimize keeps alive.
  for (auto* hook : {&test.hooks.velocity, &test.hooks.loadTrace, &test.hooks.force1, &test.hooks.force2,
                     &test.hooks.acceleration, &test.hooks.angle1, &test.hooks.angle2})
    *hook = graph;
  // Only the last of the eight EMG values is summed.
  test.hooks.emgs = [&sum](std::span<const float, 8> emg) { sum += emg[7]; };
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Advanced, false), queue);
  // One tick's share of the stream: 50 frames, each a sync byte plus kPayloadF payload bytes.
  constexpr size_t kTickBytes = kPerTick * (1 + kPayloadF);
  size_t at = 0;
  for (auto _ : state) {
    queue.add(std::span(stream.data() + at, kTickBytes));
    // The offset moves on by one tick and wraps modulo the stream size, so the loop keeps cycling
    // through the same 5,000 frames.
    at = (at + kTickBytes) % stream.size();
    if (bare) {
      // The baseline decodes each frame's payload and keeps only its encoder field, so the
      // difference between the two args is the advanced test's own cost.
      reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
    } else {
      ReadAdvancedFrames(test, reader);
    }
  }
  benchmark::DoNotOptimize(sum);
  // Up to two frames short of iterations × 50 are tolerated; for example, 1,000 iterations must
  // read at least 49,998 frames.
  if (reader.framesRead() + 2 < uint64_t(state.iterations()) * kPerTick) state.SkipWithError("frames missing");
  state.SetLabel(bare ? "bare frames" : "advanced test and graph hooks");
  state.SetItemsProcessed(state.iterations() * int64_t(kPerTick));
}
BENCHMARK(BM_AdvancedTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::vector<uint16_t> blockWords(int block, int channel) {
  std::vector<uint16_t> words(tables::kBlockSamples);
  // Word i is block*640 + i + channel*7, cut to 16 bits, so every block and channel holds distinct
  // data; for example, block 1, channel 2 starts at 654.
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(size_t(block) * 640 + i + size_t(channel) * 7);
  return words;
}

// A twin that holds a 10-minute recording of every channel.
void fillTwin(RawCurveBlocks& twin) {
  // All 14,070 appends (938 blocks × 15 codes) go in under test number 0, in one silent
  // transaction.
  TableAccess& t = twin.table();
  t.open();
  t.beginTransaction(tables::Prompting::Silent);
  for (int b = 1; b <= kBlocks; ++b)
    for (int c = 0; c < kChannelsInUse; ++c) twin.append(0, b, kChannelCodes[size_t(c)], blockWords(b, c));
  t.commit();
}

// Arg 0: bare SQLite in a file of its own, the same rows copied from one table to another in one
// transaction and read back by test number; arg 1: through the raw curve blocks.
void BM_SaveTenMinutesAt1kHz(benchmark::State& state) {
  Folder folder;
  const bool bare = state.range(0) == 0;
  RawCurveBlocks twin(TableAccess::of(u"Advanced2D"));
  RawCurveBlocks stored(TableAccess::of(u"Advanced2"));
  sqlite3* db = nullptr;
  if (bare) {
    // The bare database sits in its own file inside the bench folder, with WAL and full sync, and
    // is indexed only on the destination table.
    sqlite3_open(folder.dir.filePath(QStringLiteral("bare.db")).toLocal8Bit().constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE twin (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
                 "CREATE TABLE stored (testno INTEGER, block INTEGER, code INTEGER, data BLOB);"
                 "CREATE INDEX stored_key ON stored (testno, block, code);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* add = nullptr;
    // Test number 0 is fixed in the twin, matching fillTwin.
    sqlite3_prepare_v2(db, "INSERT INTO twin VALUES (0, ?, ?, ?)", -1, &add, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int b = 1; b <= kBlocks; ++b)
      for (int c = 0; c < kChannelsInUse; ++c) {
        const std::vector<uint16_t> words = blockWords(b, c);
        sqlite3_bind_int(add, 1, b);
        sqlite3_bind_int(add, 2, kChannelCodes[size_t(c)]);
        // The blob is words.size() * 2 bytes. SQLITE_TRANSIENT makes SQLite copy it, because words
        // is destroyed on each pass.
        sqlite3_bind_blob(add, 3, words.data(), int(words.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(add);
        sqlite3_reset(add);
      }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(add);
  } else {
    fillTwin(twin);
  }
  // Each iteration copies under the next test number, so the destination keeps growing by 14,070
  // rows per iteration.
  int32_t testNo = 0;
  double saveSeconds = 0, readSeconds = 0;
  size_t samples = 0;
  for (auto _ : state) {
    ++testNo;
    const auto t0 = std::chrono::steady_clock::now();
    if (bare) {
      sqlite3_stmt* read = nullptr;
      sqlite3_stmt* write = nullptr;
      // Reading by rowid returns the rows in the order they were inserted.
      sqlite3_prepare_v2(db, "SELECT block, code, data FROM twin ORDER BY rowid", -1, &read, nullptr);
      sqlite3_prepare_v2(db, "INSERT INTO stored VALUES (?, ?, ?, ?)", -1, &write, nullptr);
      // BEGIN IMMEDIATE takes the write lock at once, so the whole copy is a single transaction.
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      while (sqlite3_step(read) == SQLITE_ROW) {
        sqlite3_bind_int(write, 1, testNo);
        sqlite3_bind_int(write, 2, sqlite3_column_int(read, 0));
        sqlite3_bind_int(write, 3, sqlite3_column_int(read, 1));
        // The read column's blob pointer lasts only until the next step, so SQLITE_TRANSIENT
        // copies it before the insert.
        sqlite3_bind_blob(write, 4, sqlite3_column_blob(read, 2), sqlite3_column_bytes(read, 2), SQLITE_TRANSIENT);
        sqlite3_step(write);
        sqlite3_reset(write);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_finalize(read);
      sqlite3_finalize(write);
    } else {
      TableAccess& t = stored.table();
      t.open();
      t.beginTransaction(tables::Prompting::Silent);
      // On a failed copy, the error is recorded but the transaction is still committed and the
      // table closed.
      if (!stored.copyFrom(twin, testNo)) state.SkipWithError("copy failed");
      t.commit();
      t.close();
    }
    const auto t1 = std::chrono::steady_clock::now();
    // samples is reset on each pass, so the check after the loop sees only the last iteration's
    // count.
    samples = 0;
    if (bare) {
      std::map<int16_t, std::vector<uint16_t>> curves;
      sqlite3_stmt* read = nullptr;
      // Ordering by block makes each channel's curve come out in time order when its blocks are
      // appended; each blob holds bytes / 2 words.
      sqlite3_prepare_v2(db, "SELECT code, data FROM stored WHERE testno = ? ORDER BY block, code", -1, &read, nullptr);
      sqlite3_bind_int(read, 1, testNo);
      while (sqlite3_step(read) == SQLITE_ROW) {
        std::vector<uint16_t>& curve = curves[int16_t(sqlite3_column_int(read, 0))];
        const auto* data = static_cast<const uint16_t*>(sqlite3_column_blob(read, 1));
        curve.insert(curve.end(), data, data + sqlite3_column_bytes(read, 1) / 2);
      }
      sqlite3_finalize(read);
      for (const auto& [code, curve] : curves) samples += curve.size();
    } else {
      for (const auto& [code, curve] : stored.read(testNo)) samples += curve.size();
    }
    const auto t2 = std::chrono::steady_clock::now();
    saveSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t2 - t1).count();
    // With manual time, the reported time is save plus read; the counters below split the two
    // phases.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  // Expected total: 938 × 640 × 15 = 9,004,800 samples.
  if (samples != size_t(kBlocks) * 640 * kChannelsInUse) state.SkipWithError("samples missing");
  if (db) sqlite3_close(db);
  // Summed phase times divided by iterations give the mean per pass.
  state.counters["save_ms"] = 1000 * saveSeconds / double(state.iterations());
  state.counters["read_ms"] = 1000 * readSeconds / double(state.iterations());
  state.counters["peak_rss_MB"] = bench::peakResidentMegabytes();
  state.SetLabel(bare ? "bare SQLite" : "raw curve blocks");
}
// Four fixed iterations, leaving 56,280 rows under four test numbers in the destination.
BENCHMARK(BM_SaveTenMinutesAt1kHz)->Arg(0)->Arg(1)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kinovar
