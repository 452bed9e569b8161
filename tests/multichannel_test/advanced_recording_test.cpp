// START, STOP and the save of the advanced test: the blocks a recording leaves, the stop at the
// set duration, the answers to the save question, the header, the checks that refuse a start,
// and the twin that cannot be emptied.
#include "link/frame_reader.h"
#include "multichannel_test/advanced_reader.h"
#include "advanced_fixture.h"
#include "recording_checks.h"

namespace kinovar::multichannel_test::testing {
namespace {

using tables::TableAccess;

class AdvancedRecordingTest : public AdvancedFixture {
 protected:
  // The words of `channel` in frames first .. first + count - 1, padded with zeros to whole blocks.
  static std::vector<uint16_t> expectedCurve(int channel, int first, int count) {
    std::vector<uint16_t> curve(size_t((count + 639) / 640 * 640), 0);
    for (int k = 0; k < count; ++k) curve[size_t(k)] = word(channel, first + k);
    return curve;
  }
};

// Each recording is saved under the next number; a channel's blocks hold its words in time order
// and end in zeros; a stop before the first sample stores the header and no block.
TEST_F(AdvancedRecordingTest, BlocksFollowTheSamplesRecorded) {
  struct Case {
    int samples;
    size_t blocks;
  };
  int32_t testNo = 0;
  for (const Case c : {Case{640, 1}, {641, 2}, {0, 0}, {1000, 2}}) {
    press();
    ASSERT_TRUE(test->measuring());
    const int first = fed;
    feed(c.samples);
    prompts.then(ButtonYes);
    press();
    EXPECT_FALSE(test->measuring());
    ++testNo;
    ASSERT_EQ(test->lastTestNumber(), testNo);
    const tables::RawCurves curves = storedCurves(testNo);
    if (c.blocks == 0) {
      EXPECT_TRUE(curves.empty());
      continue;
    }
    ASSERT_EQ(curves.size(), 2u) << c.samples;  // the encoder and A/D channel 1
    EXPECT_EQ(curves.at(14), expectedCurve(int(Channel::Encoder), first, c.samples)) << c.samples;
    EXPECT_EQ(curves.at(12), expectedCurve(int(Channel::Ad1), first, c.samples)) << c.samples;
    EXPECT_EQ(curves.at(14).size(), c.blocks * 640);
  }
  const auto rows = headers();
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].at(QStringLiteral("ADV1:TESTNO")).toInt(), int(i) + 1);
    const std::array samples{640, 641, 0, 1000};
    EXPECT_EQ(rows[i].at(QStringLiteral("ADV1:SAMPLES")).toInt(), samples[i]);
  }
  EXPECT_EQ(prompts.texts(), QStringList(4, kSaveQuestion));
}

// With a limit of 500 samples, frame 501 stops the test before it is recorded; the frames after
// the save are read but not recorded, and the question is asked once.
TEST_F(AdvancedRecordingTest, TheSetDurationStopsAtTheFrameAfterIt) {
  test->settings.durationSeconds = 5;
  prompts.then(ButtonYes);
  press();
  feed(500);
  EXPECT_TRUE(test->measuring());
  EXPECT_EQ(test->seconds(), 5);
  feed(1);
  EXPECT_FALSE(test->measuring());
  feed(700);
  EXPECT_EQ(prompts.texts(), QStringList{kSaveQuestion});
  EXPECT_EQ(headers().at(0).at(QStringLiteral("ADV1:SAMPLES")).toInt(), 500);
  EXPECT_EQ(storedCurves(1).at(14), expectedCurve(int(Channel::Encoder), 0, 500));
}

// The shown time is the test's: it does not run while frames arrive before the start, and after a
// stop and save it keeps the test's length.
TEST_F(AdvancedRecordingTest, TheTimeRunsOnlyWhileTheTestMeasures) {
  feed(350);
  EXPECT_EQ(test->seconds(), 0);
  press();
  feed(250);
  EXPECT_EQ(test->seconds(), 2);
  prompts.then(ButtonYes);
  press();
  feed(400);
  EXPECT_EQ(test->seconds(), 2);
}

