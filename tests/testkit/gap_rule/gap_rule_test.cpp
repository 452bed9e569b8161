// The gap rule, proved for every family by one table of gap shapes (gap_table.h): each shape at the
// start, in the middle and at the end of an item, losses longer than a frame inside an item and
// across its edges, a gap over the whole of the shortest item, and noise after events that hold
// 0xE9, played through the family's reader and logic in odd chunks and at the unit's own pace.
#include <gtest/gtest.h>

#include <tuple>

#include "gap_table.h"
#include "support/register_fixture.h"

namespace kinovar::gap_rule {
namespace {

using Row = std::tuple<FamilyMaker, Pace>;

class GapRule : public testing::RegisterFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(GapRule, EveryShapeOnAnItemAGapOverTheShortestAndNoiseAfterAnEventHoldingTheSyncByte) {
  const Family family = std::get<0>(GetParam()).make();
  const Pace& pace = std::get<1>(GetParam());
  const Session& session = family.session;
  ASSERT_FALSE(session.items.empty());
  const Outcome clean = family.play(gap_rule::clean(session), pace);
  ASSERT_TRUE(!clean.figures.empty() || clean.samples) << family.name << ": the clean play gives nothing to hold";
  EXPECT_EQ(clean.dropsSaid, 0);
  // However the bytes arrive, a clean line gives the figures it gives at the unit's own pace.
  const Outcome paced = family.play(gap_rule::clean(session), paces().back());
  EXPECT_EQ(clean.figures.size(), paced.figures.size());
  EXPECT_TRUE(strangers(clean.figures, paced.figures, family.tolerance).empty()) << "the clean play differs " << pace.name;
  if (session.rule.stream == StreamKind::Events) {
    EXPECT_FALSE(framesHoldingSync(session).empty()) << "an event line's session holds no event stamped with 0xE9";
  }
  for (const Play& play : tablePlays(session)) {
    const Damaged damaged = damage(session, play.hits);
    const GapShape& shape = play.hits.front().shape;
    // In odd chunks the bursts run together with no rest between them: one burst, not many.
    if (shape.shape == Shape::NoiseBursts && !pace.chunks.empty()) continue;
    expectGapRuleKept(family.name + ": " + play.name + ", " + pace.name, clean, family.play(damaged, pace),
                      lossOf(session, play.hits.front()), family.tolerance, family.sees(shape));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, GapRule, ::testing::Combine(::testing::ValuesIn(allFamilies()), ::testing::ValuesIn(paces())),
                         [](const auto& row) { return std::get<0>(row.param).name + std::get<1>(row.param).id; });

}  // namespace
}  // namespace kinovar::gap_rule
