// The sprint settings as stored and read back, and the external display's frames.
#include <gtest/gtest.h>

#include "field_test/sprint_display.h"
#include "field_test/sprint_setup.h"
#include "platform/settings_store.h"
#include "support/register_fixture.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {
namespace {

// Each test reads or writes the settings section SprintSetup through bindSprintSetup.
class SprintSetupTest : public kinovar::testing::RegisterFixture {
 protected:
  // A fresh setup bound to a new settings object takes what is stored, or the defaults where
  // nothing is.
  SprintSetup read() {
    SprintSetup setup;
    trials::WindowSettings settings(QStringLiteral("SprintSetup"));
    bindSprintSetup(settings, setup);
    return setup;
  }
  // The value is stored as raw text, so counts that are out of range or not numbers can be read
  // back.
  static void store(const char* name, const char* value) {
    SettingsStore::writeText(QStringLiteral("SprintSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  }
};

TEST_F(SprintSetupTest, AFirstStartHasSixCellsFromFiveToFortyMetresAndTheReleaseStart) {
  SprintSetup setup = read();
  EXPECT_EQ(setup.cells, 6);
  EXPECT_EQ(setup.testTypePos, 2);
  EXPECT_EQ(setup.mode(), StartMode::Release);
  EXPECT_EQ(setup.distance[1], 5);
  EXPECT_EQ(setup.distance[6], 40);
  EXPECT_EQ(setup.distance[18], 160);
  EXPECT_EQ(setup.measuringDistance, 100);
  // The total is the sixth cell's 40 m.
  EXPECT_EQ(PlanCells(setup).totalDistance, 40);
}

TEST_F(SprintSetupTest, StoredCellCountsAreKeptWithinTheCellsThereAre) {
  struct Case {
    const char* stored;
    int cells;
  } cases[] = {{"12", 12}, {"19", 18}, {"400", 18}, {"0", 6}, {"-3", 6}, {"x", 6}};
  for (const Case& c : cases) {
    store("NoOfPhotoCells", c.stored);
    EXPECT_EQ(read().cells, c.cells) << c.stored;
  }
}

// writeBack writes every bound value, changed or not, so MeasuringDistance is stored at its
// default of 100.
TEST_F(SprintSetupTest, EveryValueIsWrittenBackInItsOrder) {
  SprintSetup setup;
  trials::WindowSettings settings(QStringLiteral("SprintSetup"));
  bindSprintSetup(settings, setup);
  setup.distance[3] = 17;
  setup.startMode = 3;
  settings.writeBack();
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("SprintSetup"), QStringLiteral("PhotoCell3")), QStringLiteral("17"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("SprintSetup"), QStringLiteral("StartMode")), QStringLiteral("3"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("SprintSetup"), QStringLiteral("MeasuringDistance")), QStringLiteral("100"));
}

// A frame is STX, four digits and ETX; 99.995 would round to 10000, five digits, so it and
// anything above is not sent, nor is a negative time.
TEST(DisplayFrames, ASplitIsSentInHundredthsUpTo9999) {
  struct Case {
    float seconds;        // as the run keeps a split
    const char* digits;  // null: nothing sent
  } cases[] = {{9.87F, "0987"},  {12.346F, "1235"}, {0, "0000"},           {99.994F, "9999"},
               {99.995F, nullptr}, {100.0F, nullptr}, {-0.01F, nullptr},
               // halves of a hundredth kept just below the half read as the list and report read them
               {1.005F, "0101"}, {2.675F, "0268"}, {8.155F, "0816"}};
  for (const Case& c : cases) {
    const auto frame = displayTimeFrame(c.seconds);
    if (!c.digits) {
      EXPECT_FALSE(frame) << c.seconds;
      continue;
    }
    ASSERT_TRUE(frame) << c.seconds;
    EXPECT_EQ((*frame)[0], 0x02);
    EXPECT_EQ(std::string(frame->begin() + 1, frame->begin() + 5), c.digits);
    EXPECT_EQ((*frame)[5], 0x03);
  }
  // A whole number is sent as its four digits as given.
  const DisplayFrame test = displayFrame(1234);
  EXPECT_EQ(std::string(test.begin() + 1, test.begin() + 5), "1234");
}

}  // namespace
}  // namespace kinovar::field_test
