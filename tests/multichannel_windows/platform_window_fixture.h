// The force-platform test window's harness: the advanced window's person, group and sensors, an
// exercise of a force platform, the platform "Plate" of the reference script (its cells' offsets
// and gains, 600 by 400) and an angle sensor, the window opened from its entry point against the
// simulated unit.
#pragma once
#include <QPushButton>
#include <functional>

#include "advanced_window_fixture.h"
#include "multichannel_windows/platform_test_window.h"

namespace kinovar::multichannel_windows::testing {

// What tests/reference/platform_test_reference.py worked out for the platform scripts.
struct PlatformTestCase {
  const char* script;
  const char* format;
  uint64_t frames;  // frames sent
  int passedAt;     // the frame on which the standing check passed, from 0
  int stoppedAt;    // the frame that stopped the recording
  float weight, path, startX, startZ;
  std::vector<float> totals;                  // every kPlatformTestEvery-th total force
  std::vector<std::pair<float, float>> sway;  // every kPlatformTestEvery-th sway pair
};
#include "reference/platform_test_reference.inc"

class PlatformWindowTest : public AdvancedWindowTest {
 protected:
  void SetUp() override {
    AdvancedWindowTest::SetUp();
    providePlatformWindow();
    plateExerciseId = exercise(QStringLiteral("Balance"), 6, 0);
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    ASSERT_TRUE(sensors.open());
    ASSERT_TRUE(sensors.primeNewRecord(tables::Prompting::Silent));
    tables::Record& r = sensors.record();
    r.set(u"SEN:SENSORTYPE", int32_t(kSensorForcePlatform));
    r.setText(sensors.field(u"SEN:SENSORDESCR"), QStringLiteral("Plate"));
    r.set(u"SEN:XP", kPlatformTestDimX);
    r.set(u"SEN:ZP", kPlatformTestDimZ);
    for (int c = 0; c < 4; ++c) {
      r.set(u"SEN:OFFSETP", kPlatformTestOffsets[size_t(c)], c);
      r.set(u"SEN:GAINP", kPlatformTestGains[size_t(c)], c);
    }
    EXPECT_TRUE(r.rowId ? sensors.update(tables::Prompting::Silent) : sensors.insert(tables::Prompting::Silent));
    sensors.close();
  }

  static void setting(const char* name, const QString& value) {
    SettingsStore::writeText(QStringLiteral("ForcePlateSetup"), QString::fromLatin1(name), value);
  }
  static QString stored(const char* name) {
    return SettingsStore::readText(QStringLiteral("ForcePlateSetup"), QString::fromLatin1(name));
  }

  PlatformTestWindow& openPlatform(int model, bool fast = true) {
    sim_ = &startModel(model == 1 ? "platform_test_serial.txt" : "platform_test.txt", model, fast);
    open(QStringLiteral("TestForcePlatform"));
    EXPECT_TRUE(live().polling());
    return platform();
  }
  PlatformTestWindow& platform() { return static_cast<PlatformTestWindow&>(*window); }

  // The group, person and exercise chosen as the operator does; a unit held sends from then on.
  void choosePlate(PlatformTestWindow& w) {
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(plateExerciseId));
    if (unit) letGo(*unit, FirstMovement::NotMeasured);
  }
  // The operator zeroes the empty plate and presses START on the frames the reference names (a unit
  // held sends from here);
  // `afterStart(n)` runs on the n-th frame after the press.
  void operateOnReferenceFrames(PlatformTestWindow& w, std::function<void(int)> afterStart = {}) {
    const std::function<void(float)> feed = w.test().hooks.forceScrolling;
    w.test().hooks.forceScrolling = [this, feed, afterStart, frames = 0](float total) mutable {
      feed(total);
      ++frames;
      if (frames == kPlatformTestZeroAfter) control<QPushButton>(QStringLiteral("BUTTONZEROPLATFORM"))->click();
      if (frames == kPlatformTestStartAfter) control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
      if (afterStart && frames > kPlatformTestStartAfter) afterStart(frames - kPlatformTestStartAfter);
    };
    if (unit) letGo(*unit, FirstMovement::NotMeasured);
  }
  // Chooses a row of a list as the user does.
  static void pick(QComboBox* list, const QString& text) {
    const int row = list->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->setCurrentIndex(row);
    emit list->activated(row);
  }

  int32_t plateExerciseId = 0;
  unitsim::SimulatedUnit* sim_ = nullptr;
};

}  // namespace kinovar::multichannel_windows::testing
