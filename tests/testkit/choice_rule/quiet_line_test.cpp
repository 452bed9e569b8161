// The quiet a family arms on, counted in the line's own time, through every live family of the
// choice table (choice_rows_*.cpp) at the unit's own pace: the next person's measurement right after
// a question held the ticks for a minute on a quiet line is measured; a quiet reached in the middle
// of what one tick reads arms the family there, so the movement after it in the same read is
// measured; a gap right after the quiet is judged by the family armed there, also when one tick reads
// the quiet, the gap and what follows; on an event line a frame lost while the family waits begins its
// quiet again at the lost bytes, however the ticks read them. The flywheel's stream may start while
// the wheel turns: that turning is no repetition.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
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
    awaitedAtChoice = chooseBo(row);
    holdTo(holdAfter);
    playTo(until);
    rows = window ? comparable(shownRows(*window), row) : Rows{};
    return GetParam().listed(*this);
  }
  // Bo chosen: Ann's rows go with the change (the tapping test asks first), and Bo is the one
  // measured next. A family whose lists stay closed until its set is saved (the flywheel) is saved
  // first, as the operator does; a family that the change dropped until the operator's word (the
  // pads' New test) has it at once. Whether the arming then waits for the line's quiet.
  bool chooseBo(const ChoiceRow& row) {
    dropAnswer = Answer::Yes;
    if (!choosePerson(bo) && row.save) {
      saveListed();
      choosePerson(bo);
    }
    EXPECT_EQ(personShown(), bo) << "at " << now() << " s";
    if (live().disarmedUntil() && !live().armingAwaited() && row.reset) row.reset(*this);
    return live().armingAwaited();
  }

  std::optional<ChoiceRow> played_;
  std::string playedScript_;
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

  // Where the quiet that Bo's arming waits for is reached on the road's own script: the first tick
  // at whose end the family is armed, Bo chosen once Ann is done, each tick from there on one frame
  // later on a continuous line (so the tick reads the frame that completes the quiet) and a
  // hundredth of a second later on an event line; on a continuous line also the first frame that
  // tick left unread (its rule leaves the last frame or two for the next tick). Nothing when the
  // quiet is never reached.
  struct ArmedAt {
    double tick = 0;
    int64_t firstUnread = 0;
  };
  std::optional<ArmedAt> firstArmedTick() {
    played_ = GetParam();
    played_->script = road.script;
    const ChoiceRow& row = *played_;
    openRow(row);
    if (row.start) row.start(*this);
    while (now() + 1e-9 < road.annDone) tick();
    EXPECT_TRUE(chooseBo(row)) << "the line was quiet for the family's time when Bo was chosen at " << now() << " s";
    const double rate = lineFrameRate();
    const auto at = [&](int64_t k) { return rate > 0 ? double(k) / rate : double(k) / 100.0; };
    for (auto k = int64_t(std::ceil(now() * (rate > 0 ? rate : 100.0) - 1e-6)); at(k) <= road.duration; ++k) {
      tickAt(at(k));
      if (live().armingAwaited()) continue;
      const FrameReader& reader = live().reader();
      const auto unread = int64_t(reader.pendingBytes() / (payloadSize(reader.rule().format) + 1));
      return ArmedAt{now(), k + 1 - unread};
    }
    return std::nullopt;
  }

  // The road's script with Bo's part (everything from a tenth of a second before his first movement
  // on) moved so that his first movement begins at `onset`, the line standing as it stood in
  // between, and `faults` (script lines) added; on an event line with `cutFirst` the event of his
  // first movement is cut short. His first movement is the first event of a person from there on
  // (a velocity meter's samples are none), or where a signal first changes from there on. Where the
  // script was written, and when the second event after his first comes (the gap a cut event leaves
  // is handed over with the frame after it, which the next one vouches for); the onset on a
  // continuous line.
  struct Moved {
    std::string path;
    double vouched = 0;
  };
  Moved boMovedTo(double onset, const std::vector<std::string>& faults, bool cutFirst) {
    std::ifstream in(scriptPath(road.script));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const double split = road.boBegins - 0.1;
    const auto pointOf = [](const std::string& point) {
      const size_t colon = point.find(':');
      return std::pair{std::stod(point.substr(0, colon)), point.substr(colon)};
    };
    double first = HUGE_VAL;
    std::vector<double> events;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string keyword, name;
      double t = 0;
      words >> keyword;
      if (keyword == "event" && words >> t >> name) events.push_back(t);
      if (keyword == "event" && t >= split && name != "velocity") first = std::min(first, t);
      if (keyword != "signal") continue;
      words >> name;
      std::vector<std::pair<double, std::string>> points;
      for (std::string point; words >> point;) points.push_back(pointOf(point));
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].first >= split && points[i + 1].second != points[i].second) {
          first = std::min(first, points[i].first);
          break;
        }
      }
    }
    EXPECT_LT(onset, first - 0.1) << "on this road the quiet is reached only after Bo's first movement";
    const double shift = onset - first;
    const double still = split + shift;  // from here to Bo's part moved the line stands as it stood
    const auto time = [](double t) {
      char text[32];
      std::snprintf(text, sizeof text, "%.6f", t);
      return std::string(text);
    };
    Moved moved{dir_.filePath(QStringLiteral("gap.txt")).toStdString(), onset};
    std::set<double> after;
    for (const double t : events)
      if (t > first) after.insert(t + shift);
    if (!after.empty()) moved.vouched = after.size() > 1 ? *std::next(after.begin()) : *after.begin();
    std::ostringstream out;
    bool cut = !cutFirst;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string keyword;
      words >> keyword;
      double t = 0;
      if (keyword == "event" && words >> t) {
        std::string rest;
        std::getline(words, rest);
        if (t < still) out << line << '\n';
        if (t < split) continue;
        out << "event " << time(t + shift) << rest << '\n';
        if (!cut && t == first) out << "fault " << time(t + shift) << " cut\n";  // every event of that time
        cut = cut || t == first;
      } else if (keyword == "signal") {
        std::string channel;
        words >> channel;
        out << "signal " << channel;
        for (std::string point; words >> point;) {
          const auto [at, value] = pointOf(point);
          if (at < still) out << ' ' << point;
          else if (at >= split) out << ' ' << time(at + shift) << value;
        }
        out << '\n';
      } else {
        out << line << '\n';
      }
    }
    for (const std::string& fault : faults) out << fault << '\n';
    std::ofstream(moved.path) << out.str();
    return moved;
  }

  // What a play on a script with a gap right after the quiet shows: the line a moment after the gap,
  // and at the end the rows listed and the line.
  struct GapRead {
    QString afterTheGap;
    Rows rows;
    size_t listed = 0;
    QString atTheEnd;
    bool lineLost = false;  // the line's fault reached the window
  };
  // The row on `script`, Bo chosen once Ann is done; the line read tick by tick with a tick ending at
  // `armedTick`, or held from the choice to a second after it (and after the second event that
  // follows Bo's first) and read there in one tick; then tick by tick to the end.
  GapRead playGap(const Moved& script, double armedTick, bool oneRead) {
    played_ = GetParam();
    playedScript_ = script.path;
    played_->script = playedScript_.c_str();
    const ChoiceRow& row = *played_;
    openRow(row);
    if (row.start) row.start(*this);
    while (now() + 1e-9 < road.annDone) tick();
    EXPECT_TRUE(chooseBo(row));
    const double interval = live().spec().tickHundredths / 100.0;
    const double after = std::max(armedTick + 1.0, script.vouched + 0.1);
    const double readAt = now() + interval * std::ceil((after - now()) / interval);
    if (oneRead) {
      holdTo(readAt);
    } else {
      while (now() + interval < armedTick - 1e-9) tick();
      tickAt(armedTick);
      EXPECT_FALSE(live().armingAwaited()) << "the tick at " << armedTick << " s armed nothing";
      while (now() + interval < readAt - 1e-9) tick();
    }
    tickAt(readAt);
    GapRead read;
    read.afterTheGap = status();
    playTo(road.duration);
    read.rows = comparable(shownRows(*window), row);
    read.listed = row.listed(*this);
    read.atTheEnd = status();
    const FrameReader& reader = live().reader();
    read.lineLost = reader.droppedBytes() + reader.damagedFrames() + reader.doubtfulFrames() > 0;
    return read;
  }

  // The last event of a person on the road's script before `seconds` (a velocity meter's samples are none).
  double lastEventBefore(double seconds) {
    std::ifstream in(scriptPath(road.script));
    double last = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string keyword, name;
      double t = 0;
      if (words >> keyword && keyword == "event" && words >> t >> name && name != "velocity" && t < seconds)
        last = std::max(last, t);
    }
    return last;
  }

  // What the window shows of a play on an event line with a lost frame: the line a tick after the
  // read that took it, and at the end the rows listed and the line.
  struct LostFrameRead {
    QString afterTheRead;
    Rows rows;
    size_t listed = 0;
    QString atTheEnd;
  };
  // The road's row with the tail of a frame lost (its head gone with its sync byte: strays that count
  // a frame lost at the rest after them) at `tailAt`, Bo chosen at `chooseAt`; the line read to just
  // after his first movement in one read, or tick by tick with ticks ending at each of `ticksAt`
  // besides; then tick by tick to the end.
  LostFrameRead playFrameTail(double tailAt, double chooseAt, bool oneRead, const std::vector<double>& ticksAt = {}) {
    played_ = GetParam();
    played_->script = road.script;
    const ChoiceRow& row = *played_;
    openRow(row);
    noiseAt(tailAt, std::vector<uint8_t>(8, 0x55));
    if (row.start) row.start(*this);
    while (now() + 1e-9 < chooseAt) tick();
    EXPECT_TRUE(chooseBo(row));
    const double interval = live().spec().tickHundredths / 100.0;
    const double readAt = now() + interval * std::ceil((road.boBegins + 0.6 - now()) / interval);
    if (oneRead) {
      holdTo(readAt);
    } else {
      if (!ticksAt.empty())
        while (now() + interval < ticksAt.front()) tick();
      for (double at : ticksAt) tickAt(at);
      while (now() + interval < readAt - 1e-9) tick();
    }
    tickAt(readAt);
    tick();
    LostFrameRead read;
    read.afterTheRead = status();
    playTo(road.duration);
    read.rows = comparable(shownRows(*window), row);
    read.listed = row.listed(*this);
    read.atTheEnd = status();
    return read;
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

// Bo's first movement begins inside a gap the line makes right after the frame that completed the
// quiet his arming waited for (on an event line, after the moment it was completed: his first
// event cut short). Read tick by tick with a tick ending at that frame, the family is armed before
// the gap and judges it (a drop said, a start in doubt, or a gap that passes as time); read in one
// tick from Bo's choice on, the family's reading arms it at the same place, before the gap, so the
// rows listed and the line's word are the same.
TEST_P(QuietLine, AGapRightAfterTheQuietIsJudgedAsWhenATickEndedThere) {
  if (!road.script) GTEST_SKIP() << "each measurement waits on the operator's START";
  const std::optional<ArmedAt> armed = firstArmedTick();
  ASSERT_TRUE(armed) << "Bo's arming is never taken on this road";
  const double rate = lineFrameRate();
  struct Shape {
    const char* name;
    std::vector<std::string> faults;
  };
  std::vector<Shape> shapes;
  double onset = armed->tick + 0.005;
  if (rate > 0) {
    // The first frame the tick at the quiet left unread is the first the gap takes; Bo's first
    // movement shows in it, and his movement goes on through the gap.
    constexpr int64_t kGapFrames = 10;
    const int64_t first = armed->firstUnread;
    onset = (double(first) - 0.3) / rate;
    const auto frame = [&](int64_t k) { return "fault " + std::to_string(double(k) / rate); };
    Shape garbled{"frames garbled in place (a count the bytes make exact)", {}};
    for (int64_t k = first + 1; k < first + kGapFrames; ++k) garbled.faults.push_back(frame(k) + " badstart");
    shapes.push_back(garbled);
    shapes.push_back({"noise after a frame (a count the bytes cannot tell)", {frame(first) + " noise 3"}});
  } else {
    shapes.push_back({"Bo's first event cut short", {}});
  }
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const Moved script = boMovedTo(onset, shape.faults, rate == 0);
    const GapRead tickByTick = playGap(script, armed->tick, false);
    EXPECT_TRUE(tickByTick.lineLost) << "the line's fault never reached the window";
    const GapRead oneRead = playGap(script, armed->tick, true);
    EXPECT_EQ(oneRead.afterTheGap, tickByTick.afterTheGap) << "the line after the gap";
    EXPECT_TRUE(sameRows("read in one tick", oneRead.rows, tickByTick.rows, "read tick by tick"));
    EXPECT_EQ(oneRead.listed, tickByTick.listed);
    EXPECT_EQ(oneRead.atTheEnd, tickByTick.atTheEnd) << "the line at the end";
  }
  // The meter's samples come every hundredth of a second, each an arm point: the run is armed at the
  // sample before the gap, and an arming due at the gap itself would fall within one sample's time,
  // finer than the ticks and arrivals of this play.
  if (GetParam().name == "SprintWithTheMeterSerial")
    GTEST_SKIP() << "the meter's samples arm the run before the gap: this play cannot tell the gap's arm point";
}


