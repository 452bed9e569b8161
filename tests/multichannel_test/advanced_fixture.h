// An advanced test on a scratch program folder with a person and an exercise chosen, a clock that
// stands still, and short ways to feed frames whose every word is known.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/last_test_numbers.h"
#include "link/unit_link.h"
#include "multichannel_test/advanced_test.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"

namespace kinovar::multichannel_test::testing {

// Birth date below is kDay - 365 * 30 - 20, so the person is 30 on this day, as the stored
// header's AGE shows.
inline constexpr int32_t kDay = 81234;
inline constexpr int32_t kTime = 12 * 360000;

class AdvancedFixture : public kinovar::testing::RegisterFixture {
 protected:
  AdvancedFixture() {
    resetUnitLink();
    unitLink().kvType = 2;
    personId = person(QStringLiteral("Lifter, Lee"), kDay - 365 * 30 - 20);
    exerciseId = exercise(QStringLiteral("Squat"), 1);
    LastTestNumbers::clear();
    // Both clock readings are fixed, so stored DATE and TIME come out the same on every run.
    test = std::make_unique<AdvancedTest>(
        trials::TestClock{.today = [] { return kDay; }, .now = [] { return kTime; }});
    AdvancedSettings& s = test->settings;
    s.encoderInUse = true;
    s.encoderType = 1;
    // Only A/D channel 1 is on, so with the encoder a recording stores two curves, codes 14 and
    // 12.
    s.adInUse = {true, false, false, false};
    test->calibration.ticksPerMetre = 1000;
    // Every sensor lookup succeeds here, so starts are not refused; tests replace these hooks to
    // refuse one.
    test->hooks.loadAdSensor = [](int) { return true; };
    test->hooks.loadAngleSensor = [](int) { return true; };
    choices.person = personId;
    choices.exercise = exerciseId;
    choices.adSensor = {QStringLiteral("Force 1"), QStringLiteral("Force 2"), QStringLiteral("Force 3"),
                        QStringLiteral("Force 4")};
    choices.angleSensor = {QStringLiteral("Goniometer"), QStringLiteral("Goniometer")};
  }
  // The link is reset on the way in and out, so no test sees another's unit type or port.
  ~AdvancedFixture() override {
    test.reset();
    resetUnitLink();
  }

  // The word of channel c in the k-th frame fed since the fixture began.
  static uint16_t word(int c, int k) { return uint16_t(k * 7 + c * 4099 + 1); }
  static ChannelWords wordsOf(int k) {
    ChannelWords w;
    for (int c = 0; c < kChannels; ++c) w.words[size_t(c)] = word(c, k);
    return w;
  }
  void feed(int count) {
    // `fed` keeps counting across recordings, so a test notes `first = fed` before feeding and
    // builds its expected curve from word(c, first + k).
    for (int i = 0; i < count; ++i) test->onFrame(wordsOf(fed++));
  }
  void press() { test->PressStartStop(choices); }

  static tables::RawCurves storedCurves(int32_t testNo) {
    return tables::RawCurveBlocks(tables::TableAccess::of(u"Advanced2")).read(testNo);
  }
  // Counts the curves held under number 0 in Advanced2D; with the fixture's channels a filled twin
  // gives 2 and an emptied one gives 0.
  static size_t twinBlocks() {
    return tables::RawCurveBlocks(tables::TableAccess::of(u"Advanced2D")).read(0).size();
  }
  static std::vector<std::map<QString, QVariant>> headers() { return kinovar::testing::storedRows("Advanced1"); }

  int32_t personId = 0;
  int32_t exerciseId = 0;
  StartChoices choices;
  std::unique_ptr<AdvancedTest> test;
  int fed = 0;
};

}  // namespace kinovar::multichannel_test::testing
