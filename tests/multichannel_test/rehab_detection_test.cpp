// The rehab test's acquisition from sequences of frames: which movements become trials in the two
// dynamic variants, the isometric test between START and STOP, force and power by channel, the
// zeroing and angle calibration, and how many frames a tick reads.
#include <cmath>
#include <functional>

#include "link/frame_rules.h"
#include "link/frames.h"
#include "multichannel_test/rehab_reader.h"
#include "rehab_fixture.h"
#include "trials/gap_drop.h"

namespace kinovar::multichannel_test::testing {
namespace {

// A movement as runs of frames: `frames` frames moving `delta` counts each.
struct Moves {
  int frames;
  int delta;
};

struct DetectionCase {
  const char* what;
  RehabVariant variant;
  std::vector<Moves> runs;
  std::vector<int32_t> trials;  // the samples of each stored trial
};

using RehabDetectionTest = RehabFixture;

// What the window hands the test when a choice changed (its status text).
constexpr const char* kPersonChangedText = "Person changed: test dropped";

// 1000 counts a metre, threshold 10 cm (100 counts).
TEST_F(RehabDetectionTest, WhichMovementsBecomeTrials) {
  const auto C = RehabVariant::Concentric;
  const auto E = RehabVariant::EccentricConcentric;
  const DetectionCase cases[] = {
      {"a rise below the threshold", C, {{1, 0}, {9, 10}, {1, 0}}, {}},
      {"a rise ended by a still frame", C, {{1, 0}, {30, 10}, {1, 0}}, {30}},
      {"a rise ended by the lowering after it", C, {{1, 0}, {30, 10}, {5, -10}}, {30}},
      {"a rise past the threshold in 9 samples", C, {{1, 0}, {9, 20}, {1, 0}}, {}},
      {"the threshold reached on the last frame", C, {{1, 0}, {10, 10}, {1, 0}}, {10}},
      {"two rises", C, {{1, 0}, {20, 10}, {1, 0}, {15, 10}, {2, -5}}, {20, 15}},
      {"639 samples", C, {{1, 0}, {639, 1}, {1, 0}}, {639}},
      {"640 samples are dropped", C, {{1, 0}, {640, 1}, {1, 0}}, {}},
      {"lowering, rise, still", E, {{1, 0}, {30, -10}, {30, 10}, {1, 0}}, {60}},
      {"lowering, rise, turn", E, {{1, 0}, {30, -10}, {30, 10}, {30, -10}, {1, 0}}, {60}},
      {"one still frame at the bottom", E, {{1, 0}, {30, -10}, {1, 0}, {30, 10}, {1, 0}}, {60}},
      {"two still frames at the bottom", E, {{1, 0}, {30, -10}, {2, 0}, {30, 10}, {1, 0}}, {60}},
      {"three still frames at the bottom", E, {{1, 0}, {30, -10}, {3, 0}, {30, 10}, {1, 0}}, {}},
      {"a rise without a lowering", E, {{1, 0}, {30, 10}, {1, 0}}, {}},
      {"a lowering below the threshold", E, {{1, 0}, {9, -10}, {30, 10}, {1, 0}}, {}},
      {"a rise short of the threshold above the bottom", E, {{1, 0}, {30, -10}, {9, 10}, {1, 0}}, {}},
      {"a rise without a lowering, then a repetition", E,
       {{1, 0}, {20, 10}, {1, 0}, {1, 0}, {20, -10}, {20, 10}, {1, 0}}, {40}},
  };
  for (const DetectionCase& c : cases) {
    list.rows.clear();
    RehabTest test(rehab.clock());  // from rest, as the window opens
    test.choices = rehab.choices;
    test.choices.variant = c.variant;
    test.header = rehab.header;
    test.list = &list;
    RehabWords at;
    for (const Moves& run : c.runs)
      for (int i = 0; i < run.frames; ++i) {
        at.encoder = uint16_t(at.encoder + run.delta);
        test.onFrame(at);
      }
    std::vector<int32_t> stored;
    for (const ListedTrial& t : list.rows) stored.push_back(t.samples);
    EXPECT_EQ(stored, c.trials) << c.what;
  }
}

// Another person, group or exercise chosen while a repetition has samples: it is not stored (it
// belonged to the choice before), the rest of that movement makes no trial, the line says why, and
// the next movement from rest is a trial again.
TEST_F(RehabDetectionTest, AChangeOfChoiceDropsTheRepetitionUnderWay) {
  struct Case {
    const char* what;
    RehabVariant variant;
    std::vector<Moves> before, after;  // around the change
  };
  const Case cases[] = {
      {"half a rise", RehabVariant::Concentric, {{1, 0}, {15, 10}}, {{15, 10}, {1, 0}}},
      {"a lowering before its rise", RehabVariant::EccentricConcentric, {{1, 0}, {30, -10}},
       {{30, 10}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.rows.clear();
    infos.clear();
    dynamic(c.variant);
    const auto play = [&](const std::vector<Moves>& runs) {
      for (const Moves& run : runs) repeat(run.frames, run.delta);
    };
    play(c.before);
    ASSERT_TRUE(rehab.underWay());
    rehab.endUnderWay(kPersonChangedText);
    EXPECT_FALSE(rehab.underWay());
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), QString::fromLatin1(kPersonChangedText));
    // The window holds the test until the encoder stood still: the rest of the movement is no trial.
    rehab.hold(true);
    play(c.after);
    EXPECT_TRUE(list.rows.empty());
    rehab.hold(false);
    play(c.variant == RehabVariant::Concentric ? std::vector<Moves>{{30, 10}, {1, 0}}
                                               : std::vector<Moves>{{30, -10}, {30, 10}, {1, 0}});
    EXPECT_EQ(list.rows.size(), 1u);
  }
}

TEST_F(RehabDetectionTest, AConcentricTrialsDisplacementsAndAngles) {
  rehab.choices.useAngle1 = true;
  rehab.calibration.angleGain = 1;
  words.angle = 40;
  frame(0);
  for (int i = 0; i < 30; ++i) {
    words.angle = uint16_t(41 + i);
    frame(10);
  }
  words.angle = 99;
  frame(0);
  ASSERT_EQ(list.rows.size(), 1u);
  const ListedTrial& t = list.rows[0];
  EXPECT_EQ(t.subtype, 12);
  EXPECT_FLOAT_EQ(t.positions[0], 0.01f);
  EXPECT_FLOAT_EQ(t.positions[29], 0.30f);
  EXPECT_EQ(t.angleStart, 41);
  EXPECT_EQ(t.angleShift, 0);
  EXPECT_EQ(t.angleEnd, 99);
}

// The bottom of the lowering becomes displacement 0; the angle at the turn is kept.
TEST_F(RehabDetectionTest, AnEccentricConcentricTrialStartsFromItsLowestPoint) {
  dynamic(RehabVariant::EccentricConcentric);
  rehab.choices.useAngle1 = true;
  rehab.calibration.angleGain = 1;
  frame(0);
  words.angle = 10;
  repeat(30, -10);
  words.angle = 20;
  repeat(30, 10);
  words.angle = 30;
  frame(0);
  ASSERT_EQ(list.rows.size(), 1u);
  const ListedTrial& t = list.rows[0];
  EXPECT_EQ(t.subtype, 13);
  EXPECT_NEAR(t.positions[0], 0.29, 1e-6);
  EXPECT_NEAR(t.positions[29], 0.0, 1e-6);
  EXPECT_NEAR(t.positions[59], 0.30, 1e-6);
  EXPECT_EQ(t.angleStart, 10);
  EXPECT_EQ(t.angleShift, 20);
  EXPECT_EQ(t.angleEnd, 30);
}

TEST_F(RehabDetectionTest, TheEncoderCounterWrapsByOneStep) {
  words.encoder = 65530;
  frame(0);
  repeat(30, 1);  // through 65535 -> 0
  repeat(100, 1);
  frame(0);
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.rows[0].samples, 130);
  EXPECT_NEAR(list.rows[0].positions[129], 0.130, 1e-6);
}

// No encoder: every displacement and velocity is 0, so no rise reaches the threshold.
TEST_F(RehabDetectionTest, WithoutAnEncoderNothingIsMeasured) {
  rehab.choices.ticksPerMetre = 0;
  frame(0);
  repeat(50, 10);
  EXPECT_EQ(rehab.velocity(), 0.0f);
  frame(0);
  EXPECT_TRUE(list.rows.empty());
}

// Trials are stored only while the window's choices are ready; a dropped one is said, never lost
// without a word.
TEST_F(RehabDetectionTest, ATrialWithoutReadyChoicesIsDroppedAndSaidSo) {
  int said = 0;
  rehab.hooks.notStored = [&] { ++said; };
  rehab.choices.ready = false;
  frame(0);
  repeat(30, 10);
  frame(0);
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(tables::TableAccess::of(u"Rehab1D").records(), 0);
  EXPECT_EQ(said, 1);
  repeat(5, 10);  // a rise below the threshold is no trial: nothing to say
  frame(0);
  EXPECT_EQ(said, 1);
}

// Force and power come from the active channel; the live force graph gets the same force.
TEST_F(RehabDetectionTest, ForceAndPowerFromTheActiveChannel) {
  struct Case {
    int16_t channel, ad1Type;
    float force;  // N at ad1 = 1100, ad2 = 2300
  } cases[] = {
      {1, 2, 200},                              // (1100 - 1000) * 2
      {1, 5, float((200 + 9.81) * 20)},         // (a + g) * total load
      {2, 2, 900},                              // (2300 - 2000) * 3
  };
  std::vector<float> graph;
  rehab.hooks.forceUpdate = [&](float f) { graph.push_back(f); };
  rehab.choices.useAd = true;
  rehab.calibration.channel1 = {.gain = 2, .sensorOffset = 900, .zeroShift = 100};
  rehab.calibration.channel2 = {.gain = 3, .sensorOffset = 2000};
  words.ad1 = 1100;
  words.ad2 = 2300;
  for (const Case& c : cases) {
    list.rows.clear();
    rehab.choices.adChannel = c.channel;
    rehab.choices.ad1Type = c.ad1Type;
    frame(0);
    repeat(30, 10);  // 1 m/s
    frame(0);
    EXPECT_NEAR(graph.back(), c.force, 1e-3) << c.channel << ' ' << c.ad1Type;
    ASSERT_EQ(list.rows.size(), 1u);
    // A steady power is kept by the smoothing: force times 1 m/s.
    EXPECT_NEAR(list.rows[0].values[15], c.force, 1e-2 * c.force) << c.channel << ' ' << c.ad1Type;
    EXPECT_NEAR(list.rows[0].maxCon, c.force, 1e-2 * c.force);
  }
}

TEST_F(RehabDetectionTest, ZeroingAChannelAndCalibratingTheAngle) {
  rehab.choices.useAd = true;
  rehab.choices.useAngle1 = true;
  rehab.calibration.channel1 = {.gain = 0.5, .sensorOffset = 100};
  rehab.calibration.channel2 = {.gain = 1, .sensorOffset = 50};
  rehab.calibration.angleGain = 0.1f;
  rehab.calibration.angleSensorOffset = 100;
  rehab.choices.targetAngle = 90;
  words = {.ad1 = 2100, .ad2 = 80, .angle = 1500};
  frame(0);
  EXPECT_EQ(rehab.force(), 1000);
  rehab.zeroChannel1();
  rehab.zeroChannel2();
  EXPECT_EQ(rehab.calibration.channel1.zero(), 2100);
  EXPECT_EQ(rehab.calibration.channel2.zeroShift, 30);
  rehab.calibrateAngle();
  frame(0);
  EXPECT_EQ(rehab.force(), 0);
  EXPECT_FLOAT_EQ(rehab.angle(), 140);  // the calibrating frame keeps its angle
  frame(0);
  EXPECT_FLOAT_EQ(rehab.angle(), 90);
}

class RehabIsometricTest : public RehabFixture {
 protected:
  RehabIsometricTest() {
    rehab.choices.type = RehabType::Isometric;
    rehab.choices.useAd = true;
    rehab.choices.forceThreshold = 50;
    rehab.calibration.channel1 = {.gain = 1};
    rehab.hooks.startStop = [this](int32_t state) { states.push_back(state); };
  }
  void force(int frames, uint16_t newtons) {
    words.ad1 = newtons;
    repeat(frames, 0);
  }
  std::vector<int32_t> states;
};

TEST_F(RehabIsometricTest, TheTrialStartsAfterTheFrameThatPassesTheThreshold) {
  force(5, 100);  // before START: nothing
  rehab.ToggleRehabTest();
  force(3, 20);
  force(1, 60);  // passes the threshold, not recorded
  for (int i = 0; i < 20; ++i) force(1, uint16_t(100 + 10 * i));
  rehab.ToggleRehabTest();
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(infos, (std::vector<QString>{QStringLiteral("Measuring..."), QStringLiteral("Ready")}));
  ASSERT_EQ(list.rows.size(), 1u);
  const ListedTrial& t = list.rows[0];
  EXPECT_EQ(t.samples, 20);
  EXPECT_EQ(t.subtype, 0);
  EXPECT_EQ(t.values[0], 100);
  EXPECT_EQ(t.maxCon, 290);
  EXPECT_FLOAT_EQ(t.maxConAt, 0.20f);
  EXPECT_EQ(t.maxEcc, 100);
  EXPECT_NEAR(t.rfd, 1000, 1e-2);
  EXPECT_EQ(t.angleStart, 0);
  EXPECT_EQ(t.angleEnd, 0);
}

TEST_F(RehabIsometricTest, TrialLengths) {
  struct Case {
    int frames;
    bool stored;
    std::vector<int32_t> states;
  } cases[] = {
      {10, false, {1, 2}},
      {11, true, {1, 2}},
      {640, true, {1, 2}},  // stops by itself
  };
  for (const Case& c : cases) {
    list.rows.clear();
    states.clear();
    force(1, 0);
    rehab.ToggleRehabTest();
    force(1, 100);
    force(c.frames, 200);
    if (rehab.recording()) rehab.ToggleRehabTest();
    EXPECT_EQ(states, c.states) << c.frames;
    ASSERT_EQ(list.rows.size(), c.stored ? 1u : 0u) << c.frames;
    if (c.stored) {
      EXPECT_EQ(list.rows[0].samples, c.frames);
    }
  }
}

TEST_F(RehabIsometricTest, TheAnglesExtremes) {
  rehab.choices.useAngle1 = true;
  rehab.calibration.angleGain = 1;
  rehab.ToggleRehabTest();
  force(1, 100);
  for (uint16_t a : {50, 70, 30, 60, 55, 52, 51, 53, 54, 56, 57}) {
    words.angle = a;
    force(1, 200);
  }
  rehab.ToggleRehabTest();
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.rows[0].angleStart, 30);
  EXPECT_EQ(list.rows[0].angleEnd, 70);
}

