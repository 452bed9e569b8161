// A stored advanced test of 10 minutes at 1 kHz with all fifteen channels (600,000 samples, 14,070
// raw curve blocks) in a benchmark's own program folder, for the curve analysis and the curve
// window benchmarks. storeLongAdvancedTest(testNo) stores it under another number as well.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_folder.h"
#include "multichannel_test/advanced_channels.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::bench {

inline constexpr int32_t kLongTestNo = 7;
inline constexpr int kLongTestBlocks = 938;
inline constexpr int32_t kLongTestSamples = 600000;

inline void storeLongTestHeader(int32_t testNo) {
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  header.open();
  tables::Record& r = header.record();
  r.clear();
  const auto set = [&](const char* label, double value, int element = 0) {
    r.set(header.field(QString::fromLatin1(label)), value, element);
  };
  set("ADV1:TESTNO", testNo);
  set("ADV1:SAMPLERATE", 1000);
  set("ADV1:SAMPLES", kLongTestSamples);
  set("ADV1:ENCODER", 1);
  set("ADV1:ENCODERTICKSMETER", 10000);
  set("ADV1:TOTALLOAD", 80);
  for (const char* flag : {"ADV1:ADCH1", "ADV1:ADCH2", "ADV1:ADCH3", "ADV1:ADCH4", "ADV1:ANGLE1", "ADV1:ANGLE2",
                           "ADV1:EMG1", "ADV1:EMG2", "ADV1:EMG3", "ADV1:EMG4", "ADV1:EMG5", "ADV1:EMG6", "ADV1:EMG7",
                           "ADV1:EMG8"})
    set(flag, 1);
  for (const char* gain : {"ADV1:AD1GAIN", "ADV1:AD2GAIN", "ADV1:AD3GAIN", "ADV1:AD4GAIN", "ADV1:ANGG1", "ADV1:ANGG2"})
    set(gain, 0.1);
  for (int k = 0; k < 8; ++k) set("ADV1:EMGMAX", 2000, k);
  header.insert(tables::Prompting::Silent);
  header.close();
}

// A lift: the encoder counts go up and down, the other channels follow a slow wave with noise.
inline void storeLongTestBlocks(int32_t testNo) {
  using multichannel_test::kChannelCodes;
  tables::RawCurveBlocks blocks(tables::TableAccess::of(u"Advanced2"));
  tables::TableAccess& t = blocks.table();
  t.open();
  t.beginTransaction(tables::Prompting::Silent);
  std::vector<uint16_t> words(tables::kBlockSamples);
  for (int b = 1; b <= kLongTestBlocks; ++b)
    for (size_t c = 0; c < kChannelCodes.size(); ++c) {
      for (size_t i = 0; i < words.size(); ++i) {
        const double seconds = double((b - 1) * tables::kBlockSamples + int(i)) / 1000;
        words[i] = c == 0 ? uint16_t(int(3000 * std::sin(seconds * 1.3)) & 0xffff)
                          : uint16_t(2000 + 1500 * std::sin(seconds * (0.7 + double(c) * 0.1)) + double((i * 37) % 11));
      }
      blocks.append(testNo, b, kChannelCodes[c], words);
    }
  t.commit();
  t.close();
}

inline void storeLongAdvancedTest(int32_t testNo) {
  storeLongTestHeader(testNo);
  storeLongTestBlocks(testNo);
}

// The folder with the test stored as kLongTestNo, made once per benchmark program.
struct LongAdvancedTest {
  BenchFolder folder;
  LongAdvancedTest() { storeLongAdvancedTest(kLongTestNo); }
};

inline LongAdvancedTest& longAdvancedTest() {
  static LongAdvancedTest test;
  return test;
}

}  // namespace kinovar::bench
