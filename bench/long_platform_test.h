// A stored force-platform test of 10 minutes at 1 kHz with both angles and eight EMG channels
// (600,000 samples; 938 load-cell blocks, 9,380 channel blocks) for the platform curve and window
// benchmarks, in the program folder the benchmark selected (BenchFolder).
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_folder.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::bench {

using tables::TableAccess;

inline constexpr int32_t kLongPlatformTestNo = 9;
inline constexpr int kLongPlatformBlocks = 938;
inline constexpr int32_t kLongPlatformSamples = 600000;
inline constexpr std::array<int16_t, 10> kLongPlatformChannelCodes{5, 6, 7, 8, 9, 10, 17, 18, 19, 20};

inline void storeLongPlatformHeader(int32_t testNo) {
  TableAccess& header = TableAccess::of(u"ForcePlatformTest1");
  header.open();
  tables::Record& r = header.record();
  r.clear();
  const auto set = [&](const char* label, double value, int element = 0) {
    r.set(header.field(QString::fromLatin1(label)), value, element);
  };
  set("FPLT1:TESTNO", testNo);
  set("FPLT1:SAMPLERATE", 1000);
  set("FPLT1:SAMPLES", kLongPlatformSamples);
  set("FPLT1:WEIGHT", 700);
  set("FPLT1:DIMX", 400);
  set("FPLT1:DIMZ", 600);
  for (int c = 0; c < 4; ++c) set("FPLT1:FPG", 0.1, c);
  for (const char* flag : {"FPLT1:ANGLE1", "FPLT1:ANGLE2", "FPLT1:EMG1", "FPLT1:EMG2", "FPLT1:EMG3", "FPLT1:EMG4",
                           "FPLT1:EMG5", "FPLT1:EMG6", "FPLT1:EMG7", "FPLT1:EMG8"})
    set(flag, 1);
  for (int k = 0; k < 8; ++k) set("FPLT1:EMGMAX", 2000, k);
  header.insert(tables::Prompting::Silent);
  header.close();
}

// A person standing and swaying: about 175 N a cell with a slow shift between them.
inline void storeLongPlatformBlocks(int32_t testNo) {
  tables::RawCurveBlocks cells(TableAccess::of(u"ForcePlatformTest2"));
  cells.table().open();
  cells.table().beginTransaction(tables::Prompting::Silent);
  // The four cells are interleaved in one buffer: sample i of cell c sits at 4 * i + c, so sample
  // 2 of cell 3 is word 11.
  std::vector<uint16_t> words(size_t(tables::kBlockSamples) * 4);
  for (int b = 1; b <= kLongPlatformBlocks; ++b) {
    for (size_t i = 0; i < size_t(tables::kBlockSamples); ++i) {
      // The sample's place in the whole test divided by 1000 gives seconds at the 1 kHz rate, so
      // the waves run on across block boundaries.
      const double seconds = double((b - 1) * tables::kBlockSamples + int(i)) / 1000;
      // Each cell gets its own frequency (0.5, 0.7, 0.9, 1.1) around 1750, plus 0 to 10 of noise,
      // so values stay between 1450 and 2060.
      for (size_t c = 0; c < 4; ++c)
        words[4 * i + c] = uint16_t(1750 + 300 * std::sin(seconds * (0.5 + double(c) * 0.2)) + double((i * 37) % 11));
    }
    // All four cells of one block number go out as a single block under code 11.
    cells.append(testNo, b, 11, words);
  }
  cells.table().commit();
  cells.table().close();
  tables::RawCurveBlocks channels(TableAccess::of(u"ForcePlatformTest3"));
  channels.table().open();
  channels.table().beginTransaction(tables::Prompting::Silent);
  // Shrinking to one channel's block reuses the buffer; every word is overwritten below, so the
  // cell data left in it does not matter.
  words.resize(tables::kBlockSamples);
  for (int b = 1; b <= kLongPlatformBlocks; ++b)
    for (size_t c = 0; c < kLongPlatformChannelCodes.size(); ++c) {
      for (size_t i = 0; i < words.size(); ++i) {
        const double seconds = double((b - 1) * tables::kBlockSamples + int(i)) / 1000;
        // 2000 ± 1500 plus 0 to 10 stays between 500 and 3510, always positive before the
        // conversion to uint16_t.
        words[i] = uint16_t(2000 + 1500 * std::sin(seconds * (0.7 + double(c) * 0.1)) + double((i * 37) % 11));
      }
      // One block per channel code per block number: 938 × 10 = 9,380 channel blocks, all in this
      // one transaction.
      channels.append(testNo, b, kLongPlatformChannelCodes[c], words);
    }
  channels.table().commit();
  channels.table().close();
}

inline void storeLongPlatformTest(int32_t testNo) {
  // The header comes first, with the sample count and channel flags that describe the blocks
  // stored next.
  storeLongPlatformHeader(testNo);
  storeLongPlatformBlocks(testNo);
}

}  // namespace kinovar::bench
