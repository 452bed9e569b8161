// Force-platform jumps: the impulse analysis on force curves whose take-off velocity is known,
// its classification and its cases without a result, and the platform's road from START through
// standing still and 1000 samples to a row of the jump test.
#include <vector>

#include "jump_fixture.h"
#include "jump_test/force_platform.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

constexpr float kWeight = 700;  // N

// A jump of a 700 N person: `still` samples standing, an optional dip to `dip` N, a push of 2 BW
// for `push` samples, then a straight fall to 0 over four samples, and the flight (0 N).
//
// Each push sample adds (1400 - 700) x 0.01 / (700 / 9.81) = 0.0981 m/s; the fall's five samples
// to the zero line add -0.0981 m/s in all. A push of 26 samples leaves 2.4525 m/s = 9.81 x 0.25:
// a flight of 0.5 s and a rise of 9.81 x 0.5^2 / 8 = 30.656 cm.
std::vector<float> jumpCurve(int still, float dip, int push) {
  std::vector<float> f(size_t(still), kWeight);
  if (dip > 0) {
    f.insert(f.end(), 10, dip);
    f.insert(f.end(), 10, 2 * kWeight - dip);  // the dip's impulse given back before the push
  }
  f.insert(f.end(), size_t(push), 2 * kWeight);
  for (float v : {1120.0f, 840.0f, 560.0f, 280.0f}) f.push_back(v);
  f.insert(f.end(), 60, 0.0f);
  return f;
}

TEST(PlatformAnalysis, ATakeOffOfKnownVelocityGivesItsFlightAndHeight) {
  const auto result = AnalyseForcePlatformJump(jumpCurve(50, 0, 26), kWeight);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->kind, PlatformJumpKind::Squat);
  EXPECT_NEAR(result->flightTime, 500.0, 0.01);
  EXPECT_NEAR(result->height, 30.656, 0.001);
}

TEST(PlatformAnalysis, TheLowestForceBeforeThePushClassifiesTheJump) {
  constexpr float kRound = 1000;  // 0.9 x 1000 is exactly 900
  struct Case {
    float dip;
    PlatformJumpKind kind;
  } cases[] = {{950, PlatformJumpKind::Squat},           {700, PlatformJumpKind::Undefined},
               {900, PlatformJumpKind::CounterMovement},  {500, PlatformJumpKind::CounterMovement},
               {300, PlatformJumpKind::CounterMovement}};
  for (const Case& c : cases) {
    std::vector<float> f(20, kRound);
    f.insert(f.end(), 5, c.dip);
    f.insert(f.end(), 30, 2 * kRound);
    for (float v : {1600.0f, 1200.0f, 800.0f, 400.0f}) f.push_back(v);
    f.insert(f.end(), 20, 0.0f);
    const auto result = AnalyseForcePlatformJump(f, kRound);
    ASSERT_TRUE(result) << c.dip;
    EXPECT_EQ(result->kind, c.kind) << c.dip;
  }
}

TEST(PlatformAnalysis, NoResultWhereNoTakeOffCanBeFound) {
  std::vector<float> early{1500, 1400, 1300, 0, 0, 0};             // take-off within the first four samples
  std::vector<float> level(20, kWeight);
  level.insert(level.end(), {1500, 1500, 1500, 1500, 0, 0});       // a flat line never reaches zero
  std::vector<float> shallow(20, kWeight);
  shallow.insert(shallow.end(), {1500, 1499, 1498, 1497, 0, 0});  // reaches zero far past the recording
  struct Case {
    const char* what;
    std::vector<float> samples;
    float weight;
  } cases[] = {{"body weight below 100 N", jumpCurve(50, 0, 26), 99},
               {"no push", std::vector<float>(200, kWeight), kWeight},
               {"no take-off", std::vector<float>(200, 2 * kWeight), kWeight},
               {"take-off at sample 4", early, kWeight},
               {"zero slope", level, kWeight},
               {"zero beyond the samples", shallow, kWeight},
               {"no samples", {}, kWeight}};
  for (const Case& c : cases) EXPECT_FALSE(AnalyseForcePlatformJump(c.samples, c.weight)) << c.what;
}

class ForcePlatformTest : public JumpFixture {
 protected:
  ForcePlatformTest() {
    platform.cells.gain = {1, 0, 0, 0};  // cell A alone, one newton a count
    jumps.choices.sensor = JumpSensor::ForcePlatform;
  }
  void feed(float force, int frames = 1) {
    for (int i = 0; i < frames; ++i) platform.onCells({uint16_t(force), 0, 0, 0});
  }
  void feed(const std::vector<float>& forces) {
    for (float f : forces) feed(f);
  }
  ForcePlatform platform{jumps};
};

