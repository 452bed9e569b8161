// The quiet a family arms on, counted in the line's own time, through every live family of the
// choice table (choice_rows_*.cpp) at the unit's own pace: the next person's measurement right after
// a question held the ticks for a minute on a quiet line is measured; a quiet reached in the middle
// of what one tick reads arms the family there, so the movement after it in the same read is
// measured. The flywheel's stream may start while the wheel turns: that turning is no repetition.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "choice_rows.h"
#include "field_windows/spin_test_window.h"
#include "testkit/person_choice.h"
#include "two_persons.h"

namespace kinovar::choice_rule {
namespace {

using field_windows::SpinTestWindow;

class QuietLine : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  void SetUp() override {
    ChoicePlay::SetUp();
    const auto found = twoPersonRoads().find(GetParam().name);
    ASSERT_NE(found, twoPersonRoads().end()) << GetParam().name << ": a live family without a road here";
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
    // Ann's rows go with the change (the tapping test asks first): Bo is the one measured next. A
    // family that the change dropped until the operator's word (the pads' New test) has it at once.
    dropAnswer = Answer::Yes;
    EXPECT_TRUE(choosePerson(bo) && personShown() == bo) << "at " << now() << " s";
    if (live().disarmedUntil() && !live().armingAwaited() && row.reset) row.reset(*this);
    awaitedAtChoice = live().armingAwaited();
    holdTo(holdAfter);
    playTo(until);
    rows = window ? comparable(shownRows(*window), row) : Rows{};
    return GetParam().listed(*this);
  }
  std::optional<ChoiceRow> played_;
  Rows rows;  // what the last play listed, as a person reads it
  bool awaitedAtChoice = false;  // the last play's arming waited for the quiet once Bo was chosen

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

  TwoPersons road;
  QTemporaryDir dir_;
};

// A question stood a minute after Ann was done (the ticks held, the line quiet), Bo is chosen as
// it goes, and his run or jump comes right after: measured as when the ticks ran all along.
TEST_P(QuietLine, TheNextPersonRightAfterAQuestionHeldAMinuteIsMeasured) {
  if (!road.script) GTEST_SKIP() << "each measurement waits on the operator's START";
  // A continuous line sends its frames through the question: one read brings them all, which the
  // test below plays.
  if (!road.events) GTEST_SKIP() << "a continuous line: its held minute is one read of frames";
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
  if (!road.script) GTEST_SKIP() << "each measurement waits on the operator's START";
  // Its lists stay closed until the wheel has stood still.
  if (GetParam().family == "TestVuVeSpin") GTEST_SKIP() << "no choice before the quiet";
  const double after = road.boBegins + 0.5;
  const size_t ticking = play(road.script, road.annDone, road.annDone, road.annDone, road.duration);
  ASSERT_GT(ticking, 0u) << "Bo is measured nowhere on this road";
  const Rows tickByTick = rows;
  // Else the choice armed at once, and nothing was left to arm in the middle of the read.
  ASSERT_TRUE(awaitedAtChoice) << "the line was quiet for the family's time when Bo was chosen at " << road.annDone
                               << " s: no quiet is reached inside the read";
  const size_t oneRead = play(road.script, road.annDone, road.annDone, after, road.duration);
  EXPECT_EQ(oneRead, ticking) << status().toStdString();
  EXPECT_TRUE(sameRows("read in one tick", rows, tickByTick, "when every tick ran"));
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
