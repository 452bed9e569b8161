// The rehab test's whole road without a window: the simulated unit (USB and serial) plays a rehab
// script, the test's tick reads what it sent, and every trial in Rehab1D (its curve and results)
// equals the reference that tests/reference/rehab_reference.py computed with numpy and scipy from
// the same script; the save then moves the trials into Rehab1.
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/last_test_numbers.h"
#include "link/frames.h"
#include "link/unit_commands.h"
#include "multichannel_test/rehab_reader.h"
#include "multichannel_test/rehab_save.h"
#include "rehab_fixture.h"
#include "support/rehab_reference.h"
#include "support/unit_fixture.h"

namespace kinovar::multichannel_test::testing {

using namespace kinovar::testing;
namespace {

using namespace std::chrono_literals;
using tables::TableAccess;

class RehabUnitTest : public RehabFixture, public UnitRoad {
 protected:
  RehabUnitTest() {
    LastTestNumbers::clear();
    rehab.choices.useAd = true;
    rehab.calibration.channel1 = {.gain = 1, .sensorOffset = 2000};
    rehab.choices.forceThreshold = 50;
    rehab.calibration.angleGain = 0.1f;
  }

  size_t frameSize() const { return 1 + (serial() ? kPayloadCom : kPayloadF); }

  // The unit on `script`, streaming as the rehab window starts it, read tick by tick to the end.
  // `cuts`: the frames sent at these script times are cut short on the line.
  void play(const RehabReferenceCase& reference, std::initializer_list<double> cuts = {}) {
    openUnit(reference.script, true, cuts);
    if (serial()) {
      SendUnitText(comtext::Muscle);
    } else {
      for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}})
        SendUnitCommand(uint8_t(code), uint8_t(argument));
    }
    ASSERT_TRUE(unit_->waitUntilFinished(30s));
    ASSERT_EQ(unit_->framesSent(), reference.frames);
    // The rule leaves less than two serial frames or one USB frame: still ones at every script's end.
    const size_t left = serial() ? 2 : 1;
    const size_t whole = reference.frames - left - cuts.size();
    for (int i = 0; i < 5000 && reader_.framesRead() < whole; ++i) {
      ReadRehabFrames(rehab, reader_);
      if (reader_.framesRead() < whole) QThread::msleep(1);
    }
    EXPECT_EQ(reader_.framesRead(), whole);
    EXPECT_EQ(reader_.damagedFrames(), cuts.size());
    EXPECT_EQ(reader_.droppedBytes(), 0u);
  }

  static void expectTrials(const RehabReferenceCase& reference) {
    TableAccess& trials = table("Rehab1D");
    trials.setOrder(trials.key(u"REH1D:KEYTESTNO"));
    size_t i = 0;
    for (; trials.next() && i < reference.trials.size(); ++i) {
      const tables::Record& r = trials.record();
      const RehabReferenceTrial& expected = reference.trials[i];
      ASSERT_EQ(r.get<int32_t>(u"REH1D:SAMPLES"), expected.samples) << reference.script << " trial " << i;
      EXPECT_EQ(r.get<int32_t>(u"REH1D:SHIFTPOINT"), expected.shiftPoint) << reference.script << " trial " << i;
      const double scale = std::max(1.0, *std::max_element(expected.values.begin(), expected.values.end()));
      const char* names[] = {"MAXECC", "AVGECC", "MAXCON", "AVGCON", "MAXECCAT", "MAXCONAT", "RFD"};
      for (size_t k = 0; k < 7; ++k)
        EXPECT_NEAR(r.get<double>(QStringLiteral("REH1D:") + QLatin1String(names[k])), expected.results[k],
                    1e-4 * std::max(1.0, std::fabs(expected.results[k])) + (k < 4 ? 1e-4 * scale : 0))
            << reference.script << " trial " << i << ' ' << names[k];
      EXPECT_NEAR(r.get<double>(u"REH1D:ANGLESTART"), expected.angleStart, 1e-4) << reference.script;
      EXPECT_NEAR(r.get<double>(u"REH1D:ANGLEEND"), expected.angleEnd, 1e-4) << reference.script;
      const tables::FieldDef* data = trials.field(u"REH1D:DATA");
      for (int s = 0; s < expected.samples; ++s) {
        EXPECT_NEAR(r.get<double>(data, 2 * s), expected.values[size_t(s)], 1e-4 * scale)
            << reference.script << " trial " << i << " sample " << s;
        EXPECT_NEAR(r.get<double>(data, 2 * s + 1), expected.positions[size_t(s)], 1e-6)
            << reference.script << " trial " << i << " sample " << s;
      }
    }
    EXPECT_EQ(i, reference.trials.size()) << reference.script;
    EXPECT_FALSE(trials.next()) << reference.script;
    trials.close();
  }

  // Save test(s): the trials go to Rehab1 above the highest stored number, in list order.
  void saveAll(size_t count) {
    insertRecord("Rehab1", "REH1:TESTNO", 41);
    prompts.then(ButtonYes);
    EXPECT_EQ(SaveRehabTrials(list), int(count));
    std::vector<int32_t> numbers;
    TableAccess& stored = table("Rehab1");
    stored.setOrder(stored.key(u"REH1:KeyTestNo"));
    while (stored.next()) numbers.push_back(stored.record().get<int32_t>(u"REH1:TESTNO"));
    stored.close();
    std::vector<int32_t> expected{41};
    for (size_t k = 0; k < count; ++k) expected.push_back(42 + int32_t(k));
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(TableAccess::of(u"Rehab1D").records(), 0);
    EXPECT_TRUE(list.rows.empty());
  }

  FrameReader reader_;
};

TEST_P(RehabUnitTest, ConcentricRises) {
  play(kConcentric);
  expectTrials(kConcentric);
  saveAll(kConcentric.trials.size());
}

TEST_P(RehabUnitTest, EccentricConcentricRepetitions) {
  dynamic(RehabVariant::EccentricConcentric);
  play(kEccentricConcentric);
  expectTrials(kEccentricConcentric);
  saveAll(kEccentricConcentric.trials.size());
}

TEST_P(RehabUnitTest, AnIsometricHold) {
  rehab.choices.type = RehabType::Isometric;
  rehab.choices.useAngle1 = true;
  rehab.ToggleRehabTest();
  play(kIsometric);
  EXPECT_EQ(rehab.startStopState(), RehabTest::kStopped);  // stopped itself at 640 samples
  expectTrials(kIsometric);
  saveAll(kIsometric.trials.size());
}

// A frame cut short on the line halfway up the first rise: that rise is no trial (its samples would
// be closed up, and what is left of it would pass as a rise of its own); the later ones are
// measured as the reference has them.
TEST_P(RehabUnitTest, AFrameLostInARiseDropsThatRiseAndTheOthersStandAsMeasured) {
  play(kConcentric, {0.75});
  RehabReferenceCase later = kConcentric;
  later.trials.erase(later.trials.begin());
  expectTrials(later);
}

INSTANTIATE_TEST_SUITE_P(Units, RehabUnitTest, ::testing::Values(4, 1), modelName);

}  // namespace
}  // namespace kinovar::multichannel_test::testing
