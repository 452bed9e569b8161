// No family arms on a line it has not read, through every live family of the choice table whose
// measurements the unit's line begins (choice_rows_*.cpp), at the unit's own pace: the line starts
// in the middle of the person's first measurement (a bar on its way up, a wheel turning, a foot on
// the stairs, a runner between the cells), at the window's opening or at the choice that starts the
// stream, read tick by tick or all in one tick. Nothing of what was under way when the line started
// is listed; the next person, who begins once the line was seen quiet for the family's time, is, as
// when measured alone (a family whose first measurement ends its test, the rebound test, a sprint,
// measures the next person only because the first was never taken).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "choice_rows.h"
#include "clean_road.h"
#include "two_persons.h"

namespace kinovar::choice_rule {
namespace {

enum class LineStart { AtTheOpening, AtALateChoice };
enum class Reading { TickByTick, InOneTick };

struct MovingStart {
  LineStart start;
  Reading reading;
};

class StreamStartsMoving : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const ChoiceRow& r() const { return GetParam(); }
  bool lineBegins() const { return r().model != 0 && r().script && r().listed && !r().startWaits; }

  CleanRoad playClean() {
    CleanRoad clean;
    openRow(road_);
    if (r().start) r().start(*this);
    while (now() + 1e-9 < road_.duration) {
      tick();
      clean.add(live().underWay(), r().listed(*this));
    }
    clean.close();
    return clean;
  }

  // The next person alone: the line starts once the first is done and quiet, the person at rest
  // before it (choice_play.h). What is listed at its end.
  size_t playNextAlone(double quietAt) {
    lineAtRestFirst = true;
    lineFrom = quietAt;
    openRow(road_);
    if (r().start) r().start(*this);
    playTo(road_.duration);
    return r().listed(*this);
  }

  // The row's road with its line starting at `from` of the script, no rest before it: what is
  // listed at its end.
  size_t playFrom(double from, MovingStart how, double firstMeasurementEnds) {
    lineAtRestFirst = false;
    lineFrom = from;
    if (how.start == LineStart::AtTheOpening) {
      openRow(road_);
    } else {
      // The window opens without the choice that starts the unit's stream; the line starts with it.
      played_ = road_;
      played_->prepare = nullptr;
      lineStartsAtChoice = true;
      openRow(*played_);
      for (int i = 0; i < 5; ++i) tickAtOnce();
      if (r().prepare) r().prepare(*this);
      startLine();
    }
    if (r().start) r().start(*this);
    if (how.reading == Reading::InOneTick) holdTo(firstMeasurementEnds);
    playTo(road_.duration);
    return r().listed(*this);
  }
  std::optional<ChoiceRow> played_;
  ChoiceRow road_;  // the row on its road of two persons (two_persons.h)
};

TEST_P(StreamStartsMoving, WhatWasUnderWayWhenTheLineStartedIsNeverListed) {
  if (!lineBegins()) return;
  const auto road = twoPersonRoads().find(r().name);
  ASSERT_NE(road, twoPersonRoads().end()) << r().name << ": a live family without a road here";
  if (!road->second.script) return;
  road_ = r();
  road_.script = road->second.script;
  road_.duration = road->second.duration;
  const CleanRoad clean = playClean();
  const int middle = clean.middleOfFirst();
  ASSERT_GT(middle, 0) << r().name << ": the road measures nothing";
  const double interval = live().spec().tickHundredths / 100.0;
  // Read in one tick: the first measurement to its end, and never past the first person's last
  // movement (a test that goes on records the next person's too: the tapping's).
  int firstEnds = middle;
  while (clean.underWayAt(firstEnds + 1)) ++firstEnds;
  const double oneTickTo = std::min((firstEnds + 1) * interval, road->second.annDone);
  const size_t next = playNextAlone(road->second.quietAt);

  for (const MovingStart how : {MovingStart{LineStart::AtTheOpening, Reading::TickByTick},
                                MovingStart{LineStart::AtTheOpening, Reading::InOneTick},
                                MovingStart{LineStart::AtALateChoice, Reading::TickByTick},
                                MovingStart{LineStart::AtALateChoice, Reading::InOneTick}}) {
    SCOPED_TRACE(std::string(how.start == LineStart::AtTheOpening ? "at the opening" : "at a late choice") +
                 (how.reading == Reading::InOneTick ? ", its first measurement read in one tick" : ""));
    const size_t listed = playFrom(middle * interval, how, oneTickTo);
    EXPECT_EQ(listed, next) << "more: what was under way as the line started listed; fewer: the next person, "
                               "begun after the quiet, not measured; "
                            << status().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, StreamStartsMoving, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
