// The flywheel's repetition detector on hand-made encoder counts: steps across the counter's wrap,
// arming on reversals and rests, the spin filter, the work and power of a repetition, the end of a
// set and the count-down clock; and the settings it is read with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "field_test/spin_detector.h"
#include "field_test/spin_setup.h"
#include "platform/settings_store.h"
#include "support/register_fixture.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {
namespace {

constexpr int32_t kTicks = 100;  // per revolution: a step of 1 tick per frame is 1 rev/s

struct Feed {
  SpinDetector detector;
  uint16_t word = 0;
  std::vector<SpinFrameEvents> events;

  Feed() {
    detector.setup = {.ticksPerRevolution = kTicks, .inertia = 0.05F, .spinFilter = 3.0F, .setPause = 60};
    detector.onFrame(0);  // the first frame: from 0 to 0, at rest
  }
  // Frames that each move the wheel by `step` ticks.
  void steps(const std::vector<int>& list) {
    for (int step : list) {
      word = uint16_t(word + step);
      events.push_back(detector.onFrame(word));
    }
  }
  void rest(int frames) {
    for (int i = 0; i < frames; ++i) events.push_back(detector.onFrame(word));
  }
};

TEST(SpinDetector, StepsAndArming) {
  struct Case {
    const char* what;
    uint16_t start;
    std::vector<int> steps;
    int32_t position;
    bool armed;
    float peak;
  };
  const std::vector<Case> cases = {
      {"65535 to 0 is one tick on", 65535, {1}, 1, true, 1.0F},
      {"0 to 65535 is one tick back", 0, {-1}, -1, true, 1.0F},
      {"a rest frame re-arms and clears the peak", 0, {5, 8, 0}, 13, true, 0.0F},
      {"a reversal re-arms", 0, {5, 8, -2}, 11, true, 2.0F},
      {"faster than 20 rev/s counts 0", 0, {21 * kTicks / 10 * 10}, 2100, true, 0.0F},
  };
  for (const Case& c : cases) {
    SpinDetector d;
    d.setup.ticksPerRevolution = kTicks;
    d.onFrame(c.start);  // the first frame's jump from 0
    uint16_t word = c.start;
    int32_t before = d.position();
    for (int step : c.steps) {
      word = uint16_t(word + step);
      d.onFrame(word);
    }
    EXPECT_EQ(d.position() - before, c.position) << c.what;
    EXPECT_EQ(d.armed(), c.armed) << c.what;
    EXPECT_FLOAT_EQ(d.peak(), c.peak) << c.what;
  }
}

TEST(SpinDetector, TheFirstFramesJumpCountsNoSpeed) {
  SpinDetector d;
  d.setup.ticksPerRevolution = kTicks;
  d.onFrame(30000);
  EXPECT_EQ(d.position(), 30000);
  EXPECT_FLOAT_EQ(d.speed(), 0.0F);
  EXPECT_TRUE(d.rows().empty());
}

// The wheel stands wherever it stood when the stream began: the first pull is timed and measured
// alike whatever that count, and the first word makes no pull of its own (10 ticks from 0 would
// read as 10 rev/s, above the filter).
TEST(SpinDetector, TheFirstPullDoesNotDependOnTheCountTheWheelStoodAt) {
  std::vector<SpinRepetition> firsts;
  for (const uint16_t standing : {uint16_t(0), uint16_t(10), uint16_t(2004), uint16_t(65000), uint16_t(65530)}) {
    SpinDetector d;
    d.setup = {.ticksPerRevolution = kTicks, .inertia = 0.05F, .spinFilter = 3.0F, .setPause = 60};
    uint16_t word = standing;
    for (int i = 0; i < 50; ++i) d.onFrame(word);
    for (const int step : {2, 4, 6, 8, 7, 6}) d.onFrame(word = uint16_t(word + step));
    ASSERT_EQ(d.rows().size(), 1u) << "standing at " << standing;
    firsts.push_back(d.rows()[0]);
  }
  for (const SpinRepetition& first : firsts) {
    EXPECT_FLOAT_EQ(first.time, firsts[0].time);
    EXPECT_FLOAT_EQ(first.power, firsts[0].power);
    EXPECT_FLOAT_EQ(first.work, firsts[0].work);
  }
}

TEST(SpinDetector, ARepetitionEndsBelowEightyPercentOfAPeakAboveTheFilter) {
  Feed f;
  f.steps({2, 4, 6, 8, 7, 6});  // peak 8 rev/s on the fourth frame; 6 < 6.4 ends it
  ASSERT_EQ(f.detector.rows().size(), 1u);
  const SpinRepetition& row = f.detector.rows()[0];
  EXPECT_EQ(row.repNo, 1);
  const double work = 0.05 * std::pow(6.283 * 8, 2) / 2;
  EXPECT_NEAR(row.work, work, 1e-4);
  EXPECT_FLOAT_EQ(row.time, 0.03F);  // armed on the first step, the peak three frames later
  EXPECT_NEAR(row.power, work / 0.03, 1e-2);
  EXPECT_TRUE(f.events.back().repetition);
  EXPECT_TRUE(f.events.back().firstOfList);
  EXPECT_FALSE(f.detector.armed());
  EXPECT_EQ(f.detector.timeClock(), 59 * 100);  // the clock starts at SetPause and steps at once
}

TEST(SpinDetector, APeakNotAboveTheFilterAddsNoRow) {
  Feed f;
  f.steps({1, 2, 3, 2, 1});  // peak 3.0, the filter is 3.0
  EXPECT_TRUE(f.detector.rows().empty());
  f.detector.setup.spinFilter = 2.9F;
  f.steps({-1, -2, -3, -2});
  EXPECT_EQ(f.detector.rows().size(), 1u);
}

TEST(SpinDetector, APeakOnTheArmingFrameGivesPowerZero) {
  Feed f;
  f.steps({9, 1});  // armed and at its peak on the same frame
  ASSERT_EQ(f.detector.rows().size(), 1u);
  EXPECT_FLOAT_EQ(f.detector.rows()[0].time, 0.0F);
  EXPECT_FLOAT_EQ(f.detector.rows()[0].power, 0.0F);
  EXPECT_GT(f.detector.rows()[0].work, 0.0F);
}

TEST(SpinDetector, NoTicksPerRevolutionGivesNoSpeed) {
  Feed f;
  f.detector.setup.ticksPerRevolution = 0;
  f.steps({5, 10, 2});
  EXPECT_FLOAT_EQ(f.detector.speed(), 0.0F);
  EXPECT_TRUE(f.detector.rows().empty());
}

TEST(SpinDetector, ASetEndsAfterThreeQuartersOfThePauseAndFiveQuietSeconds) {
  struct Case {
    int32_t setPause;
    int framesToEnd;  // the quiet frame the set ends on, counted from 0
  };
  // max(0.75 x SetPause, 5) s: 5 s for 6 s (4.5 s is less), 45 s for 60 s.
  for (const Case& c : {Case{6, 499}, Case{60, 4500}, Case{10, 750}}) {
    Feed f;
    f.detector.setup.setPause = c.setPause;
    f.steps({2, 6, 8, 7, 5});
    ASSERT_EQ(f.detector.rows().size(), 1u);
    f.events.clear();
    f.rest(c.framesToEnd + 1);
    int endedAt = -1;
    for (size_t i = 0; i < f.events.size(); ++i)
      if (f.events[i].setEnded) {
        endedAt = int(i);
        break;
      }
    EXPECT_EQ(endedAt, c.framesToEnd) << c.setPause;
  }
}

StreamGap framesLost(uint64_t frames) {
  StreamGap gap;
  gap.damagedFrames = frames;
  gap.lostFrames = frames;
  return gap;
}

// Frames lost on the line and counted pass on the clock as the frames seen do.
TEST(SpinDetector, TheClockStepsASecondEveryHundredFramesSeenOrLostDownToZero) {
  Feed f;
  f.detector.setup.setPause = 3;
  f.steps({2, 6, 8, 7, 5});
  EXPECT_EQ(f.detector.timeClock(), 200);
  f.rest(99);
  EXPECT_EQ(f.detector.timeClock(), 200);
  f.rest(1);
  EXPECT_EQ(f.detector.timeClock(), 100);
  f.rest(50);
  f.detector.streamGap(framesLost(49));
  f.rest(1);
  EXPECT_EQ(f.detector.timeClock(), 0);
}

TEST(SpinDetector, AResetEmptiesTheListButKeepsThePosition) {
  Feed f;
  f.steps({2, 6, 8, 7, 5});
  const int32_t position = f.detector.position();
  f.detector.resetSet();
  EXPECT_TRUE(f.detector.rows().empty());
  EXPECT_EQ(f.detector.repNo(), 0);
  EXPECT_EQ(f.detector.position(), position);
  f.steps({-2, -6, -8, -7, -5});
  ASSERT_EQ(f.detector.rows().size(), 1u);
  EXPECT_EQ(f.detector.rows()[0].repNo, 1);
}

// What a gap drops depends on where it finds the wheel: a pull under way is dropped at once; at
// rest, or turned the other way since the last pull, nothing, unless the wheel turns out pulled
// past the spin filter before a reversal or a rest is seen after the gap (the pull began in the
// frames lost); noise that lost nothing, nothing. The step across the gap arms no repetition.
TEST(SpinDetector, AGapDropsThePullItMayHaveCutAndTellsItOnce) {
  StreamGap noise;
  noise.droppedBytes = 3;
  struct Case {
    const char* what;
    std::vector<int> before;
    StreamGap gap;
    std::vector<int> after;
    int drops;
    std::vector<float> times;  // to the peak, of the rows listed
  };
  const Case cases[] = {
      {"a pull under way", {2, 6, 8}, framesLost(1), {7, 5, 0, 0}, 1, {}},
      {"at rest, resting on", {0, 0}, framesLost(1), {0, 2, 6, 8, 7, 5}, 0, {0.02F}},
      {"at rest, a pull begun in the frames lost", {0, 0}, framesLost(2), {6, 8, 7, 5, 0, 0}, 1, {}},
      {"noise between two frames of a pull", {2, 6}, noise, {8, 7, 5}, 0, {0.02F}},
      {"after a pull, a pull back begun in the frames lost", {2, 6, 8, 7, 5}, framesLost(2), {-6, -8, -7, -5}, 1,
       {0.02F}},
  };
  for (const Case& c : cases) {
    Feed f;
    f.steps(c.before);
    int drops = f.detector.streamGap(c.gap).repetitionDropped ? 1 : 0;
    f.steps(c.after);
    for (const SpinFrameEvents& e : f.events) drops += e.repetitionDropped ? 1 : 0;
    EXPECT_EQ(drops, c.drops) << c.what;
    std::vector<float> times;
    for (const SpinRepetition& r : f.detector.rows()) times.push_back(r.time);
    EXPECT_EQ(times, c.times) << c.what;
  }
}

class SpinSetupTest : public kinovar::testing::RegisterFixture {};

TEST_F(SpinSetupTest, TooSmallValuesReadAsTheirDefaultsAndAllAreWrittenBack) {
  SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("SetPause"), QStringLiteral("0"));
  SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("SpinFilter"), QStringLiteral("0.5"));
  SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("BarCol"), QStringLiteral("4"));
  SpinSetup setup;
  trials::WindowSettings settings(QStringLiteral("VuVeSpinSetup"));
  bindSpinSetup(settings, setup);
  EXPECT_EQ(setup.setPause, 60);
  EXPECT_FLOAT_EQ(setup.spinFilter, 3.0F);
  EXPECT_EQ(setup.barColour, 4);
  EXPECT_EQ(setup.background, 7);
  EXPECT_EQ(setup.groupPos, 1);
  setup.sensor = QStringLiteral("Wheel");
  settings.writeBack();
  const auto stored = [](const char* name) {
    return SettingsStore::readText(QStringLiteral("VuVeSpinSetup"), QString::fromLatin1(name));
  };
  EXPECT_EQ(stored("SetPause"), QStringLiteral("60"));
  EXPECT_EQ(stored("SpinFilter").toDouble(), 3.0);
  EXPECT_EQ(stored("Sensor"), QStringLiteral("Wheel"));
  EXPECT_EQ(stored("AutoSave"), QStringLiteral("0"));
  EXPECT_EQ(stored("FirstAsRef"), QStringLiteral("0"));
  EXPECT_EQ(stored("BackgroundCol"), QStringLiteral("7"));
  EXPECT_EQ(stored("GroupPos"), QStringLiteral("1"));
}

}  // namespace
}  // namespace kinovar::field_test
