// The choice rule through every live test family, each played at its unit's own pace on a script of
// its own (choice_rows_*.cpp): a change of person, group, exercise or test type ends what was under
// way for the choice before and says so, the family takes none of the rest of it as a measurement
// of the next choice, nothing measured while one person was shown is listed or stored under
// another, and nothing listed is lost without a word (it is parked, or the question before the
// change asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "choice_rows.h"
#include "clean_road.h"
#include "field_test/sprint_setup.h"
#include "field_test/tapping_test.h"
#include "jump_test/jump_rows.h"
#include "link/frame_rules.h"
#include "multichannel_test/rehab_choices.h"
#include "support/every_test_window.h"
#include "support/read_only_parking.h"
#include "support/screenshots.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {

std::vector<ChoiceRow> everyRow() {
  std::vector<ChoiceRow> all;
  for (auto part : {jumpLoadRows(), multichannelRows(), fieldRows()}) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> familiesOf(const std::vector<std::pair<QString, const QMetaObject*>>& provided) {
  using field_test::TappingRule;
  using jump_test::JumpType;
  std::vector<std::string> families;
  for (const auto& [procedure, kind] : provided) {
    // A window provided through a factory names no class: it is made to tell whether it is live.
    bool live = kind && kind->inherits(&testkit::LiveTestWindow::staticMetaObject);
    if (!kind) {
      const std::unique_ptr<QWidget> made(testkit::makeTestWindow(procedure, nullptr));
      live = qobject_cast<testkit::LiveTestWindow*>(made.get()) != nullptr;
    }
    if (!live) continue;
    const std::string name = procedure.toStdString();
    if (name == "TestSprint") {
      for (const field_test::StartModeChoice& mode : field_test::sprintStartModes())
        families.push_back(name + "/" + std::to_string(int(mode.mode)));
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
      std::set<int> types;
      for (const multichannel_test::RehabTypeChoice& type : multichannel_test::rehabTestTypes()) types.insert(int(type.type));
      for (int type : types) families.push_back(name + "/" + std::to_string(type));
    } else {
      families.push_back(name);
    }
  }
  return families;
}

namespace {

bool saysDrop(const QString& text) { return saysChoiceDrop(text); }

// The row played through without a change, and at the end what Ann's save stored.
struct Clean : CleanRoad {
  size_t stored = 0;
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

class ChoiceRuleLines : public ChoicePlay {};

// Every way the program reads a unit's line (each rule of the frame-rule table, on the serial unit
// and on a USB unit) is read by some row of the table: a family's unit variant without a row fails.
TEST_F(ChoiceRuleLines, EveryFrameRuleOfTheProgramIsReadByARow) {
  std::vector<FrameRule> read;
  for (const ChoiceRow& row : everyRow()) {
    if (row.model == 0) continue;
    SCOPED_TRACE(row.name);
    openRow(row);
    if (HasFatalFailure()) return;
    if (row.start) row.start(*this);
    for (int i = 0; i < 2; ++i) tick();  // the family's reader has taken its rule
    read.push_back(live().reader().rule());
  }
  for (const FamilyFrameRules& rules : familyFrameRules()) {
    for (const bool serial : {true, false}) {
      const FrameRule& rule = serial ? rules.serial : rules.usb;
      EXPECT_NE(std::find(read.begin(), read.end(), rule), read.end())
          << "frame family " << int(rules.family) << (serial ? " on the serial unit" : " on a USB unit")
          << " is read by no row";
    }
  }
}

// A person or exercise change whose swap of parked trials cannot even begin (the module database
// takes no write) is refused before anything of it ends: the lift or jump under way goes on for
// the person shown and is listed, and the line says why the change was refused.
TEST_F(ChoiceRuleLines, AChangeWhoseSwapCannotBeginEndsNothing) {
  for (const char* name : {"LoadLift", "MatSingleJumps"}) {
    SCOPED_TRACE(name);
    const auto rows = everyRow();
    const ChoiceRow& row = *std::find_if(rows.begin(), rows.end(), [&](const ChoiceRow& r) { return r.name == name; });
    openRow(row);
    ASSERT_TRUE(playUntil([&] { return live().underWay(); }, row.duration));
    for (const Change kind : {Change::Person, Change::Exercise}) {
      if (kind == Change::Exercise && !row.otherExercise) continue;
      const testing::ReadOnlyParking readOnly;
      EXPECT_FALSE(change(kind));
      EXPECT_TRUE(live().underWay());
      EXPECT_EQ(personShown(), ann);
      EXPECT_TRUE(status().startsWith(QLatin1String("The unsaved trials could not be parked"))) << status().toStdString();
    }
    playTo(row.duration);
    EXPECT_GE(row.listed(*this), 1u) << "the measurement under way at the refused change is Ann's";
  }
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
        const bool taken = change(kind);
        const int questions = dropQuestions();
        if (!taken && questions == 0) {
          // Closed: only while something is measured or held, and nothing of it changed.
          EXPECT_NE(moment, Moment::BeforeStart);
          EXPECT_EQ(live().underWay(), wasUnderWay);
          EXPECT_EQ(listed(), before);
          EXPECT_TRUE(r().listsClosedWhileUnderWay || !wasUnderWay || kind == Change::TestType);
          break;
        }
        if (answer == Answer::No && questions == 0) break;  // played already, answered Yes
        EXPECT_EQ(taken, answer == Answer::Yes);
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
          // Said while the family waits for the operator's reset, and no longer after it.
          if (live().disarmedUntil()) {
            EXPECT_TRUE(saysDrop(status())) << status().toStdString();
          }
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

// Bad input: a change at every tick at which the road's state moves (a measurement begins or
// ends, a row is listed) and the tick before it, each question answered with its default. A change
// the list or control took ends what was under way, says so, and hands nothing on; one it did not
// take changes nothing. Between those ticks the family's state is that of its neighbours, so the
// road is not played again for them.
TEST_P(ChoiceRule, AChangeAtEveryTickHandsNoMeasurementOnAndLosesNoneWithoutAWord) {
  const Clean clean = playClean();
  const std::vector<int> starts = clean.starts;
  const int last = int(clean.underWay.size());
  std::set<int> at{0};
  for (int t = 1; t <= last; ++t) {
    const bool moved = t == 1 || clean.underWay[size_t(t - 1)] != clean.underWay[size_t(t - 2)] ||
                       clean.listed[size_t(t - 1)] != clean.listed[size_t(t - 2)];
    if (moved) at.insert({t - 1, t});
  }
  for (const Change kind : changes()) {
    for (const int k : at) {
      SCOPED_TRACE(std::string(nameOf(kind)) + " at tick " + std::to_string(k));
      openRow(r());
      if (r().start) r().start(*this);
      while (ticks() < k) tick();
      // The change reads first what came before it and waits unread (the mat reads one event a
      // tick): what is under way at the change is judged after that.
      live().readWhatWaited();
      const size_t before = listed();
      const bool wasUnderWay = live().underWay();
      asked.clear();
      if (!change(kind)) {
        // Closed, or a question kept the choice: nothing of what was under way changed.
        EXPECT_EQ(live().underWay(), wasUnderWay);
        EXPECT_EQ(listed(), before);
        continue;
      }
      EXPECT_FALSE(live().underWay()) << "the change was taken and the measurement goes on";
      const int questions = dropQuestions();
      const QString said = status();
      if (wasUnderWay) {
        EXPECT_TRUE(saysDrop(said)) << said.toStdString();
      }
      if (kind == Change::Group) {
        ASSERT_TRUE(choosePerson(bo));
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
