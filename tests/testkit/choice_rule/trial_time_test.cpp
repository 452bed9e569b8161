// A measurement keeps the time of day it was made, also when the window reads it late: while a
// question is open the window's ticks are held and the unit's bytes wait in the receive buffer,
// read once it is answered. Every row of a family that stores when each measurement was made is
// played twice: read at every tick, and held from the start of the unit's line to the end of its
// road and read afterwards. Both store the same times, those at which the unit sent what made the
// measurements, an hour before the test ran (the line's clock started then, choice_play.h), never
// the time the window read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "choice_rows.h"
#include "platform/settings_store.h"
#include "support/stored_rows.h"
#include "trials/test_clock.h"

namespace kinovar::choice_rule {
namespace {

// What the window reads after the road, so that a reading held to its end catches up.
constexpr double kCatchUp = 5.0;

// The flywheel stores the time of its save: the Save button's is the operator's moment, but with
// AutoSave the set's end (the family's own decision, 5 s without a pull once three quarters of the
// 10 s set pause have passed: at 14.5 s of flywheel_sets.txt) is when the set is made.
ChoiceRow flywheelAutoSave(ChoiceRow row) {
  row.name = "FlywheelAutoSave";
  row.settings = [] {
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("AutoSave"), QStringLiteral("1"));
    SettingsStore::writeText(QStringLiteral("VuVeSpinSetup"), QStringLiteral("SetPause"), QStringLiteral("10"));
  };
  row.madeTime = "YOSP1:TIME";
  row.duration = 15.0;
  return row;
}

std::vector<ChoiceRow> madeTimeRows() {
  std::vector<ChoiceRow> rows;
  for (ChoiceRow& row : everyRow()) {
    if (row.name == "FlywheelSet") rows.push_back(flywheelAutoSave(row));
    if (row.madeTime) rows.push_back(std::move(row));
  }
  return rows;
}

class TrialTime : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const ChoiceRow& r() const { return GetParam(); }

  // Ann's measurements as stored: when each was made, in seconds of the script's clock.
  std::vector<double> play(bool held) {
    openRow(r());
    if (r().start) r().start(*this);
    if (held) holdTo(r().duration);
    playTo(r().duration + kCatchUp);
    saveListed();
    std::vector<double> made;
    for (const auto& stored : testing::storedRows(r().table)) {
      if (stored.at(QString::fromLatin1(r().personField)).toInt() != ann) continue;
      made.push_back(trials::secondsSince(lineStartTime(), stored.at(QString::fromLatin1(r().madeTime)).toInt()));
    }
    std::sort(made.begin(), made.end());
    return made;
  }
};

TEST_P(TrialTime, AMeasurementReadLateKeepsTheTimeItWasMade) {
  const std::vector<double> read = play(false);
  ASSERT_FALSE(read.empty()) << "the road stores nothing";
  for (double seconds : read)
    EXPECT_TRUE(seconds >= 0 && seconds <= r().duration + kCatchUp)
        << "stored " << seconds << " s after the line started, which ran " << r().duration + kCatchUp << " s";
  const std::vector<double> late = play(true);
  ASSERT_EQ(late.size(), read.size()) << "the reading held up stored other measurements";
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_NEAR(late[i], read[i], 0.011) << "measurement " << i + 1 << ", read after the hold";
  EXPECT_LE(late.front(), r().duration) << "nothing was made while the reading was held";
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyThatStoresWhenItMeasured, TrialTime, ::testing::ValuesIn(madeTimeRows()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
