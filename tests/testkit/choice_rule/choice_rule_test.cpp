// The choice rule through every live test family, each played at its unit's own pace on a script of
// its own (choice_rows_*.cpp): a change of person, group, exercise or test type ends what was under
// way for the choice before and says so, the family takes none of the rest of it as a measurement
// of the next choice, nothing measured while one person was shown is listed or stored under
// another, and nothing listed is lost without a word (it is parked, or the question before the
// change asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "choice_rows.h"
#include "clean_road.h"
#include "field_test/sprint_setup.h"
#include "field_test/tapping_test.h"
#include "jump_test/jump_rows.h"
#include "multichannel_test/rehab_choices.h"
#include "support/every_test_window.h"
#include "support/screenshots.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {

std::vector<ChoiceRow> everyRow() {
  std::vector<ChoiceRow> all;
  for (auto part : {jumpLoadRows(), multichannelRows(), fieldRows()}) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> familiesOf(const std::vector<std::pair<QString, const QMetaObject*>>& provided) {
  using field_test::StartMode;
  using field_test::TappingRule;
  using jump_test::JumpType;
  std::vector<std::string> families;
  for (const auto& [procedure, kind] : provided) {
    if (!kind || !kind->inherits(&testkit::LiveTestWindow::staticMetaObject)) continue;
    const std::string name = procedure.toStdString();
    if (name == "TestSprint") {
      for (StartMode mode : {StartMode::Contact, StartMode::Release, StartMode::FirstPhotocell})
        families.push_back(name + "/" + std::to_string(int(mode)));
    } else if (name == "FittsTest") {
      std::set<std::string> rules;
      for (const field_test::TappingType& type : field_test::tappingTypes()) {
        switch (type.rule) {
          case TappingRule::Reciprocal: rules.insert("reciprocal"); break;
          case TappingRule::Discrete: rules.insert("discrete"); break;
          case TappingRule::Pairs14: rules.insert("pairs14"); break;
          case TappingRule::Pairs13: rules.insert("pairs13"); break;
          case TappingRule::None: break;  // records nothing
        }
      }
      for (const std::string& rule : rules) families.push_back(name + "/" + rule);
    } else if (name == "TestJump") {
      std::set<std::string> rules{"platform"};
      for (int code = int(JumpType::SquatJump); code <= int(JumpType::Series); ++code) {
        switch (JumpType(code)) {
          case JumpType::DropJump: rules.insert("drop"); break;
          case JumpType::ReboundJump: rules.insert("rebound"); break;
          case JumpType::Series: rules.insert("series"); break;
          default: rules.insert("single"); break;
        }
      }
      for (const std::string& rule : rules) families.push_back(name + "/" + rule);
    } else if (name == "TestRehab") {
      for (const char* type : {"dynamic", "isometric"}) families.push_back(name + "/" + type);
    } else {
      families.push_back(name);
    }
  }
  return families;
}

namespace {

bool saysDrop(const QString& text) { return text.startsWith(QString::fromLatin1(testkit::kStartEndedByChoice)); }

// The row played through without a change, and at the end what Ann's save stored.
struct Clean : CleanRoad {
  size_t stored = 0;
  // A tick in the middle of the first measurement: once it has listed two rows (so that rows that
  // can be saved are asked about), else one, else its first tick.
  int middleOfFirst() const {
    if (starts.empty()) return 0;
    const size_t first = size_t(starts.front() - 1);
    const size_t atStart = first == 0 ? 0 : listed[first - 1];
    int tick = int(first) + 1;
    for (size_t i = first; i < underWay.size() && underWay[i]; ++i) {
      if (listed[i] >= atStart + 1 && tick == int(first) + 1) tick = int(i) + 1;
      if (listed[i] >= atStart + 2) return int(i) + 1;
    }
    return tick;
  }
  // Whether the road comes to a moment where a measurement ended and is listed, unsaved.
  bool endsListed() const {
    for (size_t i = 0; i < listed.size(); ++i)
      if (listed[i] > 0 && !underWay[i]) return true;
    return false;
  }
};

enum class Moment { BeforeStart, StartWaits, UnderWay, EndedUnsaved };
const char* nameOf(Moment m) {
  switch (m) {
    case Moment::BeforeStart: return "before START";
    case Moment::StartWaits: return "while a START waits";
    case Moment::UnderWay: return "while a measurement is under way";
    case Moment::EndedUnsaved: return "after it ended unsaved";
  }
  return "";
}

class ChoiceRule : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const ChoiceRow& r() const { return GetParam(); }
  size_t listed() { return r().listed ? r().listed(*this) : 0; }

  // Whether the person's movement alone begins the family's measurements. One that waits on a
  // START of the operator's first (the force platform, an isometric trial, a recording) measures
  // nothing more once a change ended that START, until the operator presses it again, which its
  // "Ready" asks for.
  bool unitBegins() const { return !r().startWaits; }

  std::vector<Change> changes() const {
    std::vector<Change> all{Change::Person, Change::Group};
    if (r().otherExercise) all.push_back(Change::Exercise);
    if (r().otherType) all.push_back(Change::TestType);
    return all;
  }

  Clean playClean() {
    Clean clean;
    openRow(r());
    if (r().start) r().start(*this);
    while (now() + 1e-9 < r().duration) {
      tick();
      clean.add(live().underWay(), listed());
    }
    clean.close();
    EXPECT_TRUE(std::count(clean.underWay.begin(), clean.underWay.end(), true) > 0 || !r().listed)
        << r().name << ": the road measures nothing";
    if (r().save) saveListed();
    clean.stored = storedUnder(ann);
    return clean;
  }

  // Brings the road to `moment` with Ann chosen; false when it has no such moment.
  bool reach(Moment moment, const Clean& clean) {
    switch (moment) {
      case Moment::BeforeStart: return true;
      case Moment::StartWaits:
        if (!r().startWaits) return false;
        r().startWaits(*this);
        EXPECT_TRUE(live().underWay()) << "the START waits";
        return true;
      case Moment::UnderWay: {
        if (clean.starts.empty()) return false;
        if (r().start) r().start(*this);
        const int middle = clean.middleOfFirst();
        while (ticks() < middle && now() < r().duration) tick();
        EXPECT_TRUE(live().underWay()) << "at tick " << middle;
        return true;
      }
      case Moment::EndedUnsaved: {
        if (!r().listed || !clean.endsListed()) return false;
        if (r().start) r().start(*this);
        EXPECT_TRUE(playUntil([&] { return listed() > 0 && !live().underWay(); }, r().duration));
        return true;
      }
    }
    return false;
  }

  // The person shown (none: nothing) chosen again from "All persons", unless a question kept the
  // one shown.
  void chooseShownAgain() {
    const int32_t shown = personShown();
    if (shown == 0) return;
    auto* persons = live().findChild<testkit::PersonChoice*>();
    if (!persons->chooseGroup(kAllPersonsGroup)) return;
    if (personShown() == 0) {
      EXPECT_TRUE(choosePerson(shown));
    }
  }

  // Ann chosen again: what she had listed came back (it was parked), or a question said it went,
  // or it belonged to the measurement the change ended and said it had dropped.
  void expectKeptOrAsked(Change kind, size_t before, int questions, bool dropSaid) {
    if (before == 0 || questions > 0 || dropSaid || (kind != Change::Person && kind != Change::Group)) return;
    auto* persons = live().findChild<testkit::PersonChoice*>();
    ASSERT_TRUE(persons->chooseGroup(kAllPersonsGroup));
    ASSERT_TRUE(persons->choosePerson(ann));
    EXPECT_EQ(listed(), before) << "Ann's measurements went without a word";
  }
};

TEST(ChoiceRuleTable, EveryLiveFamilyHasARow) {
  testing::provideEveryTestWindow();
  std::set<std::string> played;
  for (const ChoiceRow& row : everyRow()) played.insert(row.family);
  const std::vector<std::string> families = familiesOf(testkit::providedTestWindows());
  EXPECT_GE(families.size(), 12u);
  for (const std::string& family : families) EXPECT_TRUE(played.count(family)) << family << " has no row";
}

// A change of person, group, exercise or test type before START, while a START waits, while a
// measurement is under way and after it ended unsaved, the question before it answered Yes and No.
TEST_P(ChoiceRule, AChangeAtEachMomentEndsWhatBelongedToTheChoiceBefore) {
  const Clean clean = playClean();
  const std::vector<int> starts = clean.starts;
  for (const Change kind : changes()) {
    for (const Moment moment : {Moment::BeforeStart, Moment::StartWaits, Moment::UnderWay, Moment::EndedUnsaved}) {
      for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(std::string(nameOf(kind)) + " " + nameOf(moment) + (answer == Answer::Yes ? ", Yes" : ", No"));
        openRow(r());
        if (!reach(moment, clean)) break;
        if (HasFatalFailure()) return;
        const size_t before = listed();
        const bool wasUnderWay = live().underWay();
        const int changedAt = ticks();
        asked.clear();
        dropAnswer = answer;
        if (!change(kind)) {
          // Closed: only while something is measured or held, and nothing of it changed.
          EXPECT_NE(moment, Moment::BeforeStart);
          EXPECT_EQ(live().underWay(), wasUnderWay);
          EXPECT_EQ(listed(), before);
          EXPECT_TRUE(r().listsClosedWhileUnderWay || !wasUnderWay || kind == Change::TestType);
          break;
        }
        const int questions = dropQuestions();
        if (answer == Answer::No && questions == 0) break;  // played already, answered Yes
        if (answer == Answer::No) {
          // Refused: the choice stays and the measurement goes on whole.
          if (kind == Change::Person || kind == Change::Group) {
            EXPECT_EQ(personShown(), ann);
          }
          EXPECT_EQ(live().underWay(), wasUnderWay);
          EXPECT_FALSE(saysDrop(status())) << status().toStdString();
          playTo(r().duration);
          if (r().listed) {
            EXPECT_EQ(listed(), clean.final());
          }
          continue;
        }
        EXPECT_FALSE(live().underWay());
        const bool dropSaid = saysDrop(status());
        EXPECT_EQ(dropSaid, wasUnderWay) << status().toStdString();
        if (kind == Change::Person && moment == Moment::UnderWay) {
          // What the operator sees once the person changed in the middle of a measurement.
          EXPECT_TRUE(window->grab().save(testing::screenshotPath("choice_rule/" + QString::fromStdString(r().name) + ".png")));
        }
        if (kind == Change::Group) {
          EXPECT_EQ(personShown(), 0);
          ASSERT_TRUE(choosePerson(bo));
        }
        if (kind == Change::Person || kind == Change::Group) {
          EXPECT_EQ(personShown(), bo);
        }
        if (moment == Moment::BeforeStart) {
          // The whole measurement is the next choice's.
          if (r().start) r().start(*this);
          playTo(r().duration);
          if (kind != Change::TestType) {
            EXPECT_EQ(listed(), clean.final());
            if (r().save) saveListed();
            EXPECT_EQ(storedUnder(kind == Change::Exercise ? ann : bo), clean.stored);
          }
          continue;
        }
        // The person shown chosen again, through "All persons": the window's own resets run again
        // on a change that finds nothing under way.
        chooseShownAgain();
        const std::vector<bool> held = playWatchingTheLine(r().duration);
        const bool nextBegan = std::any_of(starts.begin(), starts.end(), [&](int t) { return t > changedAt; });
        if (!nextBegan && !(kind == Change::TestType && r().typeLabelsTheRows)) {
          EXPECT_EQ(listed(), 0u) << "the rest of Ann's measurement was listed for the next choice";
        }
        if (kind != Change::TestType && unitBegins()) {
          EXPECT_GE(listed(), clean.rowsBegunUnheld(changedAt, held)) << "measured while the line did not say "
                                                                         "that nothing is measured, and lost";
        }
        if (wasUnderWay && r().reset && !nextBegan) {
          // Disarmed, and said, until the operator's reset.
          EXPECT_TRUE(saysDrop(status())) << status().toStdString();
          r().reset(*this);
          EXPECT_FALSE(saysDrop(status())) << status().toStdString();
        }
        if (r().save) saveListed();
        if (kind == Change::Person || kind == Change::Group) {
          if (!nextBegan) {
            EXPECT_EQ(storedUnder(bo), 0u);
          }
          if (moment != Moment::EndedUnsaved) {
            EXPECT_EQ(storedUnder(ann), 0u);
          }
        }
        expectKeptOrAsked(kind, before, questions, dropSaid);
      }
    }
  }
}

