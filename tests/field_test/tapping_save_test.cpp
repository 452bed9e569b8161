// Saving a tapping test: "Nothing to save" below two rows, the header and a row per trial in one
// transaction, hit numbers of reciprocal and discrete tests, positions cut to whole numbers, a test
// saved before its end, consecutive numbers, and no test without a person.
#include "core/last_test_numbers.h"
#include "field_test/tapping_save.h"
#include "support/register_fixture.h"
#include "support/source_statements.h"
#include "support/stored_rows.h"
#include "tapping_pads.h"

namespace kinovar::field_test {
namespace {

constexpr int32_t kTappingDay = 81234;
constexpr int32_t kTappingNoon = 12 * 360000;

class TappingSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  TappingSaveTest() {
    tapper = person(QStringLiteral("Tapper, Ta"), kTappingDay - 365 * 30);
    LastTestNumbers::clear();
    calibratePads(test);
    test.setPersonChosen(true);
    setup.targetSize = 40;
    setup.targetDistance = 300;
    setup.ld = 3.91;
    setup.duration = 60;
    setup.side = 2;
    test.limits.duration = 60;
    test.limits.targetSize = 40;
  }

  void frames(int count, std::initializer_list<Touch> touches = {}) {
    for (int i = 0; i < count; ++i) test.frame(readings(touches));
  }
  // A reciprocal test of `rows` contacts 0.10 s apart, pads 1 and 2 in turn, each at `position`;
  // the last one is not evaluated yet.
  void reciprocal(int rows, double position = 0) {
    test.chooseType(1);
    for (int i = 0; i < rows; ++i) {
      if (i > 0) frames(9);
      frames(1, {{i % 2 + 1, position}});
    }
  }
  TappingSaved save() {
    return SaveFittsTest({.person = tapper, .group = 7, .setup = setup, .comment = comment, .test = test}, clock);
  }
  static std::vector<std::map<QString, QVariant>> stored(const char* label) { return kinovar::testing::storedRows(label); }

  int32_t tapper = 0;
  TappingSetup setup;
  QString comment = QStringLiteral("left foot");
  TappingTest test;
  trials::TestClock clock{.today = [] { return kTappingDay; }, .now = [] { return kTappingNoon; }};
};

TEST_F(TappingSaveTest, OneRowIsNothingToSave) {
  reciprocal(1);
  EXPECT_EQ(save(), TappingSaved::NothingToSave);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Nothing to save"));
  EXPECT_TRUE(stored("FittsPad1").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::FittsPad1), 0);
}

TEST_F(TappingSaveTest, ARunningReciprocalTestOfTwentyOneRowsIsStoredAsItStands) {
  reciprocal(21, -4);  // -4 is evaluated as -2
  ASSERT_EQ(test.rows().size(), 21u);
  ASSERT_EQ(save(), TappingSaved::Saved);
  const auto headers = stored("FittsPad1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["FITS1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["FITS1:TESTTYPE"].toInt(), 1);
  EXPECT_EQ(h["FITS1:GROUPNO"].toInt(), 7);
  EXPECT_EQ(h["FITS1:ATHID"].toInt(), tapper);
  EXPECT_EQ(h["FITS1:NOOFTARGETS"].toInt(), 2);
  EXPECT_EQ(h["FITS1:TARGETDISTANCE"].toInt(), 300);
  EXPECT_EQ(h["FITS1:TARGETSIZE"].toInt(), 40);
  EXPECT_EQ(h["FITS1:SETDURATION"].toInt(), 60);
  EXPECT_EQ(h["FITS1:SETCYCLES"].toInt(), 10);
  EXPECT_EQ(h["FITS1:SETTYPE"].toInt(), 1);
  EXPECT_DOUBLE_EQ(h["FITS1:LD"].toDouble(), 3.91);
  EXPECT_EQ(h["FITS1:DESCR"].toString().trimmed(), comment);
  EXPECT_EQ(h["FITS1:NOOFTRIALS"].toInt(), 21);
  EXPECT_EQ(h["FITS1:NOOFHITS"].toInt(), 19);  // the last row is not evaluated yet
  EXPECT_EQ(h["FITS1:NOOFFAIL"].toInt(), 0);
  EXPECT_DOUBLE_EQ(h["FITS1:MEANMOVEMENTTIME"].toDouble(), 0.10);  // not ended: the 20 movements listed
  EXPECT_FLOAT_EQ(h["FITS1:PERCENTHIT"].toFloat(), 100.0F);  // as of the last evaluation: 19 of 19
  EXPECT_EQ(h["FITS1:TOTALTIME"].toInt(), int(test.rows().back().time));  // about 2.00 s, cut
  EXPECT_EQ(h["FITS1:DATE"].toInt(), kTappingDay);
  EXPECT_EQ(h["FITS1:TIME"].toInt(), kTappingNoon);
  EXPECT_EQ(h["FITS1:SIDE"].toInt(), 2);
  for (const char* unset : {"FITS1:AGE", "FITS1:SEX", "FITS1:SPORT", "FITS1:SENSORTYPE"}) EXPECT_EQ(h[unset].toInt(), 0) << unset;
  const auto rows = stored("FittsPad2");
  ASSERT_EQ(rows.size(), 21u);
  for (int i = 0; i < 21; ++i) {
    auto row = rows[size_t(i)];
    EXPECT_EQ(row["FITS2:TESTNO"].toInt(), 1);
    EXPECT_EQ(row["FITS2:HITNO"].toInt(), i);
    EXPECT_EQ(row["FITS2:PADNO"].toInt(), i % 2 + 1);
    EXPECT_NEAR(row["FITS2:TIME"].toFloat(), i * 0.10, 1e-4);
    EXPECT_NEAR(row["FITS2:DTIME"].toFloat(), i == 0 ? 0.0 : 0.10, 1e-4);
    EXPECT_EQ(row["FITS2:POSITION"].toInt(), i < 20 ? -2 : -4) << i;  // the last one as it was touched
    EXPECT_EQ(row["FITS2:PASS"].toInt(), i < 20 ? 1 : 0) << i;
  }
}

