// Saving a stair test: the header with the set-up, the last event's time and the person's data,
// a row per step; the settings as read.
#include <gtest/gtest.h>

#include "core/last_test_numbers.h"
#include "field_test/stair_save.h"
#include "platform/settings_store.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"

namespace kinovar::field_test {
namespace {

// Each test has one climber with a body weight of 64 and sex 2, and its test numbers cleared so
// the first save is number 1.
class StairSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  StairSaveTest() {
    climber = person(QStringLiteral("Climber, Cl"));
    tables::TableAccess& persons = table("ATHLETE");
    persons.record().set(u"ATH:ATHID", climber);
    EXPECT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
    persons.record().set(u"ATH:BODYWEIGHT", 64.0);
    persons.record().set(u"ATH:SEX", int16_t(2));
    EXPECT_TRUE(persons.update(tables::Prompting::Silent));
    persons.close();
    LastTestNumbers::clear();
  }

  // The detector is cleared with the setup's detection values and armed, then sees 3 empty frames
  // and five swings, each 30 frames on one side and 10 on neither.
  void climbNormalFive() {
    detector.clear(setup.detection());
    detector.arm();
    const auto frames = [&](bool l, bool r, int n) {
      for (int i = 0; i < n; ++i) detector.onFrame(l, r);
    };
    frames(false, false, 3);
    for (int swing = 0; swing < 5; ++swing) {
      // Even swings are on the left, odd ones on the right, so the sides alternate.
      frames(swing % 2 == 0, swing % 2 == 1, 30);
      frames(false, false, 10);
    }
  }

  int32_t climber = 0;
  StairSetupValues setup;
  StairDetector detector;
};

TEST_F(StairSaveTest, NormalFiveStoresFourStepsNumberedOneToFour) {
  setup.comments = QStringLiteral("after knee surgery");
  setup.support = 1;
  climbNormalFive();
  ASSERT_EQ(detector.steps().size(), 4u);
  // Date and time are passed in, not read from a clock.
  ASSERT_TRUE(SaveStairTest({.person = climber, .group = 2, .date = 80000, .time = 360000, .setup = setup, .detector = detector}));
  auto headers = kinovar::testing::storedRows("StairTest1");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0]["STAIR1:PERSONID"].toInt(), climber);
  EXPECT_EQ(headers[0]["STAIR1:GROUPNO"].toInt(), 2);
  EXPECT_EQ(headers[0]["STAIR1:DATE"].toInt(), 80000);
  EXPECT_EQ(headers[0]["STAIR1:COMMENTS"].toString(), setup.comments);
  EXPECT_EQ(headers[0]["STAIR1:SUPPORT"].toInt(), 1);
  // 170 is the step height the setup has when nothing sets it.
  EXPECT_EQ(headers[0]["STAIR1:STEPHIGHT"].toInt(), 170);
  // 30 frames give 0.3 s, so a frame is 0.01 s; from the first swing to the fifth stop is 4 * 40 +
  // 30 = 190 frames, 1.9 s.
  EXPECT_FLOAT_EQ(headers[0]["STAIR1:TOTALTIME"].toFloat(), 1.9f);  // the fifth stop
  EXPECT_FLOAT_EQ(headers[0]["STAIR1:BODYWEIGHT"].toFloat(), 64.0f);
  EXPECT_EQ(headers[0]["STAIR1:SEX"].toInt(), 2);
  auto steps = kinovar::testing::storedRows("StairTest2");
  ASSERT_EQ(steps.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(steps[size_t(i)]["STAIR2:STEPNO"].toInt(), i + 1);
    // The four steps alternate sides 2 and 3, starting on 2.
    EXPECT_EQ(steps[size_t(i)]["STAIR2:SIDE"].toInt(), i % 2 == 0 ? 2 : 3);
    EXPECT_FLOAT_EQ(steps[size_t(i)]["STAIR2:STEPTIME"].toFloat(), 0.3f);
  }
  EXPECT_EQ(LastTestNumbers::get(TestFamily::StairTest1), 1);
}

// Without a person the save fails, stores no header and keeps the detector's steps.
TEST_F(StairSaveTest, NoPersonStoresNothingAndKeepsTheSteps) {
  climbNormalFive();
  EXPECT_FALSE(SaveStairTest({.person = 0, .group = 0, .date = 1, .time = 1, .setup = setup, .detector = detector}));
  EXPECT_TRUE(kinovar::testing::storedRows("StairTest1").empty());
  EXPECT_EQ(detector.steps().size(), 4u);
}

// Zero and text fall back to the defaults of 170 and 5; -5 is kept as it is; a value never stored
// gives the step depth of 300.
TEST_F(StairSaveTest, OnlyAnExactZeroReadsAsTheDefault) {
  const QString key = kStairSetupKey;
  SettingsStore::writeText(key, QStringLiteral("StepHight"), QStringLiteral("0"));
  SettingsStore::writeText(key, QStringLiteral("MinTime"), QStringLiteral("-5"));
  SettingsStore::writeText(key, QStringLiteral("NoOfSteps"), QStringLiteral("many"));
  SettingsStore::writeText(key, QStringLiteral("TestType"), QStringLiteral("3"));
  StairSetupValues read;
  trials::WindowSettings settings(key);
  bindStairSetup(settings, read);
  EXPECT_EQ(read.stepHeight, 170);
  EXPECT_EQ(read.minTime, -5);  // no bounce rule
  EXPECT_EQ(read.noOfSteps, 5);
  EXPECT_EQ(read.testType, 3);
  EXPECT_EQ(read.stepDepth, 300);
}

}  // namespace
}  // namespace kinovar::field_test