StreamGap framesLost(uint64_t frames) { return StreamGap{.damagedFrames = frames, .lostFrames = frames}; }

QString dropNotice(trials::GapDrop what) { return QString::fromLatin1(trials::gapDropText(what)); }

// Frames lost while the person pushes: the trial is dropped and said, and the rest of the effort is
// no trial of its own: the test waits for the force to fall below the threshold, and the notice
// stays until the next effort starts. A gap before the threshold was passed drops the trial too
// (its start may lie in the gap); a gap that lost no frame changes nothing.
TEST_F(RehabIsometricTest, AfterAGapTheNextTrialStartsBelowTheThreshold) {
  const QString measuring = QStringLiteral("Measuring...");
  const QString dropped = dropNotice(trials::GapDrop::Trial);
  const auto rise = [&] {
    for (int i = 0; i < 40; ++i) force(1, uint16_t(100 + 10 * i));
  };
  const auto effort = [&] {
    force(1, 100);
    rise();
  };
  struct Case {
    const char* name;
    std::function<void()> beforeGap;
    StreamGap gap;
    std::vector<QString> said;
    float maxCon;  // of the one trial stored
    float maxConAt;
  } cases[] = {
      {"in the effort", effort, framesLost(1), {measuring, dropped, measuring}, 300, 0.01f},
      {"on the frame that passed the threshold", [&] { force(1, 100); }, framesLost(2),
       {measuring, dropped, measuring}, 300, 0.01f},
      {"before the threshold was passed", [&] { force(3, 20); }, framesLost(1), {dropped, measuring}, 300, 0.01f},
      {"an overrun", effort, StreamGap{.overrun = true}, {measuring, dropped, measuring}, 300, 0.01f},
      {"of noise that lost no frame", effort, StreamGap{.droppedBytes = 3}, {measuring}, 500, 0.41f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.rows.clear();
    force(1, 0);
    rehab.ToggleRehabTest();
    infos.clear();
    c.beforeGap();
    rehab.streamGap(c.gap);
    force(40, 500);  // still pushing
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), c.said.size() > 1 ? dropped : measuring);
    force(3, 10);  // released
    force(1, 100);
    force(30, 300);  // the next effort
    rehab.ToggleRehabTest();
    infos.pop_back();  // "Ready"
    EXPECT_EQ(infos, c.said);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].maxCon, c.maxCon);
    EXPECT_FLOAT_EQ(list.rows[0].maxConAt, c.maxConAt);
  }
}

