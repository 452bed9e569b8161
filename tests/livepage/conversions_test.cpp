/*
 * Checks the livepage conversion functions against hand-worked figures: encoder displacement,
 * force from a linear sensor or an accelerometer, power, EMG and angle values, and the load
 * figures that add a body-weight share, each with its off or zero-gain case.
 */
#include "livepage/conversions.h"

#include <gtest/gtest.h>

namespace kinovar::livepage {
namespace {

TEST(Conversions, EachFormulaWithItsZeroGuards) {
  const Encoder encoder10000{true, 10000, ""};
  const Encoder encoder100{true, 100, ""};
  const Encoder unconfigured{};
  const LinearSensor force{true, 2, 200, ""};
  // At raw 100, the offset, only 9.81 is left in the bracket, so the force is the load's weight:
  // 9.81 x 20 = 196.2.
  const LinearSensor accelerometer{true, 0.1f, 100, ""};
  const EmgChannel emg{true, 1000, ""};
  const EmgChannel emgScaled{true, 100000, ""};
  // Gain 0 and a switched-off channel both give 0; at gain 1000 the value is 500 x 100 / 1000 =
  // 50.
  const EmgChannel emgNoGain{true, 0, ""};
  const EmgChannel emgOff{false, 1000, ""};
  const AngleSensor angle{true, 0.5f, 10, -2, "", ""};
  const AngleSensor angleOff{false, 0.5f, 10, -2, "", ""};

  struct Case {
    const char* what;
    double value;
    double expected;
  };
  // Power is expected without sign: -500 x 0.8 and 500 x 0.8 both give 400.
  const std::vector<Case> cases = {
      {"50 counts at 10000 counts/m is 0.5 cm (0.5 m/s per sample)", encoderDisplacement(50, encoder10000), 0.5},
      {"-3 counts at 100 counts/m", encoderDisplacement(-3, encoder100), -3},
      {"an encoder without a gives no movement", encoderDisplacement(500, unconfigured), 0},
      {"force sensor (1200 - 200) x 2", sensorForce(1200, force), 2000},
      {"accelerometer ((110 - 100) x 0.1 + 9.81) x 50 kg", accelerometerForce(110, accelerometer, 50), 540.5},
      {"accelerometer at rest carries the load", accelerometerForce(100, accelerometer, 20), 196.2},
      {"power of a pull against a lowering", power(-500, 0.8), 400},
      {"power of a push", power(500, 0.8), 400},
      {"EMG 500 at gain 1000", emgValue(500, emg), 50},
      {"EMG at the scale-mode gain", emgValue(2500, emgScaled), 2.5},
      {"EMG with gain 0", emgValue(500, emgNoGain), 0},
      {"EMG channel off", emgValue(500, emgOff), 0},
      {"angle 100 x 0.5 + 10 - 2", angleValue(100, angle), 58},
      {"angle sensor off", angleValue(100, angleOff), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4) << c.what;  // the sensors keep float factors
}

TEST(Conversions, LoadFiguresAddTheBodyWeightShare) {
  GeneralSettings kg;
  kg.bodyWeight = 80;
  kg.bodyWeightShare = 40;
  GeneralSettings lb = kg;
  lb.loadUnit = 2;
  GeneralSettings noWeight;

  // A load of 20 plus 40 gives 60, which is 75 % of the body weight of 80. With loadUnit 2, only
  // the 20 is scaled by 0.45359 before the 40 is added.
  EXPECT_NEAR(loadFigures(20, kg).totalKg, 60, 1e-9);
  EXPECT_NEAR(loadFigures(20, kg).percentOfBodyWeight, 75, 1e-9);
  EXPECT_NEAR(loadFigures(20, lb).totalKg, 20 * 0.45359 + 40, 1e-9);
  // With no body weight set, the percentage stays 0 and the total is the load alone.
  EXPECT_EQ(loadFigures(20, noWeight).percentOfBodyWeight, 0);
  EXPECT_NEAR(loadFigures(20, noWeight).totalKg, 20, 1e-9);
}

}  // namespace
}  // namespace kinovar::livepage
