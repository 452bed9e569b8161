// The gap table's rows of the multichannel families (gap_table.h): the advanced and force-platform
// recordings on both unit personalities, the rehab test's rises and isometric efforts, each a clean
// session and its play through the family's reader and logic.
#include <QString>

#include <algorithm>
#include <memory>

#include "gap_recordings.h"
#include "gap_table.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "multichannel_test/advanced_reader.h"
#include "multichannel_test/platform_reader.h"
#include "multichannel_test/rehab_fixture.h"
#include "multichannel_test/rehab_reader.h"
#include "platform/prompt.h"
#include "tables/table_access.h"

namespace kinovar::gap_rule {
namespace {

using namespace multichannel_test;
using kinovar::testing::FrameBytes;
using multichannel_test::testing::ListedTrial;
using multichannel_test::testing::MemoryTrialList;

constexpr int32_t kDay = 81234;

trials::TestClock standingClock() {
  return trials::TestClock{.today = [] { return kDay; }, .now = [] { return 12 * 360000; }};
}

// A person and an exercise registered for a row's plays.
struct Choices {
  int32_t person = 0;
  int32_t exercise = 0;
};

Choices registerChoices(int machineType) {
  return {kinovar::testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Tester, Tia")},
                                                    {"ATH:BIRTH", kDay - 365 * 30}}),
          kinovar::testing::storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Gap exercise")},
                                                    {"MAC:MACHINETYPE", machineType}})};
}

// ---- The recordings ----

// Word `w` of frame `k`: each word climbs by one a frame from a level of its own, so a frame filled
// in on a straight line is the frame that was lost, and a sample out of its place matches no frame.
// No byte of it is the sync byte (k stays below 0xE9).
uint16_t rampWord(size_t w, size_t k) { return uint16_t(0x0100 * (w + 1) + k); }

FrameBytes rampFrame(bool serial, size_t k) {
  if (serial) {
    ComFrame c;
    for (size_t w = 0; w < c.words.size(); ++w) c.words[w] = rampWord(w, k);
    return kinovar::testing::frameCom(c);
  }
  UnitFrameF f;
  f.encoder = rampWord(0, k);
  for (size_t i = 0; i < 8; ++i) f.emg[i] = rampWord(1 + i, k);
  for (size_t i = 0; i < 4; ++i) f.ad[i] = rampWord(9 + i, k);
  f.ang1 = rampWord(13, k);
  f.ang2 = rampWord(14, k);
  return kinovar::testing::frameF(f);
}

// A recording from START before the first frame to STOP after the last: five frames before the
// items, five items of 36 frames (the stretches the table damages), five frames after them.
Session recordingSession(FrameFamily family, bool serial) {
  Session s{frameRuleOf(family, serial), {}, {}};
  s.rate = 1000;
  constexpr size_t kLead = 5, kItems = 5, kItemFrames = 36;
  const size_t frames = 2 * kLead + kItems * kItemFrames;
  for (size_t k = 0; k < frames; ++k) s.frames.push_back(rampFrame(serial, k));
  for (size_t i = 0; i < kItems; ++i) s.items.push_back({kLead + i * kItemFrames, kLead + (i + 1) * kItemFrames - 1});
  return s;
}

// A recording's play: the unit model set, the save question answered Yes, and what it said and
// what other box opened counted.
Outcome playRecording(int32_t model, const std::function<Outcome()>& record) {
  resetUnitLink();
  unitLink().kvType = model;
  ScriptedPrompts prompts;
  prompts.then(ButtonYes);
  Outcome out = record();
  for (const PromptRequest& r : prompts.shown())
    if (!saveQuestion(r, out)) ++out.boxes;
  resetUnitLink();
  return out;
}

// One figure a sample: two of its words, one early and one late in the frame, labelled by the
// sample's place in the recording.
std::vector<Figure> sampleFigure(size_t i, double early, double late) {
  return {{"sample " + std::to_string(i), early * 65536 + late}};
}

