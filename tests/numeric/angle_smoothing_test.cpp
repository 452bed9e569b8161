/*
 * Checks that angle smoothing returns the truncated mean of the last five words in a ring that
 * starts at zero, and that the two channel functions keep separate rings.
 */
#include "numeric/angle_smoothing.h"

namespace kinovar {
namespace {

TEST(AngleSmoother, StartsFromZerosAndKeepsFiveWords) {
  AngleSmoother ring;
  const std::pair<uint16_t, int32_t> steps[] = {
      {100, 20}, {100, 40}, {100, 60}, {100, 80}, {100, 100}, {0, 80}, {65535, 13167}, {1, 13147}};
  // After 0, the ring holds four 100s and 0, so 400 / 5 = 80; 65535 counts unsigned: 65835 / 5 =
  // 13167.
  for (auto [word, expected] : steps) EXPECT_EQ(ring.next(word), expected) << word;
}

TEST(AngleSmoother, DropsTheFraction) {
  AngleSmoother ring;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.next(1), 0);
  EXPECT_EQ(ring.next(1), 1);
  EXPECT_EQ(ring.next(5), 1);  // 9 / 5
}

TEST(SmoothAngle, ChannelsDoNotInfluenceEachOther) {
  // Five words fill a ring whatever it held before.
  for (int i = 0; i < 5; ++i) SmoothAngle1(100);
  for (int i = 0; i < 5; ++i) SmoothAngle2(7);
  EXPECT_EQ(SmoothAngle1(100), 100);
  EXPECT_EQ(SmoothAngle2(7), 7);
}

}  // namespace
}  // namespace kinovar
