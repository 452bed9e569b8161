// START, STOP and the save of the force-platform test: the blocks a recording leaves, the stop at
// the set duration, the answers to the save question, the header, the checks that refuse a start,
// a save that fails, and twins that cannot be emptied.
#include "link/frame_reader.h"
#include "multichannel_test/platform_reader.h"
#include "support/raw_connection.h"
#include "platform_fixture.h"
#include "recording_checks.h"

namespace kinovar::multichannel_test::testing {
namespace {

using tables::TableAccess;

class PlatformRecordingTest : public PlatformFixture {
 protected:
  PlatformRecordingTest() {
    test->settings.skipStandingCheck = true;
    test->settings.terminateAfter = 100;
  }

  // The words of recorded channel c (0: angle 1 .. 9: EMG 8) in frames first .. first + count - 1,
  // padded with zeros to whole blocks.
  static std::vector<uint16_t> expectedChannel(int c, int first, int count) {
    std::vector<uint16_t> curve(size_t((count + 639) / 640 * 640), 0);
    for (int k = 0; k < count; ++k) curve[size_t(k)] = word(4 + c, first + k);
    return curve;
  }
  // The four cells of sample s (0-based) of a cell curve.
  static std::array<uint16_t, 4> sample(const std::vector<uint16_t>& curve, int s) {
    return {curve[size_t(4 * s)], curve[size_t(4 * s + 1)], curve[size_t(4 * s + 2)], curve[size_t(4 * s + 3)]};
  }
  static std::array<uint16_t, 4> cellsOf(int k) { return wordsOf(k).cells; }
};

// A 5-second test has one block per channel in use, zeros after sample 500; a 7-second test two
// blocks, the cell block's second one keeping the first one's tail after its last sample.
TEST_F(PlatformRecordingTest, BlocksFollowTheSamplesRecorded) {
  test->settings.angleInUse = {true, false};
  test->settings.emgInUse = {false, true, false, false, false, false, false, true};
  test->headerTexts.angleJoint[0] = QStringLiteral("Knee");
  int32_t testNo = 0;
  for (const int seconds : {5, 7}) {
    test->settings.terminateAfter = seconds;
    prompts.then(ButtonYes);
    press();
    const int first = fed;
    feed(seconds * 100);
    EXPECT_TRUE(test->recording());
    feed(1);
    EXPECT_FALSE(test->recording());
    ASSERT_EQ(test->lastTestNumber(), ++testNo);
    const int samples = seconds * 100;
    const tables::RawCurves channels = stored("ForcePlatformTest3", testNo);
    std::vector<int16_t> codes;
    for (const auto& [code, curve] : channels) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int16_t>{5, 8, 20})) << seconds;
    EXPECT_EQ(channels.at(5), expectedChannel(0, first, samples)) << seconds;
    EXPECT_EQ(channels.at(8), expectedChannel(3, first, samples)) << seconds;
    EXPECT_EQ(channels.at(20), expectedChannel(9, first, samples)) << seconds;
    const std::vector<uint16_t> cellCurve = stored("ForcePlatformTest2", testNo).at(kCellBlockCode);
    const size_t blocks = seconds == 5 ? 1 : 2;
    ASSERT_EQ(cellCurve.size(), blocks * 640 * 4) << seconds;
    for (int s = 0; s < samples; ++s) ASSERT_EQ(sample(cellCurve, s), cellsOf(first + s)) << seconds << " " << s;
    for (int s = samples; s < int(blocks) * 640; ++s) {
      const std::array<uint16_t, 4> expected = blocks == 1 ? std::array<uint16_t, 4>{} : cellsOf(first + s - 640);
      ASSERT_EQ(sample(cellCurve, s), expected) << seconds << " " << s;
    }
    EXPECT_EQ(headers().back().at(QStringLiteral("FPLT1:SAMPLES")).toInt(), samples);
  }
  EXPECT_EQ(prompts.texts(), QStringList(2, kSaveQuestion));
}

