// The gap rule, proved for every family by one table of gap shapes: each shape at the start, in
// the middle and at the end of an item, played through the family's reader and logic in odd chunks
// and at the unit's own pace; then a line that loses bytes at random once a second for at least a
// minute of the unit's time.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <tuple>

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

using Row = std::tuple<FamilyMaker, Pace>;

class GapRule : public testing::RegisterFixture, public ::testing::WithParamInterface<Row> {};
class LossyLine : public testing::RegisterFixture, public ::testing::WithParamInterface<FamilyMaker> {};

size_t frameBytesOf(const Session& session) { return payloadSize(session.rule.format) + 1; }

// The figures of `part` that are not among `whole`, each matched once.
std::vector<Figure> strangers(const std::vector<Figure>& part, const std::vector<Figure>& whole, double tolerance) {
  std::vector<bool> used(whole.size(), false);
  std::vector<Figure> left;
  for (const Figure& f : part) {
    bool found = false;
    for (size_t i = 0; i < whole.size() && !found; ++i)
      if (!used[i] && whole[i].label == f.label && std::abs(whole[i].value - f.value) <= tolerance) used[i] = found = true;
    if (!found) left.push_back(f);
  }
  return left;
}

TEST_P(GapRule, EveryShapeAtTheStartInTheMiddleAndAtTheEndOfAnItem) {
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
  const Item& item = session.items[session.items.size() / 2];
  for (const GapShape& shape : gapShapes(frameBytesOf(session), session.lineRule().stream)) {
    if (const std::string* why = family.openFinding(shape.name)) {
      std::cout << "[   OPEN   ] " << family.name << ", " << shape.name << ": " << *why << "\n";
      continue;
    }
    for (const Where where : {Where::Start, Where::Middle, Where::End}) {
      if (!aFrameFollows(session, shape, frameOf(item, where))) continue;
      const Damaged damaged = damage(session, {{shape, frameOf(item, where)}});
      const Loss loss = lossTold(session.lineRule(), damaged, shape);
      expectGapRuleKept(family.name + ": " + shape.name + " at the " + whereName(where) + " of an item, " + pace.name,
                        clean, family.play(damaged, pace), loss, family.tolerance, family.sees(shape));
    }
  }
}

// Bad input at the unit's own pace: once a second of the unit's time the line loses a chunk of a
// random length (a byte up to a frame less one) at a random place of a frame sent in that second, for at
// least a minute of the unit's time (the session played again as often as that needs). No figure
// the clean play does not have, no more drops said than losses, and a drop said wherever something
// was dropped (unless a loss left no trace the family could see).
TEST_P(LossyLine, LosingBytesAtRandomOnceASecondStoresNoWrongFigureAndSaysItsDrops) {
  const Family family = GetParam().make();
  if (const std::string* why = family.openFinding(kRandomLosses)) GTEST_SKIP() << "open: " << *why;
  const Pace pace = paces().back();  // the unit's own
  const Session& session = family.session;
  const Outcome clean = family.play(gap_rule::clean(session), pace);
  const size_t frameBytes = frameBytesOf(session);
  const double seconds = session.sentAtOf(session.frames.size() - 1) + 1;
  std::mt19937 rng(20261216);
  int losses = 0;
  double played = 0;
  for (int round = 0; played < 60; ++round, played += seconds) {
    std::vector<Hit> hits;
    bool allTold = true;
    size_t frame = 0;
    for (int second = 0; second < int(seconds); ++second) {
      std::vector<size_t> sent;
      for (; frame < session.frames.size() && session.sentAtOf(frame) < second + 1; ++frame)
        if (hits.empty() || frame >= hits.back().frame + 3) sent.push_back(frame);
      if (sent.empty()) continue;  // the line rested this second: nothing to lose
      const size_t bytes = 1 + rng() % (frameBytes - 1);
      const Hit hit{{std::to_string(bytes) + " bytes lost", Shape::ChunkAcross, bytes}, sent[rng() % sent.size()],
                    rng() % frameBytes};
      allTold = allTold && (lossTold(session.lineRule(), damage(session, {hit}), hit.shape) == Loss::Told || family.sees(hit.shape));
      hits.push_back(hit);
    }
    losses += int(hits.size());
    const Outcome out = family.play(damage(session, hits), pace);
    SCOPED_TRACE(family.name + ", round " + std::to_string(round));
    EXPECT_EQ(out.boxes, 0);
    EXPECT_LE(out.dropsSaid, int(hits.size()));
    if (!allTold) continue;  // a loss without a trace the family could see: the play has only to go on
    for (const Figure& f : strangers(out.figures, clean.figures, family.tolerance))
      ADD_FAILURE() << f.label << " " << f.value << " is no figure of the clean play";
    if (out.figures.size() < clean.figures.size()) {
      EXPECT_GE(out.dropsSaid, 1) << "a drop was not said";
    }
  }
  EXPECT_GE(losses, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, GapRule, ::testing::Combine(::testing::ValuesIn(allFamilies()), ::testing::ValuesIn(paces())),
                         [](const auto& row) { return std::get<0>(row.param).name + std::get<1>(row.param).id; });
INSTANTIATE_TEST_SUITE_P(EveryFamily, LossyLine, ::testing::ValuesIn(allFamilies()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::gap_rule