Family advancedRecording(bool serial) {
  Family f;
  f.name = serial ? "AdvancedRecordingSerial" : "AdvancedRecordingUsb";
  f.session = recordingSession(FrameFamily::Advanced, serial);
  const Choices choices = registerChoices(1);
  f.play = [serial, choices](const Damaged& line, const Pace& pace) {
    return playRecording(serial ? int32_t(UnitModel::Q62x) : 2, [&] {
      AdvancedTest test(standingClock());
      AdvancedSettings& s = test.settings;
      s.durationSeconds = 1000;
      s.encoderInUse = true;
      s.encoderType = 1;
      s.adInUse = {true, true, !serial, !serial};
      s.angleInUse = {true, true};
      s.emgInUse.fill(true);
      test.calibration.ticksPerMetre = 1000;
      test.headerTexts.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
      test.hooks.loadAdSensor = [](int) { return true; };
      test.hooks.loadAngleSensor = [](int) { return true; };
      StartChoices start;
      start.person = choices.person;
      start.exercise = choices.exercise;
      start.adSensor.fill(QStringLiteral("Force"));
      start.angleSensor.fill(QStringLiteral("Goniometer"));
      test.PressStartStop(start);
      EXPECT_TRUE(test.measuring());
      QueuedBytes source;
      FrameReader reader(unpinnedRule(), source);
      feed(line, pace, source, [&] { return ReadAdvancedFrames(test, reader).frames; });
      if (test.measuring()) test.PressStartStop(start);
      // The encoder leads every frame; the last word is angle 2 (USB) or A/D 2 (serial).
      const auto code = [](Channel c) { return kChannelCodes[size_t(c)]; };
      const int16_t late = code(serial ? Channel::Ad2 : Channel::Angle2);
      Outcome out = lastRecording("Advanced1", "ADV1:", "Advanced2", [&](const tables::RawCurves& curves, size_t i) {
        return sampleFigure(i, storedWord(curves, code(Channel::Encoder), i), storedWord(curves, late, i));
      });
      out.recordingEnded = test.recordingGaps().endedAtGap();
      return out;
    });
  };
  return f;
}

Family platformRecording(bool serial) {
  Family f;
  f.name = serial ? "ForcePlatformRecordingSerial" : "ForcePlatformRecordingUsb";
  f.session = recordingSession(FrameFamily::ForcePlatform, serial);
  const Choices choices = registerChoices(6);
  f.play = [serial, choices](const Damaged& line, const Pace& pace) {
    return playRecording(serial ? int32_t(UnitModel::Q62x) : 5, [&] {
      PlatformTest test(standingClock());
      test.settings.skipStandingCheck = true;
      test.settings.terminateAfter = 1000;
      test.hooks.loadPlatformSensor = [&test] {
        test.setPlatform({1000, 1000, 1000, 1000}, {1, 1, 1, 1}, 45, 30);
        return true;
      };
      const PlatformStartChoices start{.person = choices.person, .exercise = choices.exercise,
                                       .platformSensor = QStringLiteral("Plate"), .angleSensor = {}};
      test.StartPlatformTest(start);
      EXPECT_TRUE(test.recording());
      QueuedBytes source;
      FrameReader reader(unpinnedRule(), source);
      feed(line, pace, source, [&] { return ReadPlatformTestFrames(test, reader).frames; });
      if (test.recording()) test.StartPlatformTest(start);
      // Four cell words a sample: cell A (late in the serial frame) and cell D.
      Outcome out = lastRecording("ForcePlatformTest1", "FPLT1:", "ForcePlatformTest2",
                                  [](const tables::RawCurves& curves, size_t i) {
                                    return sampleFigure(i, storedWord(curves, kCellBlockCode, 4 * i),
                                                        storedWord(curves, kCellBlockCode, 4 * i + 3));
                                  });
      out.recordingEnded = test.recordingGaps().endedAtGap();
      return out;
    });
  };
  return f;
}

// ---- The rehab test ----

// A USB F frame of the rehab test: the encoder and the force channel's word.
FrameBytes rehabFrame(uint16_t encoder, uint16_t ad1) {
  UnitFrameF f;
  f.encoder = encoder;
  f.ad[0] = ad1;
  return kinovar::testing::frameF(f);
}

// The figures of the trials the list took.
Outcome listedTrials(const MemoryTrialList& list) {
  Outcome out;
  for (const ListedTrial& t : list.rows) {
    out.figures.push_back({"samples", double(t.samples)});
    out.figures.push_back({"MAXCON", t.maxCon});
    out.figures.push_back({"AVGCON", t.avgCon});
    out.figures.push_back({"MAXCONAT", t.maxConAt});
    out.figures.push_back({"RFD", t.rfd});
  }
  return out;
}

// A rehab test as the window sets it up (a person, an exercise, the choices checked), its trials
// kept in a list in memory, and what its information line said.
struct RehabPlay {
  explicit RehabPlay(Choices choices) {
    resetUnitLink();
    unitLink().kvType = 4;
    test.list = &list;
    test.header.person = choices.person;
    test.header.exercise = choices.exercise;
    test.choices.ready = true;
    test.hooks.info = [this](const QString& text) { dropsSaid += isGapDropNotice(text) ? 1 : 0; };
    EXPECT_TRUE(openRehabTrials());
  }
  ~RehabPlay() {
    tables::TableAccess& trials = tables::TableAccess::of(u"Rehab1D");
    trials.close();
    resetUnitLink();
  }
  Outcome play(const Damaged& line, const Pace& pace) {
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] { return ReadRehabFrames(test, reader).frames; });
    Outcome out = listedTrials(list);
    out.dropsSaid = dropsSaid;
    out.boxes = int(prompts.shown().size());
    return out;
  }

  ScriptedPrompts prompts;
  MemoryTrialList list;
  RehabTest test{standingClock()};
  int dropsSaid = 0;
};

