// Stored advanced tests for the curve windows' tests: a header in Advanced1 (through storeRecord)
// and raw curve blocks in Advanced2 (through the block writer), from channel curves given sample by
// sample. Needs a program folder (RegisterFixture).
#pragma once
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "multichannel_test/advanced_channels.h"
#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::testing {

// Block codes of the channels, by family.
using multichannel_test::kChannelCodes;
// Positions in kChannelCodes: 0 the encoder, 1 to 4 the AD channels, 5 and 6 the angles, 7 to 14
// the EMG channels, 15 codes in all.
inline constexpr int16_t kEncoderBlocks = kChannelCodes[0];
inline constexpr std::array<int16_t, 4> kAdBlocks{kChannelCodes[1], kChannelCodes[2], kChannelCodes[3], kChannelCodes[4]};
inline constexpr std::array<int16_t, 2> kAngleBlocks{kChannelCodes[5], kChannelCodes[6]};
inline constexpr std::array<int16_t, 8> kEmgBlocks{kChannelCodes[7],  kChannelCodes[8],  kChannelCodes[9],
                                                   kChannelCodes[10], kChannelCodes[11], kChannelCodes[12],
                                                   kChannelCodes[13], kChannelCodes[14]};

// The header fields and curves of one advanced test. The defaults give test 1 at 100 samples a
// second with every channel off and no curves.
struct StoredAdvancedTest {
  int32_t testNo = 1;
  int32_t person = 0;  // ADV1:SUBJECTIDCODE
  int32_t date = 0;    // day number
  int rate = 100;
  // Stored as given; nothing checks it against the length of the curves.
  int32_t samples = 0;
  int16_t encoder = 0;  // 1 linear, 2 flywheel
  uint32_t ticksPerMetre = 1000;
  uint16_t firstEncoderPosition = 0;
  float externalLoad = 0;  // kg
  float totalLoad = 0;
  std::array<bool, 4> ad{};
  // Only two AD types are stored (AD1TYPE and AD2TYPE).
  std::array<int16_t, 2> adType{2, 2};
  std::array<float, 4> adGain{1, 1, 1, 1};
  std::array<float, 4> adOffset{};
  std::array<QString, 4> adDescription{};
  std::array<bool, 2> angle{};
  std::array<float, 2> angleGain{1, 1};
  std::array<float, 2> angleSensorOffset{};
  std::array<float, 2> angleCalibration{};
  std::array<QString, 2> angleDescription{};
  std::array<bool, 8> emg{};
  // Stored into elements 0 to 7 of the ADV1:EMGMAX array after the header row exists.
  std::array<int, 8> emgReference{};
  std::array<QString, 8> emgDescription{};
  // The raw words of each channel by block code, sample by sample; cut into blocks of 640.
  std::map<int16_t, std::vector<uint16_t>> curves{};
};

// Cuts each channel's words into blocks of kBlockSamples numbered from 1 per code. With 640 words
// a block, 1500 words become block 1 (words 0 to 639), block 2 (640 to 1279) and block 3 (the last
// 220). A channel with no words stores no block.
inline void storeAdvancedBlocks(int32_t testNo, const std::map<int16_t, std::vector<uint16_t>>& curves) {
  tables::RawCurveBlocks blocks(tables::TableAccess::of(u"Advanced2"));
  tables::TableAccess& table = blocks.table();
  ASSERT_TRUE(table.open());
  // All blocks of all channels are appended in one transaction, so they are committed together.
  table.beginTransaction(tables::Prompting::Silent);
  for (const auto& [code, words] : curves)
    for (size_t at = 0, block = 1; at < words.size(); at += tables::kBlockSamples, ++block)
      EXPECT_TRUE(blocks.append(testNo, int32_t(block), code,
                                std::span(words).subspan(at, std::min<size_t>(tables::kBlockSamples, words.size() - at))));
  table.commit();
  table.close();
}

