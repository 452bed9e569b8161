// What the unit sent while the window's ticks were held (a box open, or the question of the
// operator's own action) is judged under the choice and arming in force when it came, however late
// it is read. Every live family of the choice table on its two persons' script (two_persons.h): Ann
// measured and the line quiet, then Bo moves while Ann is still shown, and only then the operator
// acts (chooses Bo, or saves Ann's test). Played three ways: read tick by tick at the unit's pace;
// with the ticks held from the quiet to the action, as a box holds them; and with the action taken
// at the quiet, its question standing until then. Held or asked, the window lists and stores what
// it does when it reads every tick.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "choice_rows.h"
#include "two_persons.h"

namespace kinovar::choice_rule {
namespace {

// How the ticks stand between the quiet after Ann and the operator's action.
enum class Ticks { Read, HeldByABox, HeldByTheQuestion };
const char* nameOf(Ticks ticks) {
  switch (ticks) {
    case Ticks::Read: return "read tick by tick";
    case Ticks::HeldByABox: return "held by a box";
    case Ticks::HeldByTheQuestion: return "held by the action's question";
  }
  return "";
}

// The operator's action once Bo has moved.
enum class Action { ChooseBo, SaveAnns, Reset, Close };
const char* nameOf(Action action) {
  switch (action) {
    case Action::ChooseBo: return "choose Bo";
    case Action::SaveAnns: return "save Ann's test";
    case Action::Reset: return "reset (New test)";
    case Action::Close: return "close the window";
  }
  return "";
}

// What a play ends with.
struct Outcome {
  bool taken = false;  // the change of person went through
  bool asked = false;  // the action's question stood open across Bo's movement
  Rows shown;          // listed at the end
  Rows storedBo, storedAnn;
  Rows annAgain;  // listed once Ann is chosen again (the rows parked for her, where the family parks)
  QStringList toldAtClose;  // what the close asked and told (the trials it kept, the rows it drops)
};

class BacklogRule : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  void SetUp() override {
    ChoicePlay::SetUp();
    ASSERT_TRUE(twoPersonRoads().count(GetParam().name)) << GetParam().name << " has no two persons' road";
    two_ = twoPersonRoads().at(GetParam().name);
    road_ = GetParam();
    road_.script = two_.script;
    road_.duration = two_.duration;
  }
  // Bo's movement is over by then.
  double actionAt() const { return two_.duration - 0.5; }

  // Ann measured; the line quiet; the action at actionAt() with the ticks as `ticks` says.
  Outcome play(Ticks ticks, Action action) {
    Outcome out;
    openRow(road_);
    if (road_.start) road_.start(*this);
    playTo(two_.quietAt);
    if (ticks == Ticks::Read) playTo(actionAt());
    if (ticks == Ticks::HeldByABox) holdTo(actionAt());
    if (ticks == Ticks::HeldByTheQuestion) {
      whileAsked = [&](const PromptRequest& request) {
        if (out.asked || !isItsQuestion(action, request)) return;
        out.asked = true;
        holdTo(actionAt());
      };
    }
    dropAnswer = Answer::Yes;
    if (action == Action::ChooseBo) out.taken = choosePerson(bo) && personShown() == bo;
    if (action == Action::SaveAnns) saveListed();
    if (action == Action::Reset) road_.reset(*this);
    if (action == Action::Close) {
      const size_t before = asked.size();
      window->close();
      for (size_t i = before; i < asked.size(); ++i) out.toldAtClose << asked[i].title + ": " + asked[i].text;
      whileAsked = {};
      return out;
    }
    whileAsked = {};
    playTo(two_.duration + 3.0);
    out.shown = comparable(shownRows(*window), road_);
    if (road_.save) saveListed();
    out.storedBo = comparable(storedFor(road_, bo), road_);
    out.storedAnn = comparable(storedFor(road_, ann), road_);
    if (personShown() != ann && choosePerson(ann)) {
      tick();
      out.annAgain = comparable(shownRows(*window), road_);
    }
    return out;
  }

