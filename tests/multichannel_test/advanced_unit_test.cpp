// The advanced test's whole road without a window: the simulated unit, started as model 2 starts
// it, plays a script at 100 or 1000 frames a second; START comes before the stream, the set
// duration stops the recording and the save question is answered Yes inside the tick. Every stored
// sample equals the word that tests/reference/unitsim_frames.py works out from the script, and the
// header is checked by hand against the script.
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "link/frame_rules.h"
#include "link/frames.h"
#include "multichannel_test/advanced_reader.h"
#include "support/reference_frames.h"
#include "support/unit_fixture.h"
#include "advanced_fixture.h"

namespace kinovar::multichannel_test::testing {
namespace {

using namespace std::chrono_literals;
using kinovar::testing::UnitRoad;

constexpr size_t kFrameSize = 1 + kPayloadF;
// The words of a format F frame in the order the reference prints them, as channels.
constexpr std::array<Channel, kChannels> kWordChannels{
    Channel::Encoder, Channel::Emg1, Channel::Emg2, Channel::Emg3, Channel::Emg4, Channel::Emg5,
    Channel::Emg6,    Channel::Emg7, Channel::Emg8, Channel::Ad1,  Channel::Ad2,  Channel::Ad3,
    Channel::Ad4,     Channel::Angle1, Channel::Angle2};

class AdvancedUnitTest : public AdvancedFixture, public UnitRoad {
 protected:
  AdvancedUnitTest() {
    AdvancedSettings& s = test->settings;
    s.encoderInUse = true;
    s.adInUse.fill(true);
    s.angleInUse.fill(true);
    s.emgInUse.fill(true);
    s.durationSeconds = 10;
    test->headerTexts.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
  }

  // The unit on `script` at `rate` frames a second, as model 2 starts it, and everything it sends
  // read tick by tick with a recording started before the first frame.
  // `faults`: what the line does to the frames sent at their times; `lost` frames go with them.
  void record(const char* script, int rate, const std::vector<unitsim::ScriptFault>& faults = {}, uint64_t lost = 0) {
    test->settings.rate = rate;
    openUnitWithFaults(script, true, faults);
    for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', rate == 1000 ? 0 : 9}})
      SendUnitCommand(uint8_t(code), uint8_t(argument));
    press();
    ASSERT_TRUE(test->measuring());
    prompts.then(ButtonYes);
    SendUnitCommand('A', 'C');
    ASSERT_TRUE(unit_->waitUntilFinished(60s));
    sent_ = unit_->framesSent();
    // Every frame but the last, which waits for the next, and those lost.
    for (int i = 0; i < 20000 && reader_.framesRead() + 1 + lost < sent_; ++i) {
      ReadAdvancedFrames(*test, reader_);
      QThread::msleep(1);
    }
  }

  void expectStoredAsTheScriptSays(const char* script, int rate) {
    const int samples = test->settings.durationSeconds * rate;
    // The rule leaves the last frame waiting.
    EXPECT_EQ(reader_.framesRead(), sent_ - 1);
    EXPECT_EQ(reader_.pendingBytes(), kFrameSize);
    EXPECT_EQ(reader_.droppedBytes(), 0u);
    EXPECT_FALSE(test->measuring());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Do you want to save the test?")});
    const auto rows = headers();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:SAMPLES")).toInt(), samples);
    EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:SAMPLERATE")).toInt(), rate);
    EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:FIRSTENCPOS")).toInt(), 0);  // no frame before START
    const QStringList reference =
        kinovar::testing::referenceFrames(kinovar::testing::scriptFile(script), "F", rate, uint64_t(samples));
    ASSERT_EQ(reference.size(), samples);
    const tables::RawCurves curves = storedCurves(1);
    ASSERT_EQ(curves.size(), size_t(kChannels));
    const size_t blocks = size_t((samples + 639) / 640);
    for (size_t w = 0; w < kWordChannels.size(); ++w) {
      const std::vector<uint16_t>& curve = curves.at(kChannelCodes[size_t(kWordChannels[w])]);
      ASSERT_EQ(curve.size(), blocks * 640) << w;
      int wrong = 0;
      for (int k = 0; k < samples; ++k)
        wrong += curve[size_t(k)] != reference[k].split(QLatin1Char(' ')).at(qsizetype(w)).toUInt();
      EXPECT_EQ(wrong, 0) << "word " << w;
      EXPECT_TRUE(std::all_of(curve.begin() + samples, curve.end(), [](uint16_t s) { return s == 0; }));
    }
  }

