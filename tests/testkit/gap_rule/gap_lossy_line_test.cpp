// Bad input at the unit's own pace, for every family: once a second of the unit's time the line
// either loses a chunk of a random length (a byte up to 30 frames) from a random place of a frame
// sent in that second, or takes 1 to 5 bytes of noise (on a line that rests between events, after
// an event once the line has rested; on a line that never rests, over the next frame's start, as
// its noise garbles what the line carries), for at least a minute of the unit's time (the session
// played again as often as that needs). A loss whose bytes leave no trace (a whole number of
// frames' bytes taken from inside a frame) is drawn again: what the bytes cannot show, nothing can
// be held to. Held in every round: no figure the clean play does not have (a time counted in frames
// within half a frame), a drop said wherever something was dropped, no more drops said than hits;
// on an event line the round's noise alone drops nothing and changes no figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "gap_table.h"
#include "support/register_fixture.h"

namespace kinovar::gap_rule {
namespace {

class LossyLine : public testing::RegisterFixture, public ::testing::WithParamInterface<FamilyMaker> {};

// One hit of the line in a second whose frames from `sent` on may be touched: a loss or a noise.
Hit drawHit(std::mt19937& rng, const Session& session, const std::vector<size_t>& sent) {
  const size_t frameBytes = payloadSize(session.rule.format) + 1;
  const size_t frame = sent[rng() % sent.size()];
  if (rng() % 2 == 0) {
    // Up to 30 frames, and never past the session's last two frames (an event line's session is
    // shorter than that).
    const size_t room = (session.frames.size() - std::min(session.frames.size(), frame + 2)) * frameBytes;
    const size_t bytes = 1 + rng() % std::max<size_t>(1, std::min(30 * frameBytes, room));
    return {{std::to_string(bytes) + " bytes lost", Shape::ChunkAcross, bytes}, frame, rng() % frameBytes};
  }
  const size_t bytes = 1 + rng() % 5;
  if (session.rule.stream == StreamKind::Events)
    return {{std::to_string(bytes) + " noise bytes at rest", Shape::NoiseAtRest, bytes}, frame};
  return {{std::to_string(bytes) + " noise bytes over a frame's start", Shape::Garbled, bytes}, frame};
}

TEST_P(LossyLine, LosingBytesAndTakingNoiseAtRandomOnceASecondStoresNoWrongFigureAndSaysItsDrops) {
  const Family family = GetParam().make();
  const Pace pace = paces().back();  // the unit's own
  const Session& session = family.session;
  const bool eventLine = session.rule.stream == StreamKind::Events;
  const Outcome clean = family.play(gap_rule::clean(session), pace);
  const double seconds = session.sentAtOf(session.frames.size() - 1) + 1;
  std::mt19937 rng(20261216);
  int rounds = 0, losses = 0, noises = 0;
  for (double played = 0; played < 60; ++rounds, played += seconds) {
    std::vector<Hit> hits, noiseHits;
    size_t free = 1;  // the first frame a hit may touch: hits keep three whole frames apart
    size_t frame = 0;
    for (int second = 0; second < int(seconds); ++second) {
      std::vector<size_t> sent;
      for (; frame < session.frames.size() && session.sentAtOf(frame) < second + 1; ++frame)
        if (frame >= free) sent.push_back(frame);
      if (sent.empty()) continue;  // the line rested this second, or the last hit's frames fill it
      std::optional<Hit> hit;
      for (int draw = 0; draw < 20 && !hit; ++draw) {
        const Hit h = drawHit(rng, session, sent);
        if (!withinSession(session, h) || framesTouched(session, h).first < free) continue;
        if (lossOf(session, h) == Loss::Traceless) continue;  // drawn again
        hit = h;
      }
      if (!hit) continue;
      hits.push_back(*hit);
      // Noise that may be the rest of a frame begun inside the event before it reads as a loss.
      if (hit->shape.isNoise() && lossOf(session, *hit) == Loss::None) noiseHits.push_back(*hit);
      noises += hit->shape.isNoise() || hit->shape.shape == Shape::Garbled ? 1 : 0;
      free = framesTouched(session, *hit).second + 4;
    }
    losses += int(std::count_if(hits.begin(), hits.end(), [](const Hit& h) { return h.shape.shape == Shape::ChunkAcross; }));
    std::string described;
    for (const Hit& h : hits) described += ", " + h.shape.name + " at frame " + std::to_string(h.frame);
    SCOPED_TRACE(family.name + ", round " + std::to_string(rounds) + described);
    const Outcome out = family.play(damage(session, hits), pace);
    EXPECT_EQ(out.boxes, 0);
    EXPECT_LE(out.dropsSaid, int(hits.size()));
    for (const Figure& f : strangers(out.figures, clean.figures, family.tolerance))
      ADD_FAILURE() << f.label << " " << f.value << " is no figure of the clean play";
    if (out.figures.size() < clean.figures.size() || out.recordingEnded) {
      EXPECT_GE(out.dropsSaid, 1) << "a drop was not said";
    }
    if (clean.samples && !out.recordingEnded) {
      EXPECT_EQ(out.samples, clean.samples) << "a recording's samples no longer match its frame times";
    }
    if (eventLine && !noiseHits.empty()) {
      const Outcome noisy = family.play(damage(session, noiseHits), pace);
      EXPECT_EQ(noisy.dropsSaid, 0) << "noise alone was told as a drop";
      EXPECT_EQ(noisy.figures.size(), clean.figures.size()) << "noise alone dropped something";
      EXPECT_TRUE(strangers(noisy.figures, clean.figures, family.tolerance).empty()) << "noise alone changed a figure";
    }
  }
  // Every round was checked, with losses and noise among its hits.
  EXPECT_GE(rounds, 1);
  EXPECT_GE(losses, 1);
  EXPECT_GE(noises, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, LossyLine, ::testing::ValuesIn(allFamilies()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::gap_rule
