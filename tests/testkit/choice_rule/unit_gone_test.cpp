// "Ready" never stands while the unit is gone: every live family that reads a unit, played on its
// road until the unit goes away, says "Kinovar is not connected" on its line at once, and still
// after its save and its reset, which would otherwise say it is ready for the next measurement. A
// save that stores what was measured before the unit went says so beside it.
#include <gtest/gtest.h>

#include <QLabel>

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
  // The row's own line and the window's status line: a save is said on either.
  QString lines() {
    const auto* line = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
    return status() + QLatin1Char('\n') + (line ? line->text() : QString());
  }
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
  // The line behind the box that tells it agrees with the box.
  QString behindTheBox;
  whileAsked = [&](const PromptRequest& request) {
    if (request.text.contains(QLatin1String("Kinovar is not connected"))) behindTheBox = status();
  };
  unitGoesAway();
  for (int ticks = 0; ticks < 5 && live().polling(); ++ticks) tick();
  whileAsked = {};
  ASSERT_FALSE(live().polling()) << "the window reads on without its unit";
  expectNotConnected("the unit went away");
  EXPECT_FALSE(behindTheBox.contains(QLatin1String("Ready"))) << "behind the box: " << behindTheBox.toStdString();
  if (r().save) {
    const size_t before = storedUnder(ann);
    saveListed();
    tick();
    expectNotConnected("after the save");
    // What was measured before the unit went is saved all the same, and the line says so.
    if (storedUnder(ann) > before) {
      EXPECT_TRUE(lines().contains(QLatin1String("Test saved"))) << "after the save: " << lines().toStdString();
    }
  }
  if (r().reset) {
    r().reset(*this);
    tick();
    expectNotConnected("after the reset");
  }
}

// The other side: a save made before the unit went is no news beside "Kinovar is not connected".
TEST_P(UnitGone, ASaveBeforeTheUnitWentIsNotSaidBesideIt) {
  if (!r().save) GTEST_SKIP() << "the family saves nothing";
  openRow(r());
  if (r().start) r().start(*this);
  playTo(r().duration);
  const size_t before = storedUnder(ann);
  saveListed();
  tick();
  if (storedUnder(ann) == before) GTEST_SKIP() << "its road leaves nothing to save";
  unitGoesAway();
  for (int ticks = 0; ticks < 5 && live().polling(); ++ticks) tick();
  expectNotConnected("the unit went away after a save");
  EXPECT_FALSE(lines().contains(QLatin1String("Test saved"))) << lines().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyWithAUnit, UnitGone, ::testing::ValuesIn(rowsWithAUnit()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
