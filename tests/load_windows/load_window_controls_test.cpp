// The load window's own controls against what they must keep: the endurance group shown and
// hidden by its three check boxes from the opening on, the proposed feedback base kept whatever
// is edited in the group and in what order, the proposal when the base gets the focus, the set's
// status taken away by a reset, a lower position with its tenths stored as measured, and a fine
// encoder of more than 16 bits of ticks per metre measured as the reference has it, and the
// lists' column groups.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include "load_window_fixture.h"
#include "widgets/grouped_header.h"

namespace kinovar::load_windows::testing {
namespace {

// Adds lookups by object name on the open window. A name that is not found records a non-fatal
// failure that names it, and the lookup returns null.
class LoadWindowControls : public LoadWindowTest {
 protected:
  template <class Widget>
  Widget* control(const char* name) {
    // findChild searches every descendant recursively and returns the first widget whose object
    // name matches.
    auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
  }
  // The label of `group` that reads `text`.
  QLabel* text(const char* group, const char* text) {
    // Visits every QLabel under the named group box, nested ones included, and returns the first
    // whose text matches exactly.
    for (QLabel* label : control<QGroupBox>(group)->findChildren<QLabel*>())
      if (label->text() == QLatin1StringView(text)) return label;
    ADD_FAILURE() << "no text " << text << " in " << group;
    return nullptr;
  }
  void check(const char* box, bool on) { control<QCheckBox>(box)->setChecked(on); }
  // setValue emits valueChanged but not editingFinished, so the signal is emitted by hand to run
  // the window's handlers as if the user had left the box.
  void editSpin(const char* name, int value) {
    auto* spin = control<QSpinBox>(name);
    spin->setValue(value);
    emit spin->editingFinished();
  }
  double shownBase() { return control<QDoubleSpinBox>("FEEDBACKBASE")->value(); }
  QString shownTarget() { return control<QLabel>("FEEDBACKPOWER")->text(); }