  FrameReader reader_{frameRuleOf(FrameFamily::Advanced, false)};
  uint64_t sent_ = 0;
};

TEST_P(AdvancedUnitTest, LiftsAtAHundredFramesASecond) {
  record("advanced_lift.txt", 100);
  EXPECT_EQ(sent_, 1200u);
  expectStoredAsTheScriptSays("advanced_lift.txt", 100);
}

TEST_P(AdvancedUnitTest, LiftsAtAThousandFramesASecond) {
  record("advanced_lift.txt", 1000);
  EXPECT_EQ(sent_, 12000u);
  expectStoredAsTheScriptSays("advanced_lift.txt", 1000);
}

// A line that garbles a frame's sync byte every second of the recording: the frame before it is in
// doubt (it may be two halves), so the two are lost, and the bytes count them exactly (no word of
// advanced_flywheel.txt holds 0xE9, which would leave a start the reader cannot rule out). Both are
// filled in on a straight line between their neighbours, so every later sample keeps its time and
// the set duration stops the recording where it stops an unbroken one; the one save question says
// how many frames were filled in.
TEST_P(AdvancedUnitTest, FramesLostOnTheLineAndCountedExactlyAreFilledInAndEveryLaterSampleKeepsItsTime) {
  const char* script = "advanced_flywheel.txt";
  test->settings.encoderType = 2;
  const int rate = 100, samples = test->settings.durationSeconds * rate;
  const QStringList reference =
      kinovar::testing::referenceFrames(kinovar::testing::scriptFile(script), "F", rate, uint64_t(samples));
  ASSERT_EQ(reference.size(), samples);
  std::vector<int> lost;
  std::vector<unitsim::ScriptFault> faults;
  for (int second = 1; second <= 9; ++second) {
    const int garbled = kinovar::testing::firstPairWithoutSyncByte(reference, second * rate);
    ASSERT_GT(garbled, 0);
    lost.insert(lost.end(), {garbled - 1, garbled});
    faults.push_back({double(garbled) / rate, unitsim::LineFault::BadStart});
  }
  record(script, rate, faults, lost.size());
  EXPECT_EQ(reader_.doubtfulFrames(), 9u);
  EXPECT_EQ(test->recordingGaps().filled(), lost.size());
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("Do you want to save the test?\n\n"
                                       "18 frames were lost on the line and filled in between the samples around them.")});
  const auto rows = headers();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:SAMPLES")).toInt(), samples);
  const auto word = [&reference](int k, size_t w) { return reference[k].split(QLatin1Char(' ')).at(qsizetype(w)).toInt(); };
  const tables::RawCurves curves = storedCurves(1);
  for (size_t w = 0; w < kWordChannels.size(); ++w) {
    SCOPED_TRACE(w);
    const std::vector<uint16_t>& curve = curves.at(kChannelCodes[size_t(kWordChannels[w])]);
    int wrong = 0;
    for (int k = 0; k < samples; ++k)
      if (std::find(lost.begin(), lost.end(), k) == lost.end()) wrong += curve[size_t(k)] != word(k, w);
    EXPECT_EQ(wrong, 0);
    // A third and two thirds of the way between their neighbours, the encoder along its step (its
    // counter wraps).
    for (size_t i = 0; i < lost.size(); i += 2) {
      const int k = lost[i];
      const int before = word(k - 1, w);
      const int step = w == 0 ? int(int16_t(uint16_t(word(k + 2, w) - before))) : word(k + 2, w) - before;
      for (int n = 1; n <= 2; ++n) {
        const int expected = before + int(std::lround(step * n / 3.0));
        EXPECT_EQ(curve[size_t(k + n - 1)], uint16_t(expected & 0xFFFF)) << k << " " << n;
      }
    }
  }
}

