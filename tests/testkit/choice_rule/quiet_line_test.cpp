// The quiet a family arms on, counted in the line's own time, through every live family of the
// choice table (choice_rows_*.cpp) at the unit's own pace: the next person's measurement right after
// a question held the ticks for a minute on a quiet line is measured; a quiet reached in the middle
// of what one tick reads arms the family there, so the movement after it in the same read is
// measured. The flywheel's stream may start while the wheel turns: that turning is no repetition.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "choice_rows.h"
#include "field_windows/spin_test_window.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using field_windows::SpinTestWindow;

// Where a row's two persons stand on its two-person script: Ann's last movement is over by
// `annDone`, the line is not yet quiet for the family's time there, and Bo begins at `boBegins`.
struct Road {
  const char* script = nullptr;  // null: each measurement waits on the operator's START
  double annDone = 0;
  double boBegins = 0;
  double duration = 0;
  bool events = false;  // the mat and the cells: their scripts can be moved in time line by line
};

const std::map<std::string, Road>& roads() {
  static const std::map<std::string, Road> table{
      {"MatSingleJumps", {"rearm_jumps_two.txt", 5.0, 7.6, 10.0, true}},
      {"MatSingleJumpsSerial", {"rearm_jumps_two.txt", 5.0, 7.6, 10.0, true}},
      {"MatDropJumps", {"rearm_drop_two.txt", 5.8, 8.0, 12.0, true}},
      {"MatReboundTest", {"rearm_rebound_two.txt", 5.8, 8.0, 13.0, true}},
      {"MatSeries", {"rearm_series_two.txt", 4.5, 7.0, 10.0, true}},
      {"SprintFromTheMatContact", {"rearm_sprint_mat_two.txt", 8.5, 13.0, 21.0, true}},
      {"SprintFromTheMatRelease", {"rearm_sprint_mat_two.txt", 8.5, 13.0, 21.0, true}},
      {"SprintFromTheFirstCell", {"rearm_sprint_laps_two.txt", 22.0, 27.0, 47.0, true}},
      {"SprintFromTheMatContactSerial", {"rearm_sprint_mat_two.txt", 8.5, 13.0, 21.0, true}},
      {"SprintWithTheMeterSerial", {"rearm_sprint_meter_two.txt", 7.0, 12.2, 20.0, true}},
      {"RunningAnalysis", {"rearm_run_two.txt", 7.5, 12.0, 15.0, true}},
      {"LoadLift", {"rearm_lift_two.txt", 7.0, 8.0, 13.0}},
      {"LoadLiftSerial", {"rearm_lift_two.txt", 7.0, 8.0, 13.0}},
      {"RehabDynamic", {"rearm_rise_two.txt", 7.5, 8.5, 13.0}},
      {"RehabDynamicSerial", {"rearm_rise_two.txt", 7.5, 8.5, 13.0}},
      {"StairClimb", {"rearm_stair_two.txt", 7.0, 9.5, 15.0}},
      {"FlywheelSet", {"flywheel_sets.txt", 11.5, 31.0, 43.0}},
      {"TappingReciprocal", {"rearm_fitts_rc1_two.txt", 5.0, 6.49, 11.0}},
      {"TappingDiscrete", {"rearm_fitts_tc1_two.txt", 5.5, 6.69, 12.0}},
      {"TappingPairs13", {"rearm_fitts_wc3_two.txt", 4.7, 5.99, 10.0}},
      {"TappingPairs14", {"rearm_fitts_rc2_two.txt", 4.7, 5.99, 10.0}},
      // Every recording, trial or run of these waits on its own START: nothing arms by itself.
      {"PlatformJump", {}},
      {"AdvancedRecording", {}},
      {"ForcePlatformRecording", {}},
      {"RehabIsometric", {}},
      {"ShuttleRun", {}},
      {"ReactionTest", {}},
  };
  return table;
}

class QuietLine : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  void SetUp() override {
    ChoicePlay::SetUp();
    const auto found = roads().find(GetParam().name);
    ASSERT_NE(found, roads().end()) << GetParam().name << ": a live family without a road here";
    road = found->second;
  }

  // The row on `script`, Bo chosen at `chooseAt` (after the ticks were held from `heldFrom` to it
  // when `heldFrom` is before it), the ticks then held to `holdAfter` when that is later: what the
  // window lists at `until`.
  size_t play(const std::string& script, double chooseAt, double heldFrom, double holdAfter, double until) {
    // Kept by the fixture: the window's play reads the row it was opened with until the test ends.
    played_ = GetParam();
    played_->script = script.c_str();
    const ChoiceRow& row = *played_;
    openRow(row);
    if (row.start) row.start(*this);
    while (now() + 1e-9 < heldFrom) tick();
    holdTo(chooseAt);
    while (now() + 1e-9 < chooseAt) tick();
    EXPECT_TRUE(choosePerson(bo)) << "at " << now() << " s";
    holdTo(holdAfter);
    playTo(until);
    return GetParam().listed(*this);
  }
  std::optional<ChoiceRow> played_;

  // The event script with everything from `from` on a minute later.
  std::string aMinuteLater(const char* script, double from) {
    std::ifstream in(scriptPath(script));
    const std::string path = dir_.filePath(QStringLiteral("later.txt")).toStdString();
    std::ofstream out(path);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string word;
      double at = 0;
      words >> word >> at;
      if (word == "duration") line = "duration " + std::to_string(at + 60.0);
      if (word == "event" && at >= from) line = "event " + std::to_string(at + 60.0) + line.substr(line.find(' ', 6));
      out << line << '\n';
    }
    return path;
  }

  Road road;
  QTemporaryDir dir_;
};