TEST_F(ForcePlatformTest, AStandingStartAndAThousandSamplesGiveARow) {
  struct Case {
    JumpType type;
    float dip;
    const char* status;
    size_t rows;
  } cases[] = {{JumpType::SquatJump, 0, "Ready", 1},
               {JumpType::SquatJump, 300, "Too much counter movement", 0},
               {JumpType::CounterMovementJump, 0, "Too slow eccentric", 0},
               {JumpType::CounterMovementJump, 300, "Ready", 1},
               {JumpType::ArmSwingJump, 600, "Ready", 1},  // unclassified, taken all the same
               {JumpType::DropJump, 300, "Ready", 0}};     // kept from the mat: no platform row
  for (const Case& c : cases) {
    jumps.lists = JumpLists{};
    choose(c.type);
    platform.StartStopPlatformJump();
    EXPECT_EQ(platform.status(), QStringLiteral("Stand still.."));
    feed(kWeight, 99);
    EXPECT_EQ(platform.status(), QStringLiteral("Stand still.."));  // 99 still samples and a zero in the ring
    feed(kWeight);  // the 100th still sample
    EXPECT_EQ(platform.status(), QStringLiteral("Jump now"));
    std::vector<float> jump = jumpCurve(10, c.dip, 26);
    jump.resize(1000, 0.0f);
    feed(jump);
    EXPECT_TRUE(platform.recording());  // analysed at the next frame
    feed(0);
    EXPECT_FALSE(platform.recording());
    EXPECT_EQ(platform.status(), QString::fromLatin1(c.status)) << int(c.type) << " " << c.dip;
    if (c.type == JumpType::DropJump) {
      EXPECT_TRUE(jumps.lists.dj.empty());
      continue;
    }
    const TrialList<SingleJumpRow>& list = c.type == JumpType::SquatJump             ? jumps.lists.sj
                                           : c.type == JumpType::CounterMovementJump ? jumps.lists.cmj
                                                                                     : jumps.lists.cmjas;
    ASSERT_EQ(list.size(), c.rows);
    if (c.rows == 0) continue;
    EXPECT_NEAR(list[0].hcg, 30.656, 0.001);
    EXPECT_NEAR(list[0].tf, 500, 1);
    EXPECT_EQ(list[0].sensorType, 3);
    EXPECT_EQ(list[0].trialNo, 1);
  }
  EXPECT_EQ(jumps.beeps(), 3);
}

TEST_F(ForcePlatformTest, APersonWhoNeverStandsStillIsNeverAnalysed) {
  choose(JumpType::SquatJump);
  platform.StartStopPlatformJump();
  for (int i = 0; i < 1100; ++i) feed(i % 2 ? 600.0f : 800.0f);  // the counter wraps from 1001 to 1
  EXPECT_TRUE(platform.recording());
  EXPECT_EQ(platform.status(), QStringLiteral("Stand still.."));
  EXPECT_FALSE(platform.lastResult());
  platform.StartStopPlatformJump();  // STOP analyses what there is: nothing to take
  EXPECT_EQ(platform.status(), QStringLiteral("Undefined Jump"));
  EXPECT_TRUE(jumps.lists.sj.empty());
}

TEST_F(ForcePlatformTest, WithoutAPersonNoJumpIsTaken) {
  jumps.person.id = 0;
  choose(JumpType::ArmSwingJump);
  platform.StartStopPlatformJump();
  feed(kWeight, 100);
  std::vector<float> jump = jumpCurve(10, 0, 26);
  jump.resize(1001, 0.0f);
  feed(jump);
  EXPECT_EQ(platform.status(), QStringLiteral("Undefined Jump"));
  EXPECT_TRUE(jumps.lists.cmjas.empty());
}

TEST_F(ForcePlatformTest, ZeroPlateTakesTheLastFramesCells) {
  platform.cells.gain = {1, 1, 1, 1};
  platform.onCells({100, 200, 300, 400});
  EXPECT_EQ(platform.force(), 1000.0f);
  platform.ZeroPlate();
  platform.onCells({110, 200, 300, 400});
  EXPECT_EQ(platform.force(), 10.0f);
}

}  // namespace
}  // namespace kinovar::jump_test::testing
