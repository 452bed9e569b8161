// Raw curve blocks through the real catalogue's tables: a block's words packed little-endian and
// padded with zeros, the load-cell variant, the twin copied under a test number, the curve of a
// test read back per channel code, and the twin emptied.
#include <QtEndian>

#include "support/register_fixture.h"
#include "tables/raw_curve_blocks.h"

namespace kinovar::tables::testing {
namespace {

class RawCurveBlocksTest : public kinovar::testing::RegisterFixture {
 protected:
  static std::vector<uint16_t> ramp(size_t count, uint16_t first) {
    std::vector<uint16_t> words(count);
    for (size_t i = 0; i < count; ++i) words[i] = uint16_t(first + i * 97);
    return words;
  }
};

TEST_F(RawCurveBlocksTest, ABlockIsPackedLittleEndianAndEndsInZeros) {
  RawCurveBlocks twin(TableAccess::of(u"Advanced2D"));
  const std::vector<uint16_t> words{0x1234, 0xE9E9, 0xFFFF};
  ASSERT_TRUE(twin.append(0, 1, 14, words));
  TableAccess& t = table("Advanced2D");
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.record().get<int32_t>(u"ADV2D:SUBTESTNO"), 1);
  EXPECT_EQ(t.record().get<int16_t>(u"ADV2D:DATACODE"), 14);
  const QByteArray data = t.record().bytes(t.field(u"ADV2D:DATA"));
  ASSERT_EQ(data.size(), 1280);
  EXPECT_EQ(data.left(6), QByteArray::fromHex("3412e9e9ffff"));
  EXPECT_EQ(data.mid(6), QByteArray(1274, '\0'));
  t.close();
}

TEST_F(RawCurveBlocksTest, TheLoadCellVariantHoldsFourWordsASample) {
  RawCurveBlocks twin(TableAccess::of(u"ForcePlatformTest2D"));
  EXPECT_EQ(twin.valuesPerSample(), 4);
  const std::vector<uint16_t> words = ramp(640 * 4, 5);
  ASSERT_TRUE(twin.append(0, 1, 11, words));
  RawCurveBlocks stored(TableAccess::of(u"ForcePlatformTest2"));
  ASSERT_TRUE(stored.copyFrom(twin, 3));
  EXPECT_EQ(stored.read(3)[11], words);
}

// Two tests copied from the twin one after the other: each keeps its own blocks, each channel's
// blocks come back in block order, and the twin is emptied between them.
TEST_F(RawCurveBlocksTest, ACopyKeepsEveryBlockUnderItsTestNumber) {
  RawCurveBlocks twin(TableAccess::of(u"Advanced2D"));
  RawCurveBlocks stored(TableAccess::of(u"Advanced2"));
  const std::vector<uint16_t> enc1 = ramp(640, 1), enc2 = ramp(640, 2), ad1 = ramp(640, 3), ad2 = ramp(10, 4);
  for (auto [block, code, words] : {std::tuple{1, 14, &enc1}, {1, 12, &ad1}, {2, 14, &enc2}, {2, 12, &ad2}})
    ASSERT_TRUE(twin.append(0, block, int16_t(code), *words));
  ASSERT_TRUE(stored.copyFrom(twin, 41));
  ASSERT_TRUE(twin.clear());
  EXPECT_EQ(twin.read(0).size(), 0u);
  ASSERT_TRUE(twin.append(0, 1, 5, enc2));
  ASSERT_TRUE(stored.copyFrom(twin, 42));

  RawCurves first = stored.read(41);
  ASSERT_EQ(first.size(), 2u);
  std::vector<uint16_t> encoder = enc1;
  encoder.insert(encoder.end(), enc2.begin(), enc2.end());
  EXPECT_EQ(first[14], encoder);
  ASSERT_EQ(first[12].size(), 1280u);
  EXPECT_TRUE(std::equal(ad1.begin(), ad1.end(), first[12].begin()));
  EXPECT_TRUE(std::equal(ad2.begin(), ad2.end(), first[12].begin() + 640));
  EXPECT_EQ(std::count(first[12].begin() + 650, first[12].end(), 0), 630);
  const RawCurves second = stored.read(42);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second.at(5), enc2);
  EXPECT_TRUE(stored.read(43).empty());
}

}  // namespace
}  // namespace kinovar::tables::testing
