// The gap rule, proved for every family by one table of gap shapes: each shape at the start, in
// the middle and at the end of an item, played through the family's reader and logic; then a line
// that loses bytes once an item, at random, for at least a minute of items.
#include <gtest/gtest.h>

#include <random>

#include "gap_table.h"
#include "support/register_fixture.h"

namespace kinovar::gap_rule {
namespace {

std::vector<FamilyMaker> allFamilies() {
  std::vector<FamilyMaker> all;
  for (auto part : {jumpLoadFamilies(), multichannelFamilies(), fieldFamilies()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

class GapRule : public testing::RegisterFixture, public ::testing::WithParamInterface<FamilyMaker> {};

size_t frameBytesOf(const Session& session) { return payloadSize(session.rule.format) + 1; }

TEST_P(GapRule, EveryShapeAtTheStartInTheMiddleAndAtTheEndOfAnItem) {
  const Family family = GetParam().make();
  const Session& session = family.session;
  ASSERT_FALSE(session.items.empty());
  const Outcome clean = family.play(joined(session.frames), {});
  ASSERT_TRUE(!clean.figures.empty() || clean.samples) << family.name << ": the clean play gives nothing to hold";
  EXPECT_EQ(clean.dropsSaid, 0);
  const Item& item = session.items[session.items.size() / 2];
  for (const GapShape& shape : gapShapes(frameBytesOf(session), session.rule.stream)) {
    for (const Where where : {Where::Start, Where::Middle, Where::End}) {
      const Damaged damaged = damage(session, {{shape, frameOf(item, where)}});
      const Loss loss = lossTold(session.rule, damaged, shape);
      expectGapRuleKept(family.name + ": " + shape.name + " at the " + whereName(where) + " of an item", clean,
                        family.play(damaged.bytes, damaged.overruns), loss, family.tolerance, family.sees(shape));
    }
  }
}

// A line that loses bytes again and again: one loss an item, of a shape the bytes tell, at a random
// frame of the item, for at least sixty losses. No figure the clean play does not have, and no more
// drops said than losses.
TEST_P(GapRule, ALineThatLosesBytesAgainAndAgainStoresNoWrongFigure) {
  const Family family = GetParam().make();
  const Session& session = family.session;
  const Outcome clean = family.play(joined(session.frames), {});
  std::vector<GapShape> told;
  for (const GapShape& shape : gapShapes(frameBytesOf(session), session.rule.stream)) {
    const Damaged once = damage(session, {{shape, frameOf(session.items.front(), Where::Middle)}});
    if (lossTold(session.rule, once, shape) == Loss::Told) told.push_back(shape);
  }
  ASSERT_FALSE(told.empty());
  std::mt19937 rng(20261215);
  int losses = 0;
  for (int round = 0; losses < 60 && round < 200; ++round) {
    std::vector<Hit> hits;
    size_t lastHit = 0;
    for (const Item& item : session.items) {
      const size_t frame = item.first + rng() % (item.last - item.first + 1);
      if (!hits.empty() && frame < lastHit + 4) continue;  // apart, so each is a loss of its own
      hits.push_back({told[rng() % told.size()], frame});
      lastHit = frame;
    }
    losses += int(hits.size());
    const Damaged damaged = damage(session, hits);
    const Outcome out = family.play(damaged.bytes, damaged.overruns);
    SCOPED_TRACE(family.name + ", round " + std::to_string(round));
    EXPECT_EQ(out.boxes, 0);
    std::vector<bool> used(clean.figures.size(), false);
    for (const Figure& f : out.figures) {
      bool found = false;
      for (size_t i = 0; i < clean.figures.size() && !found; ++i)
        if (!used[i] && clean.figures[i].label == f.label && std::abs(clean.figures[i].value - f.value) <= family.tolerance)
          used[i] = found = true;
      EXPECT_TRUE(found) << f.label << " " << f.value << " is no figure of the clean play";
    }
    EXPECT_LE(out.dropsSaid, int(hits.size()));
  }
  EXPECT_GE(losses, 60);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, GapRule, ::testing::ValuesIn(allFamilies()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::gap_rule