TEST_F(TappingSaveTest, AnEndedDiscreteTestNumbersItsRowsFromOne) {
  test.chooseType(10);
  test.limits.cycles = 5;
  for (int i = 0; i < 5; ++i) {
    frames(5, {{1, 0}});
    frames(20);
    frames(10, {{2, 1.2}});  // evaluated as 1
  }
  ASSERT_TRUE(test.ended());
  ASSERT_EQ(save(), TappingSaved::Saved);
  auto h = stored("FittsPad1")[0];
  EXPECT_EQ(h["FITS1:TESTTYPE"].toInt(), 10);
  EXPECT_EQ(h["FITS1:SETTYPE"].toInt(), 2);
  EXPECT_NEAR(h["FITS1:MEANMOVEMENTTIME"].toDouble(), 0.20, 1e-4);
  EXPECT_EQ(h["FITS1:NOOFHITS"].toInt(), 5);
  EXPECT_FLOAT_EQ(h["FITS1:PERCENTHIT"].toFloat(), 100.0F);
  const auto rows = stored("FittsPad2");
  ASSERT_EQ(rows.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    auto row = rows[size_t(i)];
    EXPECT_EQ(row["FITS2:HITNO"].toInt(), i + 1);
    EXPECT_EQ(row["FITS2:POSITION"].toInt(), 1);
  }
}

// A test saved before its end stores the mean of the movements it lists, as its end would have
// worked it out (not 0, which every report printed as the test's mean): a reciprocal test's start
// contact is no movement, a discrete test's rows all are.
TEST_F(TappingSaveTest, ATestSavedBeforeItsEndStoresTheMeanOfItsListedMovements) {
  struct Case {
    int32_t type;
    std::vector<int> gaps;  // frames between contacts (a contact is a frame of its own)
    double mean;
  };
  const Case cases[] = {{1, {0, 36, 49, 97}, (0.37 + 0.50 + 0.98) / 3}, {10, {0, 0}, 0.20}};
  for (const Case& c : cases) {
    test.chooseType(c.type);
    for (int gap : c.gaps) {
      if (c.type == 10) {  // from the home pad, 0.20 s to the target
        frames(5, {{1, 0}});
        frames(20);
        frames(1, {{2, 0}});
      } else {
        frames(gap);
        frames(1, {{int(test.rows().size()) % 2 + 1, 0}});
      }
    }
    ASSERT_FALSE(test.ended()) << c.type;
    ASSERT_EQ(save(), TappingSaved::Saved) << c.type;
    EXPECT_DOUBLE_EQ(stored("FittsPad1").back()["FITS1:MEANMOVEMENTTIME"].toDouble(), c.mean) << c.type;
    EXPECT_DOUBLE_EQ(test.listedMeanTime(), c.mean) << c.type;
  }
}

TEST_F(TappingSaveTest, TwoSavesTakeConsecutiveNumbersAndNoPersonStoresNothing) {
  reciprocal(3);
  ASSERT_EQ(save(), TappingSaved::Saved);
  reciprocal(4);
  ASSERT_EQ(save(), TappingSaved::Saved);
  const auto headers = stored("FittsPad1");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[1].at("FITS1:TESTNO").toInt(), 2);
  EXPECT_EQ(stored("FittsPad2").size(), 7u);
  tapper = 0;
  EXPECT_EQ(save(), TappingSaved::Failed);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select subject to test"));
  EXPECT_EQ(stored("FittsPad1").size(), 2u);
  EXPECT_EQ(test.rows().size(), 4u);
}

// One road: a row's position made a whole number anywhere but by wholePosition (tapping_test.h),
// which the list and the save both show and store, fails here by file and line.
TEST(TappingPosition, NoOtherStatementMakesARowsPositionWhole) {
  const std::regex whole(R"(\b(l{0,2}round|trunc|floor|ceil|l{0,2}rint|int32_t|int|long|static_cast\s*<\s*u?(int|long|short)[^>]*>)\s*\([^;]*\.pos\b)");
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "field_test" / "tapping_test.h"));
  const std::vector<std::string> found = kinovar::testing::statementsMatching(source, whole, {"field_test/tapping_test.h"});
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace kinovar::field_test