  // Opens the endurance test with a concentric lift of 500 W at the load and side in force, the
  // best power the feedback base is proposed from.
  LoadTestWindow& openWithBestLift() {
    // Setting the external load again after the row is added; the tests then expect a base of 500
    // with no other recompute call.
    defaultEncoder();
    startScripted("encoder_concentric.txt", false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    LoadTestWindow& w = openChosen(LoadTestType::Endurance);
    w.test().concentric.add(load_test::LiftRow{.trialNo = 1, .load = 40, .avgPower = 500, .sideCode = 1});
    w.setExternalLoad(40);
    return w;
  }
};

TEST_F(LoadWindowControls, TheEnduranceGroupShowsWhatItsCheckBoxesAskFromTheOpeningOn) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  open(QStringLiteral("TestLoadBasic"));
  auto* group = control<QGroupBox>("GROUPENDURANCE");
  auto* load = control<QGroupBox>("GROUP4");
  // What each check box shows, in the group (or, for the target power, in the load group).
  const std::vector<std::pair<const char*, QWidget*>> watched = {
      {"duration", control<QWidget>("ENDURANCEDURATION")},
      {"s", text("GROUPENDURANCE", "s")},
      {"percent", control<QWidget>("FEEDBACKPERCENT")},
      {"%", text("GROUPENDURANCE", "%")},
      {"of", text("GROUPENDURANCE", "of")},
      {"base", control<QWidget>("FEEDBACKBASE")},
      {"W of the base", text("GROUPENDURANCE", "W")},
      {"Feedback:", text("GROUP4", "Feedback:")},
      {"target", control<QWidget>("FEEDBACKPOWER")},
      {"W of the target", text("GROUP4", "W")},
      {"Terminate on", control<QWidget>("ENDURANCETERMINATE")},
      {"reps", control<QWidget>("ENDURANCETERMINATEREPS")},
      {"low reps", text("GROUPENDURANCE", "low reps")},
  };
  // Each case sets all three boxes and then checks every watched widget. setChecked to an
  // unchanged value emits no toggled signal, so the first case sees the visibility the window
  // opened with.
  struct Case {
    bool duration, feedback, terminate;
    // The loop indexes this by position in `watched`, so its length must match that vector's 13
    // entries.
    std::array<bool, 13> shown;  // in the order of `watched`
  } cases[] = {
      // As the window opens: every box clear.
      {false, false, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {true, false, false, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {true, true, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {true, true, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},  // the duration ends the set
      {false, true, true, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {false, true, false, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {false, false, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {true, false, true, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Read together, the cases show this pattern: the feedback entries follow the feedback box
  // alone, the duration entries follow the duration box, the terminate box appears only with
  // feedback on and duration off, and its reps show only when it is also checked.
  for (const Case& c : cases) {
    check("ENDURANCETIME", c.duration);
    check("ENDURANCEFEEDBACK", c.feedback);
    check("ENDURANCETERMINATE", c.terminate);
    for (size_t i = 0; i < watched.size(); ++i) {
      // isVisibleTo asks whether the widget would be visible once its ancestor is shown. It is
      // checked against its own group box, so the result does not depend on whether the window
      // itself is shown.
      QWidget* in = watched[i].second->parentWidget() == load ? static_cast<QWidget*>(load) : group;
      EXPECT_EQ(watched[i].second->isVisibleTo(in), c.shown[i])
          << watched[i].first << " with " << c.duration << c.feedback << c.terminate;
    }
  }
  EXPECT_EQ(control<QSpinBox>("ENDURANCEDURATION")->singleStep(), 5);
  EXPECT_EQ(control<QSpinBox>("FEEDBACKPERCENT")->singleStep(), 5);
  // This only checks that the completed button exists.
  EXPECT_TRUE(control<QPushButton>("BUTTONENDURANCECOMPLETED"));
}

TEST_F(LoadWindowControls, TheProposedBaseStaysWhateverIsEditedInTheGroupAndInWhatOrder) {
  LoadTestWindow& w = openWithBestLift();
  ASSERT_FLOAT_EQ(w.test().bestConcentric, 500);
  enum Step { FeedbackOn, Percent90, DurationOn, TerminateOn };
  // next_permutation walks lexicographic order and returns false after the last one. The array
  // starts sorted, so the loop covers all 24 orders.
  std::array<Step, 4> steps{FeedbackOn, Percent90, DurationOn, TerminateOn};
  do {
    // Each order starts from cleared boxes and 100%, so no state carries over from the previous
    // order.
    check("ENDURANCETIME", false);
    check("ENDURANCEFEEDBACK", false);
    check("ENDURANCETERMINATE", false);
    editSpin("FEEDBACKPERCENT", 100);
    // Tracks the percent in force. It is 100 until the Percent90 step, so the target is 500.0
    // before that step and 450.0 after it, shown with one decimal.
    int percent = 100;
    for (Step step : steps) {
      switch (step) {
        case FeedbackOn: check("ENDURANCEFEEDBACK", true); break;
        case Percent90: editSpin("FEEDBACKPERCENT", percent = 90); break;
        case DurationOn: check("ENDURANCETIME", true); break;
        case TerminateOn: check("ENDURANCETERMINATE", true); break;
      }
      // The enum values print as their integers 0 to 3.
      SCOPED_TRACE(::testing::Message() << "steps " << steps[0] << steps[1] << steps[2] << steps[3] << " at " << step);
      EXPECT_FLOAT_EQ(w.test().enduranceControls().feedbackBase, 500);
      EXPECT_DOUBLE_EQ(shownBase(), 500);
      EXPECT_DOUBLE_EQ(w.test().feedbackPower, 5.0 * percent);
      EXPECT_EQ(shownTarget(), QString::number(5.0 * percent, 'f', 1));
    }
  } while (std::next_permutation(steps.begin(), steps.end()));
}

TEST_F(LoadWindowControls, ATypedBaseHoldsUntilTheEntryGetsTheFocusAgainAndTheProposalComesBack) {
  LoadTestWindow& w = openWithBestLift();
  check("ENDURANCEFEEDBACK", true);
  editSpin("FEEDBACKPERCENT", 80);
  auto* base = control<QDoubleSpinBox>("FEEDBACKBASE");
  // A typed base of 300 at 80% gives a target of 0.8 × 300 = 240.
  base->setValue(300);
  emit base->editingFinished();
  EXPECT_FLOAT_EQ(w.test().enduranceControls().feedbackBase, 300);
  EXPECT_DOUBLE_EQ(w.test().feedbackPower, 240);
  check("ENDURANCETIME", true);  // another edit keeps the typed base
  EXPECT_FLOAT_EQ(w.test().enduranceControls().feedbackBase, 300);
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(base, &focus);
  // The focus-in brings back the proposed 500. waitFor allows that to land after sendEvent
  // returns. At 80% the target then becomes 400, shown as "400.0".
  EXPECT_TRUE(waitFor([&] { return w.test().enduranceControls().feedbackBase == 500; }));
  EXPECT_DOUBLE_EQ(shownBase(), 500);
  EXPECT_DOUBLE_EQ(w.test().feedbackPower, 400);
  EXPECT_EQ(shownTarget(), QStringLiteral("400.0"));
}

// Leaving the base's box untouched keeps the base it shows, also one on a half of the place the box
// shows (812.35, kept as 812.349976, shows 812.4 and stays 812.35); a base typed anew is held as
// the box shows it.
TEST_F(LoadWindowControls, LeavingTheBaseUntouchedKeepsTheStoredBase) {
  LoadTestWindow& w = openWithBestLift();
  check("ENDURANCEFEEDBACK", true);
  auto* base = control<QDoubleSpinBox>("FEEDBACKBASE");
  struct Case {
    float best;
    const char* shown;
  };
  // The best powers in the cases rise, so each added row becomes the new best, with trial numbers
  // 2 to 6.
  uint16_t trial = 1;
  for (const Case& c : {Case{812.25f, "812.3"}, Case{812.35f, "812.4"}, Case{812.37f, "812.4"}, Case{812.45f, "812.5"},
                        Case{9999.95f, "10000.0"}}) {
    SCOPED_TRACE(c.best);
    w.test().concentric.add(load_test::LiftRow{.trialNo = ++trial, .load = 40, .avgPower = c.best, .sideCode = 1});
    w.test().recompute();
    // The comparison is exact: the stored base must be the row's float itself.
    ASSERT_EQ(w.test().enduranceControls().feedbackBase, c.best);
    // The box shows one decimal. 9999.95 rounds up into an extra digit, "10000.0".
    EXPECT_EQ(base->text(), QString::fromLatin1(c.shown));
    // Finishing an edit without typing must keep the exact float, not the rounded value the box
    // shows.
    emit base->editingFinished();
    EXPECT_EQ(w.test().enduranceControls().feedbackBase, c.best);
  }
  // selectAll makes the typed text replace the shown value instead of being added to it.
  base->selectAll();
  QTest::keyClicks(base, QStringLiteral("812.35"));
  QTest::keyClick(base, Qt::Key_Return);
  EXPECT_EQ(base->text(), QStringLiteral("812.4"));
  // A typed value is stored as the box rounds it: 812.35 typed becomes 812.4f.
  EXPECT_EQ(w.test().enduranceControls().feedbackBase, 812.4f);
}

TEST_F(LoadWindowControls, TheSetStatusGoesWithAResetAndANewTestType) {
  LoadTestWindow& w = openWithBestLift();
  // Answers the window's questions from a queue. The reset's confirmation below is answered Yes.
  ScriptedPrompts prompts;
  auto* status = control<QLabel>("TRAINSTATUS");
  auto* group = control<QGroupBox>("GROUPENDURANCE");
  EXPECT_FALSE(status->isVisibleTo(group));
  control<QPushButton>("BUTTONENDURANCECOMPLETED")->click();
  EXPECT_TRUE(status->isVisibleTo(group));
  EXPECT_EQ(status->text(), QStringLiteral("Terminated!"));
  prompts.then(ButtonYes);
  control<QPushButton>("BUTTONCLEARENDURANCE")->click();
  EXPECT_FALSE(status->isVisibleTo(group));
  EXPECT_TRUE(status->text().isEmpty());
  // The reset clears the status while the set goes on running.
  EXPECT_TRUE(w.test().set.running());

  control<QPushButton>("BUTTONENDURANCECOMPLETED")->click();
  EXPECT_TRUE(status->isVisibleTo(group));
  // Changing the test type away and back also hides the status.
  w.chooseTestType(1);
  w.chooseTestType(3);
  EXPECT_FALSE(status->isVisibleTo(group));
}

TEST_F(LoadWindowControls, ALowerPositionKeepsItsTenthsInTheWindowAndTheStoredLifts) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  w.setLowerPosition(-40.3);
  // The float comparison uses -40.3F because the stored position is a float.
  EXPECT_FLOAT_EQ(w.test().controls().lowerPos, -40.3F);
  // cleanText drops any prefix or suffix, so only the number with its one decimal is compared.
  EXPECT_EQ(control<QDoubleSpinBox>("LOWERPOS")->cleanText(), QStringLiteral("-40.3"));
  readAll(sim, kConcentric.frames);
  ASSERT_EQ(w.test().concentric.size(), kConcentric.rows.size());
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  const auto rows = storedRows("TESTDATA");
  ASSERT_EQ(rows.size(), kConcentric.rows.size());
  // Every saved lift stores the same lower position as its reference displacement.
  for (auto row : rows) EXPECT_FLOAT_EQ(row["TES:REFDISPL"].toFloat(), -40.3F);
}

TEST_F(LoadWindowControls, AnEncoderOfAHundredThousandTicksPerMetreMeasuresTheReferenceLifts) {
  defaultEncoder(100000);
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric_fine.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  // 100000 is above the 65535 a 16-bit count can hold.
  EXPECT_EQ(w.test().controls().ticksPerMetre, 100000u);
  readAll(sim, kFineConcentric.frames);
  ASSERT_EQ(w.test().concentric.size(), kFineConcentric.rows.size());
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  // The load of 40 gives a scale of 40 / 40 = 1, so force and power are compared with the
  // reference unscaled.
  expectStoredLifts(kFineConcentric, [](size_t) { return 40.0; });
}

TEST_F(LoadWindowControls, TheListsShowTheirColumnsUnderTheirGroups) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  open(QStringLiteral("TestLoadBasic"));
  struct Case {
    const char* list;
    int column;
    // An empty group is compared against a null group: groupOf returning null is mapped to an
    // empty QString below.
    const char* group;  // "" for none
    const char* title;
  } cases[] = {{"LIST1", 0, "General", "Trial"},    {"LIST1", 2, "General", "Side"},
               {"LIST1", 3, "Concentric", "AP[W]"}, {"LIST1", 9, "Concentric", "t[s]"},
               {"LIST1", 10, "Eccentric", "D[cm]"}, {"LIST2", 11, "Eccentric", "t[s]"},
               {"LIST3", 1, "", "Rep"},             {"LIST3", 2, "Concentric", "AP[W]"},
               {"LIST3", 9, "Eccentric", "D[cm]"},  {"LIST3", 10, "Eccentric", "t[s]"}};
  for (const Case& c : cases) {
    auto* view = control<QTableView>(c.list);
    // The cast yields null if the view's header is not a GroupedHeader. The ASSERT then ends the
    // test before that header is used.
    auto* header = dynamic_cast<GroupedHeader*>(view->horizontalHeader());
    ASSERT_TRUE(header) << c.list;
    const GroupedHeader::Group* group = header->groupOf(c.column);
    EXPECT_EQ(group ? group->title : QString(), QLatin1StringView(c.group)) << c.list << " " << c.column;
    // The column's own title comes from the model's header data, apart from its group.
    EXPECT_EQ(view->model()->headerData(c.column, Qt::Horizontal).toString(), QLatin1StringView(c.title));
  }
}

}  // namespace
}  // namespace kinovar::load_windows::testing
