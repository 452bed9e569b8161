// The force-platform test's whole road without a window: the simulated unit, started as model 5
// or as the serial unit starts it, plays platform_test.txt (or its serial twin); the user zeroes
// the empty plate and presses START; the standing check starts the recording, the set duration
// stops it after 5 s and the save question is answered Yes inside the tick. The body weight, the
// sway path, its start, the forces and the centre of pressure equal what
// tests/reference/platform_test_reference.py worked out with numpy on the words that
// tests/reference/unitsim_frames.py gives for the script, and every stored sample equals its word.
#include <QThread>
#include <chrono>

#include "link/frames.h"
#include "link/unit_commands.h"
#include "multichannel_test/platform_reader.h"
#include "support/reference_frames.h"
#include "support/unit_fixture.h"
#include "platform_fixture.h"

namespace kinovar::multichannel_test::testing {
namespace {

using namespace std::chrono_literals;
using kinovar::testing::UnitRoad;

struct PlatformTestCase {
  const char* script;
  const char* format;
  uint64_t frames;  // frames sent
  int passedAt;     // the frame on which the standing check passed, from 0
  int stoppedAt;    // the frame that stopped the recording
  float weight, path, startX, startZ;
  std::vector<float> totals;                   // every kPlatformTestEvery-th total the graphs got
  std::vector<std::pair<float, float>> sway;   // every kPlatformTestEvery-th sway pair
};
#include "reference/platform_test_reference.inc"

// A value of the reference, which worked in 32-bit floats too.
void expectClose(float actual, float expected, const char* what, size_t i = 0) {
  EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0f, std::fabs(expected))) << what << " " << i;
}

class PlatformUnitTest : public PlatformFixture, public UnitRoad {
 protected:
  PlatformUnitTest() {
    PlatformSettings& s = test->settings;
    s.terminateAfter = kPlatformTestSeconds;
    s.emgDivisor = emgDivisor(serial());
    // The serial unit has no angle 2 and no EMG 5 to 8: its window offers none.
    s.angleInUse = {true, !serial()};
    for (size_t i = 0; i < 8; ++i) s.emgInUse[i] = i < 4 || !serial();
    test->headerTexts.angleJoint = {QStringLiteral("Knee"), QStringLiteral("Hip")};
    test->calibration.angle = {AngleCalibration{.gain = 0.1f}, AngleCalibration{.gain = 0.1f}};
    test->hooks.loadPlatformSensor = [this] {
      test->setPlatform(kPlatformTestOffsets, kPlatformTestGains, kPlatformTestDimX, kPlatformTestDimZ);
      return true;
    };
    test->hooks.loadPlatformSensor();
    // The user zeroes the empty plate and presses START between frames.
    test->hooks.forceScrolling = [this](float total) {
      totals_.push_back(total);
      if (totals_.size() == size_t(kPlatformTestZeroAfter)) {
        EXPECT_TRUE(test->ZeroPlatform());
      }
      if (totals_.size() == size_t(kPlatformTestStartAfter)) press();
    };
    test->hooks.sway = [this](float x, float z) { sway_.emplace_back(x, z); };
  }

  const PlatformTestCase& reference() const { return kPlatformTestCases[serial() ? 1 : 0]; }
  size_t frameSize() const { return 1 + (serial() ? kPayloadCom : kPayloadF); }

  void startStream() {
    if (serial()) {
      SendUnitText(comtext::Platform);
      return;
    }
    for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', 9}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 2}})
      SendUnitCommand(uint8_t(code), uint8_t(argument));
  }

  // Ticks until every frame the rule allows is read (`cut`: frames the line cut short).
  void readAll(uint64_t sent, uint64_t cut = 0) {
    const auto more = [&] { return reader_.framesRead() + 2 + cut < sent; };
    for (int i = 0; i < 5000 && more(); ++i) {
      ReadPlatformTestFrames(*test, reader_);
      if (more()) QThread::msleep(1);
    }
  }

  FrameReader reader_;
  std::vector<float> totals_;
  std::vector<std::pair<float, float>> sway_;
};

