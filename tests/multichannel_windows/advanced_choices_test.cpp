// The load figures of the advanced test (ComputeAdvancedLoads) and the settings' defaults, without
// the window. The expected figures are worked out by hand: a pound is 0.45359 kg, a kilogram
// 2.204634141 lb.
#include <gtest/gtest.h>

#include "multichannel_windows/advanced_choices.h"
#include "numeric/person_maths.h"

namespace kinovar::multichannel_windows {
namespace {

struct LoadCase {
  const char* name;
  LoadChoices choices;
  AdvancedLoads expected;
};

TEST(AdvancedLoads, FollowTheMachineTheBodyWeightAndTheLoadUnit) {
  const LoadCase cases[] = {
      {"half the body weight with 20 kg",
       {.machineType = 1, .bodyWeightPercent = 50, .bodyWeightKg = 80, .externalLoad = 20, .loadUnit = 1},
       {.percentBw = 50, .bwPercentLoad = 40, .totalShown = 60, .externalStored = 20, .totalStored = 60}},
      {"the same in pounds, 20 lb on the bar",
       {.machineType = 1, .bodyWeightPercent = 50, .bodyWeightKg = 80, .externalLoad = 20, .loadUnit = kLoadUnitPounds},
       {.percentBw = 50, .bwPercentLoad = 88.18537F, .totalShown = 108.18537F, .externalStored = 9.0718F,
        .totalStored = 49.0718F}},
      {"a person without a body weight moves no share",
       {.machineType = 1, .bodyWeightPercent = 50, .bodyWeightKg = 0, .externalLoad = 20, .loadUnit = 1},
       {.percentBw = 50, .bwPercentLoad = 0, .totalShown = 20, .externalStored = 20, .totalStored = 20}},
      {"a flywheel stores its inertia as the external load",
       {.machineType = kFlywheelMachine, .bodyWeightPercent = 0, .bodyWeightKg = 80, .externalLoad = 0,
        .wheelInertia = 0.1105F, .loadUnit = 1},
       {.percentBw = 0, .bwPercentLoad = 0, .totalShown = 0, .externalStored = 0.1105F, .totalStored = 0}},
      {"an ergometer's resistance in kg",
       {.machineType = kErgometer, .bodyWeightPercent = 75, .bodyWeightKg = 80, .frictionLoad = 6, .loadUnit = 1},
       {.percentBw = 75, .bwPercentLoad = 0, .totalShown = 6, .externalStored = 6, .totalStored = 6}},
      {"an ergometer's resistance shown in pounds is stored in kg",
       {.machineType = kErgometer, .bodyWeightPercent = 75, .bodyWeightKg = 80, .frictionLoad = 13.227805F,
        .loadUnit = kLoadUnitPounds},
       {.percentBw = 75, .bwPercentLoad = 0, .totalShown = 13.227805F, .externalStored = 6, .totalStored = 6}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AdvancedLoads loads = ComputeAdvancedLoads(c.choices);
    EXPECT_NEAR(loads.percentBw, c.expected.percentBw, 1e-4);
    EXPECT_NEAR(loads.bwPercentLoad, c.expected.bwPercentLoad, 1e-3);
    EXPECT_NEAR(loads.totalShown, c.expected.totalShown, 1e-3);
    EXPECT_NEAR(loads.externalStored, c.expected.externalStored, 1e-4);
    EXPECT_NEAR(loads.totalStored, c.expected.totalStored, 1e-4);
  }
}

// 75 per mille of 80 kg.
TEST(AdvancedLoads, AnErgometerPresetsItsResistanceInTheLoadUnit) {
  EXPECT_FLOAT_EQ(ergometerResistance(80, 75, 1), 6.0F);
  EXPECT_NEAR(ergometerResistance(80, 75, kLoadUnitPounds), 13.227805F, 1e-4);
  EXPECT_EQ(loadEntriesOf(kErgometer), LoadEntries::Resistance);
  EXPECT_EQ(loadEntriesOf(kFlywheelMachine), LoadEntries::Inertia);
  EXPECT_EQ(loadEntriesOf(1), LoadEntries::Load);
}

}  // namespace
}  // namespace kinovar::multichannel_windows
