// The same person and group steps through every live test window, each opened by its procedure
// name against the simulated unit (where it needs one): a person chosen, a group without them
// chosen, then "All persons". A group change blanks the person without a question while nothing
// is unsaved, the window then takes nothing for the person before, and the group a test would
// store is the one chosen.
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

#include "field_windows/reaction_test_window.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/stair_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "jump_windows/jump_test_window.h"
#include "lists/drop_lists.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/prompt.h"
#include "support/program_window_harness.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::testkit {
namespace {

using kinovar::testing::storeRecord;

struct WindowCase {
  const char* procedure;
  int model;              // 0: the window needs no unit
  const char* script;     // what the unit plays meanwhile
  // True while the window would take a measurement for someone (null: nothing to ask of it
  // beyond the lists).
  std::function<bool(LiveTestWindow&)> armed;
};

template <class Window>
Window& as(LiveTestWindow& window) {
  return static_cast<Window&>(window);
}

const WindowCase kWindows[] = {
    {"TestJump", 2, "jump_singles.txt",
     [](LiveTestWindow& w) { return as<jump_windows::JumpTestWindow>(w).test().person.id != 0; }},
    {"TestLoadBasic", 2, "encoder_lift.txt",
     [](LiveTestWindow& w) {
       return as<load_windows::LoadTestWindow>(w).status() != QStringLiteral("Choose a person to start measuring");
     }},
    {"TestAdvanced", 2, "advanced_lift.txt", nullptr},
    {"TestForcePlatform", 5, "platform_test.txt", nullptr},
    {"TestRehab", 2, "rehab_concentric.txt", nullptr},
    {"TestSprint", 4, "sprint_mat.txt",
     [](LiveTestWindow& w) { return as<field_windows::SprintTestWindow>(w).runPerson() != 0; }},
    {"TestRunAnalysis", 4, "run_lightmat.txt",
     [](LiveTestWindow& w) { return as<field_windows::RunAnalysisWindow>(w).run().chosenRunner().person != 0; }},
    {"TestStair", 1, "stair_normal.txt",
     [](LiveTestWindow& w) {
       auto& stair = as<field_windows::StairTestWindow>(w);
       return stair.testPerson() != 0 || stair.detector().state() != 0;
     }},
    {"TestVuVeSpin", 2, "flywheel_sets.txt",
     [](LiveTestWindow& w) { return as<field_windows::SpinTestWindow>(w).status() != QStringLiteral("Select person"); }},
    {"FittsTest", 5, "fitts_rc1.txt",
     [](LiveTestWindow& w) { return as<field_windows::TappingTestWindow>(w).test().personChosen(); }},
    {"TestShuttle", 0, nullptr, nullptr},
    {"TestReaction", 0, nullptr, nullptr},
};

class ChoiceRule : public kinovar::testing::ProgramWindowHarness, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    jump_windows::provideJumpWindows();
    load_windows::provideLoadWindows();
    multichannel_windows::provideAdvancedWindows();
    multichannel_windows::providePlatformWindow();
    multichannel_windows::provideRehabWindow();
    field_windows::provideFieldWindows();
    field_windows::provideSpinWindows();
    field_windows::provideTappingWindows();
    field_windows::provideShuttleWindow();
    field_windows::provideReactionWindow();
    ann = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Aas, Ann")}, {"ATH:BODYWEIGHT", 60.0}});
    bo = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Berg, Bo")}, {"ATH:BODYWEIGHT", 80.0}});
    group = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", bo}});
    // The load window opens only with a default encoder.
    storeRecord("Sensor", {{"SEN:SENSORTYPE", 4},
                           {"SEN:SENSORDESCR", QStringLiteral("Encoder A")},
                           {"SEN:DEFAULT", 1},
                           {"SEN:ENCODERTICKSMETER", 5000}});
  }

  int32_t ann = 0, bo = 0, group = 0;
};

TEST_P(ChoiceRule, AGroupChangeBlanksThePersonAndDisarmsTheWindow) {
  const WindowCase& c = GetParam();
  if (c.model != 0) {
    startScripted(c.script, c.model == 1);
    unitLink().kvType = c.model;
    if (c.model == 1) unitLink().comPort = 1;
  }
  ScriptedPrompts prompts;  // whatever a window tells on the way is answered with its default
  open(QString::fromLatin1(c.procedure));
  LiveTestWindow& w = live();
  ASSERT_TRUE(w.isVisible());
  auto* persons = w.findChild<PersonChoice*>();
  ASSERT_NE(persons, nullptr);
  EXPECT_EQ(persons->storedGroup(), 0);

  ASSERT_TRUE(persons->choosePerson(ann));
  EXPECT_EQ(persons->person(), ann);
  if (c.armed) {
    EXPECT_TRUE(c.armed(w));
  }

  ASSERT_TRUE(persons->chooseGroup(group));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), group);
  if (c.armed) {
    EXPECT_FALSE(c.armed(w));
  }

  ASSERT_TRUE(persons->choosePerson(bo));
  EXPECT_FALSE(persons->choosePerson(ann));  // not in the group
  ASSERT_TRUE(persons->chooseGroup(kAllPersonsGroup));
  EXPECT_EQ(persons->person(), 0);
  EXPECT_EQ(persons->storedGroup(), kAllPersonsGroup);
  if (c.armed) {
    EXPECT_FALSE(c.armed(w));
  }

  for (const QString& text : prompts.texts()) EXPECT_FALSE(text.contains(QStringLiteral("lost"))) << text.toStdString();
  EXPECT_TRUE(w.isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryTestWindow, ChoiceRule, ::testing::ValuesIn(kWindows),
                         [](const auto& row) { return std::string(row.param.procedure); });

}  // namespace
}  // namespace kinovar::testkit
