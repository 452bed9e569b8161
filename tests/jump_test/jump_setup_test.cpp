// The jump test window's settings, its jump type lists, the proposed load-jump load and the force
// graph's range.
#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/register_fixture.h"
#include "trials/window_settings.h"
#include "jump_test/jump_setup.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

// The cases expect kind 1 to raise the weight to the next step of 5 (unit 1) or 10 (unit 2: 163
// gives 170), kind 2 to do the same to half of it (90 gives 45, 73 gives 40), and no load for a
// zero weight or for kind 3.
TEST(JumpLoad, ProposedFromTheBodyWeight) {
  struct Case {
    double weight;
    int16_t kind;
    int32_t unit;
    std::optional<double> load;
  } cases[] = {{73, 1, 1, 75},  {73, 2, 1, 40},  {163, 1, 2, 170}, {80, 1, 1, 80},          {77, 1, 1, 80},
               {90, 2, 1, 45},  {0, 1, 1, {}},   {73, 3, 1, {}},   {155, 2, 2, 80}};
  for (const Case& c : cases)
    EXPECT_EQ(SetJumpLoad(c.weight, c.kind, c.unit), c.load) << c.weight << " kind " << c.kind;
}

TEST(JumpSetupValues, ASensorOffersItsJumpTypes) {
  EXPECT_EQ(jumpTypesFor(JumpSensor::ForcePlatform),
            (std::vector{JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::ArmSwingJump}));
  EXPECT_EQ(jumpTypesFor(JumpSensor::ContactMat).size(), 7u);
  // A stored 3 opens on the force platform only when one is present; 1 and 2 pick the contact mat
  // and the light mat, and 0 or an out-of-range 9 fall back to the contact mat even with a
  // platform.
  struct Case {
    int32_t stored;
    bool platform;
    JumpSensor sensor;
  } cases[] = {{3, false, JumpSensor::ContactMat}, {3, true, JumpSensor::ForcePlatform},
               {1, false, JumpSensor::ContactMat}, {2, false, JumpSensor::LightMat},
               {0, true, JumpSensor::ContactMat},  {9, true, JumpSensor::ContactMat}};
  for (const Case& c : cases) EXPECT_EQ(openingSensor(c.stored, c.platform), c.sensor) << c.stored;
}

TEST(JumpSetupValues, AForceRangeBelow200NIsWidened) {
  JumpSetup narrow{.yMinF = 0, .yMaxF = 100};
  // A span of 100 N is under 200 N, so the top is raised, here to 300 N; a 4500 N span keeps its
  // top.
  ScalePlatformGraph(narrow);
  EXPECT_EQ(narrow.yMaxF, 300.0f);
  JumpSetup wide{.yMinF = -500, .yMaxF = 4000};
  ScalePlatformGraph(wide);
  EXPECT_EQ(wide.yMaxF, 4000.0f);
}

class JumpSetupSettings : public kinovar::testing::RegisterFixture {};

TEST_F(JumpSetupSettings, OutOfRangeValuesReadAsDefaultsAndAreWrittenBack) {
  const QString key = QStringLiteral("JumpSetup");
  SettingsStore::writeText(key, QStringLiteral("SensorType"), QStringLiteral("0"));
  SettingsStore::writeText(key, QStringLiteral("PlatformPosX1"), QStringLiteral("-5"));
  SettingsStore::writeText(key, QStringLiteral("PlatformPosY2"), QStringLiteral("600"));
  SettingsStore::writeText(key, QStringLiteral("YMaxF"), QStringLiteral("0.5"));
  SettingsStore::writeText(key, QStringLiteral("YMinF"), QStringLiteral("-250"));
  JumpSetup setup;
  trials::WindowSettings settings(key);
  // Binding reads the stored texts: 0, -5 and 0.5 are out of range and read as the defaults 1, 22
  // and 4000, the absent PlatformPosY1 reads as 109, and 600 and -250 are kept.
  bindJumpSetup(settings, setup);
  EXPECT_EQ(setup.sensorType, 1);
  EXPECT_EQ(setup.platformX1, 22);
  EXPECT_EQ(setup.platformY1, 109);
  EXPECT_EQ(setup.platformY2, 600);
  EXPECT_EQ(setup.yMaxF, 4000.0f);
  EXPECT_EQ(setup.yMinF, -250.0f);
  // The defaults bound above are stored, so they replace the out-of-range texts.
  settings.writeBack();
  EXPECT_EQ(SettingsStore::readText(key, QStringLiteral("SensorType")), QStringLiteral("1"));
  EXPECT_EQ(SettingsStore::readText(key, QStringLiteral("PlatformPosX1")), QStringLiteral("22"));
  EXPECT_EQ(SettingsStore::readText(key, QStringLiteral("YMaxF")).toDouble(), 4000.0);
}

}  // namespace
}  // namespace kinovar::jump_test::testing