TEST_P(PlatformUnitTest, ZeroStandStillRecordAndSave) {
  const PlatformTestCase& ref = reference();
  openUnit(ref.script, true);
  prompts.then(ButtonYes);
  startStream();
  ASSERT_TRUE(unit_->waitUntilFinished(30s));
  const uint64_t sent = unit_->framesSent();
  ASSERT_EQ(sent, ref.frames);
  readAll(sent);
  // The rule leaves two frames waiting.
  EXPECT_EQ(reader_.framesRead(), sent - 2);
  EXPECT_EQ(reader_.pendingBytes(), 2 * frameSize());
  EXPECT_EQ(reader_.droppedBytes(), 0u);
  EXPECT_FALSE(test->recording());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Do you want to save the test?")});

  const auto rows = headers();
  ASSERT_EQ(rows.size(), 1u);
  const auto v = [&rows](const char* field) { return rows[0].at(QStringLiteral("FPLT1:") + QLatin1String(field)); };
  const int samples = kPlatformTestSeconds * 100;
  EXPECT_EQ(ref.stoppedAt - ref.passedAt - 1, samples);
  EXPECT_EQ(v("SAMPLES").toInt(), samples);
  expectClose(v("WEIGHT").toFloat(), ref.weight, "weight");
  expectClose(v("SWAYRESULT").toFloat(), ref.path, "sway path");
  expectClose(v("POSX1").toFloat(), ref.startX, "start X");
  expectClose(v("POSZ1").toFloat(), ref.startZ, "start Z");
  // The graphs got every frame but the one that passed the check.
  ASSERT_EQ(totals_.size(), size_t(sent - 2 - 1));
  for (size_t i = 0; i < ref.totals.size(); ++i) expectClose(totals_[i * kPlatformTestEvery], ref.totals[i], "total", i);
  ASSERT_EQ((sway_.size() + kPlatformTestEvery - 1) / kPlatformTestEvery, ref.sway.size());
  for (size_t i = 0; i < ref.sway.size(); ++i) {
    expectClose(sway_[i * kPlatformTestEvery].first, ref.sway[i].first, "sway x", i);
    expectClose(sway_[i * kPlatformTestEvery].second, ref.sway[i].second, "sway z", i);
  }

  // Every stored word is the word the unit sent, block 1 after sample 500 zeros.
  const QStringList frames = kinovar::testing::referenceFrames(kinovar::testing::scriptFile(ref.script), ref.format, 100,
                                                               uint64_t(ref.stoppedAt));
  ASSERT_EQ(frames.size(), ref.stoppedAt);
  const auto frameWord = [&frames](int k, int w) { return uint16_t(frames[k].split(QLatin1Char(' ')).at(w).toUInt()); };
  // Where cells 1 to 4, angles 1 and 2 and EMG 1 to 8 lie in the reference's words.
  const std::array<int, 4> cellWords = serial() ? std::array{8, 7, 6, 5} : std::array{11, 10, 9, 12};
  std::map<int16_t, int> channelWords{{5, serial() ? 4 : 13}};
  if (!serial()) channelWords[6] = 14;
  for (int n = 1; n <= (serial() ? 4 : 8); ++n) channelWords[kChannelCodes[size_t(emgChannel(n))]] = serial() ? n - 1 : n;
  const int first = ref.passedAt + 1;
  const std::vector<uint16_t> cells = stored("ForcePlatformTest2", 1).at(kCellBlockCode);
  ASSERT_EQ(cells.size(), size_t(640 * 4));
  int wrong = 0;
  for (int s = 0; s < 640; ++s)
    for (int c = 0; c < 4; ++c) wrong += cells[size_t(4 * s + c)] != (s < samples ? frameWord(first + s, cellWords[size_t(c)]) : 0);
  EXPECT_EQ(wrong, 0) << "cells";
  const tables::RawCurves channels = stored("ForcePlatformTest3", 1);
  ASSERT_EQ(channels.size(), channelWords.size());
  for (const auto& [code, w] : channelWords) {
    const std::vector<uint16_t>& curve = channels.at(code);
    ASSERT_EQ(curve.size(), 640u) << code;
    wrong = 0;
    for (int s = 0; s < 640; ++s) wrong += curve[size_t(s)] != (s < samples ? frameWord(first + s, w) : 0);
    EXPECT_EQ(wrong, 0) << "code " << code;
  }
}

// A frame cut short may have taken more than its own bytes with it, so the samples after it would
// not keep their times: the recording ends at the gap, and the save question says so. (Frames the
// bytes count exactly are filled in: the advanced test's road shows it, the gap table plays it.)
TEST_P(PlatformUnitTest, AFrameCutShortEndsTheRecordingThere) {
  const PlatformTestCase& ref = reference();
  const int cut = ref.passedAt + 50;
  openUnitWithFaults(ref.script, true, {{cut / 100.0, unitsim::LineFault::Cut}});
  prompts.then(ButtonYes);
  startStream();
  ASSERT_TRUE(unit_->waitUntilFinished(30s));
  readAll(unit_->framesSent(), 1);
  EXPECT_EQ(reader_.damagedFrames(), 1u);
  EXPECT_FALSE(test->recording());
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("Do you want to save the test?\n\n"
                                       "Frames were lost on the line: the recording ends where they were lost.")});
  const auto rows = headers();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(QStringLiteral("FPLT1:SAMPLES")).toInt(), cut - ref.passedAt - 1);
}

// Noise between the frames is dropped and costs no frame; a sync byte in the noise makes a frame
// that the line cut short, which is skipped.
TEST_P(PlatformUnitTest, NoiseOnTheLineCostsTheFrameBeforeIt) {
  openUnit(nullptr, false);
  std::vector<uint8_t> line;
  const int words = serial() ? 9 : 15;
  const std::array<int, 4> cellWords = serial() ? std::array{8, 7, 6, 5} : std::array{11, 10, 9, 12};
  for (uint16_t k = 1; k <= 10; ++k) {
    if (k % 3 == 0) line.insert(line.end(), {0x00, 0x55, 0xE9, 0x01, 0x02});
    line.push_back(kUnitSyncByte);
    for (int w = 0; w < words; ++w) {
      // cell 1 carries k x 10 N (offset 2000, gain 0.25), the others their offsets
      const auto cell = std::find(cellWords.begin(), cellWords.end(), w) - cellWords.begin();
      const uint16_t value = cell == 4 ? 0 : cell == 0 ? uint16_t(2000 + 40 * k) : uint16_t(kPlatformTestOffsets[size_t(cell)]);
      line.push_back(uint8_t(value));
      line.push_back(uint8_t(value >> 8));
    }
  }
  unit_->inject(line);
  // A frame followed by noise (2, 5, 8) is not vouched for on a line that is never idle; 9 and 10
  // wait for more bytes.
  ASSERT_TRUE(waitUntil([&] {
    ReadPlatformTestFrames(*test, reader_);
    return reader_.doubtfulFrames() >= 3;
  }));
  EXPECT_EQ(totals_, (std::vector<float>{10, 30, 40, 60, 70}));
}

INSTANTIATE_TEST_SUITE_P(Units, PlatformUnitTest, ::testing::Values(5, 1), kinovar::testing::modelName);

}  // namespace
}  // namespace kinovar::multichannel_test::testing