// On an event line, the tail of a frame lost comes in the last tick before the quiet Bo's arming
// waits for is reached. The frame may have been a movement, so the line was not quiet for the
// family's time: read tick by tick with a tick ending right after the strays (before the rest that
// tells they lost a frame), the family waits on as when one read takes the strays and the rest
// after them. Counted to the tick's end past the strays, it was armed there, and the gap then
// dropped what it judged (the mat's single jump left Bo's jump listed, where one read listed none).
TEST_P(QuietLine, AFrameLostRightBeforeTheQuietIsJudgedAsWhenOneReadTookIt) {
  if (!road.script) GTEST_SKIP() << "each measurement waits on the operator's START";
  if (!road.events) GTEST_SKIP() << "a continuous line counts its quiet in frames, whenever a tick ends";
  const std::optional<ArmedAt> armed = firstArmedTick();
  ASSERT_TRUE(armed) << "Bo's arming is never taken on this road";
  const double quietTick = armed->tick;  // the quiet is reached in the hundredth before it
  const double strays = quietTick - 0.015;
  const auto play = [&](bool oneRead) {
    return playFrameTail(strays, road.annDone, oneRead, {strays - 0.015, quietTick});
  };
  const LostFrameRead tickByTick = play(false);
  const LostFrameRead oneRead = play(true);
  EXPECT_EQ(tickByTick.afterTheRead, oneRead.afterTheRead);
  EXPECT_TRUE(sameRows("read tick by tick", tickByTick.rows, oneRead.rows, "read in one tick"));
  EXPECT_EQ(tickByTick.listed, oneRead.listed);
  EXPECT_EQ(tickByTick.atTheEnd, oneRead.atTheEnd);
}