TEST_F(AdvancedRecordingTest, NoEmptiesTheTwinAndTheNextSaveHoldsOnlyItsBlocks) {
  press();
  feed(700);
  prompts.then(ButtonNo);
  press();
  EXPECT_EQ(twinBlocks(), 0u);
  EXPECT_TRUE(headers().empty());
  press();
  const int first = fed;
  feed(100);
  prompts.then(ButtonYes);
  press();
  const tables::RawCurves curves = storedCurves(1);
  EXPECT_EQ(curves.at(14), expectedCurve(int(Channel::Encoder), first, 100));
  // The twin keeps the saved blocks until the next start.
  EXPECT_EQ(twinBlocks(), 2u);
}

// A save that fails says so and asks again; the blocks stay in the twin until the answer is No.
TEST_F(AdvancedRecordingTest, AFailedSaveAsksAgain) {
  press();
  feed(10);
  TableAccess& persons = table("ATHLETE");
  persons.record().set(u"ATH:ATHID", personId);
  ASSERT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
  ASSERT_TRUE(persons.remove(tables::Prompting::Silent));
  persons.close();
  int questions = 0;
  size_t blocksAtSecondQuestion = 0;
  PromptService::setAnswerer([&](const PromptRequest& r) {
    if (r.text != kSaveQuestion) return ButtonOk;
    if (++questions == 2) blocksAtSecondQuestion = twinBlocks();
    return questions == 1 ? ButtonYes : ButtonNo;
  });
  press();
  PromptService::setAnswerer({});
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(blocksAtSecondQuestion, 2u);
  EXPECT_EQ(twinBlocks(), 0u);
  EXPECT_TRUE(headers().empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::Advanced1), 0);
}

TEST_F(AdvancedRecordingTest, TheHeaderTakesTheRecordingAndThePersonOfTheStart) {
  TableAccess& persons = table("ATHLETE");
  persons.record().set(u"ATH:ATHID", personId);
  ASSERT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
  persons.record().set(u"ATH:BODYWEIGHT", 81.5);
  persons.record().set(u"ATH:SEX", 2);
  ASSERT_TRUE(persons.update(tables::Prompting::Silent));
  persons.close();
  AdvancedSettings& s = test->settings;
  s.adInUse = {true, false, true, false};
  s.adType = {5, 2};
  s.angleInUse = {true, false};
  s.emgInUse = {true, false, false, false, false, false, false, true};
  s.emgReference = {100, 200, 300, 400, 500, 600, 700, 800};
  s.rate = 1000;
  // Channel 2 had a sensor chosen and was switched off: its gain and offset stay.
  test->calibration.adGain = {1.5f, 2.5f, 3.5f, 4.5f};
  test->calibration.adOffset = {10, 20, 30, 40};
  test->calibration.angle[0] = {.gain = 0.5f, .sensorOffset = 7, .calibration = 3};
  AdvancedHeaderTexts& h = test->headerTexts;
  h.group = 4;
  h.description = QStringLiteral("Morning session");
  h.side = 3;
  h.adDescription = {QStringLiteral("Bar"), QStringLiteral("Left plate"), QStringLiteral("Right plate"),
                     QStringLiteral("Unused")};
  h.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  h.emgMuscle[0] = QStringLiteral("Vastus lateralis");
  h.emgMuscle[1] = QStringLiteral("Not used");
  feed(3);
  press();
  feed(25);
  prompts.then(ButtonYes);
  press();
  const auto row = headers().at(0);
  const auto v = [&row](const char* field) { return row.at(QStringLiteral("ADV1:") + QLatin1String(field)); };
  EXPECT_EQ(v("SUBJECTIDCODE").toInt(), personId);
  EXPECT_EQ(v("EXERCISENO").toInt(), exerciseId);
  EXPECT_EQ(v("GROUPNO").toInt(), 4);
  EXPECT_EQ(v("DATE").toInt(), kDay);
  EXPECT_EQ(v("TIME").toInt(), kTime + 1);
  EXPECT_EQ(v("AGE").toInt(), 30);
  EXPECT_FLOAT_EQ(v("BODYWEIGHT").toFloat(), 81.5f);
  EXPECT_EQ(v("SEX").toInt(), 2);
  EXPECT_EQ(v("SAMPLERATE").toInt(), 1000);
  EXPECT_EQ(v("SAMPLES").toInt(), 25);
  EXPECT_EQ(v("ENCODER").toInt(), 1);
  EXPECT_EQ(v("ENCODERTICKSMETER").toInt(), 1000);
  EXPECT_EQ(v("FIRSTENCPOS").toInt(), word(int(Channel::Encoder), 2));
  EXPECT_EQ(v("TESTDESCR").toString(), QStringLiteral("Morning session"));
  EXPECT_EQ(v("SIDE").toInt(), 3);
  EXPECT_EQ(v("ADCH1").toInt(), 1);
  EXPECT_EQ(v("AD1TYPE").toInt(), 5);
  EXPECT_EQ(v("AD1DESCR").toString(), QStringLiteral("Bar"));
  EXPECT_EQ(v("ADCH2").toInt(), 0);
  EXPECT_EQ(v("AD2TYPE").toInt(), 0);
  EXPECT_EQ(v("AD2DESCR").toString(), QString());
  EXPECT_FLOAT_EQ(v("AD2GAIN").toFloat(), 2.5f);
  EXPECT_FLOAT_EQ(v("AD2OFFSET").toFloat(), 20);
  EXPECT_EQ(v("ADCH3").toInt(), 1);
  EXPECT_EQ(v("AD3DESCR").toString(), QStringLiteral("Right plate"));
  EXPECT_EQ(v("ADCH4").toInt(), 0);
  EXPECT_FLOAT_EQ(v("AD4GAIN").toFloat(), 4.5f);
  EXPECT_EQ(v("ANGLE1").toInt(), 1);
  EXPECT_EQ(v("ANGLE1DESCR").toString(), QStringLiteral("Knee"));
  EXPECT_EQ(v("ANGLE2").toInt(), 0);
  EXPECT_EQ(v("ANGLE2DESCR").toString(), QString());
  EXPECT_FLOAT_EQ(v("ANGG1").toFloat(), 0.5f);
  EXPECT_FLOAT_EQ(v("ANG1O2").toFloat(), 3);
  EXPECT_EQ(v("EMG1").toInt(), 1);
  EXPECT_EQ(v("EMG1DESCR").toString(), QStringLiteral("Vastus lateralis"));
  EXPECT_EQ(v("EMG2").toInt(), 0);
  EXPECT_EQ(v("EMG2DESCR").toString(), QString());
  EXPECT_EQ(v("EMG8").toInt(), 1);
  TableAccess& advanced = table("Advanced1");
  ASSERT_TRUE(advanced.next());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(advanced.record().get<int>(u"ADV1:EMGMAX", i), (i + 1) * 100);
  advanced.close();
  // Blocks of the encoder, A/D 1 and 3, angle 1, EMG 1 and 8.
  const tables::RawCurves curves = storedCurves(1);
  std::vector<int16_t> codes;
  for (const auto& [code, curve] : curves) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<int16_t>{5, 7, 12, 14, 20, 21}));
}

