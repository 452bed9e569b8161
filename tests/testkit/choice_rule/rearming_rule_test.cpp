// The re-arming rule through every live family of the choice table (choice_rows_*.cpp), each on a
// script of two persons (tools/unitsim/scripts/rearm_*.txt): Ann measured, then Bo after a pause.
// Ann is changed for Bo while her measurement is under way, and she goes on moving at the unit's
// own pace; then every road that arms the family again (its Reset or New test, a list's Reset, a
// person, group, exercise or test type chosen with nothing under way) is taken at once and again
// once the line was quiet. At every tick nothing of Ann's is listed, the line says what the family
// waits for while it takes nothing, and never that frames were lost (the lines are clean); Bo's
// measurement is listed whole wherever the road armed the family, else nothing of it and the line
// said so when he began, and a save stores it under Bo alone. Whole means what Bo is measured alone
// on the same script: the same rows shown in the window's lists, cell by cell, and the same stored
// figures, so a row of Ann's listed in place of one of Bo's is caught however the counts add up.
// Where the family follows an encoder after a gap, the line loses frames in Ann's movement too:
// what that cost is Ann's, said for her alone.
#include <QAbstractItemView>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "choice_rows.h"
#include "two_persons.h"
#include "support/stored_rows.h"
#include "tables/dictionary.h"
#include "multichannel_test/rehab_choices.h"
#include "multichannel_windows/rehab_test_window.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "trials/gap_drop.h"
#include "two_persons.h"

namespace kinovar::choice_rule {
namespace {

enum class Road { Reset, Person, Group, Exercise, TestType };
const char* nameOf(Road road) {
  switch (road) {
    case Road::Reset: return "the operator's reset";
    case Road::Person: return "a person chosen";
    case Road::Group: return "a group chosen";
    case Road::Exercise: return "an exercise chosen";
    case Road::TestType: return "a test type chosen";
  }
  return "";
}

// Whether a status line asks for a person to be chosen, in any window's words.
bool asksForAPerson(const QString& line) {
  return line.contains(QLatin1String("Select person"), Qt::CaseInsensitive) ||
         line.contains(QLatin1String("Select Subject/Athlete"));
}

class RearmingRule : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const TwoPersons& two() const { return twoPersonRoads().at(GetParam().name); }
  // The row on its two persons' script.
  const ChoiceRow& road() {
    if (!road_) {
      road_ = GetParam();
      road_->script = two().script;
      road_->duration = two().duration;
    }
    return *road_;
  }
  size_t listed() { return road().listed(*this); }

  // Bo measured alone: the window open with Bo chosen, the line from the moment Ann was done.
  struct Alone {
    size_t listed = 0;
    Rows shown;
    Rows stored;
  };
  Alone playNextAlone() {
    lineFrom = two().quietAt;
    openRow(road());
    EXPECT_TRUE(choosePerson(bo));
    if (road().start) road().start(*this);
    playTo(road().duration);
    EXPECT_FALSE(saysFramesLost(status())) << "Bo alone, on a clean line: " << status().toStdString();
    Alone alone{.listed = listed(), .shown = comparable(shownRows(*window), road()), .stored = {}};
    if (road().save) saveListed();
    alone.stored = comparable(storedFor(road(), bo), road());
    return alone;
  }

  std::vector<Road> roads() const {
    std::vector<Road> all;
    if (GetParam().reset) all.push_back(Road::Reset);
    all.insert(all.end(), {Road::Person, Road::Group});
    if (GetParam().otherExercise) all.push_back(Road::Exercise);
    if (GetParam().otherType && GetParam().ownType) all.push_back(Road::TestType);
    return all;
  }

  // The road taken with Bo shown and nothing under way; Bo is shown after it.
  void take(Road road) {
    switch (road) {
      case Road::Reset: GetParam().reset(*this); break;
      case Road::Person:
        ASSERT_TRUE(choosePerson(ann));
        ASSERT_TRUE(choosePerson(bo));
        break;
      case Road::Group:
        ASSERT_TRUE(change(Change::Group));
        ASSERT_TRUE(choosePerson(bo));
        break;
      case Road::Exercise: ASSERT_TRUE(change(Change::Exercise)); break;
      case Road::TestType:
        ASSERT_TRUE(GetParam().otherType(*this));
        GetParam().ownType(*this);
        break;
    }
    ASSERT_EQ(personShown(), bo);
  }

