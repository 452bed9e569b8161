// The force platform through the jump test window: the simulated unit plays the platform scripts
// of tests/reference/platform_jump_reference.py, the window records after the person stood still
// and analyses; its rows are checked against the reference's own run of the window's steps on the
// samples the script gives, and against the impulse-momentum values of the force curve itself.
#include <QPushButton>

#include "jump_window_fixture.h"
#include "platform/prompt.h"
#include "support/registered_sensors.h"

namespace kinovar::jump_windows {
namespace {

struct PlatformJumpCase {
  const char* script;
  size_t frames;
  int kind;  // -1: no result
  double flight, height;                      // the window's steps, ms and cm
  double impulseFlight, impulseHeight;        // impulse-momentum, ms and cm
};
#include "reference/platform_jump_reference.inc"

class PlatformWindowTest : public JumpWindowTest, public ::testing::WithParamInterface<std::tuple<int, JumpType, int>> {
 protected:
  void SetUp() override {
    JumpWindowTest::SetUp();
    // Every platform jump waits on its START, on a line always quiet: the unit plays its script
    // from the stream's start, so a recording's samples are the script's frames.
    restFirst = 0;
  }

 public:
  static void registerPlatform() { kinovar::testing::registerDefaultPlatform(kPlatformJumpOffset, kPlatformJumpGain); }

  // Opens on the platform with `type` chosen and START pressed before the first frame is read.
  JumpTestWindow& openRecording(JumpType type) {
    registerPlatform();
    SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType"), QStringLiteral("3"));
    JumpTestWindow& w = openChosen(type, personId);
    EXPECT_EQ(w.sensor(), JumpSensor::ForcePlatform);
    auto* start = w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"));
    EXPECT_TRUE(start && start->isEnabled());
    if (start) start->click();
    EXPECT_TRUE(w.platform().recording());
    return w;
  }
};

TEST_P(PlatformWindowTest, TheRecordedJumpIsAnalysedAsTheReferenceDoes) {
  const auto [index, type, model] = GetParam();
  const PlatformJumpCase& c = kPlatformJumpCases[index];
  unitsim::SimulatedUnit& sim = startModel(c.script, model);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openRecording(type);
  ASSERT_TRUE(sim.waitUntilFinished(std::chrono::seconds(20)));
  ASSERT_EQ(sim.framesSent(), c.frames);
  // The platform rule leaves the last two frames waiting for more.
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == c.frames - 2; }));
  const auto& list = type == JumpType::SquatJump ? w.test().lists.sj : w.test().lists.cmj;
  const std::optional<jump_test::PlatformResult> result = w.platform().lastResult();
  if (c.kind < 0) {
    EXPECT_TRUE(w.platform().recording());
    EXPECT_EQ(w.platform().status(), QStringLiteral("Stand still.."));
    EXPECT_TRUE(list.empty());
    return;
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(int(result->kind), c.kind);
  EXPECT_NEAR(result->height, c.height, 0.01);
  EXPECT_NEAR(result->flightTime, c.flight, 1.0);
  EXPECT_NEAR(result->flightTime, c.impulseFlight, 0.05 * c.impulseFlight);
  EXPECT_NEAR(result->height, c.impulseHeight, 0.10 * c.impulseHeight);
  const bool accepted = (type == JumpType::SquatJump) == (c.kind == 1) && c.kind != 0;
  ASSERT_EQ(list.size(), accepted ? 1u : 0u);
  if (accepted) {
    EXPECT_NEAR(list[0].hcg, c.height, 0.01);
    EXPECT_NEAR(list[0].tf, c.flight, 1.0);
    EXPECT_EQ(list[0].sensorType, 3);
    EXPECT_EQ(w.platform().status(), QStringLiteral("Ready"));
  } else {
    EXPECT_EQ(w.platform().status(), type == JumpType::SquatJump ? QStringLiteral("Too much counter movement")
                                                                 : QStringLiteral("Too slow eccentric"));
  }
}

// A frame cut short on the line during the jump: integrated without it, the take-off velocity
// and the height would come out low and be stored. The jump is dropped, and the platform's status
// line says why.
TEST_F(JumpWindowTest, AFrameLostDuringAPlatformJumpDropsTheJumpAndSaysSo) {
  const PlatformJumpCase& c = kPlatformJumpCases[0];
  restFirst = 0;  // the jump waits on its START: the frames read are the script's
  unitsim::SimulatedUnit& sim = startModel(c.script, 4, {2.5});
  ScriptedPrompts prompts;
  PlatformWindowTest::registerPlatform();
  SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType"), QStringLiteral("3"));
  JumpTestWindow& w = openChosen(JumpType::CounterMovementJump, personId);
  w.findChild<QPushButton*>(QStringLiteral("BUTTONSTARTSTOP"))->click();
  ASSERT_TRUE(sim.waitUntilFinished(std::chrono::seconds(20)));
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() == c.frames - 3; }));
  EXPECT_EQ(live().streamGaps().damagedFrames, 1u);
  EXPECT_FALSE(w.platform().recording());
  EXPECT_FALSE(w.platform().lastResult());
  EXPECT_TRUE(w.test().lists.cmj.empty());
  EXPECT_EQ(w.platform().status(), QStringLiteral("Frames were lost on the line: the jump was not measured"));
  EXPECT_EQ(prompts.shown().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformWindowTest,
                         ::testing::Values(std::tuple{0, JumpType::CounterMovementJump, 4},
                                           std::tuple{0, JumpType::CounterMovementJump, 1},
                                           std::tuple{0, JumpType::SquatJump, 6},
                                           std::tuple{1, JumpType::SquatJump, 4},
                                           std::tuple{2, JumpType::CounterMovementJump, 4},
                                           std::tuple{3, JumpType::CounterMovementJump, 4}));

}  // namespace
}  // namespace kinovar::jump_windows