// On an event line a frame is lost while Bo's arming waits, long enough before his first movement
// that the quiet begun again there is reached before it: his measurement is listed, read tick by
// tick or in one read from before the gap to after his movement began. The quiet began again at the
// gap's bytes; counted from where the line was heard next, it began in one read at his first event,
// and nothing of his was measured while the line said it waited for the quiet.
TEST_P(QuietLine, TheQuietBeginsAgainAtALostFrameHoweverTheTicksRead) {
  if (!road.script) GTEST_SKIP() << "each measurement waits on the operator's START";
  if (!road.events) GTEST_SKIP() << "a continuous line counts its quiet in frames, whenever a tick ends";
  const std::optional<ArmedAt> armed = firstArmedTick();
  ASSERT_TRUE(armed) << "Bo's arming is never taken on this road";
  // The family's quiet runs from Ann's last event to the first armed tick; the gap comes that long
  // and a little more before Bo's first movement, and Bo is chosen just before it.
  const double annLast = lastEventBefore(road.annDone);
  const double gapAt = road.boBegins - (armed->tick - annLast) - 0.3;
  const double chooseAt = gapAt - 0.1;
  if (chooseAt < annLast + 0.05) GTEST_SKIP() << "on this road Bo moves before a quiet begun after Ann's last event ends";
  const auto play = [&](bool oneRead) { return playFrameTail(gapAt, chooseAt, oneRead); };
  const LostFrameRead tickByTick = play(false);
  ASSERT_GT(tickByTick.listed, 0u) << "Bo is measured nowhere on this road";
  const LostFrameRead oneRead = play(true);
  EXPECT_EQ(oneRead.afterTheRead, tickByTick.afterTheRead);
  EXPECT_TRUE(sameRows("read in one tick", oneRead.rows, tickByTick.rows, "read tick by tick"));
  EXPECT_EQ(oneRead.listed, tickByTick.listed);
  EXPECT_EQ(oneRead.atTheEnd, tickByTick.atTheEnd);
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
