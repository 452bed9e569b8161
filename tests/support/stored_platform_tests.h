// Stored force-platform tests for the curve analysis tests: a header in ForcePlatformTest1
// (through storeRecord), the load cells in ForcePlatformTest2 (code 11, four words a sample) and
// the angle and EMG channels in ForcePlatformTest3 (through the block writer). Needs a program
// folder (RegisterFixture).
#pragma once
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::testing {

// Block codes: 11 for the four load cells, 5 and 6 for the angles, and 7 to 10 and 17 to 20 for
// the eight EMG channels.
inline constexpr int16_t kCellBlocks = 11;
inline constexpr std::array<int16_t, 2> kPlatformAngleBlocks{5, 6};
inline constexpr std::array<int16_t, 8> kPlatformEmgBlocks{7, 8, 9, 10, 17, 18, 19, 20};

// The header, calibration and curves of one force-platform test. The defaults give test 1 at 100
// samples a second, weight 700, dimensions 400 by 600, unit gains and every channel off.
struct StoredPlatformTest {
  int32_t testNo = 1;
  int rate = 100;
  int32_t samples = 0;
  float weight = 700;
  // One value per cell A to D, stored into elements 0 to 3 of FPLT1:FPO, FPZ and FPG.
  std::array<float, 4> offset{}, zero{}, gain{1, 1, 1, 1};
  int16_t dimX = 400, dimZ = 600;
  std::array<bool, 2> angle{};
  std::array<float, 2> angleGain{1, 1};
  std::array<QString, 2> angleDescription{};
  std::array<bool, 8> emg{};
  std::array<int, 8> emgReference{};
  std::array<QString, 8> emgDescription{};
  std::vector<std::array<uint16_t, 4>> cells{};  // A B C D, sample by sample
  std::map<int16_t, std::vector<uint16_t>> channels{};  // by block code, sample by sample
};

// A block holds kBlockSamples samples of `perSample` words each, so a sample is never split over
// blocks. With 640 samples a block and 4 words a sample, 4000 words (1000 samples) become block 1
// of 2560 words and block 2 of 1440 words (360 samples). The blocks are numbered from 1 and
// appended in one transaction.
inline void storeBlocks(const char16_t* table, int32_t testNo, int16_t code, const std::vector<uint16_t>& words,
                        size_t perSample) {
  tables::RawCurveBlocks blocks(tables::TableAccess::of(table));
  ASSERT_TRUE(blocks.table().open());
  blocks.table().beginTransaction(tables::Prompting::Silent);
  const size_t blockWords = tables::kBlockSamples * perSample;
  for (size_t at = 0, block = 1; at < words.size(); at += blockWords, ++block)
    EXPECT_TRUE(blocks.append(testNo, int32_t(block), code,
                              std::span(words).subspan(at, std::min(blockWords, words.size() - at))));
  blocks.table().commit();
  blocks.table().close();
}

// Same order as the advanced tests: header through storeRecord, header arrays after fetching the
// stored row, then the load-cell blocks and the channel blocks.
inline void storePlatformTest(const StoredPlatformTest& t) {
  const auto flag = [](bool used) { return used ? 1 : 0; };
  storeRecord("ForcePlatformTest1",
              {{"FPLT1:TESTNO", t.testNo}, {"FPLT1:SAMPLERATE", t.rate}, {"FPLT1:SAMPLES", t.samples},
               {"FPLT1:WEIGHT", t.weight}, {"FPLT1:DIMX", t.dimX}, {"FPLT1:DIMZ", t.dimZ},
               {"FPLT1:ANGLE1", flag(t.angle[0])}, {"FPLT1:ANGLE2", flag(t.angle[1])},
               {"FPLT1:ANGLE1DESCR", t.angleDescription[0]}, {"FPLT1:ANGLE2DESCR", t.angleDescription[1]},
               {"FPLT1:ANG1G", t.angleGain[0]}, {"FPLT1:ANG2G", t.angleGain[1]},
               {"FPLT1:EMG1", flag(t.emg[0])}, {"FPLT1:EMG2", flag(t.emg[1])}, {"FPLT1:EMG3", flag(t.emg[2])},
               {"FPLT1:EMG4", flag(t.emg[3])}, {"FPLT1:EMG5", flag(t.emg[4])}, {"FPLT1:EMG6", flag(t.emg[5])},
               {"FPLT1:EMG7", flag(t.emg[6])}, {"FPLT1:EMG8", flag(t.emg[7])},
               {"FPLT1:EMG1DESCR", t.emgDescription[0]}, {"FPLT1:EMG2DESCR", t.emgDescription[1]},
               {"FPLT1:EMG3DESCR", t.emgDescription[2]}, {"FPLT1:EMG4DESCR", t.emgDescription[3]},
               {"FPLT1:EMG5DESCR", t.emgDescription[4]}, {"FPLT1:EMG6DESCR", t.emgDescription[5]},
               {"FPLT1:EMG7DESCR", t.emgDescription[6]}, {"FPLT1:EMG8DESCR", t.emgDescription[7]}});
  // The arrays, which storeRecord sets only the first element of.
  tables::TableAccess& header = tables::TableAccess::of(u"ForcePlatformTest1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"FPLT1:TESTNO"), t.testNo);
  // A failed fetch returns from this function, so no arrays, cells or channels are stored.
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  for (int c = 0; c < 4; ++c) {
    header.record().set(header.field(u"FPLT1:FPO"), t.offset[size_t(c)], c);
    header.record().set(header.field(u"FPLT1:FPZ"), t.zero[size_t(c)], c);
    header.record().set(header.field(u"FPLT1:FPG"), t.gain[size_t(c)], c);
  }
  for (int k = 0; k < 8; ++k) header.record().set(header.field(u"FPLT1:EMGMAX"), t.emgReference[size_t(k)], k);
  EXPECT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
  std::vector<uint16_t> words;
  // Interleaves the cells as A B C D per sample, the four-words-a-sample layout storeBlocks is
  // given below.
  for (const auto& sample : t.cells) words.insert(words.end(), sample.begin(), sample.end());
  // A test without cells stores no ForcePlatformTest2 rows.
  if (!words.empty()) storeBlocks(u"ForcePlatformTest2", t.testNo, kCellBlocks, words, 4);
  // Each channel is stored at one word a sample. An empty channel still opens and commits a
  // transaction, but stores no blocks.
  for (const auto& [code, channel] : t.channels) storeBlocks(u"ForcePlatformTest3", t.testNo, code, channel, 1);
}

}  // namespace kinovar::testing