  // Plays to the end of the road from now on: before Bo begins nothing is listed, and while the
  // family is disarmed the line says what arms it. Whether the line said, when Bo began, that the
  // family took nothing.
  bool playToTheEnd() {
    bool listedEarly = false, unsaid = false, lostSaid = false;
    std::optional<bool> heldForBo;
    const auto watch = [&] {
      if (now() < two().boBegins) {
        if (!listedEarly && listed() > 0) {
          listedEarly = true;
          ADD_FAILURE() << "at " << now() << " s, before Bo began, " << listed() << " listed for him";
        }
      } else if (!heldForBo) {
        heldForBo = saysHeld();
      }
      if (!lostSaid && saysFramesLost(status())) {
        lostSaid = true;
        ADD_FAILURE() << "at " << now() << " s, on a clean line: " << status().toStdString();
      }
      const char* until = live().disarmedUntil();
      if (!unsaid && until && !status().contains(QLatin1String(until))) {
        unsaid = true;
        ADD_FAILURE() << "at " << now() << " s disarmed until \"" << until
                      << "\", and the line does not say so: " << status().toStdString();
      }
    };
    watch();
    while (now() + 1e-9 < road().duration && window && window->isVisible()) {
      tick();
      watch();
    }
    return heldForBo.value_or(true);
  }

