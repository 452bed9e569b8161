// The live values of the advanced test frame by frame: the encoder as velocity, revolutions or
// energy at either rate, the A/D channels as force or acceleration, the angle after "Calibrate",
// the EMG references of "Normalize selected" and the EMG in mV or percent. And the reading of the
// frames: noise between frames and a frame split over two ticks.
#include "link/frame_rules.h"
#include "multichannel_test/advanced_reader.h"
#include "advanced_fixture.h"

namespace kinovar::multichannel_test::testing {
namespace {

class AdvancedValuesTest : public AdvancedFixture {
 protected:
  void frame(ChannelWords w) { test->onFrame(w); }
  static ChannelWords encoderAt(uint16_t word) {
    ChannelWords w;
    w.words[size_t(Channel::Encoder)] = word;
    return w;
  }
};

TEST_F(AdvancedValuesTest, TheEncoder) {
  struct Case {
    const char* name;
    bool inUse;
    int16_t type;
    bool energy;
    uint32_t ticks;
    int rate;
    uint16_t from, to;
    double expected;
  };
  for (const Case& c : {
           Case{"a linear step across 65535 is +1", true, 1, false, 100, 100, 65535, 0, 1.0},
           Case{"linear backwards", true, 1, false, 1000, 100, 10, 0, -1.0},
           Case{"rotary 10 rev/s", true, 2, false, 1000, 100, 0, 100, 10.0},
           Case{"rotary 10 rev/s at 1 kHz", true, 2, false, 1000, 1000, 0, 10, 10.0},
           Case{"rotary turning back counts as forward", true, 2, false, 1000, 100, 100, 0, 10.0},
           Case{"no type chosen reads as rotary", true, 0, false, 1000, 100, 0, 100, 10.0},
           Case{"flywheel energy, J", true, 2, true, 1000, 100, 0, 100, 0.1105 * 62.83 * 62.83 / 2},
           Case{"no ticks", true, 1, false, 0, 100, 0, 100, 0.0},
           Case{"not in use", false, 1, false, 1000, 100, 0, 100, 0.0},
       }) {
    test->settings.encoderInUse = c.inUse;
    test->settings.encoderType = c.type;
    test->settings.flywheelEnergy = c.energy;
    test->settings.wheelInertia = 0.1105f;
    test->settings.rate = c.rate;
    test->calibration.ticksPerMetre = c.ticks;
    frame(encoderAt(c.from));
    frame(encoderAt(c.to));
    EXPECT_NEAR(test->live().velocity, c.expected, 1e-4) << c.name;
  }
  test->settings.encoderInUse = true;
  test->settings.encoderType = 2;
  test->settings.flywheelEnergy = true;
  frame(encoderAt(0));
  frame(encoderAt(100));
  EXPECT_NEAR(test->live().velocity, 218.1, 0.05);
}

// The first frame after the window opens compares the encoder word with 0.
TEST_F(AdvancedValuesTest, TheFirstFrameStepsFromZero) {
  frame(encoderAt(5));
  EXPECT_NEAR(test->live().velocity, 5 * 100 / 1000.0, 1e-6);
}

// No speed is taken across frames the line lost while nothing records: the frame after the gap
// shows 0, the one after it its own step again. A gap that lost no frame changes nothing.
TEST_F(AdvancedValuesTest, NoSpeedAcrossLostFrames) {
  test->settings.encoderType = 1;
  test->calibration.ticksPerMetre = 1000;
  struct Case {
    const char* name;
    StreamGap gap;
    double afterGap;
  };
  for (const Case& c : {Case{"two frames lost", {.damagedFrames = 2, .lostFrames = 2}, 0.0},
                        Case{"an overrun", {.overrun = true}, 0.0},
                        Case{"noise that lost no frame", {.droppedBytes = 3}, 5.0}}) {
    frame(encoderAt(100));
    test->streamGap(c.gap);
    frame(encoderAt(150));
    EXPECT_EQ(test->live().velocity, c.afterGap) << c.name;
    frame(encoderAt(160));
    EXPECT_NEAR(test->live().velocity, 1.0, 1e-6) << c.name;
  }
}

TEST_F(AdvancedValuesTest, TheAnalogueChannels) {
  struct Case {
    std::array<bool, 2> inUse;
    std::array<int16_t, 2> type;
    float force1, acceleration, force2;
  };
  test->calibration.adGain = {2, 3, 0, 0};
  test->calibration.adOffset = {100, 200, 0, 0};
  ChannelWords w;
  w.words[size_t(Channel::Ad1)] = 150;
  w.words[size_t(Channel::Ad2)] = 210;
  for (const Case& c : {Case{{true, true}, {2, 2}, 100, 0, 30}, Case{{true, true}, {5, 5}, 0, 100, 0},
                        Case{{false, false}, {2, 2}, 0, 0, 0}, Case{{true, true}, {5, 2}, 0, 100, 30}}) {
    test->settings.adInUse = {c.inUse[0], c.inUse[1], false, false};
    test->settings.adType = c.type;
    frame(w);
    EXPECT_FLOAT_EQ(test->live().force1, c.force1);
    EXPECT_FLOAT_EQ(test->live().acceleration, c.acceleration);
    EXPECT_FLOAT_EQ(test->live().force2, c.force2);
  }
  // "= 0": the channel reads 0 under the present load.
  test->settings.adType = {2, 2};
  EXPECT_FLOAT_EQ(test->ZeroAdChannel(1, 120), 30);
  frame(w);
  EXPECT_FLOAT_EQ(test->live().force1, 0);
}

// The serial unit's angle words are not smoothed, so each frame shows its own word.
TEST_F(AdvancedValuesTest, AnAngleShowsItsTargetFromTheFrameAfterCalibrate) {
  test->settings.angleInUse = {true, false};
  test->calibration.angle[0] = {.gain = 0.5f, .sensorOffset = 100, .calibration = 0};
  ChannelWords w;
  w.serial = true;
  w.words[size_t(Channel::Angle1)] = 1000;
  frame(w);
  EXPECT_FLOAT_EQ(test->live().angle1, 450);
  test->CalibrateAngle(1);
  frame(w);
  EXPECT_FLOAT_EQ(test->live().angle1, 450);
  frame(w);
  EXPECT_FLOAT_EQ(test->live().angle1, 90);
  test->settings.angleTarget[0] = 45;
  test->CalibrateAngle(1);
  w.words[size_t(Channel::Angle1)] = 1200;
  frame(w);
  frame(w);
  EXPECT_FLOAT_EQ(test->live().angle1, 45);
  // An angle not in use keeps its last value.
  test->settings.angleInUse = {false, false};
  w.words[size_t(Channel::Angle1)] = 3000;
  frame(w);
  EXPECT_FLOAT_EQ(test->live().angle1, 45);
}

// Three seconds at the rate in use; the serial unit sums EMG 1 to 4 only.
TEST_F(AdvancedValuesTest, NormalisingTakesTheMeanOfThreeSeconds) {
  for (const int rate : {100, 1000}) {
    test->settings.rate = rate;
    test->settings.emgInUse = {true, true, false, false, false, false, false, true};
    test->settings.emgReference = {};
    int finished = 0;
    test->hooks.normalisationFinished = [&finished] { ++finished; };
    test->NormalizeSelected();
    EXPECT_EQ(test->emgInstruction(), QStringLiteral("Hold..."));
    for (int k = 0; k < 3 * rate; ++k) {
      ChannelWords w;
      w.words[size_t(emgChannel(1))] = uint16_t(k % 2 == 0 ? 100 : 301);  // mean 200.5
      w.words[size_t(emgChannel(2))] = 4000;
      w.words[size_t(emgChannel(8))] = 60000;
      frame(w);
    }
    EXPECT_EQ(finished, 0);
    frame(ChannelWords{});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(test->emgInstruction(), QStringLiteral("Finished!"));
    EXPECT_EQ(test->settings.emgReference, (std::array<int32_t, 8>{200, 4000, 0, 0, 0, 0, 0, 60000})) << rate;
  }
}

TEST_F(AdvancedValuesTest, EmgInMillivoltsOrPercent) {
  test->settings.emgInUse = {true, true, false, false, false, false, false, false};
  test->settings.emgReference = {300, 0, 0, 0, 0, 0, 0, 0};
  ChannelWords w;
  w.words[size_t(emgChannel(1))] = 150;
  w.words[size_t(emgChannel(2))] = 1500;
  w.words[size_t(emgChannel(3))] = 1500;
  test->settings.emgMode = EmgMode::Percent;
  frame(w);
  EXPECT_FLOAT_EQ(test->live().emg[0], 50);
  EXPECT_FLOAT_EQ(test->live().emg[1], 0);  // a reference of 0
  EXPECT_FLOAT_EQ(test->live().emg[2], 0);  // not in use
  test->settings.emgMode = EmgMode::Millivolts;
  frame(w);
  EXPECT_FLOAT_EQ(test->live().emg[1], 0.1f);
}

// Noise after a frame costs that frame (on a line that is never idle it may be two halves); a frame
// split over two ticks is read whole on the second; every other word reaches the test in order.
TEST_F(AdvancedValuesTest, NoiseAndASplitFrame) {
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Advanced, false), queue);
  std::vector<uint16_t> seen;
  test->settings.encoderInUse = false;
  test->settings.adInUse = {true, false, false, false};
  test->calibration.adGain = {1, 0, 0, 0};
  test->hooks.force1 = [&seen](float v) { seen.push_back(uint16_t(v)); };
  const auto frameBytes = [](uint16_t ad1) {
    std::vector<uint8_t> f(31, 0);
    f[0] = kUnitSyncByte;
    f[1 + 2 * 9] = uint8_t(ad1);
    f[2 + 2 * 9] = uint8_t(ad1 >> 8);
    return f;
  };
  std::vector<uint8_t> stream;
  for (uint16_t k = 1; k <= 6; ++k) {
    const std::vector<uint8_t> f = frameBytes(uint16_t(k * 1000 + 0xE9));
    stream.insert(stream.end(), f.begin(), f.end());
    if (k == 3) stream.insert(stream.end(), {0x00, 0x55, 0x13});
  }
  const size_t cut = 31 * 4 + 3 + 15;  // inside the fifth frame
  queue.add(std::span(stream.data(), cut));
  ReadAdvancedFrames(*test, reader);
  EXPECT_EQ(seen.size(), 2u);  // the third is followed by noise; the fourth waits: less than 62 bytes
  queue.add(std::span(stream.data() + cut, stream.size() - cut));
  ReadAdvancedFrames(*test, reader);
  EXPECT_EQ(seen, (std::vector<uint16_t>{1233, 2233, 4233, 5233}));
  EXPECT_EQ(reader.doubtfulFrames(), 1u);
  EXPECT_EQ(reader.droppedBytes(), 3u);
  EXPECT_EQ(reader.pendingBytes(), 31u);
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