// A trial runs from the first frame at the threshold to STOP, so a whole effort lost in a gap before
// the threshold was passed would have made one: the force below the threshold after the gap does
// not tell that nothing was lost. The gap drops the trial and says so; the next effort is measured.
TEST_F(RehabIsometricTest, AGapBeforeTheThresholdDropsTheTrialThoughTheForceIsBelowItAfter) {
  const QString dropped = dropNotice(trials::GapDrop::Trial);
  force(1, 0);
  rehab.ToggleRehabTest();
  infos.clear();
  force(3, 20);
  rehab.streamGap(framesLost(30));  // an effort of 0.3 s may lie in it
  force(5, 20);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back(), dropped);
  force(1, 100);
  force(30, 300);  // the next effort
  rehab.ToggleRehabTest();
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.rows[0].maxCon, 300);
}

// A repetition under way when frames are lost is dropped and said; one that a gap cut off at its
// start (the encoder moves on after it) is dropped and said too; a gap in a still moment says
// nothing. The notice stays until the next repetition is stored.
TEST_F(RehabDetectionTest, ARepetitionAGapDropsIsSaid) {
  const QString dropped = dropNotice(trials::GapDrop::Repetition);
  struct Case {
    const char* name;
    int risenBefore;  // frames of the rise before the gap
    int risenAfter;
    int said;
  } cases[] = {
      {"halfway up", 15, 15, 1},
      {"at the start of the rise", 0, 30, 1},
      {"while still", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.rows.clear();
    infos.clear();
    repeat(3, 0);
    repeat(c.risenBefore, 10);
    rehab.streamGap(framesLost(1));
    repeat(c.risenAfter, 10);
    repeat(3, 0);
    EXPECT_EQ(infos, std::vector<QString>(size_t(c.said), dropped));
    repeat(30, 10);  // the next rise
    repeat(3, 0);
    EXPECT_EQ(infos.size(), size_t(2 * c.said));
    if (c.said > 0) {
      EXPECT_EQ(infos.back(), QStringLiteral("Ready"));
    }
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].samples, 30);
  }
}

