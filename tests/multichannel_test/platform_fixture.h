// A force-platform test on a scratch program folder with a person and an exercise chosen, a
// platform looked up (offset 1000 and gain 1 on every cell, so a cell's word is 1000 + its force
// in N), a clock that stands still, and short ways to feed frames whose every word is known.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/last_test_numbers.h"
#include "link/unit_link.h"
#include "multichannel_test/platform_test.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"

namespace kinovar::multichannel_test::testing {

inline constexpr int32_t kPlatformDay = 81234;
inline constexpr int32_t kPlatformTime = 9 * 360000;
inline constexpr float kCellOffset = 1000;

class PlatformFixture : public kinovar::testing::RegisterFixture {
 protected:
  PlatformFixture() {
    resetUnitLink();
    unitLink().kvType = 5;
    personId = person(QStringLiteral("Stander, Sam"), kPlatformDay - 365 * 40 - 30);
    exerciseId = exercise(QStringLiteral("Balance"), 6);
    LastTestNumbers::clear();
    test = std::make_unique<PlatformTest>(
        trials::TestClock{.today = [] { return kPlatformDay; }, .now = [] { return kPlatformTime; }});
    choose(*test);
    choices.person = personId;
    choices.exercise = exerciseId;
    choices.platformSensor = QStringLiteral("Plate");
    choices.angleSensor = {QStringLiteral("Goniometer"), QStringLiteral("Goniometer")};
  }
  ~PlatformFixture() override {
    test.reset();
    resetUnitLink();
  }

  // The platform as the window looks it up: every cell offset 1000, gain 1; 45 by 30.
  static void choose(PlatformTest& t) {
    t.hooks.loadPlatformSensor = [&t] {
      t.setPlatform({kCellOffset, kCellOffset, kCellOffset, kCellOffset}, {1, 1, 1, 1}, 45, 30);
      return true;
    };
    t.hooks.loadPlatformSensor();
    t.hooks.loadAngleSensor = [](int) { return true; };
  }

  // A frame whose cells carry `forces` (N) and whose EMG and angle words are `channel`.
  static PlatformWords loaded(std::array<float, 4> forces, uint16_t channel = 0) {
    PlatformWords w;
    for (size_t i = 0; i < 4; ++i) w.cells[i] = uint16_t(kCellOffset + forces[i]);
    for (int n = 1; n <= 8; ++n) w.channels.words[size_t(emgChannel(n))] = channel;
    w.channels.words[size_t(Channel::Angle1)] = w.channels.words[size_t(Channel::Angle2)] = channel;
    return w;
  }
  // A person of `weight` N standing in the middle.
  static PlatformWords standing(float weight) { return loaded({weight / 4, weight / 4, weight / 4, weight / 4}); }

  // The word of cell c (0..3) or recorded channel c (4..13: angle 1, angle 2, EMG 1..8) in the
  // k-th frame fed since the fixture began.
  static uint16_t word(int c, int k) { return uint16_t(1000 + k * 7 + c * 3001); }
  static PlatformWords wordsOf(int k) {
    PlatformWords w;
    for (int c = 0; c < 4; ++c) w.cells[size_t(c)] = word(c, k);
    for (int c = 0; c < 10; ++c) w.channels.words[size_t(int(Channel::Angle1) + c)] = word(4 + c, k);
    return w;
  }
  // Frames of known words; false when the test ended the tick on one of them.
  void feed(int count) {
    for (int i = 0; i < count; ++i) test->onFrame(wordsOf(fed++));
  }
  void feed(const PlatformWords& words, int count) {
    for (int i = 0; i < count; ++i) test->onFrame(words);
  }
  void press() { test->StartPlatformTest(choices); }

  static std::vector<std::map<QString, QVariant>> headers() {
    return kinovar::testing::storedRows("ForcePlatformTest1");
  }
  static tables::RawCurves stored(const char* table, int32_t testNo) {
    return tables::RawCurveBlocks(tables::TableAccess::of(QString::fromLatin1(table))).read(testNo);
  }
  static qint64 twinBlocks(const char* twin) {
    tables::TableAccess& t = table(twin);
    const qint64 records = t.records();
    t.close();
    return records;
  }

  int32_t personId = 0;
  int32_t exerciseId = 0;
  PlatformStartChoices choices;
  std::unique_ptr<PlatformTest> test;
  int fed = 0;
};

}  // namespace kinovar::multichannel_test::testing
