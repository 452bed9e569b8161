// An encoder at rest flickers by a count or two, also across a frame the line garbled in place (a
// gap of an exact count), through every live family of the choice table whose line carries an
// encoder and begins its measurements (choice_rows_*.cpp), at the unit's own pace: that is rest, so
// nothing is said and the family lists what it lists on the clean line. Three counts across the gap
// is a movement where a family judges the frames after a gap by the encoder's word: a lift or rise
// may have begun in the gap, and its drop is said.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

class EncoderRest : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  static std::string scriptText(const char* name) {
    QFile file(QString::fromStdString(scriptPath(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
  struct Played {
    size_t listed = 0;
    bool lossSaid = false;
  };
  Played play(const ChoiceRow& road) {
    Played played;
    openRow(road);
    if (road.start) road.start(*this);
    while (now() + 1e-9 < road.duration && window && window->isVisible()) {
      tick();
      played.lossSaid = played.lossSaid || saysFramesLost(status());
    }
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
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(script.data(), qint64(script.size()));
    file.close();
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

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, EncoderRest, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