// After a change of choice the window holds the test until the encoder stood still: the movement
// it passes over is the choice before's. Frames lost in that movement, or just before the hold while
// the test followed it after a gap, drop nothing of the next choice's: once the test is armed again
// nothing is said, though the encoder then stands past where the following last saw it, the way a
// trial goes; and the next movement is a trial.
TEST_F(RehabDetectionTest, AGapInAMovementTheHoldPassesOverSaysNothingOnceArmed) {
  struct Case {
    const char* what;
    RehabVariant variant;
    bool gapBeforeHold;
    int trialWay;  // the step of a frame the way a trial goes
  } cases[] = {
      {"concentric, the gap held", RehabVariant::Concentric, false, 10},
      {"concentric, the gap just before the hold", RehabVariant::Concentric, true, 10},
      {"eccentric-concentric, the gap held", RehabVariant::EccentricConcentric, false, -10},
      {"eccentric-concentric, the gap just before the hold", RehabVariant::EccentricConcentric, true, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dynamic(c.variant);
    list.rows.clear();
    infos.clear();
    repeat(3, 0);
    // The other way first, which no trial begins with: the following passes it over unsaid.
    if (!c.gapBeforeHold) rehab.hold(true);
    repeat(5, -c.trialWay);
    rehab.streamGap(framesLost(1));
    repeat(5, -c.trialWay);
    rehab.hold(true);
    repeat(30, c.trialWay);
    repeat(100, 0);  // a second still: the window arms the test
    rehab.hold(false);
    repeat(3, 0);
    EXPECT_EQ(infos, std::vector<QString>{});
    // The next movement: a rise, in the eccentric-concentric test after its lowering.
    if (c.variant == RehabVariant::EccentricConcentric) repeat(30, -10);
    repeat(30, 10);
    repeat(1, 0);
    EXPECT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(infos, std::vector<QString>{});
  }
}

// An encoder at rest flickers by a count or two, also across a few frames lost, and on the frame
// just before them: that is rest, as for the quiet, and nothing is said. Three counts from where it
// stood, the way a trial goes, is a movement the gap may have cut, and is said. Either way the next
// rise is measured whole.
TEST_F(RehabDetectionTest, AFlickerAcrossAGapIsRestAndThreeCountsAreAMovement) {
  const QString dropped = dropNotice(trials::GapDrop::Repetition);
  struct Case {
    RehabVariant variant;
    int before;  // the step of the frame before the gap
    int across;  // the step across it
    bool said;
  } cases[] = {
      {RehabVariant::Concentric, 0, 1, false},  {RehabVariant::Concentric, 0, 2, false},
      {RehabVariant::Concentric, 1, -1, false}, {RehabVariant::Concentric, 2, 0, false},
      {RehabVariant::Concentric, 0, 3, true},   {RehabVariant::Concentric, 1, 2, true},
      {RehabVariant::EccentricConcentric, 0, -2, false}, {RehabVariant::EccentricConcentric, -1, 1, false},
      {RehabVariant::EccentricConcentric, 0, -3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.variant == RehabVariant::Concentric ? "concentric" : "eccentric-concentric")
                                    << ", " << c.before << " then " << c.across << " across the gap");
    dynamic(c.variant);
    list.rows.clear();
    infos.clear();
    repeat(3, 0);
    frame(c.before);
    rehab.streamGap(framesLost(3));
    frame(c.across);
    repeat(3, 0);
    EXPECT_EQ(infos, std::vector<QString>(c.said ? 1 : 0, dropped));
    if (c.variant != RehabVariant::Concentric) continue;
    repeat(30, 10);  // the next rise
    repeat(3, 0);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].samples, 30);
  }
}

