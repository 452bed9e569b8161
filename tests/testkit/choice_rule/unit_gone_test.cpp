// "Ready" never stands while the unit is gone: every live family that reads a unit, played on its
// road until the unit goes away, says "Kinovar is not connected" on its line at once, and still
// after its save and its reset, which would otherwise say it is ready for the next measurement.
#include <gtest/gtest.h>

#include <vector>

#include "choice_rows.h"

namespace kinovar::choice_rule {
namespace {

std::vector<ChoiceRow> rowsWithAUnit() {
  std::vector<ChoiceRow> rows;
  for (ChoiceRow& row : everyRow())
    if (row.model != 0) rows.push_back(std::move(row));
  return rows;
}

class UnitGone : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const ChoiceRow& r() const { return GetParam(); }
  void expectNotConnected(const char* after) {
    const QString line = status();
    EXPECT_TRUE(line.contains(QLatin1String("Kinovar is not connected"))) << after << ": " << line.toStdString();
    EXPECT_FALSE(line.startsWith(QLatin1String("Ready"))) << after << ": " << line.toStdString();
  }
};

TEST_P(UnitGone, TheLineSaysItUntilTheWindowIsOpenedAgain) {
  openRow(r());
  if (r().start) r().start(*this);
  playTo(r().duration);
  unitGoesAway();
  for (int ticks = 0; ticks < 5 && live().polling(); ++ticks) tick();
  ASSERT_FALSE(live().polling()) << "the window reads on without its unit";
  expectNotConnected("the unit went away");
  if (r().save) {
    saveListed();
    tick();
    expectNotConnected("after the save");
  }
  if (r().reset) {
    r().reset(*this);
    tick();
    expectNotConnected("after the reset");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyWithAUnit, UnitGone, ::testing::ValuesIn(rowsWithAUnit()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