  // The change's "Unsaved data will be lost, OK?"; the save's "Save the test?".
  static bool isItsQuestion(Action action, const PromptRequest& request) {
    return action == Action::ChooseBo ? isDropQuestion(request) : request.icon == PromptIcon::Question;
  }

  // The same play with the ticks held lists and stores what the play read tick by tick does.
  void expectAsRead(const Outcome& read, const Outcome& held, Ticks ticks) {
    SCOPED_TRACE(nameOf(ticks));
    EXPECT_EQ(held.taken, read.taken) << "the change went through on one play only";
    EXPECT_TRUE(sameRows("listed at the end", held.shown, read.shown, "when read tick by tick"));
    EXPECT_TRUE(sameRows("stored for Bo", held.storedBo, read.storedBo, "when read tick by tick"));
    EXPECT_TRUE(sameRows("stored for Ann", held.storedAnn, read.storedAnn, "when read tick by tick"));
    EXPECT_TRUE(sameRows("listed for Ann chosen again", held.annAgain, read.annAgain, "when read tick by tick"));
    EXPECT_EQ(held.toldAtClose, read.toldAtClose) << "the close parked or dropped other rows";
  }

  TwoPersons two_;
  ChoiceRow road_;
};

// Bo moves while Ann is shown: read tick by tick, his movement is Ann's (listed with her rows, or
// taken by nothing while her family is disarmed), and the change that follows ends or parks it with
// hers. The same bytes read late, after a box or the change's own question ("Unsaved data will be
// lost, OK?"), are still Ann's: never listed or stored for Bo.
TEST_P(BacklogRule, WhatCameBeforeAChangeOfPersonIsTheChoiceShowns) {
  if (!two_.script) GTEST_SKIP() << "every measurement waits on the operator's START: nothing comes unasked";
  const Outcome read = play(Ticks::Read, Action::ChooseBo);
  expectAsRead(read, play(Ticks::HeldByABox, Action::ChooseBo), Ticks::HeldByABox);
  const Outcome asked = play(Ticks::HeldByTheQuestion, Action::ChooseBo);
  // A change that asks nothing here (no unsaved rows) has no question to hold the ticks.
  if (asked.asked) expectAsRead(read, asked, Ticks::HeldByTheQuestion);
}

// The operator saves Ann's test after Bo moved: read tick by tick, Bo's movement came before the
// save, under the family's state then (listed with Ann's rows and saved with them, or taken by
// nothing while a test that ended waits for its save). Answered late, the save's question ("Save
// the test?") held the ticks across the same movement: it is judged the same, not taken as the
// next test that the save arms.
TEST_P(BacklogRule, WhatCameUnderASavesQuestionIsJudgedBeforeTheSave) {
  if (!two_.script) GTEST_SKIP() << "every measurement waits on the operator's START: nothing comes unasked";
  if (!road_.save) GTEST_SKIP() << "the family stores nothing";
  const Outcome read = play(Ticks::Read, Action::SaveAnns);
  const Outcome asked = play(Ticks::HeldByTheQuestion, Action::SaveAnns);
  if (!asked.asked) GTEST_SKIP() << "the save asks nothing here";
  expectAsRead(read, asked, Ticks::HeldByTheQuestion);
}

// A busy machine holds the ticks with no question of the window's to read what waited as it
// closes: the operator's save, reset (New test) or close then lands on bytes the unit sent before
// it. Each reads them first, under the state they came in, and lists, stores and parks (and tells
// of the trials it keeps) what the same play read tick by tick does; nothing the unit sent before
// the click is left out of the stored test or taken as the next one.
TEST_P(BacklogRule, WhatWaitedIsReadBeforeTheOperatorsActionActs) {
  if (!two_.script) GTEST_SKIP() << "every measurement waits on the operator's START: nothing comes unasked";
  std::vector<Action> actions{Action::Close};
  if (road_.save) actions.push_back(Action::SaveAnns);
  if (road_.reset) actions.push_back(Action::Reset);
  for (Action action : actions) {
    SCOPED_TRACE(nameOf(action));
    const Outcome read = play(Ticks::Read, action);
    expectAsRead(read, play(Ticks::HeldByABox, action), Ticks::HeldByABox);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, BacklogRule, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
