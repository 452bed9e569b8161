/*
 * Tests the live page configuration setters and conversions. Each setter checks its index, kind
 * and text pointers and returns false, changing nothing, on a bad argument. The setters cut texts
 * to their field sizes on UTF-8 character boundaries and switch on what they set. resetConfig
 * restores the defaults, and setGeneral works out the body weight share from the weight and the
 * percent.
 */
#include "livepage/config.h"

#include "core/decimal_rounding.h"
#include "livepage/conversions.h"

#include <gtest/gtest.h>

namespace kinovar::livepage {
namespace {

// cutUtf8 keeps at most limit bytes and drops any character whose bytes would not all fit, so a
// limit inside a multi-byte sequence gives a shorter result. Five bytes of three two-byte letters
// keep two letters, four bytes.
TEST(CutUtf8, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    size_t limit;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 5, "\xC3\xA4\xC3\xB6"},  // three two-byte letters into 5 bytes
      {"a\xE2\x82\xAC", 3, "a"},                             // a euro sign does not fit behind "a"
      {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80x", 2, ""},                          // a four-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(cutUtf8(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

// After channels and sensors have been switched on and the axis and choices changed, resetConfig
// turns every channel and sensor off. It sets every EMG gain to 1, chosenKind to 0, option to 1,
// scale mode to 2, lead-in to 0 and helpContext to 33.
TEST(Config, ResetGivesTheDefaults) {
  Config config;
  ASSERT_TRUE(setEmgChannel(config, 2, 500, "Vastus"));
  ASSERT_TRUE(setSensor(config, kEncoder, 10000, 0, 0, "Encoder", ""));
  ASSERT_TRUE(setAxis(config, 2, 3, 2, 1, 1, 200, 7));
  config.chosenKind = 3;
  config.option = 2;
  resetConfig(config);
  for (const EmgChannel& channel : config.emg) {
    EXPECT_FALSE(channel.on);
    EXPECT_EQ(channel.gain, 1);
  }
  EXPECT_FALSE(config.encoder.on);
  EXPECT_EQ(config.encoder.a, 0);
  EXPECT_FALSE(config.force.on || config.accelerometer.on || config.angle[0].on || config.angle[1].on);
  EXPECT_EQ(config.chosenKind, 0);
  EXPECT_EQ(config.option, 1);
  EXPECT_EQ(config.axis.scaleMode, 2);
  EXPECT_EQ(config.axis.leadIn, 0);
  EXPECT_EQ(config.helpContext, 33);
}

// Text indexes -1 and 95 are refused while 0 and 94 are kept. EMG channels 0 and 5 and sensor
// kinds 4 and 10 are refused, as is a null name, unit or general text for the calls shown.
// Afterwards only the two accepted texts differ from a fresh Config.
TEST(Config, OutOfRangeArgumentsAndNullTextsChangeNothing) {
  Config config;
  EXPECT_TRUE(setText(config, 0, "File"));
  EXPECT_TRUE(setText(config, 94, "Tests"));
  EXPECT_FALSE(setText(config, -1, "x"));
  EXPECT_FALSE(setText(config, 95, "x"));
  EXPECT_FALSE(setText(config, 5, nullptr));
  EXPECT_FALSE(setEmgChannel(config, 0, 10, "x"));
  EXPECT_FALSE(setEmgChannel(config, 5, 10, "x"));
  EXPECT_FALSE(setEmgChannel(config, 1, 10, nullptr));
  EXPECT_FALSE(setSensor(config, 4, 1, 1, 1, "x", "u"));
  EXPECT_FALSE(setSensor(config, 10, 1, 1, 1, "x", "u"));
  EXPECT_FALSE(setSensor(config, kAngle1, 1, 1, 1, "x", nullptr));
  EXPECT_FALSE(setSensor(config, kForce, 1, 1, 0, nullptr, ""));
  EXPECT_FALSE(setGeneral(config, 1, 2, 3, nullptr, "", 80, 50, 1, 0));

  Config expected;
  expected.texts[0] = "File";
  expected.texts[94] = "Tests";
  EXPECT_EQ(config.texts, expected.texts);
  EXPECT_FALSE(config.emg[0].on || config.angle[0].on || config.force.on);
  EXPECT_EQ(config.general.firstTest, 0);
  // A sensor kind without a unit text needs none.
  EXPECT_TRUE(setSensor(config, kEncoder, 5000, 0, 0, "Encoder", nullptr));
}

// Texts and units are cut to 30 bytes, and channel and sensor names to 20.
TEST(Config, TextsAndNamesAreCutToTheirFields) {
  Config config;
  const std::string longText(40, 't');
  const std::string longName(25, 'n');
  ASSERT_TRUE(setText(config, 21, longText.c_str()));
  ASSERT_TRUE(setEmgChannel(config, 1, 100, longName.c_str()));
  ASSERT_TRUE(setSensor(config, kAngle2, 1, 2, 3, longName.c_str(), longText.c_str()));
  EXPECT_EQ(config.texts[21], std::string(30, 't'));
  EXPECT_EQ(config.emg[0].name, std::string(20, 'n'));
  EXPECT_EQ(config.angle[1].name, std::string(20, 'n'));
  EXPECT_EQ(config.angle[1].unit, std::string(30, 't'));
}

// Each setSensor call switches on only its own sensor and stores its three figures, so angle[1]
// stays off after angle[0] is set.
TEST(Config, SensorsAreStoredAndSwitchedOn) {
  Config config;
  ASSERT_TRUE(setSensor(config, kAngle1, 0.5f, 10, -2, "Knee", "deg"));
  ASSERT_TRUE(setSensor(config, kForce, 2, 200, 99, "Load cell", "ignored"));
  ASSERT_TRUE(setSensor(config, kAccelerometer, 0.1f, 100, 0, "Acc", ""));
  ASSERT_TRUE(setSensor(config, kEncoder, 10000, 0, 0, "Encoder", ""));
  EXPECT_TRUE(config.angle[0].on);
  EXPECT_EQ(config.angle[0].c, -2);
  EXPECT_EQ(config.angle[0].unit, "deg");
  EXPECT_FALSE(config.angle[1].on);
  EXPECT_TRUE(config.force.on);
  EXPECT_EQ(config.force.a, 2);
  EXPECT_EQ(config.force.b, 200);
  EXPECT_TRUE(config.accelerometer.on);
  EXPECT_EQ(config.encoder.a, 10000);
}

// The first setAxis call leaves scale mode 2, with lead-in and value at 0, and keeps the gain of
// 250. The second call stores scale mode 1, lead-in 200 and value 9, and sets every EMG gain to
// 100000. It leaves the on flags as they were: channel 3 on, channel 2 off.
TEST(Config, AxisTakesScaleModeLeadInAndValueOnlyWithEmg) {
  Config config;
  ASSERT_TRUE(setEmgChannel(config, 1, 250, "A"));
  ASSERT_TRUE(setEmgChannel(config, 3, 750, "C"));
  ASSERT_TRUE(setAxis(config, 2, 2, 1, 0, 1, 200, 9));
  EXPECT_EQ(config.axis.forceGraph, 2);
  EXPECT_EQ(config.axis.graphMode, 2);
  EXPECT_EQ(config.axis.scaleMode, 2);
  EXPECT_EQ(config.axis.leadIn, 0);
  EXPECT_EQ(config.axis.value, 0);
  // Channel 1 is stored at emg[0].
  EXPECT_EQ(config.emg[0].gain, 250);

  ASSERT_TRUE(setAxis(config, 1, 1, 2, 1, 1, 200, 9));
  EXPECT_EQ(config.axis.scaleMode, 1);
  EXPECT_EQ(config.axis.leadIn, 200);
  EXPECT_EQ(config.axis.value, 9);
  for (const EmgChannel& channel : config.emg) EXPECT_EQ(channel.gain, 100000);
  EXPECT_TRUE(config.emg[2].on);
  EXPECT_FALSE(config.emg[1].on);
}

// The share is weight times percent over 100, so 80 kg at 45 % gives 36. The third argument
// becomes lastTestNumber.
TEST(Config, GeneralComputesTheBodyWeightShareAndStartsTheTestCounter) {
  Config config;
  ASSERT_TRUE(setGeneral(config, 11, 12, 41, "one", "two", 80, 45, 2, 99));
  EXPECT_DOUBLE_EQ(config.general.bodyWeightShare, 36.0);
  EXPECT_EQ(config.lastTestNumber, 41);
  EXPECT_EQ(config.general.loadUnit, 2);
  EXPECT_EQ(config.general.text2, "two");
  EXPECT_EQ(config.general.value, 99);
}

// The share and the total the page shows are worked out on the decimals the host typed, so a figure
// on a half rounds as its decimal reads: 75 % of 40.6 kg is 30.45 kg, not the 30.4499989 of the
// floats' binary values.
TEST(Config, TheBodyWeightShareIsWorkedOutOnTheTypedDecimals) {
  struct Row {
    float bodyWeight, percent;
    double external, share, total;  // shown at one place
  };
  // 40.6 kg at 75 % is 30.45, shown as 30.5. Adding 20 gives 50.45, shown as 50.5, and adding 0.5
  // gives 30.95, shown as 31.0. A zero weight gives a zero share, so the total is the external
  // load alone.
  const Row rows[] = {{40.6f, 75, 20, 30.5, 50.5}, {40.6f, 75, 0.5, 30.5, 31.0}, {0, 75, 20, 0, 20}};
  for (const Row& r : rows) {
    Config config;
    ASSERT_TRUE(setGeneral(config, 0, 0, 1, "", "", r.bodyWeight, r.percent, 1, 0));
    // Compared after rounding to one place, so only the decimal reading counts and not the float's
    // binary value.
    EXPECT_EQ(roundedToPlaces(config.general.bodyWeightShare, 1), r.share) << r.bodyWeight;
    EXPECT_EQ(roundedToPlaces(loadFigures(r.external, config.general).totalKg, 1), r.total) << r.external;
  }
}

}  // namespace
}  // namespace kinovar::livepage
