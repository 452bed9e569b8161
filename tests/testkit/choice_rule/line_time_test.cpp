// Stray bytes on an event line judged in the line's own time, through every window that reads
// events, at the unit's pace. A frame that lost its head leaves its last k bytes alone: told when
// k > 5, at every event of the script (the one that begins a test and the last before a pause
// too), so no split, contact or jump is listed a cell off or from a later event, and the loss is
// told when it came, not with the next event; noise of one to five bytes a burst loses nothing and
// says nothing, however the window read it (tick by tick, after a question held its ticks for
// 10 s, or behind an event a one-event read left unread); bursts of six or more are told. The rows
// are the choice table's, one for every live family the program provides (the choice table fails
// on a family without one): each whose window reads events is played.
#include <QAbstractItemView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "choice_rows.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/sprint_test_window.h"
#include "line_layout.h"
#include "unit_script.h"

namespace kinovar::choice_rule {
namespace {

using field_windows::RunAnalysisWindow;
using field_windows::SprintTestWindow;

// A script as lines, and the times of its events.
struct Script {
  std::vector<std::string> lines;
  std::vector<size_t> events;  // indexes of the event lines
  double timeOf(size_t line) const { return std::stod(lines[line].substr(6)); }
};

Script readScript(const std::string& path) {
  Script script;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("event ", 0) == 0) script.events.push_back(script.lines.size());
    script.lines.push_back(line);
  }
  return script;
}

// What a window shows in its visible lists, a row a line (a split, a row's time, a jump's
// figures), without a running number in its first cell (a jump dropped numbers the later ones
// again): a row a head-lost frame made a cell off shows as one the clean line never shows.
std::vector<std::string> shownRows(QWidget& window) {
  std::vector<std::string> rows;
  for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (!model || !view->isVisible()) continue;
    for (int r = 0; r < model->rowCount(); ++r) {
      std::string row = view->objectName().toStdString() + ":";
      for (int c = 0; c < model->columnCount(); ++c) {
        const QString cell = model->index(r, c).data().toString().trimmed();
        const bool number = c == 0 && (cell == QString::number(r) || cell == QString::number(r + 1));
        row += (number ? QString() : cell).toStdString() + "|";
      }
      rows.push_back(row);
    }
  }
  return rows;
}

class LineTime : public ChoicePlay {
 protected:
  static Script scriptOf(const ChoiceRow& row) { return readScript(scriptPath(row.script)); }
  struct Played {
    std::string listed;  // what the window lists, as text
    std::vector<std::string> rows;  // its visible lists' rows
    bool saidLost = false;
    double lostCountedAt = -1;  // when the window first counted a frame lost
  };

  // What the row's window lists: the sprint's splits and the running analysis' rows with their
  // times (a cell off shows), else how many.
  std::string listing(const ChoiceRow& row) {
    std::ostringstream text;
    if (std::string(row.procedure) == "TestSprint") {
      for (const auto& split : as<SprintTestWindow>().run().rows()) text << split.dist << "m " << split.time << "; ";
    } else if (std::string(row.procedure) == "TestRunAnalysis") {
      for (const auto& r : as<RunAnalysisWindow>().run().rows()) text << r.time << "; ";
    } else {
      text << row.listed(*this) << " listed";
    }
    return text.str();
  }

  // Plays the row on `script` (a file of its own, or the row's), with `noise` on the line, the
  // ticks held from `heldFrom` for `held` seconds as under an open question.
  Played play(ChoiceRow row, const std::string& script, const std::vector<std::pair<double, std::vector<uint8_t>>>& noise,
              double heldFrom = -1, double held = 0) {
    row.script = script.c_str();
    openRow(row);
    for (const auto& [at, bytes] : noise) noiseAt(at, bytes);
    if (row.start) row.start(*this);
    Played played;
    const double until = heldFrom >= 0 ? std::max(row.duration, heldFrom + held + 2.0) : row.duration;
    while (now() + 1e-9 < until && window && window->isVisible()) {
      if (heldFrom >= 0 && now() + 1e-9 >= heldFrom) {
        holdTo(heldFrom + held);
        heldFrom = -1;
      }
      tick();
      played.saidLost = played.saidLost || saysFramesLost(status());
      if (played.lostCountedAt < 0 && live().streamGaps().lostFrames > 0) played.lostCountedAt = now();
    }
    played.listed = listing(row);
    if (window) played.rows = shownRows(*window);
    return played;
  }