// A unit that goes away stops an isometric trial as STOP does and drops a dynamic one.
TEST_F(RehabIsometricTest, AUnitThatGoesAway) {
  QueuedBytes bytes;
  FrameReader reader(frameRuleOf(FrameFamily::Rehab, false), bytes);
  rehab.ToggleRehabTest();
  force(1, 100);
  force(20, 200);
  bytes.setLost(true);
  ReadRehabFrames(rehab, reader);
  EXPECT_EQ(rehab.startStopState(), RehabTest::kStopped);
  ASSERT_EQ(list.rows.size(), 1u);

  list.rows.clear();
  dynamic(RehabVariant::Concentric);
  frame(0);
  repeat(30, 10);
  ReadRehabFrames(rehab, reader);
  frame(0);
  EXPECT_TRUE(list.rows.empty());
}

std::vector<uint8_t> frames(bool serial, size_t bytes) {
  const size_t payload = serial ? kPayloadCom : kPayloadF;
  std::vector<uint8_t> out;
  while (out.size() < bytes) {
    out.push_back(kUnitSyncByte);
    out.insert(out.end(), payload, 0x10);
  }
  out.resize(bytes);
  return out;
}

// A frame is read while at least 32 (USB) or 39 (serial) bytes wait; a payload is never short.
TEST_F(RehabDetectionTest, FramesReadByOneTick) {
  struct Case {
    int model;
    size_t queued;
    int frames;
  } cases[] = {{4, 31, 0}, {4, 32, 1}, {4, 62, 1}, {4, 63, 2}, {4, 31 * 10, 9},
               {1, 38, 0}, {1, 39, 1}, {1, 57, 1}, {1, 58, 2}};
  for (const Case& c : cases) {
    unitLink().kvType = c.model;
    QueuedBytes bytes;
    FrameReader reader(FrameRule{}, bytes);
    bytes.add(frames(c.model == 1, c.queued));
    EXPECT_EQ(ReadRehabFrames(rehab, reader).frames, c.frames) << c.model << ' ' << c.queued;
  }
}

// Stray bytes are skipped; the frames after them are read, but a frame that noise follows is not
// vouched for on a line that is never idle.
TEST_F(RehabDetectionTest, NoiseBytesAreSkippedWithTheFrameBeforeThem) {
  QueuedBytes bytes;
  FrameReader reader(FrameRule{}, bytes);
  const std::vector<uint8_t> noise{0x01, 0x02, 0xFF, 0x00, 0x33};
  bytes.add(noise);
  bytes.add(frames(false, 31 * 3));
  bytes.add(noise);
  bytes.add(frames(false, 31 * 2));
  int read = 0;
  for (int i = 0; i < 3; ++i) read += ReadRehabFrames(rehab, reader).frames;
  EXPECT_EQ(read, 3);  // the third frame is followed by noise; the last waits for more bytes
  EXPECT_EQ(reader.doubtfulFrames(), 1u);
  EXPECT_EQ(reader.droppedBytes(), 10u);
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