TEST_F(AdvancedRecordingTest, RefusedStarts) {
  const std::vector<RefusedStart<AdvancedTest, StartChoices>> cases{
      {"no person", []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) { ch.person = 0; }, QStringLiteral("Select person"), {}},
      {"no exercise", []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) { ch.exercise = 0; }, QStringLiteral("Select exercise"), {}},
      {"A/D 2 without sensor",
       []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) {
         t.settings.adInUse[1] = true;
         ch.adSensor[1].clear();
       },
       {}, {QStringLiteral("Select A/D CH2 sensor to use")}},
      {"A/D 4 not in the register",
       []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) {
         t.settings.adInUse[3] = true;
         t.hooks.loadAdSensor = [](int n) { return n != 4; };
       },
       {}, {QStringLiteral("Select A/D CH4 sensor to use")}},
      {"angle without sensor",
       []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) {
         t.settings.angleInUse[1] = true;
         t.headerTexts.angleJoint[1] = QStringLiteral("Hip");
         ch.angleSensor[1].clear();
       },
       {}, {QStringLiteral("Select Angle sensor to use")}},
      {"angle without joint", []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) { t.settings.angleInUse[0] = true; }, {},
       {QStringLiteral("Name joint to measure")}},
      {"angle sensor not in the register",
       []([[maybe_unused]] AdvancedTest& t, [[maybe_unused]] StartChoices& ch) {
         t.settings.angleInUse[0] = true;
         t.headerTexts.angleJoint[0] = QStringLiteral("Knee");
         t.hooks.loadAngleSensor = [](int) { return false; };
       },
       {}, {}},
  };
  expectRefusedStarts(*test, choices, prompts, cases, [this] { press(); }, [this] { return test->measuring(); });
  press();
  EXPECT_TRUE(test->measuring());
  EXPECT_EQ(test->buttonText(), QStringLiteral("STOP"));
  EXPECT_EQ(test->buttonColour(), kStopColour);
  EXPECT_EQ(test->infoString(), QStringLiteral("Measuring..."));
  // STOP is never checked: the choices may have gone meanwhile.
  choices.person = 0;
  prompts.then(ButtonNo);
  press();
  EXPECT_FALSE(test->measuring());
  EXPECT_EQ(test->infoString(), QStringLiteral("Ready"));
}

