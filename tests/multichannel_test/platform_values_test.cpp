// The force-platform test's live values worked out by hand: the forces and the zero, the centre of
// pressure and its path, the standing check, the EMG values and the angles; and how a tick reads
// the platform stream.
#include "link/frame_reader.h"
#include "link/frames.h"
#include "multichannel_test/platform_reader.h"
#include "platform_fixture.h"

namespace kinovar::multichannel_test::testing {
namespace {

class PlatformValuesTest : public PlatformFixture {};

// Cells 1 and 2 lie at -X, 3 and 4 at +X; cells 1 and 4 at -Z, 2 and 3 at +Z. The platform is 45
// by 30, so its half is 22.5 exactly.
TEST_F(PlatformValuesTest, TheCentreOfPressureLiesBetweenTheLoadedCells) {
  struct Case {
    std::array<float, 4> forces;
    float x, z;
  };
  for (const Case c : {Case{{0, 0, 300, 300}, 22.5f, 0}, {{0, 300, 300, 0}, 0, 15},
                       {{400, 0, 0, 0}, -22.5f, -15}, {{100, 100, 100, 100}, 0, 0},
                       {{100, 0, 300, 0}, 11.25f, 7.5f}}) {
    feed(loaded(c.forces), 10);
    EXPECT_FLOAT_EQ(test->live().x, c.x) << c.forces[0] << c.forces[1] << c.forces[2] << c.forces[3];
    EXPECT_FLOAT_EQ(test->live().z, c.z) << c.forces[0] << c.forces[1] << c.forces[2] << c.forces[3];
  }
}

// The path grows by one step per ten frames; frames at or below 100 N show no centre of pressure
// and add nothing, but count in the mean, so the path goes on after a step off.
TEST_F(PlatformValuesTest, TheSwayPathStepsFromMeanToMean) {
  std::vector<std::pair<float, float>> shown;
  test->hooks.sway = [&shown](float x, float z) { shown.emplace_back(x, z); };
  feed(loaded({0, 0, 300, 300}), 10);  // to (22.5, 0) from where the window opened, (0, 0)
  EXPECT_FLOAT_EQ(test->swayPath(), 22.5f);
  feed(loaded({30, 30, 20, 20}), 7);  // 100 N: nobody there
  EXPECT_EQ(shown.size(), 10u);
  feed(loaded({0, 300, 300, 0}), 3);  // the mean of the 3 frames alone: (0, 15)
  EXPECT_FLOAT_EQ(test->live().x, 0);
  EXPECT_FLOAT_EQ(test->live().z, 15);
  EXPECT_FLOAT_EQ(test->swayPath(), 22.5f + std::hypot(22.5f, 15.0f));
  feed(loaded({0, 300, 300, 0}), 10);
  EXPECT_FLOAT_EQ(test->swayPath(), 22.5f + std::hypot(22.5f, 15.0f));
  EXPECT_EQ(shown.size(), 23u);
  EXPECT_EQ(shown.back(), std::make_pair(0.0f, 15.0f));
  // "Center in graph" moves what the graph shows, not the path.
  test->CentreSwayGraph();
  feed(loaded({0, 0, 300, 300}), 10);
  EXPECT_EQ(shown.back(), std::make_pair(22.5f, -15.0f));
  EXPECT_FLOAT_EQ(test->swayPath(), 22.5f + 2 * std::hypot(22.5f, 15.0f));
}

TEST_F(PlatformValuesTest, ZeroingNeedsAPlatform) {
  PlatformTest fresh;
  fresh.onFrame(loaded({200, 200, 200, 200}));
  EXPECT_EQ(fresh.live().total, 0.0f);  // gains 0 until a platform is looked up
  EXPECT_FALSE(fresh.ZeroPlatform());
  EXPECT_EQ(fresh.calibration.cellZero, (std::array<float, 4>{}));
  choose(fresh);
  fresh.onFrame(loaded({200, 200, 200, 200}));
  EXPECT_FLOAT_EQ(fresh.live().total, 800);
  EXPECT_TRUE(fresh.ZeroPlatform());
  EXPECT_EQ(fresh.calibration.cellZero, (std::array<float, 4>{200, 200, 200, 200}));
  fresh.onFrame(loaded({250, 200, 200, 200}));
  EXPECT_FLOAT_EQ(fresh.live().total, 50);
  EXPECT_FLOAT_EQ(fresh.live().force[0], 50);
}

class StandingCheckTest : public PlatformFixture {
 protected:
  // Frames 4 N below and above `weight`, in turn.
  void steady(float weight, int count) {
    for (int i = 0; i < count; ++i) test->onFrame(standing(weight + (i % 2 ? 4.0f : -4.0f)));
  }
};

TEST_F(StandingCheckTest, OneHundredStillTotalsStartTheRecording) {
  press();
  EXPECT_TRUE(test->standingCheckPending());
  EXPECT_EQ(test->infoString(), QStringLiteral("Stand still..."));
  steady(800, 99);
  EXPECT_TRUE(test->standingCheckPending());
  EXPECT_FALSE(test->onFrame(standing(804)));  // the tick ends on the frame that passes
  EXPECT_FALSE(test->standingCheckPending());
  EXPECT_TRUE(test->recording());
  EXPECT_NEAR(test->bodyWeight(), 800, 0.01);
  EXPECT_EQ(test->infoString(), QStringLiteral("Measuring..."));
}

TEST_F(StandingCheckTest, ATotalOutsideTheBandHoldsTheCheckUntilItLeavesTheRing) {
  struct Case {
    const char* name;
    PlatformWords odd;
  };
  for (const Case& c : {Case{"2 % outlier", standing(816)}, {"a step off", standing(0)}}) {
    press();
    steady(800, 49);
    test->onFrame(c.odd);
    steady(800, 99);
    EXPECT_TRUE(test->standingCheckPending()) << c.name;
    steady(800, 1);
    EXPECT_TRUE(test->recording()) << c.name;
    prompts.then(ButtonNo);
    press();
  }
}

// Each check fills its ring anew: the totals of the last one would pass a new one at once, with
// their body weight.
TEST_F(StandingCheckTest, ASecondCheckNeedsOneHundredNewTotals) {
  press();
  steady(800, 100);
  ASSERT_TRUE(test->recording());
  prompts.then(ButtonNo);
  press();
  press();
  steady(600, 99);
  EXPECT_TRUE(test->standingCheckPending());
  test->onFrame(standing(604));
  EXPECT_TRUE(test->recording());
  EXPECT_NEAR(test->bodyWeight(), 600, 0.01);
}

// Frames lost during the check start it again: the person stood still over a hundred frames only
// if none of them was lost. A gap that lost no frame changes nothing.
TEST_F(StandingCheckTest, FramesLostDuringTheCheckStartItAgain) {
  struct Case {
    const char* name;
    StreamGap gap;
    int framesToPass;  // after the gap
  };
  for (const Case& c : {Case{"a frame lost", {.damagedFrames = 1, .lostFrames = 1}, 100},
                        Case{"an overrun", {.overrun = true}, 100},
                        Case{"noise that lost no frame", {.droppedBytes = 3}, 40}}) {
    press();
    steady(800, 60);
    test->streamGap(c.gap);
    steady(800, c.framesToPass - 1);
    EXPECT_TRUE(test->standingCheckPending()) << c.name;
    steady(800, 1);
    EXPECT_TRUE(test->recording()) << c.name;
    prompts.then(ButtonNo);
    press();
  }
}

TEST_F(StandingCheckTest, ARefusedStartLeavesNoCheckPending) {
  press();
  steady(800, 50);
  choices.person = 0;
  press();
  EXPECT_FALSE(test->standingCheckPending());
  steady(800, 200);
  EXPECT_FALSE(test->recording());
}

TEST_F(PlatformValuesTest, EmgValuesByDisplayMode) {
  PlatformSettings& s = test->settings;
  s.emgInUse = {true, true, true, false, true, true, true, true};
  s.emgReference = {1500, 3000, 0, 1500, 1500, 1500, 1500, 1500};
  test->onFrame(loaded({}, 1500));
  EXPECT_FLOAT_EQ(test->live().emg[0], 0.1f);  // 1500 / 15000 mV
  EXPECT_EQ(test->live().emg[3], 0.0f);        // not in use
  s.emgMode = EmgMode::Percent;
  test->onFrame(loaded({}, 1500));
  EXPECT_FLOAT_EQ(test->live().emg[0], 100);  // at its maximum
  EXPECT_FLOAT_EQ(test->live().emg[1], 50);
  EXPECT_EQ(test->live().emg[2], 0.0f);  // a maximum of 0
}

TEST_F(PlatformValuesTest, NormalisingSetsTheMaximaOfTheChannelsInUse) {
  test->settings.emgInUse = {true, false, false, false, false, false, false, true};
  test->settings.emgReference.fill(7);
  int beeps = 0;
  test->hooks.normalisationFinished = [&beeps] { ++beeps; };
  test->NormalizeSelected();
  EXPECT_EQ(test->emgInstruction(), QStringLiteral("Hold..."));
  for (int k = 0; k < 300; ++k) test->onFrame(loaded({}, uint16_t(k % 2 ? 1001 : 1000)));
  EXPECT_EQ(beeps, 0);
  test->onFrame(loaded({}, 9999));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(test->emgInstruction(), QStringLiteral("Finished!"));
  EXPECT_EQ(test->settings.emgReference, (std::array<int32_t, 8>{1000, 7, 7, 7, 7, 7, 7, 1000}));
}

TEST_F(PlatformValuesTest, CalibrateMakesTheAngleReadItsTarget) {
  test->settings.angleInUse = {true, true};
  test->settings.angleTarget = {90, 45};
  test->calibration.angle = {AngleCalibration{.gain = 0.1f, .sensorOffset = 100},
                             AngleCalibration{.gain = 0.2f, .sensorOffset = 0}};
  feed(loaded({}, 1500), 5);  // the smoothing's five words
  EXPECT_FLOAT_EQ(test->live().angle1, 140);
  test->CalibrateAngle(1);
  test->CalibrateAngle(2);
  feed(loaded({}, 1500), 2);
  EXPECT_FLOAT_EQ(test->live().angle1, 90);
  EXPECT_FLOAT_EQ(test->live().angle2, 45);
}

// The serial unit has no second angle and no EMG 5 to 8; its angle is not smoothed.
TEST_F(PlatformValuesTest, TheSerialUnitHasOneAngleAndFourEmgChannels) {
  test->settings.angleInUse = {true, true};
  test->settings.emgInUse.fill(true);
  test->settings.emgDivisor = emgDivisor(true);
  test->calibration.angle = {AngleCalibration{.gain = 1}, AngleCalibration{.gain = 1}};
  std::vector<float> angle2;
  test->hooks.angle2 = [&angle2](float a) { angle2.push_back(a); };
  ComFrame frame;
  for (uint16_t w = 0; w < 9; ++w) frame.words[w] = uint16_t(1000 * (w + 1));
  const PlatformWords words = platformWords(frame);
  EXPECT_EQ(words.cells, (std::array<uint16_t, 4>{9000, 8000, 7000, 6000}));
  test->onFrame(words);
  EXPECT_FLOAT_EQ(test->live().angle1, 5000);
  EXPECT_EQ(test->live().angle2, 0.0f);
  EXPECT_TRUE(angle2.empty());
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(test->live().emg[i], i < 4 ? float(i + 1) : 0.0f) << i;
}

TEST(PlatformReading, TheUsbFrameGivesItsCellsInTheirOrder) {
  UnitFrameF frame;
  frame.ad = {11, 22, 33, 44};
  EXPECT_EQ(platformWords(frame).cells, (std::array<uint16_t, 4>{33, 22, 11, 44}));
}

// A tick reads while more than 90 bytes (USB) or 38 bytes (serial) wait.
TEST_F(PlatformValuesTest, ATickReadsWhileMoreThanTheRuleWaits) {
  struct Case {
    int kvType;
    size_t queued;
    int frames;
  };
  for (const Case c : {Case{5, 90, 0}, {5, 91, 1}, {5, 31 * 10, 8}, {1, 38, 0}, {1, 39, 1}, {1, 19 * 10, 8}}) {
    unitLink().kvType = c.kvType;
    const size_t frameBytes = c.kvType == 1 ? 1 + kPayloadCom : 1 + kPayloadF;
    std::vector<uint8_t> bytes(c.queued, 0);
    for (size_t at = 0; at < bytes.size(); at += frameBytes) bytes[at] = kUnitSyncByte;
    QueuedBytes queue;
    queue.add(bytes);
    FrameReader reader({}, queue);
    EXPECT_EQ(ReadPlatformTestFrames(*test, reader).frames, c.frames) << c.kvType << " " << c.queued;
  }
}

// A frame whose bytes come in two ticks is read whole once they are there; the check that passes
// ends its tick and the frames after it wait for the next.
TEST_F(PlatformValuesTest, FramesAcrossTicks) {
  std::vector<uint8_t> stream;
  const auto frame = [&stream](uint16_t cellWord) {
    stream.push_back(kUnitSyncByte);
    for (int w = 0; w < 15; ++w) {
      const uint16_t value = w >= 9 && w <= 12 ? cellWord : 0;
      stream.push_back(uint8_t(value));
      stream.push_back(uint8_t(value >> 8));
    }
  };
  for (int k = 0; k < 160; ++k) frame(1200);
  QueuedBytes queue;
  FrameReader reader({}, queue);
  queue.add(std::span(stream).first(31 * 3 + 10));
  EXPECT_EQ(ReadPlatformTestFrames(*test, reader).frames, 1);
  queue.add(std::span(stream).subspan(31 * 3 + 10, 21));
  EXPECT_EQ(ReadPlatformTestFrames(*test, reader).frames, 1);
  EXPECT_FLOAT_EQ(test->live().total, 800);
  press();
  queue.add(std::span(stream).subspan(31 * 4));
  EXPECT_EQ(ReadPlatformTestFrames(*test, reader).frames, 100);
  EXPECT_TRUE(test->recording());
  EXPECT_EQ(ReadPlatformTestFrames(*test, reader).frames, 158 - 100 - 2);
  EXPECT_EQ(test->samples(), 56);
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
