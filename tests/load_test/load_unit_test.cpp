// The load test's whole road without a window: the simulated unit (USB and serial) plays an encoder
// script, the test's tick reads what it sent, and every repetition equals the reference that
// tests/reference/load_reference.py computed with numpy from the same script.
#include <QThread>
#include <chrono>

#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_commands.h"
#include "load_fixture.h"
#include "support/unit_fixture.h"
#include "support/temp_home.h"
#include "load_test/load_reader.h"

namespace kinovar::load_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using namespace std::chrono_literals;

struct LoadReferenceCase {
  const char* script;
  size_t frames;
  std::vector<std::array<double, 10>> rows;  // D, t, AV, AF, AP, pV, tpV, eccentric D and t, start
  double totalAveragePower;
  double totalTime;
  bool finished;
};
#include "reference/load_reference.inc"

class LoadUnitTest : public LoadFixture, public UnitRoad {
 protected:
  LoadUnitTest() {
    controls.totalLoad = 40;
    controls.externalLoad = 40;
    apply();
  }

  size_t frameSize() const { return 1 + (serial() ? kPayloadCom : kPayloadF); }

  // The unit on `script` (or silent), with the link started as the load test window starts it.
  void startUnit(const char* script, bool fast) {
    openUnit(script, fast);
    if (serial()) {
      if (script) SendUnitText(comtext::Muscle);
    } else {
      for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', 9}})
        SendUnitCommand(uint8_t(code), uint8_t(argument));
      if (script) SendUnitCommand('A', 'C');
    }
  }

  // Plays the script and reads everything the unit sent, tick by tick.
  void play(const LoadReferenceCase& reference) {
    startUnit(reference.script, true);
    ASSERT_TRUE(unit_->waitUntilFinished(30s));
    ASSERT_EQ(unit_->framesSent(), reference.frames);
    const size_t all = reference.frames * frameSize();
    for (int i = 0; i < 5000 && reader_.framesRead() * frameSize() + reader_.pendingBytes() < all; ++i) {
      ReadLoadFrames(load, reader_);
      QThread::msleep(1);
    }
    // The rule leaves the last frame waiting: a still one at the end of every script.
    EXPECT_EQ(reader_.framesRead(), reference.frames - 1);
    EXPECT_EQ(reader_.pendingBytes(), frameSize());
    EXPECT_EQ(reader_.droppedBytes(), 0u);
  }

  template <class Row>
  static std::array<double, 10> figures(const Row& r, double start) {
    return {r.displacement, r.timeCon, r.avgVelocity, r.avgForce, r.avgPower, r.peakVelocity, r.timeToPeak, r.displEcc,
            r.timeEcc, start};
  }
  static void expectRows(const std::vector<std::array<double, 10>>& actual, const LoadReferenceCase& reference) {
    ASSERT_EQ(actual.size(), reference.rows.size()) << reference.script;
    for (size_t i = 0; i < actual.size(); ++i)
      for (size_t k = 0; k < 10; ++k)
        EXPECT_NEAR(actual[i][k], reference.rows[i][k], 1e-5 * std::max(1.0, std::fabs(reference.rows[i][k])))
            << reference.script << " row " << i << " figure " << k;
  }
  std::vector<std::array<double, 10>> lifts(const TrialList<LiftRow>& list) const {
    std::vector<std::array<double, 10>> rows;
    for (const LiftRow& r : list.rows()) rows.push_back(figures(r, 0.0));
    return rows;
  }

  kinovar::testing::TempHome home_;
  FrameReader reader_;
};

TEST_P(LoadUnitTest, ConcentricLifts) {
  play(kConcentric);
  expectRows(lifts(load.concentric), kConcentric);
}

TEST_P(LoadUnitTest, EccentricConcentricLifts) {
  controls.testType = LoadTestType::EccentricConcentric;
  apply();
  play(kEccentricConcentric);
  expectRows(lifts(load.eccCon), kEccentricConcentric);
}

TEST_P(LoadUnitTest, AnEnduranceSetWithALowPowerTail) {
  controls.testType = LoadTestType::Endurance;
  apply();
  load.setEnduranceControls({.feedbackOn = 1, .feedbackBase = 800, .terminateOn = 1, .terminateReps = 2});
  play(kEndurance);
  std::vector<std::array<double, 10>> rows;
  for (const EnduranceRow& r : load.endurance.rows()) rows.push_back(figures(r, r.time));
  expectRows(rows, kEndurance);
  EXPECT_NEAR(load.set.summary.totAvgPower, kEndurance.totalAveragePower, 1e-3);
  EXPECT_NEAR(load.set.summary.totTime, kEndurance.totalTime, 1e-6);
  EXPECT_EQ(!load.set.running() && load.set.status == QLatin1String("Finished!"), kEndurance.finished);
}

// One display character a tick, on the serial unit only: the strong lifts show 24 against a
// target of 800 W, the slow ones 5; the end of the set sends "600" and stops the stream.
TEST_P(LoadUnitTest, DisplayDigitsOneATick) {
  controls.testType = LoadTestType::Endurance;
  apply();
  load.setEnduranceControls({.feedbackOn = 1, .feedbackBase = 800, .terminateOn = 1, .terminateReps = 2});
  startUnit(nullptr, false);
  // The stream-off of the reset and the set-up commands are the unit's to take first.
  size_t setUp = comTextBytes(comtext::Idle).size() + 1;
  if (!serial()) {
    setUp = unitCommandBytes('A', 'I').size();
    for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', 9}})
      setUp += unitCommandBytes(uint8_t(code), uint8_t(argument)).size();
  }
  ASSERT_TRUE(unit_->waitForReceived(setUp, 30s));
  unit_->clearReceived();
  unitsim::UnitScript script;
  std::string error;
  ASSERT_TRUE(script.load(scriptFile(kEndurance.script).toStdString(), &error)) << error;
  std::vector<uint8_t> frames;
  for (size_t k = 0; k < kEndurance.frames; ++k) {
    const uint16_t word = script.value("encoder", double(k) / 100.0);
    frames.push_back(kUnitSyncByte);
    frames.push_back(uint8_t(word));
    frames.push_back(uint8_t(word >> 8));
    frames.resize(frames.size() + frameSize() - 3, 0);
  }
  // The window's timer at 100 frames a second: the display first, then ten frames.
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, serial()), queue);
  for (size_t at = 0; at < frames.size(); at += 10 * frameSize()) {
    load.SendDisplayDigit();
    queue.add(std::span(frames.data() + at, std::min(10 * frameSize(), frames.size() - at)));
    ReadLoadFrames(load, reader);
  }
  EXPECT_EQ(load.endurance.size(), 6u);
  const std::string expected = serial() ? "24\r24\r24\r24\r5\r5\r600\r500\r" : "";
  if (serial()) {
    ASSERT_TRUE(unit_->waitForReceived(expected.size(), 30s));
  }
  QThread::msleep(50);
  EXPECT_EQ(received(), expected);
}

INSTANTIATE_TEST_SUITE_P(BothUnits, LoadUnitTest, ::testing::Values(4, 1), modelName);

}  // namespace
}  // namespace kinovar::load_test::testing