// The 641st frame of a recording writes block 1 and is sample 1 of block 2.
TEST_F(PlatformRecordingTest, TheFrameAfterABlockWritesIt) {
  press();
  feed(640);
  EXPECT_EQ(twinBlocks("ForcePlatformTest2D"), 0);
  feed(1);
  EXPECT_EQ(twinBlocks("ForcePlatformTest2D"), 1);
  EXPECT_EQ(twinBlocks("ForcePlatformTest3D"), 0);  // no angle, no EMG
  EXPECT_EQ(test->block(), 1);
  prompts.then(ButtonYes);
  press();
  EXPECT_EQ(twinBlocks("ForcePlatformTest2D"), 2);
  EXPECT_TRUE(stored("ForcePlatformTest3", 1).empty());
  EXPECT_EQ(stored("ForcePlatformTest2", 1).size(), 1u);
}

TEST_F(PlatformRecordingTest, NoEmptiesTheTwinsAndUsesNoNumber) {
  test->settings.emgInUse[0] = true;
  press();
  feed(700);
  prompts.then(ButtonNo);
  press();
  EXPECT_EQ(twinBlocks("ForcePlatformTest2D"), 0);
  EXPECT_EQ(twinBlocks("ForcePlatformTest3D"), 0);
  EXPECT_TRUE(headers().empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::ForcePlatformTest1), 0);
  press();
  const int first = fed;
  feed(100);
  prompts.then(ButtonYes);
  press();
  EXPECT_EQ(test->lastTestNumber(), 1);
  EXPECT_EQ(stored("ForcePlatformTest3", 1).at(7), expectedChannel(2, first, 100));
}