  // The row's script without its event line `line`: the frame lost whole, which no reader can see.
  std::string without(const Script& script, size_t line) {
    const std::string path = dir_.filePath(QStringLiteral("without.txt")).toStdString();
    std::ofstream out(path);
    for (size_t i = 0; i < script.lines.size(); ++i)
      if (i != line) out << script.lines[i] << '\n';
    return path;
  }

  // The row's clean line, played: skips the test unless its window read it as events to the end
  // (the serial sprint reads its line as continuous once the velocity meter's samples come).
  Played cleanEvents(const ChoiceRow& row) {
    const Played clean = play(row, row.script, {});
    if (live().reader().rule().stream != StreamKind::Events) skipped = true;
    return clean;
  }
  bool skipped = false;

  QTemporaryDir dir_;
};

// An event of a row's script: the row, and the script's line that sends it.
struct RowEvent {
  ChoiceRow row;
  size_t line = 0;
  size_t number = 0;  // the how-manyth event of the script
};

void PrintTo(const RowEvent& event, std::ostream* os) { *os << event.row.name << " event " << event.number; }

class HeadLost : public LineTime, public ::testing::WithParamInterface<RowEvent> {
 public:
  // Every event that the rows whose unit sends events send within their road; not a velocity
  // meter's, whose samples make the line one that never rests.
  static std::vector<RowEvent> everyRowEvent() {
    std::vector<RowEvent> events;
    for (const ChoiceRow& row : everyRow()) {
      if (row.model == 0 || !row.script) continue;
      const Script script = scriptOf(row);
      const auto meter = [&](size_t line) { return script.lines[line].find(" velocity") != std::string::npos; };
      if (script.events.size() < 3 || std::any_of(script.events.begin(), script.events.end(), meter)) continue;
      for (size_t n = 0; n < script.events.size(); ++n)
        if (script.timeOf(script.events[n]) < row.duration) events.push_back({row, script.events[n], n + 1});
    }
    return events;
  }

 protected:
  // The frame the unit sends for the event on the script's line `line`, its real bytes.
  std::vector<uint8_t> frameOf(const Script& script, size_t line) const {
    unitsim::UnitScript event;
    std::string error;
    EXPECT_TRUE(event.parse(script.lines[line] + "\n", &error)) << error;
    unitsim::LineLayout layout{};
    layout.personality = GetParam().row.model == 1 ? unitsim::Personality::Serial : unitsim::Personality::Usb;
    layout.stream = 'D';
    std::vector<uint8_t> frame;
    if (!event.events().empty())
      unitsim::appendEvent(frame, layout, event.events().front(), event.events().front().time);
    return frame;
  }
};

