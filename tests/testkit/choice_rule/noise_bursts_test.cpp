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

namespace kinovar::choice_rule {
namespace {

struct TwoOnAScript {
  std::string row;  // a row of the choice table
  const char* script;
  double nextChosen;  // Ann done and the line quiet: Bo chosen
  double duration;
};

class NoiseBursts : public ChoicePlay, public ::testing::WithParamInterface<TwoOnAScript> {
 protected:
  struct Played {
    size_t annListed = 0;
    size_t boListed = 0;
    bool saidLost = false;
  };
  Played play(bool noisy) {
    const TwoOnAScript& two = GetParam();
    ChoiceRow row;
    for (const ChoiceRow& r : everyRow())
      if (r.name == two.row) row = r;
    EXPECT_EQ(row.name, two.row);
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
    watch(two.nextChosen);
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
                         ::testing::Values(TwoOnAScript{"SprintFromTheMatContactSerial", "rearm_sprint_mat_two.txt", 12.5, 21.0},
                                           TwoOnAScript{"SprintFromTheMatContact", "rearm_sprint_mat_two.txt", 12.5, 21.0},
                                           TwoOnAScript{"RunningAnalysis", "rearm_run_two.txt", 11.5, 15.0},
                                           TwoOnAScript{"MatSingleJumpsSerial", "rearm_jumps_two.txt", 7.0, 10.0}),
                         [](const auto& row) { return row.param.row; });

class LosingLine : public ChoicePlay {};

TEST_F(LosingLine, AFamilyKeptWaitingByFramesLostSaysSoAndNotThatThePersonMoves) {
  struct Case {
    const char* row;
    const char* script;
    double changeAt;  // Ann's lift or pull under way: Bo chosen
    double until;     // Ann long done
    const char* awaited;
  } cases[] = {{"LoadLift", "rearm_lift_two.txt", 1.2, 7.6, "Waiting for the encoder to stand still"},
               {"RehabDynamic", "rearm_rise_two.txt", 1.5, 8.0, "Waiting for the encoder to stand still"},
               {"FlywheelSet", "flywheel_sets.txt", 1.42, 15.0, "Waiting for the wheel to stand still"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ChoiceRow row;
    for (const ChoiceRow& r : everyRow())
      if (r.name == c.row) row = r;
    ASSERT_EQ(row.name, c.row);
    row.script = c.script;
    row.duration = c.until;
    openRow(row);
    for (double at = 0.33; at < c.until; at += 0.5) noiseAt(at, {0x55, 0x12, 0x77});
    if (row.start) row.start(*this);
    playTo(c.changeAt);
    dropAnswer = Answer::Yes;
    ASSERT_TRUE(choosePerson(bo));
    playTo(c.until);
    EXPECT_TRUE(live().armingAwaited());
    EXPECT_TRUE(status().contains(QLatin1String("Frames are being lost on the line"))) << status().toStdString();
    EXPECT_FALSE(status().contains(QLatin1String(c.awaited))) << status().toStdString();
  }
}

}  // namespace
}  // namespace kinovar::choice_rule
