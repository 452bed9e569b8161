// Stray bytes on an event line judged in the line's own time, through every window that reads
// events, at the unit's pace. A frame that lost its head leaves its last k bytes alone: told when
// k > 5, so no split, contact or jump is listed a cell off; noise of one to five bytes a burst
// loses nothing and says nothing, however the window read it (tick by tick, after a question held
// its ticks for 10 s, or behind an event a one-event read left unread); bursts of six or more are
// told. The rows are the choice table's, one for every live family the program provides (the
// choice table fails on a family without one): each whose window reads events is played.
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

class LineTime : public ChoicePlay {
 protected:
  static Script scriptOf(const ChoiceRow& row) { return readScript(scriptPath(row.script)); }
  struct Played {
    std::string listed;  // what the window lists, as text
    bool saidLost = false;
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
    }
    played.listed = listing(row);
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

// The event in the middle of the script loses its head: its last k bytes come alone, the line
// resting before and after them.
TEST_P(LineTimeRow, AFramesLastBytesAloneAreToldWhenMoreThanFiveAndNothingIsListedACellOff) {
  const ChoiceRow& row = GetParam();
  const double lostAt = script.timeOf(middle);
  const Played clean = cleanEvents(row);
  if (skipped) GTEST_SKIP() << row.name << ": its line turns continuous";
  const size_t frameBytes = payloadSize(live().reader().rule().format) + 1;
  const std::string lostWhole = without(script, middle);
  const Played unseen = play(row, lostWhole, {});
  // Where the listing shows the times, the line that lost the event whole lists later events a cell
  // off; the mats count what they list, and tell a lost event by their own sequence.
  const bool shifted = unseen.listed != clean.listed && unseen.listed.find(" listed") == std::string::npos;
  for (size_t k = 1; k < frameBytes; ++k) {
    SCOPED_TRACE(row.name + ", the event at " + std::to_string(lostAt) + " s lost all but its last " +
                 std::to_string(k) + " bytes");
    const Played headLost = play(row, lostWhole, {{lostAt + 0.0001, std::vector<uint8_t>(k, 0)}});
    if (k <= GapTally::kMostNoiseBytes) {
      // Noise: as the line that lost the frame whole (which only the family's sequence can see).
      EXPECT_EQ(headLost.saidLost, unseen.saidLost);
      EXPECT_EQ(headLost.listed, unseen.listed);
    } else {
      EXPECT_TRUE(headLost.saidLost) << headLost.listed;
      // What the event ended is dropped with a word, never listed from a later event.
      if (shifted) {
        EXPECT_NE(headLost.listed, unseen.listed);
      }
    }
  }
}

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