// The event loses its head: its frame's last k bytes come alone, the line resting before and
// after them, for every k. More than five bytes count a frame lost at the rest after them, whether
// or not an event follows; what the frame ended is dropped with a word (whatever the clean line
// lists that this one does not), and nothing is listed that the clean line does not list (a cell
// off, a test begun one landing late). Fewer read as the frame lost whole, which only the family's
// own sequence can see.
TEST_P(HeadLost, AFramesLastBytesAloneAreToldWhenMoreThanFiveAndNothingIsListedACellOff) {
  const ChoiceRow& row = GetParam().row;
  const Script script = scriptOf(row);
  const size_t line = GetParam().line;
  const double lostAt = script.timeOf(line);
  const Played clean = cleanEvents(row);
  if (skipped) GTEST_SKIP() << row.name << ": its line turns continuous";
  const std::vector<uint8_t> frame = frameOf(script, line);
  ASSERT_EQ(frame.size(), payloadSize(live().reader().rule().format) + 1);
  const std::string lostWhole = without(script, line);
  const Played unseen = play(row, lostWhole, {});
  for (size_t k = 1; k < frame.size(); ++k) {
    SCOPED_TRACE(row.name + ", the event at " + std::to_string(lostAt) + " s lost all but its last " +
                 std::to_string(k) + " bytes");
    const Played headLost = play(row, lostWhole, {{lostAt + 0.0001, {frame.end() - std::ptrdiff_t(k), frame.end()}}});
    if (k <= GapTally::kMostNoiseBytes) {
      EXPECT_EQ(headLost.lostCountedAt, unseen.lostCountedAt);
      EXPECT_EQ(headLost.saidLost, unseen.saidLost);
      EXPECT_EQ(headLost.listed, unseen.listed);
      continue;
    }
    // Counted at the rest: the window's ticks and a one-event read take it within a few ticks.
    EXPECT_GE(headLost.lostCountedAt, lostAt);
    EXPECT_LT(headLost.lostCountedAt, lostAt + 0.25);
    if (headLost.listed != clean.listed) {
      EXPECT_TRUE(headLost.saidLost) << headLost.listed;
    }
    for (const std::string& shown : headLost.rows)
      EXPECT_NE(std::find(clean.rows.begin(), clean.rows.end(), shown), clean.rows.end()) << "listed: " << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, HeadLost, ::testing::ValuesIn(HeadLost::everyRowEvent()), [](const auto& event) {
  return event.param.row.name + "Event" + std::to_string(event.param.number);
});

// The rows whose unit sends events in their script.
class LineTimeRow : public LineTime, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  void SetUp() override {
    LineTime::SetUp();
    const ChoiceRow& row = GetParam();
    if (row.model != 0 && row.script) script = scriptOf(row);
    if (script.events.size() < 3) GTEST_SKIP() << row.name << ": its unit sends no events";
    middle = script.events[script.events.size() / 2];
  }
  Script script;
  size_t middle = 0;  // the line of the event in the middle of the script
};

// Four bursts, the first in the same read as an event, at each spacing; read tick by tick and
// after a question held the ticks for 10 s from just before them.
TEST_P(LineTimeRow, BurstsOfNoiseLoseNothingHoweverTheWindowReadThemAndLongerBurstsAreTold) {
  const ChoiceRow& row = GetParam();
  const double after = script.timeOf(middle) + 0.0001;
  const Played clean = cleanEvents(row);
  if (skipped) GTEST_SKIP() << row.name << ": its line turns continuous";
  const Played cleanHeld = play(row, row.script, {}, after - 0.02, 10.0);
  for (const double spacing : {0.03, 0.05, 0.08, 0.25}) {
    for (const size_t bytes : {1u, 3u, 5u, 6u, 12u, 30u}) {
      std::vector<std::pair<double, std::vector<uint8_t>>> bursts;
      for (int n = 0; n < 4; ++n)
        bursts.push_back({after + n * spacing, std::vector<uint8_t>(bytes, uint8_t(0x11 + 0x22 * n))});
      for (const bool held : {false, true}) {
        SCOPED_TRACE(row.name + ": 4 bursts of " + std::to_string(bytes) + " bytes " + std::to_string(spacing) +
                     " s apart" + (held ? ", ticks held 10 s" : ""));
        const Played noisy = play(row, row.script, bursts, held ? after - 0.02 : -1, 10.0);
        if (bytes <= GapTally::kMostNoiseBytes) {
          EXPECT_FALSE(noisy.saidLost);
          EXPECT_EQ(noisy.listed, held ? cleanHeld.listed : clean.listed);
        } else {
          EXPECT_TRUE(noisy.saidLost) << noisy.listed;
        }
      }
    }
  }
}

// A line that never rests (a byte of noise every 10 ms from the middle event to the end) is told,
// and the window goes on reading.
TEST_P(LineTimeRow, ALineThatNeverRestsIsTold) {
  const ChoiceRow& row = GetParam();
  cleanEvents(row);
  if (skipped) GTEST_SKIP() << row.name << ": its line turns continuous";
  std::vector<std::pair<double, std::vector<uint8_t>>> noise;
  for (double at = script.timeOf(middle) + 0.0001; at < row.duration; at += 0.01) noise.push_back({at, {0x55}});
  const Played noisy = play(row, row.script, noise);
  EXPECT_TRUE(noisy.saidLost) << noisy.listed;
  EXPECT_TRUE(window && window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, LineTimeRow, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