// A save is the header, the cell blocks and the channel blocks or nothing: a refused block insert
// stores nothing, says so and asks again; the twins keep the blocks until the answer is No.
TEST_F(PlatformRecordingTest, AFailedSaveStoresNothingAndAsksAgain) {
  test->settings.angleInUse = {true, true};
  test->headerTexts.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  press();
  feed(700);
  table("ForcePlatformTest3").close();  // made
  {
    kinovar::testing::RawConnection main;
    ASSERT_TRUE(main.exec("CREATE TRIGGER refuse BEFORE INSERT ON ForcePlatformTest3 WHEN NEW.DATACODE = 6 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  int questions = 0;
  qint64 blocksAtSecondQuestion = 0;
  QStringList told;
  PromptService::setAnswerer([&](const PromptRequest& r) {
    if (r.text != kSaveQuestion) {
      told << r.text;
      return ButtonOk;
    }
    if (++questions == 2) blocksAtSecondQuestion = twinBlocks("ForcePlatformTest3D");
    return questions == 1 ? ButtonYes : ButtonNo;
  });
  press();
  PromptService::setAnswerer({});
  EXPECT_EQ(questions, 2);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(QStringLiteral("refused"))) << told[0].toStdString();
  EXPECT_EQ(blocksAtSecondQuestion, 4);  // two blocks of both angles
  EXPECT_EQ(twinBlocks("ForcePlatformTest3D"), 0);
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(stored("ForcePlatformTest2", 1).empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::ForcePlatformTest1), 0);
}

TEST_F(PlatformRecordingTest, TheHeaderTakesTheRecordingAndThePersonOfTheStart) {
  TableAccess& persons = table("ATHLETE");
  persons.record().set(u"ATH:ATHID", personId);
  ASSERT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
  persons.record().set(u"ATH:BODYWEIGHT", 77.5);
  persons.record().set(u"ATH:SEX", 1);
  ASSERT_TRUE(persons.update(tables::Prompting::Silent));
  persons.close();
  PlatformSettings& s = test->settings;
  s.skipStandingCheck = false;
  s.angleInUse = {false, true};
  s.emgInUse = {true, false, false, false, false, false, false, true};
  s.emgReference = {100, 200, 300, 400, 500, 600, 700, 800};
  s.emgMode = EmgMode::Percent;
  PlatformCalibration& c = test->calibration;
  c.angle[0] = {.gain = 0.5f, .sensorOffset = 7, .calibration = 3};
  c.angle[1] = {.gain = 0.25f, .sensorOffset = 9, .calibration = 4};
  PlatformHeaderTexts& h = test->headerTexts;
  h.group = 3;
  h.description = QStringLiteral("Eyes shut, left leg");
  h.side = 2;
  h.swayTestType = 2;
  h.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  h.emgMuscle[0] = QStringLiteral("Soleus");
  h.emgMuscle[1] = QStringLiteral("Not used");
  feed(loaded({0, 0, 200, 200}), 10);  // the centre of pressure at (22.5, 0)
  test->ZeroPlatform();  // cells 3 and 4 carried 200 N each: they read 0 from here on
  press();
  PlatformWords onCells34;
  onCells34.cells = {1000, 1000, 1800, 1800};  // 600 N on cells 3 and 4: still at (22.5, 0)
  feed(onCells34, 99);
  ASSERT_TRUE(test->standingCheckPending());
  feed(onCells34, 1);
  ASSERT_TRUE(test->recording());
  PlatformWords middle;
  middle.cells = {1300, 1300, 1500, 1500};  // 300 N on every cell
  feed(middle, 25);
  // A new-person form in the window changed its person buffer: the save reads the person anew.
  choices.person = person(QStringLiteral("Other, Olga"));
  prompts.then(ButtonYes);
  press();
  const auto row = headers().at(0);
  const auto v = [&row](const char* field) { return row.at(QStringLiteral("FPLT1:") + QLatin1String(field)); };
  EXPECT_EQ(v("TESTNO").toInt(), 1);
  EXPECT_EQ(v("SUBJECTIDCODE").toInt(), personId);
  EXPECT_EQ(v("EXERCISENO").toInt(), exerciseId);
  EXPECT_EQ(v("GROUPNO").toInt(), 3);
  EXPECT_EQ(v("DATE").toInt(), kPlatformDay);
  EXPECT_EQ(v("TIME").toInt(), kPlatformTime);
  EXPECT_EQ(v("AGE").toInt(), 40);
  EXPECT_FLOAT_EQ(v("BODYWEIGHT").toFloat(), 77.5f);
  EXPECT_EQ(v("SEX").toInt(), 1);
  EXPECT_EQ(v("SAMPLERATE").toInt(), 100);
  EXPECT_EQ(v("SAMPLES").toInt(), 25);
  EXPECT_FLOAT_EQ(v("WEIGHT").toFloat(), 1200);
  EXPECT_FLOAT_EQ(v("POSX1").toFloat(), 22.5f);
  EXPECT_FLOAT_EQ(v("POSZ1").toFloat(), 0);
  // From (22.5, 0) to the middle at the recording's first mean, then still.
  EXPECT_FLOAT_EQ(v("SWAYRESULT").toFloat(), 22.5f);
  EXPECT_EQ(v("TESTDESCR").toString(), QStringLiteral("Eyes shut, left leg"));
  EXPECT_EQ(v("SIDE").toInt(), 2);
  EXPECT_EQ(v("SWAYTESTTYPE").toInt(), 2);
  EXPECT_EQ(v("DIMX").toInt(), 45);
  EXPECT_EQ(v("DIMZ").toInt(), 30);
  EXPECT_EQ(v("EMGMODE").toInt(), 2);
  EXPECT_EQ(v("EMGPROJECTNO").toInt(), 0);
  EXPECT_EQ(v("ANGLE1").toInt(), 0);
  EXPECT_EQ(v("ANGLE1DESCR").toString(), QString());
  EXPECT_FLOAT_EQ(v("ANG1G").toFloat(), 0.5f);
  EXPECT_FLOAT_EQ(v("ANG1O1").toFloat(), 7);
  EXPECT_FLOAT_EQ(v("ANG1O2").toFloat(), 3);
  EXPECT_EQ(v("ANGLE2").toInt(), 1);
  EXPECT_EQ(v("ANGLE2DESCR").toString(), QStringLiteral("Hip"));
  EXPECT_FLOAT_EQ(v("ANG2G").toFloat(), 0.25f);
  EXPECT_FLOAT_EQ(v("ANG2O2").toFloat(), 4);
  EXPECT_EQ(v("EMG1").toInt(), 1);
  EXPECT_EQ(v("EMG1DESCR").toString(), QStringLiteral("Soleus"));
  EXPECT_EQ(v("EMG2").toInt(), 0);
  EXPECT_EQ(v("EMG2DESCR").toString(), QString());
  EXPECT_EQ(v("EMG8").toInt(), 1);
  TableAccess& platform = table("ForcePlatformTest1");
  ASSERT_TRUE(platform.next());
  const tables::Record& r = platform.record();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.get<int>(u"FPLT1:EMGMAX", i), (i + 1) * 100);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(r.get<float>(u"FPLT1:FPO", i), kCellOffset);
    EXPECT_FLOAT_EQ(r.get<float>(u"FPLT1:FPG", i), 1);
    EXPECT_FLOAT_EQ(r.get<float>(u"FPLT1:FPZ", i), i < 2 ? 0 : 200);
  }
  platform.close();
  std::vector<int16_t> codes;
  for (const auto& [code, curve] : stored("ForcePlatformTest3", 1)) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<int16_t>{6, 7, 20}));
}