 private:
  std::optional<ChoiceRow> road_;
};

TEST(RearmingRuleTable, EveryRowOfTheChoiceTableHasItsTwoPersons) {
  for (const ChoiceRow& row : everyRow()) EXPECT_TRUE(twoPersonRoads().count(row.name)) << row.name << " has none";
}

// Ann changed for Bo in the middle of her measurement, every arming road at once and after the
// quiet: see the head of the file.
TEST_P(RearmingRule, NothingOfThePersonBeforeIsMeasuredForTheNextWhateverArmsTheFamily) {
  if (!two().script) {
    // Armed by START alone: the line is quiet for it, and nothing waits to arm it.
    openRow(GetParam());
    EXPECT_TRUE(live().lineQuiet().quiet);
    EXPECT_FALSE(live().armingAwaited());
    return;
  }
  const Alone alone = playNextAlone();
  ASSERT_GT(alone.listed, 0u) << "Bo measured alone lists nothing";
  bool someRoadArms = false;
  for (const Road road : roads()) {
    for (const bool atOnce : {true, false}) {
      SCOPED_TRACE(std::string(nameOf(road)) + (atOnce ? " at once" : " once the line was quiet"));
      openRow(this->road());
      if (this->road().start) this->road().start(*this);
      playTo(two().changeAt);
      ASSERT_TRUE(live().underWay()) << "Ann's measurement is not under way at " << two().changeAt << " s";
      dropAnswer = Answer::Yes;
      ASSERT_TRUE(change(Change::Person));
      if (!atOnce) playTo(two().quietAt);
      EXPECT_FALSE(live().underWay());
      take(road);
      if (HasFatalFailure()) return;
      const bool heldForBo = playToTheEnd();
      // Whatever is listed for Bo is his whole measurement, as when he is measured alone; else
      // nothing, and the line said so.
      const bool whole = listed() > 0;
      someRoadArms = someRoadArms || whole;
      EXPECT_TRUE(whole || heldForBo) << "nothing listed for Bo, and the line did not say so when he began";
      if (road == Road::Reset) {
        EXPECT_TRUE(whole) << "the operator's reset did not arm the family for Bo";
      }
      if (whole) {
        EXPECT_EQ(listed(), alone.listed);
        EXPECT_TRUE(sameRows("listed for Bo", comparable(shownRows(*window), this->road()), alone.shown));
      }
      if (this->road().save) saveListed();
      EXPECT_TRUE(sameRows("stored for Bo", comparable(storedFor(this->road(), bo), this->road()),
                           whole ? alone.stored : Rows{}));
      EXPECT_EQ(storedUnder(ann), 0u);
    }
  }
  EXPECT_TRUE(someRoadArms) << "no road arms the family for Bo";
}

// What the change dropped is said at once and while the family waits to be armed again; once it
// is armed for Bo the line says what it says for any test, through Bo's whole measurement. A group
// change blanks the person: the drop stays said while nobody is chosen (the line asks for a person
// beside it), however long the operator takes, until the operator's next step.
TEST_P(RearmingRule, ADropIsSaidUntilTheNextPersonIsArmed) {
  if (!two().script) GTEST_SKIP() << "every measurement waits on the operator's START: nothing arms by itself";
  for (const Change kind : {Change::Person, Change::Group}) {
    SCOPED_TRACE(nameOf(kind));
    openRow(road());
    if (road().start) road().start(*this);
    playTo(two().changeAt);
    ASSERT_TRUE(live().underWay()) << "Ann's measurement is not under way at " << two().changeAt << " s";
    dropAnswer = Answer::Yes;
    ASSERT_TRUE(change(kind));
    EXPECT_TRUE(saysChoiceDrop(status())) << "at the change: " << status().toStdString();
    if (kind == Change::Group) {
      // Past the moment the family would have been armed for anyone chosen.
      while (now() + 1e-9 < two().quietAt + 1.0 && window && window->isVisible()) {
        tick();
        if (!saysChoiceDrop(status())) {
          ADD_FAILURE() << "nobody chosen, and at " << now() << " s the line says: " << status().toStdString();
          break;
        }
      }
      // The operator's next step: the line no longer asks for a person, and what is not armed yet
      // still says what was dropped.
      ASSERT_TRUE(choosePerson(bo));
      tick();
      EXPECT_FALSE(asksForAPerson(status())) << "Bo chosen: " << status().toStdString();
      if (live().disarmedUntil()) {
        EXPECT_TRUE(saysChoiceDrop(status())) << "Bo chosen, not armed yet: " << status().toStdString();
      }
      continue;
    }
    // Armed once it waited and no longer does, or (armed at once) once Bo began. A family that
    // waits for the operator's reset after a drop gets it once Ann is done.
    bool waited = live().disarmedUntil() != nullptr, armed = false, reset = false;
    while (now() + 1e-9 < two().duration && window && window->isVisible()) {
      if (!reset && now() >= two().quietAt && live().disarmedUntil() && road().reset) {
        reset = true;
        road().reset(*this);
      }
      tick();
      const bool disarmed = live().disarmedUntil() != nullptr;
      if (!armed && disarmed) {
        EXPECT_TRUE(saysChoiceDrop(status())) << "waiting to arm at " << now() << " s: " << status().toStdString();
      }
      waited = waited || disarmed;
      armed = armed || (!disarmed && (waited || now() > two().boBegins + 0.5));
      if (armed && saysChoiceDrop(status())) {
        ADD_FAILURE() << "armed for Bo, and at " << now() << " s the line still says: " << status().toStdString();
        break;
      }
    }
    EXPECT_TRUE(armed) << "the family was never armed for Bo";
    EXPECT_GT(listed(), 0u) << "nothing of Bo's listed";
  }
}

// Frames lost in Ann's movement, for each family whose two persons' script moves an encoder that
// it follows after a gap until it stands still: in her measurement `before` Bo is chosen at
// `changeAt`, and in her movement `held` after that, while the family waits to arm for Bo.
// `otherWays` are ways of measuring besides the row's own, chosen after it, where one changes what
// the following takes for a lost measurement.
struct LostInAnnsMovement {
  double before = 0;
  double changeAt = 0;
  double held = 0;
  std::vector<std::function<void(ChoicePlay&)>> otherWays{};
};

// The rehab test's dynamic variants of the program's list besides the concentric one the rows play.
std::vector<std::function<void(ChoicePlay&)>> otherDynamicRehabVariants() {
  std::vector<std::function<void(ChoicePlay&)>> ways;
  const auto types = multichannel_test::rehabTestTypes();
  for (size_t row = 0; row < types.size(); ++row)
    if (types[row].type == multichannel_test::RehabType::Dynamic &&
        types[row].variant != multichannel_test::RehabVariant::Concentric)
      ways.push_back([row](ChoicePlay& p) { p.as<multichannel_windows::RehabTestWindow>().chooseTestType(int(row)); });
  return ways;
}

const std::map<std::string, LostInAnnsMovement>& lostInAnnsMovement() {
  // rearm_lift_two.txt: Ann lifts from 0.5 to 2.0 s and again from 4.3 to 5.3 s.
  static const LostInAnnsMovement lift{.before = 1.0, .changeAt = 1.5, .held = 4.8};
  // rearm_rise_two.txt: Ann rises from 0.5 to 2.5 s and again from 4.3 to 5.5 s, and comes down to
  // rest below where the gap left her: in the eccentric-concentric test that is the way a trial goes.
  static const LostInAnnsMovement rise{
      .before = 1.3, .changeAt = 1.8, .held = 5.0, .otherWays = otherDynamicRehabVariants()};
  static const std::map<std::string, LostInAnnsMovement> table{
      {"LoadLift", lift},
      {"LoadLiftSerial", lift},
      {"RehabDynamic", rise},
      {"RehabDynamicSerial", rise},
      // flywheel_sets.txt: Ann's first pull from 1.3 s, her third from 6.3 s.
      {"FlywheelSet", {.before = 1.5, .changeAt = 1.7, .held = 6.8}},
  };
  return table;
}

// Ann's movement loses frames (or not, with `lostAt` negative); Bo is chosen at `changeAt`, and
// the play goes on to the end of the script, watching the line: once the family is armed for Bo it
// says nothing of what the line lost in Ann's movement, nor what the change dropped. What Bo's play
// listed and stored, and what the line said up to the change.
struct BoAfterAnn {
  bool underWayAtTheChange = false;
  bool lossSaidByTheChange = false;  // said as the line lost it, or at the change
  Rows shown;
  Rows stored;
};

class LostInAnnsMovementRule : public RearmingRule {
 protected:
  BoAfterAnn play(const std::function<void(ChoicePlay&)>& way, double lostAt, double changeAt) {
    BoAfterAnn played;
    lineFaults.clear();
    if (lostAt >= 0) lineFaults.push_back({.time = lostAt, .kind = unitsim::LineFault::Lose, .amount = 400});
    openRow(road());
    if (way) way(*this);
    if (road().start) road().start(*this);
    bool lossSaid = false;
    while (now() + 1e-9 < changeAt) {
      tick();
      lossSaid = lossSaid || saysFramesLost(status());
    }
    played.underWayAtTheChange = live().underWay();
    dropAnswer = Answer::Yes;
    EXPECT_TRUE(choosePerson(bo));
    played.lossSaidByTheChange = lossSaid || saysChoiceDrop(status()) || saysFramesLost(status());
    bool waited = live().disarmedUntil() != nullptr, armed = false, saidOnceArmed = false;
    LineWatch watch;
    while (now() + 1e-9 < road().duration && window && window->isVisible()) {
      tick();
      watchTheLine(watch);
      const bool disarmed = live().disarmedUntil() != nullptr;
      waited = waited || disarmed;
      armed = armed || (!disarmed && (waited || now() > two().boBegins + 0.5));
      if (armed && !saidOnceArmed && (saysFramesLost(status()) || saysChoiceDrop(status()))) {
        saidOnceArmed = true;
        ADD_FAILURE() << "armed for Bo, and at " << now() << " s the line says: " << status().toStdString();
      }
    }
    EXPECT_TRUE(armed) << "the family was never armed for Bo";
    played.shown = comparable(shownRows(*window), road());
    if (road().save) saveListed();
    played.stored = comparable(storedFor(road(), bo), road());
    EXPECT_EQ(storedUnder(ann), 0u);
    return played;
  }
};

// What the line lost of Ann's measurement before the change is said at the change at the latest
// (what the change dropped, or the gap's own word before it), and what it lost of her movement
// after the change, which the family passes over for Bo, is no one's: once the family is armed for
// Bo neither is said, and Bo's rows, listed and stored, are those of the same road on a clean line.
TEST_P(LostInAnnsMovementRule, WhatTheLineLostOfThePersonBeforeIsNeverSaidForTheNext) {
  const LostInAnnsMovement& lost = lostInAnnsMovement().at(GetParam().name);
  std::vector<std::function<void(ChoicePlay&)>> ways{nullptr};
  ways.insert(ways.end(), lost.otherWays.begin(), lost.otherWays.end());
  for (size_t way = 0; way < ways.size(); ++way) {
    SCOPED_TRACE(::testing::Message() << "way " << way << " of measuring");
    const BoAfterAnn clean = [&] {
      SCOPED_TRACE("on a clean line");
      return play(ways[way], -1, lost.changeAt);
    }();
    for (const double lostAt : {lost.before, lost.held}) {
      SCOPED_TRACE(::testing::Message() << "frames lost at " << lostAt << " s");
      const BoAfterAnn lossy = play(ways[way], lostAt, lost.changeAt);
      if (lostAt < lost.changeAt && clean.underWayAtTheChange) {
        EXPECT_TRUE(lossy.lossSaidByTheChange) << "Ann's measurement lost, and nothing said by the change";
      }
      EXPECT_TRUE(sameRows("listed for Bo", lossy.shown, clean.shown, "on a clean line"));
      EXPECT_TRUE(sameRows("stored for Bo", lossy.stored, clean.stored, "on a clean line"));
    }
  }
}

// Bo chosen once Ann has put the load down and the line was quiet for the family's second (7.8 s),
// so the family arms for him at once: on a clean line, and with a frame lost while her load rests
// (6.4 s, the encoder still across it; the quiet counts again from there). Either way Bo's rows,
// listed and stored, are those of Bo measured alone: his first lift carries nothing of Ann's
// lowering before it, and none of the gap's following, nor a loss said for it.
TEST_P(LostInAnnsMovementRule, BoChosenOnAQuietLineIsMeasuredAsAlone) {
  if (GetParam().name.rfind("LoadLift", 0) != 0) GTEST_SKIP() << "the lowering before a lift is the load's";
  const Alone alone = playNextAlone();
  lineFrom = 0;
  for (const bool lossy : {false, true}) {
    SCOPED_TRACE(lossy ? "a frame lost in Ann's rest" : "on a clean line");
    lineFaults.clear();
    if (lossy) lineFaults.push_back({.time = 6.4, .kind = unitsim::LineFault::Lose, .amount = 40});
    openRow(road());
    playTo(7.8);
    dropAnswer = Answer::Yes;
    EXPECT_TRUE(choosePerson(bo));
    LineWatch watch;
    bool said = false;
    while (now() + 1e-9 < road().duration) {
      tick();
      watchTheLine(watch);
      if (!said && saysFramesLost(status())) {
        said = true;
        ADD_FAILURE() << "Bo chosen, and at " << now() << " s the line says: " << status().toStdString();
      }
    }
    EXPECT_TRUE(sameRows("listed for Bo", comparable(shownRows(*window), road()), alone.shown, "alone"));
    if (road().save) saveListed();
    EXPECT_TRUE(sameRows("stored for Bo", comparable(storedFor(road(), bo), road()), alone.stored, "alone"));
  }
}

// The rows of the choice table that the table above plays.
std::vector<ChoiceRow> encoderFollowerRows() {
  std::vector<ChoiceRow> rows;
  for (const ChoiceRow& row : everyRow())
    if (lostInAnnsMovement().count(row.name)) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryEncoderFollower, LostInAnnsMovementRule, ::testing::ValuesIn(encoderFollowerRows()),
                         [](const auto& row) { return row.param.name; });

TEST(LostInAnnsMovementTable, EveryRowWhoseTwoPersonsMoveAnEncoderHasARow) {
  for (const ChoiceRow& row : everyRow()) {
    const auto two = twoPersonRoads().find(row.name);
    if (two == twoPersonRoads().end() || !two->second.script) continue;  // armed by its START alone
    QFile script(QString::fromStdString(ChoicePlay::scriptPath(two->second.script)));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << two->second.script;
    if (script.readAll().contains("signal encoder")) {
      EXPECT_TRUE(lostInAnnsMovement().count(row.name)) << row.name << " follows an encoder and has no row";
    }
  }
}

// A family whose every measurement waits on the operator's START is armed by that START: what a
// change dropped stays said while the unit goes on sending, until the operator starts again.
TEST_P(RearmingRule, AStartFamilysDropIsSaidUntilItsNextStart) {
  if (two().script) GTEST_SKIP() << "the family arms itself once its line is quiet";
  if (!GetParam().start || !GetParam().script) GTEST_SKIP() << "nothing is under way before the operator answers";
  for (const Change kind : {Change::Person, Change::Group}) {
    SCOPED_TRACE(nameOf(kind));
    openRow(GetParam());
    GetParam().start(*this);
    tick();
    if (!live().underWay()) GTEST_SKIP() << "nothing under way after START on this row's line";
    dropAnswer = Answer::Yes;
    if (!change(kind)) {
      EXPECT_TRUE(GetParam().listsClosedWhileUnderWay) << "the change was refused";
      continue;  // the lists stay closed while it measures: nothing can drop it
    }
    EXPECT_TRUE(saysChoiceDrop(status())) << "at the change: " << status().toStdString();
    if (kind == Change::Group) {
      ASSERT_TRUE(choosePerson(bo));
    }
    while (now() + 1e-9 < GetParam().duration && window && window->isVisible()) {
      tick();
      EXPECT_FALSE(kind == Change::Group && asksForAPerson(status())) << "Bo chosen: " << status().toStdString();
      if (!saysChoiceDrop(status())) {
        ADD_FAILURE() << "no START yet, and at " << now() << " s the line says: " << status().toStdString();
        break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, RearmingRule, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

// Where the person before rests a touch on the pads (tools/unitsim/scripts/rest_fitts_*.txt): a
// finger, or a pair of them, held from `restFrom` to `letGo` while the next person is chosen and
// New test pressed; the next person's first touch at `nextBegins`.
struct RestingTouch {
  const char* script = nullptr;
  double restFrom = 0;
  double letGo = 0;
  double nextBegins = 0;
  double duration = 0;
};

const std::map<std::string, RestingTouch>& restingTouches() {
  static const std::map<std::string, RestingTouch> touches{
      {"TappingReciprocal", {"rest_fitts_rc1_two.txt", 4.5, 8.0, 9.495, 14.0}},
      {"TappingDiscrete", {"rest_fitts_tc1_two.txt", 4.6, 8.0, 9.695, 15.0}},
      {"TappingPairs13", {"rest_fitts_wc3_two.txt", 4.0, 8.0, 9.495, 14.0}},
      {"TappingPairs14", {"rest_fitts_rc2_two.txt", 4.0, 8.0, 9.495, 14.0}},
  };
  return touches;
}

// The families whose line is pads: every contact rule of the tapping test.
std::vector<ChoiceRow> padRows() {
  std::vector<ChoiceRow> rows;
  for (const ChoiceRow& row : everyRow())
    if (row.family.rfind("FittsTest/", 0) == 0) rows.push_back(row);
  return rows;
}

class RestingTouchRule : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {};

// A touch held on the pads is no quiet: New test pressed for the next person while the person
// before rests on a pad arms the test only once no pad was touched for a second, saying so
// meanwhile, so the resting touch starts nothing. Once it is let go, the next person's test begins
// at his own first touch and lists what he is measured alone.
TEST_P(RestingTouchRule, ATouchHeldAcrossNewTestStartsNothingAndTheNextTestBeginsAtItsOwnTouch) {
  ASSERT_TRUE(restingTouches().count(GetParam().name)) << GetParam().name << " has no resting touch";
  const RestingTouch& rest = restingTouches().at(GetParam().name);
  ChoiceRow road = GetParam();
  road.script = rest.script;
  road.duration = rest.duration;

  openRow(road);
  ASSERT_TRUE(choosePerson(bo));
  skipTo(rest.letGo);
  playTo(road.duration);
  const size_t aloneListed = road.listed(*this);
  const Rows alone = comparable(shownRows(*window), road);
  ASSERT_GT(aloneListed, 0u) << "Bo measured alone lists nothing";

  openRow(road);
  playTo(rest.restFrom + 0.1);
  dropAnswer = Answer::Yes;
  ASSERT_TRUE(choosePerson(bo));
  road.reset(*this);
  bool listedEarly = false, armedOnTheTouch = false, unsaid = false;
  while (now() + 1e-9 < road.duration && window && window->isVisible()) {
    tick();
    if (!listedEarly && now() < rest.nextBegins && road.listed(*this) > 0) {
      listedEarly = true;
      ADD_FAILURE() << "at " << now() << " s, before Bo began, " << road.listed(*this) << " listed for him";
    }
    const char* until = live().disarmedUntil();
    if (!armedOnTheTouch && now() < rest.letGo && !until) {
      armedOnTheTouch = true;
      ADD_FAILURE() << "at " << now() << " s armed while a pad is touched: " << status().toStdString();
    }
    if (!unsaid && until && !status().contains(QLatin1String(until))) {
      unsaid = true;
      ADD_FAILURE() << "at " << now() << " s disarmed until \"" << until
                    << "\", and the line does not say so: " << status().toStdString();
    }
  }
  EXPECT_EQ(road.listed(*this), aloneListed);
  EXPECT_TRUE(sameRows("listed for Bo", comparable(shownRows(*window), road), alone));
}

INSTANTIATE_TEST_SUITE_P(EveryPadFamily, RestingTouchRule, ::testing::ValuesIn(padRows()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