// Writes the header through storeRecord, then fetches that row again to fill its arrays, then
// writes the curve blocks. The fetch needs the row storeRecord stored.
inline void storeAdvancedTest(const StoredAdvancedTest& t) {
  // Stores each channel's on/off as 1 or 0.
  const auto flag = [](bool used) { return used ? 1 : 0; };
  storeRecord("Advanced1",
              {{"ADV1:TESTNO", t.testNo}, {"ADV1:SUBJECTIDCODE", t.person}, {"ADV1:DATE", t.date},
               {"ADV1:SAMPLERATE", t.rate}, {"ADV1:SAMPLES", t.samples},
               {"ADV1:EXTERNALLOAD", t.externalLoad}, {"ADV1:TOTALLOAD", t.totalLoad},
               {"ADV1:ENCODER", t.encoder}, {"ADV1:ENCODERTICKSMETER", t.ticksPerMetre},
               {"ADV1:FIRSTENCPOS", t.firstEncoderPosition},
               {"ADV1:ADCH1", flag(t.ad[0])}, {"ADV1:ADCH2", flag(t.ad[1])}, {"ADV1:ADCH3", flag(t.ad[2])},
               {"ADV1:ADCH4", flag(t.ad[3])}, {"ADV1:AD1TYPE", t.adType[0]}, {"ADV1:AD2TYPE", t.adType[1]},
               {"ADV1:AD1GAIN", t.adGain[0]}, {"ADV1:AD2GAIN", t.adGain[1]}, {"ADV1:AD3GAIN", t.adGain[2]},
               {"ADV1:AD4GAIN", t.adGain[3]}, {"ADV1:AD1OFFSET", t.adOffset[0]}, {"ADV1:AD2OFFSET", t.adOffset[1]},
               {"ADV1:AD3OFFSET", t.adOffset[2]}, {"ADV1:AD4OFFSET", t.adOffset[3]},
               {"ADV1:AD1DESCR", t.adDescription[0]}, {"ADV1:AD2DESCR", t.adDescription[1]},
               {"ADV1:AD3DESCR", t.adDescription[2]}, {"ADV1:AD4DESCR", t.adDescription[3]},
               {"ADV1:ANGLE1", flag(t.angle[0])}, {"ADV1:ANGLE2", flag(t.angle[1])},
               {"ADV1:ANGLE1DESCR", t.angleDescription[0]}, {"ADV1:ANGLE2DESCR", t.angleDescription[1]},
               {"ADV1:ANGG1", t.angleGain[0]}, {"ADV1:ANGG2", t.angleGain[1]},
               {"ADV1:ANG1O1", t.angleSensorOffset[0]}, {"ADV1:ANG2O1", t.angleSensorOffset[1]},
               {"ADV1:ANG1O2", t.angleCalibration[0]}, {"ADV1:ANG2O2", t.angleCalibration[1]},
               {"ADV1:EMG1", flag(t.emg[0])}, {"ADV1:EMG2", flag(t.emg[1])}, {"ADV1:EMG3", flag(t.emg[2])},
               {"ADV1:EMG4", flag(t.emg[3])}, {"ADV1:EMG5", flag(t.emg[4])}, {"ADV1:EMG6", flag(t.emg[5])},
               {"ADV1:EMG7", flag(t.emg[6])}, {"ADV1:EMG8", flag(t.emg[7])},
               {"ADV1:EMG1DESCR", t.emgDescription[0]}, {"ADV1:EMG2DESCR", t.emgDescription[1]},
               {"ADV1:EMG3DESCR", t.emgDescription[2]}, {"ADV1:EMG4DESCR", t.emgDescription[3]},
               {"ADV1:EMG5DESCR", t.emgDescription[4]}, {"ADV1:EMG6DESCR", t.emgDescription[5]},
               {"ADV1:EMG7DESCR", t.emgDescription[6]}, {"ADV1:EMG8DESCR", t.emgDescription[7]}});
  // The references are an array, which storeRecord sets only the first element of.
  tables::TableAccess& header = tables::TableAccess::of(u"Advanced1");
  ASSERT_TRUE(header.open());
  header.record().clear();
  header.record().set(header.field(u"ADV1:TESTNO"), t.testNo);
  // The record is cleared and only TESTNO is set, so the fetch by KeyTestNo loads the row just
  // stored. If it fails, the ASSERT returns from this function and no arrays or blocks are stored.
  ASSERT_TRUE(header.fetch(header.key(u"KeyTestNo")));
  for (int k = 0; k < 8; ++k) header.record().set(header.field(u"ADV1:EMGMAX"), t.emgReference[size_t(k)], k);
  EXPECT_TRUE(header.update(tables::Prompting::Silent));
  header.close();
  // Blocks come last, once the header row is complete and closed.
  storeAdvancedBlocks(t.testNo, t.curves);
}

}  // namespace kinovar::testing