TEST_F(PlatformRecordingTest, RefusedStarts) {
  const std::vector<RefusedStart<PlatformTest, PlatformStartChoices>> cases{
      {"no person", [](PlatformTest&, PlatformStartChoices& ch) { ch.person = 0; }, QStringLiteral("Select person"),
       {}},
      {"no exercise", [](PlatformTest&, PlatformStartChoices& ch) { ch.exercise = 0; },
       QStringLiteral("Select exercise"), {}},
      {"no platform", [](PlatformTest&, PlatformStartChoices& ch) { ch.platformSensor = QStringLiteral(" "); }, {},
       {QStringLiteral("Select force platform to use on the Force platform tab")}},
      {"a platform deleted from the register",
       [](PlatformTest& t, PlatformStartChoices&) { t.hooks.loadPlatformSensor = [] { return false; }; }, {},
       {QStringLiteral("Select force platform to use on the Force platform tab")}},
      {"angle without sensor",
       [](PlatformTest& t, PlatformStartChoices& ch) {
         t.settings.angleInUse[1] = true;
         t.headerTexts.angleJoint[1] = QStringLiteral("Hip");
         ch.angleSensor[1].clear();
       },
       {}, {QStringLiteral("Select Angle sensor to use")}},
      {"angle without joint", [](PlatformTest& t, PlatformStartChoices&) { t.settings.angleInUse[0] = true; }, {},
       {QStringLiteral("Name joint to measure")}},
      {"angle sensor not in the register",
       [](PlatformTest& t, PlatformStartChoices&) {
         t.settings.angleInUse[0] = true;
         t.headerTexts.angleJoint[0] = QStringLiteral("Knee");
         t.hooks.loadAngleSensor = [](int) { return false; };
       },
       {}, {}},
  };
  expectRefusedStarts(*test, choices, prompts, cases, [this] { press(); }, [this] { return test->recording(); });
  press();
  EXPECT_TRUE(test->recording());
  EXPECT_EQ(test->buttonText(), QStringLiteral("STOP"));
  EXPECT_EQ(test->buttonColour(), kStopColour);
  EXPECT_EQ(test->infoString(), QStringLiteral("Measuring..."));
  // STOP is never checked: the choices may have gone meanwhile.
  choices = {};
  prompts.then(ButtonNo);
  press();
  EXPECT_FALSE(test->recording());
  EXPECT_EQ(test->infoString(), QStringLiteral("Ready"));
}

// Twins that still held the last recording's blocks would mix them into the next save.
TEST_F(PlatformRecordingTest, TwinsThatCannotBeEmptiedRefuseTheStart) {
  expectLockedTwinsRefuseTheStart(
      prompts, [this] { press(); }, [this] { feed(5); }, [this] { return test->recording(); });
}

// Frames lost before the first frame was read have no sample before them to fill from: the
// recording ends there and says so, rather than start from words the unit never sent.
TEST_F(PlatformRecordingTest, FramesLostBeforeAnyFrameWasReadEndTheRecording) {
  press();
  ASSERT_TRUE(test->recording());
  prompts.then(ButtonYes);
  test->streamGap({.damagedFrames = 1, .lostFrames = 1});
  EXPECT_FALSE(test->recording());
  EXPECT_TRUE(test->recordingGaps().endedAtGap());
  EXPECT_EQ(test->recordingGaps().filled(), 0u);
}

// A unit that goes away stops the recording as STOP does, with the question.
TEST_F(PlatformRecordingTest, AVanishedUnitStopsTheRecording) {
  const uint64_t read = readUntilTheUnitVanishes(
      prompts, [this] { press(); }, [this](FrameReader& reader) { ReadPlatformTestFrames(*test, reader); },
      [this] { return test->recording(); });
  EXPECT_EQ(headers().at(0).at(QStringLiteral("FPLT1:SAMPLES")).toInt(), int(read));
  EXPECT_EQ(headers().at(0).at(QStringLiteral("FPLT1:WEIGHT")).toFloat(), 0.0f);  // the check was skipped
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