// Bad input: a change at every tick of the road (every tick at which the road's state moves, and
// a stride between), each question answered with its default.
TEST_P(ChoiceRule, AChangeAtEveryTickHandsNoMeasurementOnAndLosesNoneWithoutAWord) {
  const Clean clean = playClean();
  const std::vector<int> starts = clean.starts;
  const int last = int(clean.underWay.size());
  std::set<int> at{0};
  const int stride = std::max(1, last / 60);
  for (int t = 1; t <= last; ++t) {
    const bool moved = t == 1 || clean.underWay[size_t(t - 1)] != clean.underWay[size_t(t - 2)] ||
                       clean.listed[size_t(t - 1)] != clean.listed[size_t(t - 2)];
    if (moved) at.insert({t - 1, t, std::min(last, t + 1)});
    if (t % stride == 0) at.insert(t);
  }
  for (const Change kind : changes()) {
    for (const int k : at) {
      SCOPED_TRACE(std::string(nameOf(kind)) + " at tick " + std::to_string(k));
      openRow(r());
      if (r().start) r().start(*this);
      while (ticks() < k) tick();
      const size_t before = listed();
      const bool wasUnderWay = live().underWay();
      asked.clear();
      if (!change(kind)) {
        EXPECT_EQ(live().underWay(), wasUnderWay);
        EXPECT_EQ(listed(), before);
        continue;
      }
      const int questions = dropQuestions();
      const QString said = status();
      if (kind == Change::Group && personShown() == 0) {
        ASSERT_TRUE(choosePerson(bo));
      }
      // A question that would drop rows, answered with its default, keeps them: the change is refused.
      const bool kept = std::any_of(asked.begin(), asked.end(), [](const PromptRequest& q) {
        return isDropQuestion(q) && q.defaultButton != ButtonYes && q.defaultButton != ButtonOk;
      });
      const bool taken = kind == Change::Person || kind == Change::Group ? personShown() == bo
                                                                         : !kept && (!live().underWay() || !wasUnderWay);
      if (taken && wasUnderWay) {
        EXPECT_TRUE(saysDrop(said)) << said.toStdString();
      }
      if (!taken) {
        if (kept) {
          EXPECT_EQ(listed(), before) << "the rows the question kept";
        }
        continue;
      }
      const std::vector<bool> held = playWatchingTheLine(r().duration);
      const bool nextBegan = std::any_of(starts.begin(), starts.end(), [&](int t) { return t > k; });
      if (!nextBegan && !(kind == Change::TestType && r().typeLabelsTheRows)) {
        EXPECT_EQ(listed(), 0u) << "Ann's measurement was listed for the next choice";
      }
      if (kind != Change::TestType && unitBegins()) {
        EXPECT_GE(listed(), clean.rowsBegunUnheld(k, held)) << "measured while the line did not say that nothing "
                                                               "is measured, and lost";
      }
      if (r().save) saveListed();
      if ((kind == Change::Person || kind == Change::Group) && !nextBegan) {
        EXPECT_EQ(storedUnder(bo), 0u);
      }
      expectKeptOrAsked(kind, before, questions, wasUnderWay && saysDrop(said));
      if (HasFatalFailure()) return;
    }
  }
}

// A group change blanks the person: the window measures for nobody and stores nothing until a
// person is chosen again, however the unit plays on.
TEST_P(ChoiceRule, AGroupChangeLeavesTheWindowMeasuringForNobody) {
  openRow(r());
  auto* persons = live().findChild<testkit::PersonChoice*>();
  ASSERT_TRUE(persons->chooseGroup(group));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), group);
  if (r().start) r().start(*this);
  playTo(r().duration);
  EXPECT_FALSE(live().underWay());
  EXPECT_EQ(listed(), 0u);
  // "All persons" chosen is stored as such once chosen.
  ASSERT_TRUE(persons->chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), kAllPersonsGroup);
  for (const PromptRequest& request : asked) EXPECT_FALSE(isDropQuestion(request)) << request.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, ChoiceRule, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