// Rises of 30 cm (500 counts a metre, a threshold of 10 cm), each at a speed of its own, held still
// and lowered again. An item is a rise and the still frame that ends it.
Family rehabDynamic() {
  Family f;
  f.name = "RehabDynamicRises";
  f.session = {frameRuleOf(FrameFamily::Rehab, false), {}, {}};
  Session& s = f.session;
  uint16_t encoder = 20;  // the words stay clear of the sync byte
  const auto hold = [&](int frames) {
    for (int i = 0; i < frames; ++i) s.frames.push_back(rehabFrame(encoder, 0x0700));
  };
  hold(8);
  for (int rise = 0; rise < 6; ++rise) {
    const int step = 5 + rise;  // counts a frame
    const int frames = 150 / step;
    const size_t first = s.frames.size();
    for (int i = 0; i < frames; ++i) {
      encoder = uint16_t(encoder + step);
      s.frames.push_back(rehabFrame(encoder, 0x0700));
    }
    s.items.push_back({first, s.frames.size()});
    hold(8);
    for (int i = 0; i < frames; ++i) {
      encoder = uint16_t(encoder - step);
      s.frames.push_back(rehabFrame(encoder, 0x0700));
    }
    hold(8);
  }
  const Choices choices = registerChoices(1);
  f.play = [choices](const Damaged& line, const Pace& pace) {
    RehabPlay rehab(choices);
    RehabChoices& c = rehab.test.choices;
    c.type = RehabType::Dynamic;
    c.variant = RehabVariant::Concentric;
    c.ticksPerMetre = 500;
    c.displacementThreshold = 10;
    return rehab.play(line, pace);
  };
  return f;
}

// Isometric efforts on A/D channel 1 (2 N a count over a threshold of 50 N), each to a peak of its
// own; the operator presses STOP on the first frame below the threshold and START again. An item
// runs from the frame that passes the threshold to the one below it.
Family rehabIsometric() {
  Family f;
  f.name = "RehabIsometricEfforts";
  f.session = {frameRuleOf(FrameFamily::Rehab, false), {}, {}};
  Session& s = f.session;
  constexpr uint16_t kZero = 0x0400;
  const auto force = [&](int counts) { s.frames.push_back(rehabFrame(0x0010, uint16_t(kZero + counts))); };
  const auto rest = [&](int frames) {
    for (int i = 0; i < frames; ++i) force(0);
  };
  rest(8);
  for (int effort = 0; effort < 5; ++effort) {
    const int peak = 150 + 15 * effort;  // counts; below 0xE9
    const size_t first = s.frames.size() + 2;  // 0, 15: below 25 counts; 30 passes
    for (int c = 0; c < peak; c += 15) force(c);
    for (int i = 0; i < 20 + effort; ++i) force(peak - (i % 3));
    for (int c = peak; c > 0; c -= 40) force(c);
    force(10);
    s.items.push_back({first, s.frames.size() - 1});
    rest(8);
  }
  const Choices choices = registerChoices(1);
  f.play = [choices](const Damaged& line, const Pace& pace) {
    RehabPlay rehab(choices);
    RehabTest& test = rehab.test;
    RehabChoices& c = test.choices;
    c.type = RehabType::Isometric;
    c.useAd = true;
    c.adChannel = 1;
    c.ad1Type = 2;
    c.forceThreshold = 50;
    test.calibration.channel1.sensorOffset = kZero;
    test.calibration.channel1.gain = 2;
    // The operator: STOP once the force fell below the threshold after an effort, then START.
    bool pushed = false;
    test.hooks.forceUpdate = [&](float newtons) {
      pushed = pushed || newtons >= c.forceThreshold;
      if (!pushed || newtons >= c.forceThreshold) return;
      pushed = false;
      test.ToggleRehabTest();
      test.ToggleRehabTest();
    };
    test.ToggleRehabTest();
    return rehab.play(line, pace);
  };
  return f;
}

}  // namespace

std::vector<FamilyMaker> multichannelFamilies() {
  return {{"AdvancedRecordingUsb", [] { return advancedRecording(false); }},
          {"AdvancedRecordingSerial", [] { return advancedRecording(true); }},
          {"ForcePlatformRecordingUsb", [] { return platformRecording(false); }},
          {"ForcePlatformRecordingSerial", [] { return platformRecording(true); }},
          {"RehabDynamicRises", rehabDynamic},
          {"RehabIsometricEfforts", rehabIsometric}};
}

}  // namespace kinovar::gap_rule
