// Rules kept in the line's or the test's own time, played at the unit's own pace: what a window
// says, shows or stores comes out the same whether its ticks read the line as it came or a question
// held them (the unit's bytes wait in the port and are read after it), and never follows the wall
// clock, which the harness sets an hour after the line's (choice_play.h). Each road is a row of
// the choice table, played both ways.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "choice_rows.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "jump_windows/jump_test_window.h"
#include "platform/sound_cues.h"

namespace kinovar::choice_rule {
namespace {

using field_windows::ShuttleTestWindow;
using field_windows::SprintTestWindow;
using field_windows::StairTestWindow;
using jump_windows::JumpTestWindow;

ChoiceRow rowNamed(const std::string& name) {
  for (ChoiceRow& row : everyRow())
    if (row.name == name) return row;
  ADD_FAILURE() << "no row " << name;
  return {};
}

// How a road reads its line: tick by tick, or with its ticks held from `from` to `to` (a box open).
struct Reading {
  const char* name;
  double from = -1, to = -1;
  bool held() const { return from >= 0; }
};
constexpr Reading kTickByTick{"tick by tick"};

class OwnTime : public ChoicePlay {
 protected:
  QTemporaryDir dir;
  static std::string readScript(const char* name) {
    QFile file(QString::fromStdString(scriptPath(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }
  // A script of the test's own, beside the shipped ones it varies.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
    return path;
  }
  // Plays to `seconds` of the script as `reading` says; `each` after every tick.
  void play(const Reading& reading, double seconds, const std::function<void()>& each = {}) {
    while (now() + 1e-9 < seconds) {
      if (reading.held() && now() + 1e-9 >= reading.from && now() + 1e-9 < reading.to) holdTo(reading.to);
      tick();
      if (each) each();
    }
  }
};

// The shuttle run's pace follows its clock, not its ticks (the level table ends level 1's shuttles
// at 8.47, 16.94, 25.41, 33.88 and 42.35 s). Every runner is warned on each of the three ticks after
// 35 s, which ends the test: their result is the shuttle before the one they failed, level 1
// shuttle 3. Held from 5 to 35 s, the first tick after the hold ends every shuttle passed meanwhile,
// and the result is the same; that tick sounds one shuttle cue, not one a shuttle passed, each
// cutting the one before.
TEST_F(OwnTime, TheShuttlePaceAndItsResultsFollowTheTestsClock) {
  std::vector<std::string> results[2];
  for (const Reading& reading : {kTickByTick, Reading{"held from 5 to 35 s", 5.0, 35.0}}) {
    SCOPED_TRACE(reading.name);
    ChoiceRow row = rowNamed("ShuttleRun");
    row.everyTick = nullptr;  // the warnings are this road's
    openRow(row);
    ShuttleTestWindow& w = as<ShuttleTestWindow>();
    const double started = now();
    SoundCues::forgetPlayed();
    w.startTest();
    play(reading, started + 35.0);
    tick();
    EXPECT_EQ(w.test().level(), 1);
    EXPECT_EQ(w.test().shuttle(), 5) << "the pace stands behind the clock";
    const QString shuttleCue = QString::fromLatin1(field_test::kShuttleCue);
    EXPECT_EQ(SoundCues::played().count(shuttleCue), reading.held() ? 1 : 4);
    EXPECT_EQ(SoundCues::played().back(), shuttleCue);
    for (int k = 0; k < 3; ++k) {
      if (k > 0) tick();
      for (int r = 0; r < int(w.test().runners().size()); ++r) w.warnRow(r);
    }
    play(kTickByTick, started + 43.0);  // the shuttle under way ends with nobody left in it
    EXPECT_TRUE(w.test().completed());
    for (const field_test::Runner& runner : w.test().runners()) {
      EXPECT_EQ(runner.level, 1);
      EXPECT_EQ(runner.shuttle, 3);
      results[reading.held()].push_back(std::to_string(runner.level) + "/" + std::to_string(runner.shuttle) + "/" +
                                        std::to_string(runner.vo2));
    }
  }
  EXPECT_EQ(results[1], results[0]);
}

// Start mode 2 on the serial unit (sprint_mat.txt: the release at 1.4 s, the last split at 6.3 s):
// the run that ended says "Finished!" and nothing after it, also when one read took both its
// release and its end.
TEST_F(OwnTime, ASprintThatEndedSaysFinishedWhateverReadTookItsRelease) {
  for (const Reading& reading : {kTickByTick, Reading{"held from 0.5 to 7.5 s", 0.5, 7.5}}) {
    SCOPED_TRACE(reading.name);
    ChoiceRow row = rowNamed("SprintFromTheMatRelease");
    row.model = 1;
    openRow(row);
    bool saidSprinting = false;
    play(reading, 9.0, [&] { saidSprinting = saidSprinting || status() == QStringLiteral("Sprinting.."); });
    EXPECT_EQ(as<SprintTestWindow>().run().rows().size(), 6u);
    EXPECT_EQ(status(), QStringLiteral("Finished!"));
    EXPECT_EQ(saidSprinting, !reading.held()) << "read as it came, the run says it sprints while it runs";
  }
}

// The rebound test's running time (its duration set to 30 s; rebound.txt lists its first jump at
// the landing of 2.10 s) is the line's from that landing. It never steps back, never runs ahead of
// the line, and once the reading has caught up with the line it is the line's time since then.
TEST_F(OwnTime, TheReboundRunningTimeIsTheLinesFromItsFirstListedLanding) {
  constexpr double kFirstListed = 2.10;
  for (const Reading& reading : {kTickByTick, Reading{"held from 2.0 to 4.5 s", 2.0, 4.5}}) {
    SCOPED_TRACE(reading.name);
    ChoiceRow row = rowNamed("MatReboundTest");
    openRow(row);
    JumpTestWindow& w = as<JumpTestWindow>();
    w.test().setReboundDuration(30.0);
    if (row.start) row.start(*this);
    double shown = 0;
    int caughtUp = 0;
    play(reading, 6.0, [&] {
      if (!w.test().rebound.clockRunning) return;
      const double running = w.test().rebound.jumpTime;
      EXPECT_GE(running, shown) << "at " << now() << " s";
      EXPECT_LE(running, now() - kFirstListed + 2e-3) << "at " << now() << " s";
      shown = running;
      if (unread() == 0 && live().reader().pendingBytes() == 0) {
        ++caughtUp;
        EXPECT_NEAR(running, now() - kFirstListed, 2e-3) << "at " << now() << " s";
      }
    });
    EXPECT_GT(caughtUp, 0);
    EXPECT_NEAR(shown, 6.0 - kFirstListed, 2e-3);
  }
}

// The stair unit stops sending at the end of its one pass of choice_stair_nine.txt (6.5 s). It is
// told "Unable to find synch" once the line has been a second without a frame, at the first tick
// after 7.5 s read tick by tick, and at the first tick after a hold across that second.
TEST_F(OwnTime, TheStairUnitIsLostAfterASecondOfTheLinesSilence) {
  for (const Reading& reading : {kTickByTick, Reading{"held from 6.0 to 9.0 s", 6.0, 9.0}}) {
    SCOPED_TRACE(reading.name);
    onePass = true;
    openRow(rowNamed("StairClimb"));
    std::optional<double> lostAt;
    play(reading, 10.0, [&] {
      if (!lostAt && !as<StairTestWindow>().synchronised()) lostAt = now();
    });
    ASSERT_TRUE(lostAt) << "the silent line was never told";
    const double firstTick = reading.held() ? 9.1 : 7.5;
    EXPECT_GE(*lostAt, firstTick - 1e-6);
    EXPECT_LE(*lostAt, firstTick + 0.1 + 1e-6);
  }
}

// The stair unit falls silent for 1.5 s (150 frames dropped from 0.5 s) and then sends again: read
// tick by tick it is told "Unable to find synch" a second into the silence and nothing after it is
// listed; read after a box held the ticks across the silence, the silence between two frames of
// that one reading is found where it fell, with the same outcome.
TEST_F(OwnTime, TheStairUnitIsLostAtASecondsSilenceInsideOneReading) {
  const std::string script = readScript("choice_stair_nine.txt") + "fault 0.5 drop 150\n";
  for (const Reading& reading : {kTickByTick, Reading{"held from 0.1 to 3.5 s", 0.1, 3.5}}) {
    SCOPED_TRACE(reading.name);
    ChoiceRow row = rowNamed("StairClimb");
    const std::string path = write("stair_silent.txt", script);
    row.script = path.c_str();
    openRow(row);
    play(reading, 8.0);
    EXPECT_FALSE(as<StairTestWindow>().synchronised()) << "the unit's silence was never told";
    EXPECT_EQ(row.listed(*this), 0U) << "a climb sent after the unit stopped was listed";
  }
}

}  // namespace
}  // namespace kinovar::choice_rule