// A frame the line cut short may have taken more than its own bytes with it (a loss longer than a
// frame that began inside it), so the samples after it would not keep their times: the recording
// ends at the gap, and the save question says so.
TEST_P(AdvancedUnitTest, AFrameCutShortEndsTheRecordingThere) {
  const int rate = 100;
  record("advanced_lift.txt", rate, {{1, unitsim::LineFault::Cut}}, 1);
  EXPECT_EQ(reader_.damagedFrames(), 1u);
  EXPECT_TRUE(test->recordingGaps().endedAtGap());
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("Do you want to save the test?\n\n"
                                       "Frames were lost on the line: the recording ends where they were lost.")});
  const auto rows = headers();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(QStringLiteral("ADV1:SAMPLES")).toInt(), rate);  // frames 0 to 99, before the one cut
}

// 400 ticks a revolution at 4000 ticks a second: 10 revolutions a second once it turns, whatever
// the rate.
TEST_P(AdvancedUnitTest, AFlywheelTurnsTenTimesASecond) {
  for (const int rate : {100, 1000}) {
    test->settings.encoderType = 2;
    test->calibration.ticksPerMetre = 400;
    std::vector<float> velocities;
    test->hooks.velocity = [&velocities](float v) { velocities.push_back(v); };
    record("advanced_flywheel.txt", rate);
    ASSERT_GT(velocities.size(), size_t(11 * rate));
    double turning = 0;
    for (size_t k = size_t(3 * rate); k < size_t(11 * rate); ++k) turning += velocities[k];
    EXPECT_NEAR(turning / (8 * rate), 10.0, 1e-3) << rate;
    EXPECT_EQ(velocities[size_t(rate)], 0.0f);
    CloseUnitLink();
    reader_.clear();
    test->settings.durationSeconds = 100;  // no stop, no question
  }
}

// The unit sends a frame every tick, so noise on the line after a frame means bytes lost there: the
// frame before it is not vouched for and is dropped (the recording fills it); the noise, even
// holding the sync byte, is skipped, and the frames after it are read.
TEST_P(AdvancedUnitTest, NoiseOnTheLineCostsTheFrameBeforeIt) {
  openUnit(nullptr, false);
  std::vector<uint16_t> seen;
  test->settings.adInUse = {true, false, false, false};
  test->calibration.adGain = {1, 0, 0, 0};
  test->hooks.force1 = [&seen](float v) { seen.push_back(uint16_t(v)); };
  std::vector<uint8_t> line;
  for (uint16_t k = 1; k <= 8; ++k) {
    if (k % 3 == 0) line.insert(line.end(), {0x00, 0x55, 0xE9, 0x01, 0x02});
    line.push_back(kUnitSyncByte);
    for (int w = 0; w < kChannels; ++w) {
      const uint16_t value = w == 9 ? uint16_t(k * 100) : uint16_t(0);
      line.push_back(uint8_t(value));
      line.push_back(uint8_t(value >> 8));
    }
  }
  unit_->inject(line);
  // Frames 2 and 5 are followed by noise; the stray bytes before each 0xE9 are dropped, and the
  // 0xE9 with two bytes behind it is a frame the line cut short; 8 waits for more bytes.
  ASSERT_TRUE(waitUntil([&] {
    ReadAdvancedFrames(*test, reader_);
    return seen.size() >= 5 && reader_.doubtfulFrames() >= 2;
  }));
  EXPECT_EQ(seen, (std::vector<uint16_t>{100, 300, 400, 600, 700}));
  EXPECT_EQ(reader_.doubtfulFrames(), 2u);
  EXPECT_EQ(reader_.droppedBytes(), 4u);
  EXPECT_EQ(reader_.damagedFrames(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Model2, AdvancedUnitTest, ::testing::Values(2), kinovar::testing::modelName);

}  // namespace
}  // namespace kinovar::multichannel_test::testing