// A question stood a minute after Ann was done (the ticks held, the line quiet), Bo is chosen as
// it goes, and his run or jump comes right after: measured as when the ticks ran all along.
TEST_P(QuietLine, TheNextPersonRightAfterAQuestionHeldAMinuteIsMeasured) {
  if (!road.script || !road.events) return;
  const std::string later = aMinuteLater(road.script, road.boBegins - 0.05);
  const double choose = road.boBegins + 60.0 - 0.3;
  const size_t ticking = play(later, choose, choose, choose, road.duration + 60.0);
  ASSERT_GT(ticking, 0u) << "Bo is measured nowhere on this road";
  const size_t held = play(later, choose, road.annDone, choose, road.duration + 60.0);
  EXPECT_EQ(held, ticking) << status().toStdString();
}

// Bo is chosen before the line was quiet for the family's time; the ticks are held until his
// movement is under way, so one read brings the quiet and the start of his movement: the family
// arms where the quiet is reached, and his measurement is listed as when every tick ran.
TEST_P(QuietLine, AQuietReachedInTheMiddleOfOneReadArmsTheFamilyThere) {
  if (!road.script) return;
  // Its lists stay closed until the wheel has stood still.
  if (GetParam().family == "TestVuVeSpin") GTEST_SKIP() << "no choice before the quiet";
  const double after = road.boBegins + 0.5;
  const size_t ticking = play(road.script, road.annDone, road.annDone, road.annDone, road.duration);
  ASSERT_GT(ticking, 0u) << "Bo is measured nowhere on this road";
  const size_t oneRead = play(road.script, road.annDone, road.annDone, after, road.duration);
  EXPECT_EQ(oneRead, ticking) << status().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, QuietLine, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

// The flywheel's stream starts with the wheel turning at 3 rev/s (a warm-up pull coasting, as the
// operator picks the name): the turning is no repetition, and the pull from rest after it is the
// first, timed as the same pull on a line at rest from the start.
class FlywheelStart : public ChoicePlay {
 protected:
  const ChoiceRow& flywheel() {
    static const ChoiceRow row = [] {
      for (const ChoiceRow& r : everyRow())
        if (r.name == "FlywheelSet") return r;
      return ChoiceRow{};
    }();
    return row;
  }
  void expectOnePullFromRest() {
    playTo(8.0);
    const auto& rows = as<SpinTestWindow>().detector().rows();
    ASSERT_EQ(rows.size(), 1u) << status().toStdString();
    EXPECT_FLOAT_EQ(rows[0].time, reference.time);
    EXPECT_FLOAT_EQ(rows[0].work, reference.work);
  }
  field_test::SpinRepetition reference{};
};

TEST_F(FlywheelStart, AWheelTurningWhenTheStreamStartsIsNoRepetition) {
  ChoiceRow row = flywheel();
  row.script = "flywheel_turning_start.txt";
  openRow(row);  // the line at rest first: the turning is seen
  playTo(8.0);
  ASSERT_FALSE(as<SpinTestWindow>().detector().rows().empty());
  reference = as<SpinTestWindow>().detector().rows().back();

  lineAtRestFirst = false;
  {
    SCOPED_TRACE("the stream starts at the opening");
    openRow(row);
    tick();
    EXPECT_TRUE(status().contains(QLatin1String(live().lineQuiet().awaited))) << status().toStdString();
    expectOnePullFromRest();
  }
  {
    SCOPED_TRACE("the stream starts at the opening, its first seconds read in one tick");
    openRow(row);
    holdTo(4.6);  // the wheel at rest from 1.5 s, pulled from 4.3 s
    expectOnePullFromRest();
  }
}

TEST_F(FlywheelStart, AWheelTurningWhenALateChoiceStartsTheStreamIsNoRepetition) {
  ChoiceRow row = flywheel();
  row.script = "flywheel_turning_start.txt";
  openRow(row);
  playTo(8.0);
  ASSERT_FALSE(as<SpinTestWindow>().detector().rows().empty());
  reference = as<SpinTestWindow>().detector().rows().back();

  // The exercise is the last choice: the stream starts with it.
  lineAtRestFirst = false;
  lineStartsAtChoice = true;
  row.prepare = nullptr;
  openRow(row);
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(as<SpinTestWindow>().detector().rows().size(), 0u);
  ASSERT_TRUE(as<SpinTestWindow>().exercises().chooseExercise(exercises.at("Wheel")));
  startLine();
  expectOnePullFromRest();
}

}  // namespace
}  // namespace kinovar::choice_rule
