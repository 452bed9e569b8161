// Noise on the line in bursts of three bytes every half second, through the windows. On an event
// line each burst, read with the line resting around it, loses nothing however many come: the mat
// and the photocells, Ann measured and then Bo, list what the clean line lists and never say that
// frames were lost, also for Bo's first event after the bursts of the pause between them. On an
// encoder's line, which never rests, each burst is a loss the bytes cannot count: the family waits
// while it lasts, and the line says that frames are being lost, not that the person moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "choice_rows.h"
#include "trials/gap_drop.h"
#include "two_persons.h"

namespace kinovar::choice_rule {
namespace {

// A row of the choice table on its two persons' script: Bo is chosen once Ann is done and the line
// was quiet.
class NoiseBursts : public ChoicePlay, public ::testing::WithParamInterface<std::string> {
 protected:
  struct Played {
    size_t annListed = 0;
    size_t boListed = 0;
    bool saidLost = false;
  };
  Played play(bool noisy) {
    const TwoPersons& two = twoPersonRoads().at(GetParam());
    ChoiceRow row;
    for (const ChoiceRow& r : everyRow())
      if (r.name == GetParam()) row = r;
    EXPECT_EQ(row.name, GetParam());
    row.script = two.script;
    row.duration = two.duration;
    openRow(row);
    if (noisy)
      for (double at = 0.33; at < two.duration; at += 0.5) noiseAt(at, {0x55, 0x12, 0x77});
    Played played;
    const auto watch = [&](double to) {
      while (now() + 1e-9 < to) {
        tick();
        played.saidLost = played.saidLost || saysFramesLost(status());
      }
    };
    if (row.start) row.start(*this);
    watch(two.quietAt);
    played.annListed = row.listed(*this);
    dropAnswer = Answer::Yes;
    EXPECT_TRUE(choosePerson(bo));
    if (row.reset) row.reset(*this);
    watch(two.duration);
    played.boListed = row.listed(*this);
    return played;
  }
};

TEST_P(NoiseBursts, ListWhatTheCleanLineListsForBothPersons) {
  const Played clean = play(false);
  ASSERT_GT(clean.annListed, 0u);
  ASSERT_GT(clean.boListed, 0u);
  EXPECT_FALSE(clean.saidLost);
  const Played noisy = play(true);
  EXPECT_FALSE(noisy.saidLost) << "noise in bursts of three bytes was told as frames lost";
  EXPECT_EQ(noisy.annListed, clean.annListed);
  EXPECT_EQ(noisy.boListed, clean.boListed);
}

INSTANTIATE_TEST_SUITE_P(EventLines, NoiseBursts,
                         ::testing::Values("SprintFromTheMatContactSerial", "SprintFromTheMatContact", "RunningAnalysis",
                                           "MatSingleJumpsSerial"),
                         [](const auto& row) { return row.param; });

class LosingLine : public ChoicePlay {};

TEST_F(LosingLine, AFamilyKeptWaitingByFramesLostSaysSoAndNotThatThePersonMoves) {
  // Each on its two persons' script, Bo chosen while Ann's lift or pull is under way, played until
  // Ann is long done.
  struct Case {
    const char* row;
    const char* awaited;
  } cases[] = {{"LoadLift", "Waiting for the encoder to stand still"},
               {"RehabDynamic", "Waiting for the encoder to stand still"},
               {"FlywheelSet", "Waiting for the wheel to stand still"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const TwoPersons& two = twoPersonRoads().at(c.row);
    ChoiceRow row;
    for (const ChoiceRow& r : everyRow())
      if (r.name == c.row) row = r;
    ASSERT_EQ(row.name, c.row);
    row.script = two.script;
    row.duration = two.quietAt;
    openRow(row);
    for (double at = 0.33; at < two.quietAt; at += 0.5) noiseAt(at, {0x55, 0x12, 0x77});
    if (row.start) row.start(*this);
    playTo(two.changeAt);
    dropAnswer = Answer::Yes;
    ASSERT_TRUE(choosePerson(bo));
    playTo(two.quietAt);
    EXPECT_TRUE(live().armingAwaited());
    EXPECT_TRUE(status().contains(QLatin1String("Frames are being lost on the line"))) << status().toStdString();
    EXPECT_FALSE(status().contains(QLatin1String(c.awaited))) << status().toStdString();
  }
}

}  // namespace
}  // namespace kinovar::choice_rule
