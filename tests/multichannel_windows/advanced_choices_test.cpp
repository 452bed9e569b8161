// The load figures of the advanced test (ComputeAdvancedLoads) and the settings' defaults, without
// the window. The expected figures are worked out by hand: a pound is 0.45359 kg, a kilogram
// 2.204634141 lb.
#include <gtest/gtest.h>

#include <QRect>

#include "multichannel_windows/advanced_choices.h"
#include "multichannel_windows/multichannel_controls.h"
#include "core/decimal_rounding.h"
#include "numeric/person_maths.h"
#include "support/load_share_rows.h"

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

// The share and the total are the decimals of the stored weight, share and load, as the load
// window works them out for the same person: 40.6 kg x 75 % is 30.45 kg, shown 30.5, and the
// total kept in kg is the real nearest 50.45.
TEST(AdvancedLoads, TheShareAndTheTotalAreTheDecimalsOfTheStoredFigures) {
  for (const kinovar::testing::LoadShareRow& row : kinovar::testing::kLoadShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    const AdvancedLoads loads = ComputeAdvancedLoads({.machineType = 1,
                                                      .bodyWeightPercent = int32_t(row.percent),
                                                      .bodyWeightKg = row.bodyWeight,
                                                      .externalLoad = row.externalLoad,
                                                      .loadUnit = 1});
    EXPECT_EQ(storedDecimal(loads.bwPercentLoad), row.share);
    EXPECT_EQ(roundedToPlaces(storedDecimal(loads.bwPercentLoad), 1), row.shareShown);
    EXPECT_EQ(storedDecimal(loads.totalShown), row.total);
    EXPECT_EQ(roundedToPlaces(storedDecimal(loads.totalShown), 1), row.totalShown);
    EXPECT_EQ(storedDecimal(loads.totalStored), row.total);
  }
  // 75 per mille of 40.6 kg is 3.045 kg of resistance.
  EXPECT_EQ(storedDecimal(ergometerResistance(40.6F, 75, 1)), 3.045);
}

// In pounds the labels read as the decimal does and the total kept in kg prints the same figure in
// every report: 114.2 kg x 65 % is 163.6499923 lb, shown 163.6, never the 163.65 of its nearest real.
TEST(AdvancedLoads, InPoundsTheLabelsShowWhatTheStoredTotalPrints) {
  for (const kinovar::testing::PoundShareRow& row : kinovar::testing::kPoundShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    const AdvancedLoads loads = ComputeAdvancedLoads({.machineType = 1,
                                                      .bodyWeightPercent = int32_t(row.percent),
                                                      .bodyWeightKg = row.bodyWeight,
                                                      .externalLoad = row.externalPounds,
                                                      .loadUnit = kLoadUnitPounds});
    EXPECT_EQ(roundedToPlaces(storedDecimal(loads.bwPercentLoad), 1), row.shareShown);
    EXPECT_EQ(roundedToPlaces(storedDecimal(loads.totalShown), 1), row.totalShown);
    EXPECT_NEAR(storedDecimal(loads.totalStored), row.totalKilograms, 1e-5);
    EXPECT_EQ(roundedToPlaces(ConvertLoad(kLoadFromKilograms, loads.totalStored, kLoadUnitPounds), 1), row.totalShown);
  }
  // 77 per mille of 137.0 kg is 10.549 kg, 23.2566855 lb; a plain narrowing is no worse here, but
  // the preset goes through the one keeping road all the same.
  EXPECT_EQ(roundedToPlaces(storedDecimal(ergometerResistance(137.0F, 77, kLoadUnitPounds)), 2), 23.26);
}

// 75 per mille of 80 kg.
TEST(AdvancedLoads, AnErgometerPresetsItsResistanceInTheLoadUnit) {
  EXPECT_FLOAT_EQ(ergometerResistance(80, 75, 1), 6.0F);
  EXPECT_NEAR(ergometerResistance(80, 75, kLoadUnitPounds), 13.227805F, 1e-4);
  EXPECT_EQ(loadEntriesOf(kErgometer), LoadEntries::Resistance);
  EXPECT_EQ(loadEntriesOf(kFlywheelMachine), LoadEntries::Inertia);
  EXPECT_EQ(loadEntriesOf(1), LoadEntries::Load);
}

// A live graph window leaves the test window free: beside it where its stored place would cover it.
TEST(LiveGraphPlace, BesideTheTestWindowWhereTheStoredPlaceCoversIt) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    const char* name;
    QRect window;
    charts::GraphRect wanted, placed;
  };
  for (const Case& c : {
           Case{"clear of the window: kept", {0, 0, 800, 600}, {900, 100, 1200, 400}, {900, 100, 1200, 400}},
           Case{"over the window: to its right", {0, 0, 800, 600}, {10, 250, 160, 600}, {800, 250, 950, 600}},
           Case{"no room right: to its left", {700, 0, 800, 600}, {710, 250, 860, 600}, {550, 250, 700, 600}},
           Case{"below the screen: lifted onto it", {0, 0, 800, 900}, {10, 800, 310, 1200}, {800, 600, 1100, 1000}},
           Case{"no room either side: the screen's edge", {100, 0, 1500, 600}, {10, 50, 410, 350}, {1200, 50, 1600, 350}},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(besideWindow(c.wanted, c.window, screen), c.placed);
  }
}

}  // namespace
}  // namespace kinovar::multichannel_windows