TEST_F(AdvancedRecordingTest, WithVideoTheStartWaitsForTheVideo) {
  test->settings.activateVideo = true;
  press();
  EXPECT_FALSE(test->measuring());
  EXPECT_EQ(test->infoString(), QStringLiteral("Waiting for video..."));
  test->VideoStarted();
  EXPECT_TRUE(test->measuring());
}

// The twin must be empty before a recording, or the last one's blocks would be saved with it.
TEST_F(AdvancedRecordingTest, ATwinThatCannotBeEmptiedRefusesTheStart) {
  expectLockedTwinsRefuseTheStart(
      prompts, [this] { press(); }, [this] { feed(5); }, [this] { return test->measuring(); });
}

// More frames lost at once than a short line may fill, frames counted only as a lower bound (a
// frame cut short may have taken more with it), or lost in an overrun of the receive buffer, end
// the recording at the gap: the samples before it are kept, and the save question says why the
// recording ended there. Frames the bytes count exactly are filled in and the recording goes on.
TEST_F(AdvancedRecordingTest, ALongOrUncountedGapEndsTheRecordingThere) {
  const QString ended = kSaveQuestion + QStringLiteral(
                                            "\n\nFrames were lost on the line: the recording ends where they were lost.");
  struct Case {
    const char* name;
    StreamGap gap;
  };
  for (const Case& c : {Case{"eleven frames", {.lostFrames = RecordingGaps::kMostFilled + 1, .countExact = true}},
                        Case{"a frame cut short", {.damagedFrames = 1, .lostFrames = 1}},
                        Case{"an overrun", {.overrun = true}}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test->ResetAdvancedRecording());
    const qsizetype before = prompts.texts().size();
    press();
    ASSERT_TRUE(test->recording());
    for (int k = 0; k < 5; ++k) test->onFrame({});
    prompts.then(ButtonYes);
    test->streamGap(c.gap);
    EXPECT_FALSE(test->measuring());
    EXPECT_EQ(prompts.texts().mid(before), QStringList{ended});
    EXPECT_EQ(headers().back().at(QStringLiteral("ADV1:SAMPLES")).toInt(), 5);
  }
  ASSERT_TRUE(test->ResetAdvancedRecording());
  press();
  for (int k = 0; k < 5; ++k) test->onFrame({});
  test->streamGap({.droppedBytes = 2 * 31, .lostFrames = 2, .countExact = true});
  test->onFrame({});
  EXPECT_TRUE(test->recording());
  EXPECT_EQ(test->recordingGaps().filled(), 2u);
}

// Frames lost before the first frame was read have no sample before them to fill from: a fill would
// start from words the unit never sent, so the recording ends there and says so.
TEST_F(AdvancedRecordingTest, FramesLostBeforeAnyFrameWasReadEndTheRecording) {
  press();
  ASSERT_TRUE(test->recording());
  prompts.then(ButtonYes);
  test->streamGap({.damagedFrames = 1, .lostFrames = 1});
  EXPECT_FALSE(test->measuring());
  EXPECT_TRUE(test->recordingGaps().endedAtGap());
  EXPECT_EQ(test->recordingGaps().filled(), 0u);
}

// A unit that goes away stops the recording as STOP does, with the question.
TEST_F(AdvancedRecordingTest, AVanishedUnitStopsTheRecording) {
  const uint64_t read = readUntilTheUnitVanishes(
      prompts, [this] { press(); }, [this](FrameReader& reader) { ReadAdvancedFrames(*test, reader); },
      [this] { return test->measuring(); });
  EXPECT_EQ(headers().at(0).at(QStringLiteral("ADV1:SAMPLES")).toInt(), int(read));
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
