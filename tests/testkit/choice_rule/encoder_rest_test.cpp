// An encoder at rest flickers by a count or two, also across a frame the line garbled in place (a
// gap of an exact count), through every live family of the choice table whose line carries an
// encoder and begins its measurements (choice_rows_*.cpp), at the unit's own pace: that is rest, so
// nothing is said and the family lists what it lists on the clean line. Three counts across the gap
// is a movement where a family judges the frames after a gap by the encoder's word: a lift or rise
// may have begun in the gap, and its drop is said. What follows such a movement until the encoder
// stands still again, after the gap or after the family armed again, takes the same flicker for
// rest: the movement after it is measured. Every play watches the line tick by tick: while the
// family waits it says what for ("Frames are being lost on the line" after the garbled frame), and
// no longer once it is armed.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "choice_rows.h"

namespace kinovar::choice_rule {
namespace {

// What three counts across the gap are to the family: the load and rehab encoders take them for a
// movement that may have begun in the gap; the wheel times a pull by its speed, far above three
// counts in a frame, so it lists its pulls as on the clean line.
enum class ThreeCounts { DropSaid, Rest };

const std::map<std::string, ThreeCounts>& encoderFamilies() {
  static const std::map<std::string, ThreeCounts> families{
      {"LoadLift", ThreeCounts::DropSaid},     {"LoadLiftSerial", ThreeCounts::DropSaid},
      {"RehabDynamic", ThreeCounts::DropSaid}, {"RehabDynamicSerial", ThreeCounts::DropSaid},
      {"FlywheelSet", ThreeCounts::Rest},
  };
  return families;
}

constexpr double kFlickerGapAt = 0.2;      // the frame the line garbles ...
constexpr double kFlickerRestUntil = 0.3;  // ... in the rest every encoder script begins with

// The script with the encoder moved by `counts` across the frame garbled at kFlickerGapAt, standing there
// from then on; empty when the encoder does not rest at the script's start.
std::string flickered(const std::string& text, int counts) {
  std::istringstream lines(text);
  std::ostringstream out;
  std::string line;
  bool found = false;
  while (std::getline(lines, line)) {
    if (line.rfind("signal encoder ", 0) != 0) {
      out << line << '\n';
      continue;
    }
    std::istringstream points(line.substr(15));
    std::optional<double> rest;
    std::vector<std::pair<double, double>> later;
    std::string point;
    while (points >> point) {
      const size_t colon = point.find(':');
      const double t = std::stod(point.substr(0, colon)), v = std::stod(point.substr(colon + 1));
      if (!rest) rest = v;
      if (t > kFlickerRestUntil) later.emplace_back(t, v);
      else if (v != *rest) return {};
    }
    if (!rest || later.empty() || later.front().second != *rest) return {};
    out << "signal encoder 0:" << *rest << ' ' << kFlickerGapAt << ':' << *rest << ' ' << kFlickerGapAt + 0.005 << ':'
        << *rest + counts;
    for (const auto& [t, v] : later) out << ' ' << t << ':' << v + counts;
    out << '\n';
    found = true;
  }
  if (!found) return {};
  out << "fault " << kFlickerGapAt << " badstart\n";
  return out.str();
}

// The script moved by three counts across the frame garbled at kFlickerGapAt, then flickering there
// by a count up and down every `period` frames (0: standing still) until its first movement, which
// comes `later` seconds later than in the script, as does everything else it sends; empty when the
// encoder does not rest at the script's start.
std::string flickering(const std::string& text, int period, double later) {
  constexpr int kAcrossGap = 3;
  constexpr double kFrame = 0.01;
  std::istringstream lines(text);
  std::ostringstream out;
  std::string line;
  bool found = false;
  while (std::getline(lines, line)) {
    if (line.rfind("duration ", 0) == 0) {
      out << "duration " << std::stod(line.substr(9)) + later << '\n';
      continue;
    }
    if (line.rfind("signal ", 0) != 0) {
      out << line << '\n';
      continue;
    }
    std::istringstream words(line);
    std::string signal, name, point;
    words >> signal >> name;
    std::vector<std::pair<double, double>> points;
    while (words >> point) {
      const size_t colon = point.find(':');
      points.emplace_back(std::stod(point.substr(0, colon)), std::stod(point.substr(colon + 1)));
    }
    out << "signal " << name;
    if (name != "encoder") {
      for (const auto& [t, v] : points) out << ' ' << (t > kFlickerRestUntil ? t + later : t) << ':' << v;
      out << '\n';
      continue;
    }
    const double rest = points.front().second;
    size_t moves = 0;  // the last point of the rest, where the first movement begins
    while (moves + 1 < points.size() && points[moves + 1].second == rest) ++moves;
    if (points[moves].first <= kFlickerRestUntil || moves + 1 == points.size()) return {};
    const double movesAt = points[moves].first + later;
    out << " 0:" << rest << ' ' << kFlickerGapAt << ':' << rest << ' ' << kFlickerGapAt + 0.005 << ':'
        << rest + kAcrossGap;
    // Counted back from the movement, so that the frame before it is a count up: the movement
    // starts with a step down, and no frame of the flicker's end stands on the count before.
    const long first = std::lround(kFlickerGapAt / kFrame) + 1, last = std::lround(movesAt / kFrame) - 1;
    for (long frame = first; frame <= last; ++frame) {
      const long back = last - frame;
      const double count = rest + kAcrossGap + (period > 0 ? (back / period + 1) % 2 : 0);
      const double t = double(frame) * kFrame;
      out << ' ' << t - 0.002 << ':' << count << ' ' << t + 0.002 << ':' << count;
    }
    for (size_t i = moves; i < points.size(); ++i)
      out << ' ' << points[i].first + later << ':' << points[i].second + kAcrossGap;
    out << '\n';
    found = true;
  }
  if (!found) return {};
  out << "fault " << kFlickerGapAt << " badstart\n";
  return out.str();
}

class EncoderRest : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  static std::string scriptText(const char* name) {
    QFile file(QString::fromStdString(scriptPath(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
  // The row's script as the play reads it, rewritten in place for each case.
  static bool writeScript(const std::string& path, const std::string& script) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(script.data(), qint64(script.size())) == qint64(script.size());
  }
  struct Played {
    size_t listed = 0;
    bool lossSaid = false;
  };
  // Plays the road to its end: Bo chosen at `boAt` seconds (never when negative), the ticks held
  // from `holdFrom` to `holdTo` (a box open; never when negative).
  Played play(const ChoiceRow& road, double boAt = -1, double holdFrom = -1, double holdTo = -1) {
    Played played;
    openRow(road);
    if (road.start) road.start(*this);
    bool boChosen = boAt < 0;
    LineWatch watch;
    while (now() + 1e-9 < road.duration && window && window->isVisible()) {
      if (!boChosen && now() + 1e-9 >= boAt) boChosen = choosePerson(bo);
      if (holdFrom >= 0 && now() + 1e-9 >= holdFrom && now() + 1e-9 < holdTo) this->holdTo(holdTo);
      tick();
      watchTheLine(watch);
      played.lossSaid = played.lossSaid || saysFramesLost(status());
    }
    EXPECT_TRUE(boChosen) << "Bo was never chosen";
    played.listed = road.listed(*this);
    return played;
  }
};

TEST_P(EncoderRest, AFlickerAcrossAGarbledFrameIsRestAndThreeCountsAreAMovement) {
  const ChoiceRow& row = GetParam();
  const std::string text = row.script ? scriptText(row.script) : std::string();
  const bool lineBegins = row.model != 0 && row.listed && !row.startWaits;
  if (text.find("signal encoder") == std::string::npos || !lineBegins) return;
  ASSERT_TRUE(encoderFamilies().count(row.name)) << row.name << " reads an encoder and has no row";
  const Played clean = play(row);
  ASSERT_GT(clean.listed, 0u) << "the clean line lists nothing";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("flickered.txt")).toStdString();
  for (const int counts : {0, 1, -1, 2, -2, 3}) {
    SCOPED_TRACE(::testing::Message() << counts << " counts across the garbled frame");
    const std::string script = flickered(text, counts);
    ASSERT_FALSE(script.empty()) << row.script << ": the encoder does not rest at the start";
    ASSERT_TRUE(writeScript(path, script));
    ChoiceRow road = row;
    road.script = path.c_str();
    const Played played = play(road);
    if (counts == 3 && encoderFamilies().at(row.name) == ThreeCounts::DropSaid) {
      EXPECT_TRUE(played.lossSaid) << "three counts across the gap, and nothing said";
      continue;
    }
    EXPECT_FALSE(played.lossSaid) << "a loss said for an encoder at rest";
    EXPECT_EQ(played.listed, clean.listed);
  }
}

// The encoder moved across a garbled frame, which every encoder family follows until it stands
// still, then flickers where it stands by a count on every frame, on every second, or not at all.
// Bo chosen after the gap arms the family again once the line was quiet for its time (the quiet
// takes the flicker for rest), and it takes up from rest there: his movement is listed. Without
// him the family takes up as after any gap: the load test waits for a lowering (its lift after the
// gap is dropped and said), and a count down of the flicker is none. Either way the flicker is rest:
// read tick by tick or with the ticks held by a box across the arming (into the lift or rise), the
// family lists what it does where the encoder stood still, and a family that judges a gap by the
// encoder's word says what it says there.
TEST_P(EncoderRest, AFlickerAtRestAfterAMovementIsRestToTakeUpAgain) {
  const ChoiceRow& row = GetParam();
  const std::string text = row.script ? scriptText(row.script) : std::string();
  const bool lineBegins = row.model != 0 && row.listed && !row.startWaits;
  if (text.find("signal encoder") == std::string::npos || !lineBegins) return;
  ASSERT_TRUE(encoderFamilies().count(row.name)) << row.name << " reads an encoder and has no row";
  constexpr double kLater = 1.5;  // the movement comes after the quiet's second that re-arms
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("flickering.txt")).toStdString();
  for (const bool boChosen : {false, true})
    for (const bool held : {false, true}) {
      std::optional<Played> still;
      for (const int period : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << (boChosen ? "Bo chosen after the gap, " : "") << (held ? "held, " : "")
                                          << "flickering every " << period << " frames");
        const std::string script = flickering(text, period, kLater);
        ASSERT_FALSE(script.empty()) << row.script << ": the encoder does not rest at the start";
        ASSERT_TRUE(writeScript(path, script));
        ChoiceRow road = row;
        road.script = path.c_str();
        road.duration = row.duration + kLater;
        const Played played = play(road, boChosen ? kFlickerGapAt + 0.05 : -1, held ? kFlickerRestUntil : -1,
                                   held ? kFlickerRestUntil + kLater + 0.5 : -1);
        if (!still) {
          still = played;
          if (boChosen) {
            EXPECT_GT(played.listed, 0u) << "nothing listed where the encoder stood still";
          }
        }
        EXPECT_EQ(played.listed, still->listed);
        if (encoderFamilies().at(row.name) == ThreeCounts::DropSaid) {
          EXPECT_EQ(played.lossSaid, still->lossSaid);
        }
      }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, EncoderRest, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
